#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tessaloon::cli {

// The companion's JSON output, read with the JSON library, as a value whose fields tests
// look at.
struct JsonValue {
    using Array = std::vector<JsonValue>;
    using Object = std::map<std::string, JsonValue, std::less<>>;
    std::variant<std::nullptr_t, bool, double, std::string, Array, Object> value;

    const JsonValue& operator[](std::string_view key) const;  // a missing key reads as null
    const JsonValue& operator[](std::size_t index) const;
    bool is_null() const { return std::holds_alternative<std::nullptr_t>(value); }
    double number() const { return std::get<double>(value); }
    const std::string& string() const { return std::get<std::string>(value); }
    bool boolean() const { return std::get<bool>(value); }
    const Array& array() const { return std::get<Array>(value); }
    const Object& object() const { return std::get<Object>(value); }
};

// Nothing unless the whole text is one JSON value.
std::optional<JsonValue> parse_json(std::string_view text);

}  // namespace tessaloon::cli
