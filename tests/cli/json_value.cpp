/*
 * Parses JSON text with nlohmann::json and copies the result, level by level, into JsonValue trees
 * that tests can index. A lookup that finds nothing yields one shared null value, so lookups can
 * be chained without checking each step.
 */
#include "json_value.hpp"

#include <nlohmann/json.hpp>

namespace tessaloon::cli {

namespace {

// Lives as long as the program, so the lookups may return a reference to it.
const JsonValue kNull{};

JsonValue converted(const nlohmann::json& json) {
    switch (json.type()) {
    case nlohmann::json::value_t::boolean: return JsonValue{json.get<bool>()};
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    // All numbers become double, so integers beyond 2^53 may lose precision.
    case nlohmann::json::value_t::number_float: return JsonValue{json.get<double>()};
    case nlohmann::json::value_t::string: return JsonValue{json.get<std::string>()};
    case nlohmann::json::value_t::array: {
        JsonValue::Array items;
        for (const auto& item : json) items.push_back(converted(item));
        return JsonValue{std::move(items)};
    }
    case nlohmann::json::value_t::object: {
        JsonValue::Object members;
        for (const auto& [key, member] : json.items()) members.emplace(key, converted(member));
        return JsonValue{std::move(members)};
    }
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::binary:
    case nlohmann::json::value_t::discarded: break;
    }
    return kNull;
}

}  // namespace

const JsonValue& JsonValue::operator[](std::string_view key) const {
    const auto* members = std::get_if<Object>(&value);
    if (!members) return kNull;
    const auto found = members->find(key);
    return found == members->end() ? kNull : found->second;
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
    const auto* items = std::get_if<Array>(&value);
    // An index equal to the size is already out of range.
    if (!items || index >= items->size()) return kNull;
    return (*items)[index];
}

std::optional<JsonValue> parse_json(std::string_view text) {
    // The false turns off exceptions: bad text gives a discarded value instead.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    return converted(json);
}

}  // namespace tessaloon::cli
