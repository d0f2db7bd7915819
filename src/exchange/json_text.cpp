#include "exchange/json_text.hpp"

namespace tessaloon::exchange {

ReadResult<Json> parse_json(std::string_view text) {
    // The library reports a syntax error's place only through its exception, and a number too
    // large for a double through another; neither goes further than here.
    try {
        return {Json::parse(text), {}};
    } catch (const Json::exception& error) {
        std::string what = error.what();
        if (const std::size_t end = what.find("] "); what.starts_with("[json.exception") && end != std::string::npos)
            what.erase(0, end + 2);
        return ReadResult<Json>::refused("is not valid JSON: " + what);
    }
}

std::string member_text(std::string_view member, std::string_view owner) {
    return "\"" + std::string(member) + "\" of " + std::string(owner);
}

}  // namespace tessaloon::exchange
