/*
 * Puts each operand file through two encoders and the shared decoder, times every step, and prints
 * a row for each file that succeeds and one for the totals. run_benchmark makes one Benchmark and
 * passes it to measure_file for each operand; measure_file reads the file, has measure time and
 * check each encoder, and returns full figures, or nothing after setting the exit status. A
 * refused file therefore adds nothing to the totals. Both encoders share the same two buffers, so
 * a measurement gives back numbers and never a view of its stream.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_files.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "rom/decoder.hpp"
#include "rom/encoder.hpp"
#include "rom/smallest_encoder.hpp"

namespace tessaloon::cli {

namespace {

// The limit is written out here and again in measure_file's error text, while the read uses
// rom::kMaxEncoderInput; the three must change together.
constexpr std::string_view kDescription =
    "Compresses each FILE, raw data of at most 65,536 bytes, into a stream of the game's format\n"
    "twice: greedily, as the editor's saves do, and to its smallest. Checks that both streams\n"
    "expand back to the file, then prints for each file the sizes of both streams, each as a\n"
    "share of the file's size, and how fast each is encoded and decoded, in MB/s of file data\n"
    "(1 MB = 1,000,000 bytes; the best of several runs, on one core). The last line holds the\n"
    "totals of all files.\n";

// Each speed is the best of this many runs, each of which repeats its work for at least the
// run time, so that short files are timed over many calls.
constexpr int kRuns = 5;
// With five runs, each timing takes at least 0.1 s, and the four timings of a file at least 0.4 s.
constexpr std::chrono::duration<double> kRunTime{0.02};

using Clock = std::chrono::steady_clock;

// Divides each run's time by its number of calls and keeps the lowest result: 400 calls in 0.02 s
// give 50 microseconds a call. The work is repeated an unknown number of times, so it must do the
// same on every call.
template <typename Work>
double best_seconds_per_call(Work&& work) {
    double best = 0;
    for (int run = 0; run < kRuns; ++run) {
        long calls = 0;
        const auto start = Clock::now();
        std::chrono::duration<double> spent{};
        // The work runs before the time is tested, so even a call longer than the run time is
        // counted and the division below never meets zero calls.
        do {
            work();
            ++calls;
            spent = Clock::now() - start;
        } while (spent < kRunTime);
        const double per_call = spent.count() / static_cast<double>(calls);
        // The first run must replace the starting 0, which no measured time could beat.
        if (run == 0 || per_call < best) best = per_call;
    }
    return best;
}

// One encoder's results for one file or for all.
struct ModeFigures {
    std::size_t stream_bytes = 0;
    double encode_seconds = 0;
    double decode_seconds = 0;

    // Adds up times, not speeds, so the total speed is all bytes over all time: 1 MB in 1 s and 1
    // MB in 3 s make 0.5 MB/s, not the mean of the two speeds.
    void add(const ModeFigures& other) {
        stream_bytes += other.stream_bytes;
        encode_seconds += other.encode_seconds;
        decode_seconds += other.decode_seconds;
    }
};

struct FileFigures {
    std::string name;
    std::size_t bytes = 0;
    ModeFigures greedy;
    ModeFigures smallest;
};

class Benchmark {
public:
    // Times one encoder on one input; nothing when its stream does not expand back to the input.
    template <typename Encoder>
    std::optional<ModeFigures> measure(Encoder& encoder, std::span<const std::uint8_t> input) {
        // The buffer gets its worst-case size before the clock starts, which keeps the allocation
        // out of the timing.
        stream_.resize(rom::max_encoded_size(input.size()));
        ModeFigures figures;
        figures.encode_seconds = best_seconds_per_call([&] { figures.stream_bytes = encoder.encode(input, stream_); });
        const auto stream = std::span<const std::uint8_t>(stream_).first(figures.stream_bytes);
        // Clears what the previous measurement left. The other encoder's run on the same file
        // would have filled the buffer with the right bytes, and a decode that wrote too little
        // could then pass the comparison.
        output_.assign(input.size(), 0);
        // The narrowing keeps the value because measure_file refuses longer files before it calls
        // measure.
        const auto limit = static_cast<std::uint32_t>(input.size());
        std::int32_t produced = 0;
        figures.decode_seconds = best_seconds_per_call([&] { produced = rom::decode_stream(stream, output_, limit); });
        // The buffer always has the input's size, so comparing bytes alone would not notice a
        // wrong produced count.
        if (produced != static_cast<std::int32_t>(input.size()) || !std::ranges::equal(output_, input)) {
            return std::nullopt;
        }
        return figures;
    }

    // Public because the caller passes one of them back into measure; each serves all files of a
    // run.
    rom::StreamEncoder greedy;
    rom::SmallestStreamEncoder smallest;

private:
    std::vector<std::uint8_t> stream_;
    std::vector<std::uint8_t> output_;
};

// 16,384 of 65,536 bytes gives "25.0%". An empty file, or a total without files, has no share and
// gives "-".
std::string percent_of(std::size_t part, std::size_t whole) {
    if (whole == 0) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", 100.0 * static_cast<double>(part) / static_cast<double>(whole));
    return text;
}

// 65,536 bytes in 0.002 s gives "32.8". The test for zero bytes or time also keeps the division
// defined.
std::string megabytes_per_second(std::size_t bytes, double seconds) {
    if (bytes == 0 || seconds <= 0) return "-";
    // Two decimals where one would hide the figure, as for the smallest encoder in a debug build.
    const double speed = static_cast<double>(bytes) / seconds / 1e6;
    char text[24];
    std::snprintf(text, sizeof text, speed < 10 ? "%.2f" : "%.1f", speed);
    return text;
}

// The heading and the figures both pass through this one format, which is what lines up their
// columns. The name is padded on its right, the numbers on their left.
void print_row(int name_width, const std::string& name, const std::string& bytes, const std::string& greedy,
               const std::string& greedy_ratio, const std::string& smallest, const std::string& smallest_ratio,
               const std::string& speeds) {
    std::printf("%-*s %8s %8s %7s %8s %7s %s\n", name_width, name.c_str(), bytes.c_str(), greedy.c_str(),
                greedy_ratio.c_str(), smallest.c_str(), smallest_ratio.c_str(), speeds.c_str());
}

void print_figures(int name_width, const FileFigures& file) {
    char speeds[96];
    // These widths must equal those in print_heading. The temporary strings live until the call
    // ends, so their c_str pointers stay valid while it formats.
    std::snprintf(speeds, sizeof speeds, "%10s %10s %12s %12s",
                  megabytes_per_second(file.bytes, file.greedy.encode_seconds).c_str(),
                  megabytes_per_second(file.bytes, file.greedy.decode_seconds).c_str(),
                  megabytes_per_second(file.bytes, file.smallest.encode_seconds).c_str(),
                  megabytes_per_second(file.bytes, file.smallest.decode_seconds).c_str());
    print_row(name_width, file.name, std::to_string(file.bytes), std::to_string(file.greedy.stream_bytes),
              percent_of(file.greedy.stream_bytes, file.bytes), std::to_string(file.smallest.stream_bytes),
              percent_of(file.smallest.stream_bytes, file.bytes), speeds);
}

void print_heading(int name_width) {
    char speeds[96];
    std::snprintf(speeds, sizeof speeds, "%10s %10s %12s %12s", "greedy-enc", "greedy-dec", "smallest-enc",
                  "smallest-dec");
    print_row(name_width, "file", "bytes", "greedy", "ratio", "smallest", "ratio", std::string(speeds) + " (MB/s)");
}

// Writes status only on a refusal, so a later good file does not hide an earlier failure; of
// several failures the last one decides.
std::optional<FileFigures> measure_file(Benchmark& benchmark, const std::filesystem::path& path, int& status) {
    const auto input = read_input(path, rom::kMaxEncoderInput);
    if (!input) {
        status = kUsageOrFile;
        return std::nullopt;
    }
    if (input->longer) {
        print_error("'" + path.string() + "' holds more than 65,536 bytes; a stream can hold no more");
        status = kDataRefused;
        return std::nullopt;
    }
    FileFigures file;
    file.name = path.string();
    file.bytes = input->bytes.size();
    const auto greedy = benchmark.measure(benchmark.greedy, input->bytes);
    const auto smallest = benchmark.measure(benchmark.smallest, input->bytes);
    if (!greedy || !smallest) {
        print_error("a stream of '" + path.string() + "' does not expand back to it");
        status = kDataRefused;
        return std::nullopt;
    }
    file.greedy = *greedy;
    file.smallest = *smallest;
    return file;
}

int run_benchmark(const CommandLine& line) {
    int name_width = 5;  // "total"
    // The width is settled from all operands before the heading is printed, since rows appear as
    // soon as each file is measured.
    for (const std::string_view operand : line.operands) name_width = std::max(name_width, int(operand.size()));

    auto benchmark = std::make_unique<Benchmark>();
    FileFigures total;
    total.name = "total";
    int status = kDone;
    print_heading(name_width);
    for (const std::string_view operand : line.operands) {
        const auto file = measure_file(*benchmark, std::filesystem::path(operand), status);
        // A refused file is already reported; the remaining files are still measured.
        if (!file) continue;
        print_figures(name_width, *file);
        total.bytes += file->bytes;
        total.greedy.add(file->greedy);
        total.smallest.add(file->smallest);
    }
    // When no file succeeded, this row shows zero sizes and "-" for every ratio and speed.
    print_figures(name_width, total);
    return status;
}

}  // namespace

// The extern declaration in cli/commands.hpp gives this constant external linkage; without that
// include it would be local to this file.
const Command kBenchmarkCommand = {
    .name = "benchmark",
    .operands = "FILE...",
    .count = OperandCount::at_least_one(),
    .summary = "compare the greedy and smallest streams of files: sizes and speeds",
    .description = kDescription,
    .options = {},
    .notes = {},
    .run = run_benchmark,
    .subcommands = {},
};

}  // namespace tessaloon::cli
