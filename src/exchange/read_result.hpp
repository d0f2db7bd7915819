#pragma once

#include <string>
#include <utility>

namespace tessaloon::exchange {

// A value read from a file, or what is wrong with the file and where ("pixel (37, 201) has
// colour #F8A000, ..."). The reader's caller adds the file's name.
template <typename Value>
struct ReadResult {
    Value value{};
    std::string problem;

    bool read() const { return problem.empty(); }

    static ReadResult refused(std::string why) {
        ReadResult result;
        result.problem = std::move(why);
        return result;
    }
};

// A file refused by an import, named as the user sees it.
struct Refusal {
    std::string file;
    std::string problem;

    std::string message() const { return file + ": " + problem; }
};

}  // namespace tessaloon::exchange
