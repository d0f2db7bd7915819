/*
 * Times the stream encoders and the decoder on three shapes of generated input, on a save's worth
 * of streams and, when a corpus folder is named, on files from disk. Each benchmark builds its
 * input before the timed loop, and all but the reference encoder also size their buffers there
 * with max_encoded_size, so the loop holds little beyond the codec call. Macros at the end
 * register the generated cases, while the corpus cases are registered by a static initializer that
 * first loads the files.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "rom/decoder.hpp"
#include "rom/encoder.hpp"
#include "rom/smallest_encoder.hpp"
#include "support/generated_bytes.hpp"
#include "support/reference_encoder.hpp"
#include "workspace/ids.hpp"
#include "workspace/workspace.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
using tessaloon::rom::SmallestStreamEncoder;
using tessaloon::rom::StreamEncoder;
using tessaloon::workspace::kArrangementStreamLimit;
using tessaloon::workspace::kGraphicsStreamLength;
using tessaloon::workspace::kTilesetCount;

// Arrangements as maps build them: 4×4 tilemap entries, often runs of consecutive tiles
// of one subpalette, sometimes flipped, sometimes a copy of an earlier arrangement.
Bytes arrangement_like_bytes(std::size_t n, std::uint32_t seed) {
    // The generator is seeded only from the argument, so the same length and seed give the same
    // bytes from run to run and timings stay comparable.
    std::mt19937 rng(seed);
    Bytes bytes;
    while (bytes.size() < n) {
        // Both branches append exactly 32 bytes, so the size is a multiple of 32 here and a copy
        // starts on an earlier block: with 96 bytes, from is 0, 32 or 64. The size test comes
        // first because an empty vector would make the remainder below divide by zero.
        if (bytes.size() >= 32 && rng() % 4 == 0) {
            const std::size_t from = (rng() % (bytes.size() / 32)) * 32;
            for (std::size_t k = 0; k < 32; ++k) bytes.push_back(bytes[from + k]);
            continue;
        }
        const std::uint32_t first_tile = rng() % 1024;
        // The subpalette, 0 to 5, goes in from bit 10, and one arrangement in four also gets
        // 0x4000. Subpalette 3 with that bit gives 0xC00 | 0x4000 = 0x4C00, shared by all 16
        // cells.
        const std::uint32_t attributes = (rng() % 6) << 10 | (rng() % 4 == 0 ? 0x4000 : 0);
        const bool consecutive = rng() % 2 == 0;
        for (std::uint32_t cell = 0; cell < 16; ++cell) {
            // The mask wraps a run at 1,024 tiles so that it can't carry into the attribute bits:
            // first tile 1020 at cell 5 gives 1025, which becomes tile 1.
            const std::uint32_t tile = (consecutive ? first_tile + cell : first_tile) & 0x3FF;
            const std::uint32_t entry = tile | attributes;
            // Low byte first: entry 0x4C05 is stored as 05 4C.
            bytes.push_back(static_cast<std::uint8_t>(entry & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(entry >> 8));
        }
    }
    // The last block can overshoot a length that is not a multiple of 32: for 100 bytes the loop
    // stops at 128 and the tail is cut off.
    bytes.resize(n);
    return bytes;
}

enum class Shape { noise, zeros, tile_like };

// The seed is fixed at 1, so every benchmark given the same shape and length works on identical
// bytes and their results can be set side by side.
Bytes input_of(Shape shape, std::size_t n) {
    switch (shape) {
    case Shape::noise: return tessaloon::testing::noise_bytes(n, 1);
    case Shape::zeros: return Bytes(n, 0);
    case Shape::tile_like: return tessaloon::testing::tile_like_bytes(n, 1);
    }
    // Reached only by a value outside the enumerators. The switch has no default label, which lets
    // a compiler warn when a new shape is left out.
    return {};
}

// One body for both encoder classes: Encoder needs a default constructor and an encode that takes
// input and output and returns the stream's size. The object is made once and reused, so its
// construction is not timed.
template <typename Encoder>
void encoder_of(benchmark::State& state, Shape shape) {
    const Bytes input = input_of(shape, static_cast<std::size_t>(state.range(0)));
    Bytes stream(tessaloon::rom::max_encoded_size(input.size()));
    Encoder encoder;
    std::size_t size = 0;
    for (auto _ : state) {
        size = encoder.encode(input, stream);
        benchmark::DoNotOptimize(stream.data());
    }
    // The rate counts input bytes, not stream bytes, so encoders that compress differently are
    // still compared on the same amount of work.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
    state.counters["stream_bytes"] = static_cast<double>(size);
}

void fast_encoder(benchmark::State& state, Shape shape) { encoder_of<StreamEncoder>(state, shape); }
void smallest_encoder(benchmark::State& state, Shape shape) { encoder_of<SmallestStreamEncoder>(state, shape); }

// The reference returns a new vector on each call, so its time includes that allocation, unlike
// encoder_of, which writes into one buffer.
void reference_encoder(benchmark::State& state, Shape shape) {
    const Bytes input = input_of(shape, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Bytes stream = tessaloon::testing::reference_encode(input);
        benchmark::DoNotOptimize(stream.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void decoder(benchmark::State& state, Shape shape) {
    const Bytes input = input_of(shape, static_cast<std::size_t>(state.range(0)));
    Bytes stream(tessaloon::rom::max_encoded_size(input.size()));
    StreamEncoder encoder;
    // The buffer starts at the worst-case size for the encoder, then shrinks to what was written,
    // so the decoder is handed the stream without spare bytes after it.
    stream.resize(encoder.encode(input, stream));
    Bytes output(input.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            tessaloon::rom::decode_stream(stream, output, static_cast<std::uint32_t>(output.size())));
        // Makes the compiler treat the decoded bytes in output as observed, so their writes can't
        // be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

// What a save encodes when every tileset was changed: each tileset's graphics and a full
// set of arrangements, one stream after the other into one area.
void save_worth_of_streams(benchmark::State& state) {
    std::vector<Bytes> inputs;
    for (int tileset = 0; tileset < kTilesetCount; ++tileset) {
        // Seeds from 100 for graphics and from 200 for arrangements give each tileset its own data
        // instead of one input repeated.
        inputs.push_back(
            tessaloon::testing::tile_like_bytes(kGraphicsStreamLength, static_cast<std::uint32_t>(100 + tileset)));
        inputs.push_back(arrangement_like_bytes(kArrangementStreamLimit, static_cast<std::uint32_t>(200 + tileset)));
    }
    // The room is the sum of the worst cases, so however well the earlier streams compress, the
    // span left at stored still has the worst-case room for the next input.
    std::size_t room = 0;
    for (const Bytes& input : inputs) room += tessaloon::rom::max_encoded_size(input.size());
    Bytes area(room);
    StreamEncoder encoder;
    std::size_t stored = 0;
    for (auto _ : state) {
        // Each iteration starts again at the front of the area; without the reset the offset would
        // run on past its end.
        stored = 0;
        for (const Bytes& input : inputs) {
            stored += encoder.encode(input, std::span(area).subspan(stored));
        }
        benchmark::DoNotOptimize(area.data());
    }
    state.counters["stored_bytes"] = static_cast<double>(stored);
}

// Gives a benchmark two runs, one per input length, which its body reads back as state.range(0).
void graphics_and_full_sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(static_cast<std::int64_t>(kGraphicsStreamLength))->Arg(65536)->Unit(benchmark::kMicrosecond);
}

// The realistic corpus that scripts/make-corpus.sh writes, when TESSALOON_CORPUS names its
// folder: every file of it, each at most one stream's worth.
std::vector<Bytes> corpus_files() {
    std::vector<Bytes> files;
    const char* folder = std::getenv("TESSALOON_CORPUS");
    if (folder == nullptr) return files;
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".bin") paths.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting keeps the encoding order the same
    // between runs.
    std::ranges::sort(paths);
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Larger files are left out, which lets the corpus benchmarks use one buffer sized for
        // kMaxEncoderInput for every file.
        if (bytes.size() <= tessaloon::rom::kMaxEncoderInput) files.push_back(std::move(bytes));
    }
    return files;
}

std::int64_t total_size(const std::vector<Bytes>& files) {
    std::int64_t total = 0;
    for (const Bytes& file : files) total += static_cast<std::int64_t>(file.size());
    return total;
}

// Each file's stream overwrites the one before it, so only the sizes add up: stored is the whole
// corpus compressed, stream by stream.
template <typename Encoder>
void corpus_encoder(benchmark::State& state, const std::vector<Bytes>* files) {
    Bytes stream(tessaloon::rom::max_encoded_size(tessaloon::rom::kMaxEncoderInput));
    Encoder encoder;
    std::size_t stored = 0;
    for (auto _ : state) {
        stored = 0;
        for (const Bytes& file : *files) stored += encoder.encode(file, stream);
        benchmark::DoNotOptimize(stream.data());
    }
    state.SetBytesProcessed(state.iterations() * total_size(*files));
    state.counters["stream_bytes"] = static_cast<double>(stored);
    state.counters["files"] = static_cast<double>(files->size());
}

// All streams are made before timing, in file order, so streams[k] belongs to file k and that
// file's size serves as its decoding limit. The path argument picks the decoder variant to time.
void corpus_decoder(benchmark::State& state, const std::vector<Bytes>* files, tessaloon::rom::DecodePath path) {
    StreamEncoder encoder;
    std::vector<Bytes> streams;
    for (const Bytes& file : *files) {
        Bytes stream(tessaloon::rom::max_encoded_size(file.size()));
        stream.resize(encoder.encode(file, stream));
        streams.push_back(std::move(stream));
    }
    Bytes output(tessaloon::rom::kMaxEncoderInput);
    for (auto _ : state) {
        for (std::size_t k = 0; k < streams.size(); ++k) {
            const auto limit = static_cast<std::uint32_t>((*files)[k].size());
            benchmark::DoNotOptimize(tessaloon::rom::decode_stream_with_length(streams[k], output, limit, path));
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * total_size(*files));
}

// Runs during static initialization, ahead of the benchmark run. The vector is static because the
// registered benchmarks keep its address and use it long after this lambda has returned. With no
// corpus files nothing is registered.
const bool kCorpusRegistered = [] {
    static const std::vector<Bytes> files = corpus_files();
    if (files.empty()) return false;
    benchmark::RegisterBenchmark("corpus/greedy_encoder", corpus_encoder<StreamEncoder>, &files)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("corpus/smallest_encoder", corpus_encoder<SmallestStreamEncoder>, &files)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("corpus/decoder", corpus_decoder, &files, tessaloon::rom::DecodePath::fastest)
        ->Unit(benchmark::kMillisecond);
    // What a processor without the fast path gets.
    benchmark::RegisterBenchmark("corpus/decoder_plain_steps", corpus_decoder, &files,
                                 tessaloon::rom::DecodePath::plain_steps)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

// The second macro argument becomes part of the benchmark's name, as in fast_encoder/noise/65536,
// and the third is passed as the shape.
BENCHMARK_CAPTURE(fast_encoder, noise, Shape::noise)->Apply(graphics_and_full_sizes);
BENCHMARK_CAPTURE(reference_encoder, noise, Shape::noise)->Apply(graphics_and_full_sizes);
BENCHMARK_CAPTURE(smallest_encoder, noise, Shape::noise)->Apply(graphics_and_full_sizes);
BENCHMARK_CAPTURE(fast_encoder, zeros, Shape::zeros)->Apply(graphics_and_full_sizes);
BENCHMARK_CAPTURE(reference_encoder, zeros, Shape::zeros)->Apply(graphics_and_full_sizes);
BENCHMARK_CAPTURE(smallest_encoder, zeros, Shape::zeros)->Apply(graphics_and_full_sizes);
BENCHMARK_CAPTURE(fast_encoder, tile_like, Shape::tile_like)->Apply(graphics_and_full_sizes);
BENCHMARK_CAPTURE(reference_encoder, tile_like, Shape::tile_like)->Apply(graphics_and_full_sizes);
BENCHMARK_CAPTURE(smallest_encoder, tile_like, Shape::tile_like)->Apply(graphics_and_full_sizes);
BENCHMARK_CAPTURE(decoder, noise, Shape::noise)->Apply(graphics_and_full_sizes);
BENCHMARK_CAPTURE(decoder, tile_like, Shape::tile_like)->Apply(graphics_and_full_sizes);
BENCHMARK(save_worth_of_streams)->Unit(benchmark::kMillisecond);
