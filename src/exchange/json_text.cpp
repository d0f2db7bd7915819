/*
 * Parses JSON into a document under the program's limits, and words the reasons for refusing one.
 * parse_json sends the parser's events through the counting filter of read_json_events to the
 * library's document builder, so a text that passes a limit is stopped before the rest of it is
 * built.
 */
#include "exchange/json_text.hpp"

#include "exchange/json_events.hpp"
#include "text/number_text.hpp"

namespace tessaloon::exchange {

std::string JsonLimits::too_many_values_problem() {
    return "holds more than " + with_thousands(kMostJsonValues) + " values";
}

std::string JsonLimits::too_many_members_problem() {
    return "has an object of more than " + std::to_string(kMostJsonMembers) + " members";
}

std::string JsonLimits::too_deep_problem() {
    return "is nested more than " + std::to_string(kDeepestJson) + " levels deep";
}

std::string invalid_json_problem(const Json::exception& error) {
    std::string what = error.what();
    if (const std::size_t end = what.find("] "); what.starts_with("[json.exception") && end != std::string::npos)
        what.erase(0, end + 2);
    return "is not valid JSON: " + what;
}

Result<Json> parse_json(std::string_view text) {
    return refused_when_out_of_memory([text]() -> Result<Json> {
        Json json;
        // The builder fills json by reference as events arrive, so after a failed read it may be
        // half built and only the problem is returned.
        nlohmann::detail::json_sax_dom_parser<Json> builder(json);
        if (Status<> read = read_json_events(text, builder); !read) return Failure{read.error()};
        return json;
    });
}

std::string member_text(std::string_view member, std::string_view owner) {
    return "\"" + std::string(member) + "\" of " + std::string(owner);
}

}  // namespace tessaloon::exchange
