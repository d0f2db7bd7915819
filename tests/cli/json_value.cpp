#include "json_value.hpp"

#include <charconv>
#include <cstdlib>

namespace tessaloon::cli {

namespace {

const JsonValue kNull{};

class JsonParser {
public:
    explicit JsonParser(std::string_view text) : text_(text) {}

    std::optional<JsonValue> document() {
        auto value = parse_value();
        skip_space();
        if (!value || at_ != text_.size()) return std::nullopt;
        return value;
    }

private:
    void skip_space() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\t' || text_[at_] == '\r'))
            ++at_;
    }

    bool take(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    std::optional<JsonValue> parse_value() {
        skip_space();
        if (at_ == text_.size()) return std::nullopt;
        const char c = text_[at_];
        if (c == '{') return parse_object();
        if (c == '[') return parse_array();
        if (c == '"') {
            auto text = parse_string();
            if (!text) return std::nullopt;
            return JsonValue{*text};
        }
        if (take("null")) return JsonValue{nullptr};
        if (take("true")) return JsonValue{true};
        if (take("false")) return JsonValue{false};
        return parse_number();
    }

    std::optional<JsonValue> parse_number() {
        const std::size_t start = at_;
        while (at_ < text_.size() && std::string_view("+-0123456789.eE").find(text_[at_]) != std::string_view::npos)
            ++at_;
        if (start == at_) return std::nullopt;
        const std::string digits(text_.substr(start, at_ - start));
        char* end = nullptr;
        const double number = std::strtod(digits.c_str(), &end);
        if (end != digits.c_str() + digits.size()) return std::nullopt;
        return JsonValue{number};
    }

    std::optional<std::string> parse_string() {
        if (!take("\"")) return std::nullopt;
        std::string text;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return text;
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
            if (c != '\\') {
                text += c;
                continue;
            }
            if (at_ == text_.size()) return std::nullopt;
            const char escaped = text_[at_++];
            switch (escaped) {
            case '"':
            case '\\':
            case '/': text += escaped; break;
            case 'n': text += '\n'; break;
            case 't': text += '\t'; break;
            case 'r': text += '\r'; break;
            case 'b': text += '\b'; break;
            case 'f': text += '\f'; break;
            case 'u': {
                unsigned code = 0;
                if (at_ + 4 > text_.size()) return std::nullopt;
                const auto [end, error] = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, code, 16);
                if (error != std::errc{} || end != text_.data() + at_ + 4 || code > 0x7F) return std::nullopt;
                text += static_cast<char>(code);
                at_ += 4;
                break;
            }
            default: return std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::optional<JsonValue> parse_array() {
        take("[");
        JsonValue::Array items;
        skip_space();
        if (take("]")) return JsonValue{items};
        for (;;) {
            auto item = parse_value();
            if (!item) return std::nullopt;
            items.push_back(std::move(*item));
            skip_space();
            if (take("]")) return JsonValue{std::move(items)};
            if (!take(",")) return std::nullopt;
        }
    }

    std::optional<JsonValue> parse_object() {
        take("{");
        JsonValue::Object members;
        skip_space();
        if (take("}")) return JsonValue{members};
        for (;;) {
            skip_space();
            auto key = parse_string();
            skip_space();
            if (!key || !take(":")) return std::nullopt;
            auto member = parse_value();
            if (!member || !members.emplace(*key, std::move(*member)).second) return std::nullopt;
            skip_space();
            if (take("}")) return JsonValue{std::move(members)};
            if (!take(",")) return std::nullopt;
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

const JsonValue& JsonValue::operator[](std::string_view key) const {
    const auto* members = std::get_if<Object>(&value);
    if (!members) return kNull;
    const auto found = members->find(key);
    return found == members->end() ? kNull : found->second;
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
    const auto* items = std::get_if<Array>(&value);
    if (!items || index >= items->size()) return kNull;
    return (*items)[index];
}

std::optional<JsonValue> parse_json(std::string_view text) { return JsonParser(text).document(); }

}  // namespace tessaloon::cli
