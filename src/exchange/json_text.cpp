#include "exchange/json_text.hpp"

#include <vector>

#include "text/number_text.hpp"

namespace tessaloon::exchange {

namespace {

// Builds the document as the library's own parser does, and stops it at a document nested
// deeper, with an object of more members, or with more values than any file this program
// reads. The library adds each member after comparing its name with every one before it, so
// an object of many members takes time in their square; a document takes some 50 bytes a
// value, and freeing one takes memory in proportion to its largest list, so the number of
// values bounds the memory it needs.
class LimitedDocument {
public:
    explicit LimitedDocument(Json& document) : builder_(document) {}

    bool null() { return value() && builder_.null(); }
    bool boolean(bool value) { return this->value() && builder_.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return this->value() && builder_.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return this->value() && builder_.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return this->value() && builder_.number_float(value, text);
    }
    bool string(Json::string_t& value) { return this->value() && builder_.string(value); }
    bool binary(Json::binary_t& value) { return this->value() && builder_.binary(value); }
    bool start_object(std::size_t length) {
        if (!container()) return false;
        members_.push_back(0);
        return builder_.start_object(length);
    }
    bool key(Json::string_t& name) {
        if (++members_.back() > kMostJsonMembers)
            return refuse("has an object of more than " + std::to_string(kMostJsonMembers) + " members");
        return builder_.key(name);
    }
    bool end_object() {
        members_.pop_back();
        --depth_;
        return builder_.end_object();
    }
    bool start_array(std::size_t length) { return container() && builder_.start_array(length); }
    bool end_array() {
        --depth_;
        return builder_.end_array();
    }
    // Throws the library's exception, as its own parser does, for the message and place.
    template <typename Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
        return builder_.parse_error(position, token, error);
    }

    const std::string& problem() const { return problem_; }

private:
    bool value() {
        if (++values_ > kMostJsonValues)
            return refuse("holds more than " + with_thousands(kMostJsonValues) + " values");
        return true;
    }
    bool container() {
        if (++depth_ > kDeepestJson)
            return refuse("is nested more than " + std::to_string(kDeepestJson) + " levels deep");
        return value();
    }
    bool refuse(std::string problem) {
        problem_ = std::move(problem);
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<Json> builder_;
    std::vector<int> members_;  // of each object being read, the innermost last
    std::size_t values_ = 0;
    int depth_ = 0;
    std::string problem_;
};

}  // namespace

Result<Json> parse_json(std::string_view text) {
    // The library reports a syntax error's place only through its exception, and a number too
    // large for a double through another; neither goes further than here.
    return refused_when_out_of_memory([text]() -> Result<Json> {
        try {
            Json json;
            LimitedDocument document(json);
            if (!Json::sax_parse(text, &document)) return fail(document.problem());
            return json;
        } catch (const Json::exception& error) {
            std::string what = error.what();
            if (const std::size_t end = what.find("] "); what.starts_with("[json.exception") && end != std::string::npos)
                what.erase(0, end + 2);
            return fail("is not valid JSON: " + what);
        }
    });
}

std::string member_text(std::string_view member, std::string_view owner) {
    return "\"" + std::string(member) + "\" of " + std::string(owner);
}

}  // namespace tessaloon::exchange
