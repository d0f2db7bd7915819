#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/json_text.hpp"

namespace tessaloon::exchange {

// Counts what a JSON text holds, event by event, against the limits every reader of this
// program applies, so that a text is refused for the same reasons whichever reader reads it.
class JsonLimits {
public:
    bool value() { return ++values_ <= kMostJsonValues || refuse(too_many_values_problem()); }
    bool open_array() { return deeper() && value(); }
    bool open_object() {
        if (!open_array()) return false;
        members_.push_back(0);
        return true;
    }
    bool member() { return ++members_.back() <= kMostJsonMembers || refuse(too_many_members_problem()); }
    void close_array() { --depth_; }
    void close_object() {
        members_.pop_back();
        close_array();
    }

    // Why the text was refused, once a count went past its limit.
    const std::string& problem() const { return problem_; }

private:
    static std::string too_many_values_problem();
    static std::string too_many_members_problem();
    static std::string too_deep_problem();

    bool deeper() { return ++depth_ <= kDeepestJson || refuse(too_deep_problem()); }
    bool refuse(std::string problem) {
        problem_ = std::move(problem);
        return false;
    }

    std::vector<int> members_;  // of each object being read, the innermost last
    std::size_t values_ = 0;
    int depth_ = 0;
    std::string problem_;
};

// Passes the events of a JSON text on to a receiver that has the library's event methods,
// and stops the text at the first limit it goes past.
template <typename Receiver>
class LimitedJsonEvents {
public:
    explicit LimitedJsonEvents(Receiver& receiver) : receiver_(receiver) {}

    bool null() { return limits_.value() && receiver_.null(); }
    bool boolean(bool value) { return limits_.value() && receiver_.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return limits_.value() && receiver_.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return limits_.value() && receiver_.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return limits_.value() && receiver_.number_float(value, text);
    }
    bool string(Json::string_t& value) { return limits_.value() && receiver_.string(value); }
    bool binary(Json::binary_t& value) { return limits_.value() && receiver_.binary(value); }
    bool start_object(std::size_t length) { return limits_.open_object() && receiver_.start_object(length); }
    bool key(Json::string_t& name) { return limits_.member() && receiver_.key(name); }
    bool end_object() {
        limits_.close_object();
        return receiver_.end_object();
    }
    bool start_array(std::size_t length) { return limits_.open_array() && receiver_.start_array(length); }
    bool end_array() {
        limits_.close_array();
        return receiver_.end_array();
    }
    // Throws the library's exception, as its own parser does, for the message and place.
    template <typename Exception>
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const Exception& error) {
        throw error;
    }

    const std::string& problem() const { return limits_.problem(); }

private:
    Receiver& receiver_;
    JsonLimits limits_;
};

// "is not valid JSON: parse error at line 2, column 15: ...": the library's message without
// its exception's name.
std::string invalid_json_problem(const Json::exception& error);

// Reads the whole text into `receiver`, whose methods return true; the problem is a syntax
// error with its line and column, or the limit the text goes past. Memory that runs out is
// left to the caller.
template <typename Receiver>
Status<> read_json_events(std::string_view text, Receiver& receiver) {
    // The library reports a syntax error's place only through its exception, and a number too
    // large for a double through another; neither goes further than here.
    try {
        LimitedJsonEvents<Receiver> events(receiver);
        if (!Json::sax_parse(text, &events)) return fail(events.problem());
        return {};
    } catch (const Json::exception& error) {
        return fail(invalid_json_problem(error));
    }
}

}  // namespace tessaloon::exchange
