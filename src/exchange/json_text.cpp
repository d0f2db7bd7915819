#include "exchange/json_text.hpp"

#include <vector>

#include "workspace/number_text.hpp"

namespace tessaloon::exchange {

namespace {

// Thrown by the parser's callback to end the parse: the library has no other way to stop.
struct OutsideLimits {
    std::string problem;
};

// Refuses a document nested deeper, with an object of more members, or with more values than
// any file this program reads. The library adds each member after comparing its name with
// every one before it, so an object of many members takes time in their square; a document
// takes some 50 bytes a value, and freeing one takes memory in proportion to its largest
// list, so the number of values bounds the memory it needs.
class JsonLimits {
public:
    bool operator()(int depth, Json::parse_event_t event, Json&) {
        switch (event) {
        case Json::parse_event_t::object_start:
        case Json::parse_event_t::array_start:
            if (depth >= kDeepestJson)
                throw OutsideLimits{"is nested more than " + std::to_string(kDeepestJson) + " levels deep"};
            if (event == Json::parse_event_t::object_start) members_.push_back(0);
            count_value();
            break;
        case Json::parse_event_t::key:
            if (++members_.back() > kMostJsonMembers)
                throw OutsideLimits{"has an object of more than " + std::to_string(kMostJsonMembers) + " members"};
            break;
        case Json::parse_event_t::object_end: members_.pop_back(); break;
        case Json::parse_event_t::value: count_value(); break;
        case Json::parse_event_t::array_end: break;
        }
        return true;
    }

private:
    void count_value() {
        if (++values_ > kMostJsonValues)
            throw OutsideLimits{"holds more than " + workspace::with_thousands(kMostJsonValues) + " values"};
    }

    std::vector<int> members_;  // of each object being read, the innermost last
    std::size_t values_ = 0;
};

}  // namespace

ReadResult<Json> parse_json(std::string_view text) {
    // The library reports a syntax error's place only through its exception, and a number too
    // large for a double through another; neither goes further than here.
    return refused_when_out_of_memory([text]() -> ReadResult<Json> {
        try {
            return {Json::parse(text, JsonLimits()), {}};
        } catch (const OutsideLimits& outside) {
            return ReadResult<Json>::refused(outside.problem);
        } catch (const Json::exception& error) {
            std::string what = error.what();
            if (const std::size_t end = what.find("] "); what.starts_with("[json.exception") && end != std::string::npos)
                what.erase(0, end + 2);
            return ReadResult<Json>::refused("is not valid JSON: " + what);
        }
    });
}

std::string member_text(std::string_view member, std::string_view owner) {
    return "\"" + std::string(member) + "\" of " + std::string(owner);
}

}  // namespace tessaloon::exchange
