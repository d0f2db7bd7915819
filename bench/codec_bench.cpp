#include <benchmark/benchmark.h>

#include <cstdint>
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
    std::mt19937 rng(seed);
    Bytes bytes;
    while (bytes.size() < n) {
        if (bytes.size() >= 32 && rng() % 4 == 0) {
            const std::size_t from = (rng() % (bytes.size() / 32)) * 32;
            for (std::size_t k = 0; k < 32; ++k) bytes.push_back(bytes[from + k]);
            continue;
        }
        const std::uint32_t first_tile = rng() % 1024;
        const std::uint32_t attributes = (rng() % 6) << 10 | (rng() % 4 == 0 ? 0x4000 : 0);
        const bool consecutive = rng() % 2 == 0;
        for (std::uint32_t cell = 0; cell < 16; ++cell) {
            const std::uint32_t tile = (consecutive ? first_tile + cell : first_tile) & 0x3FF;
            const std::uint32_t entry = tile | attributes;
            bytes.push_back(static_cast<std::uint8_t>(entry & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(entry >> 8));
        }
    }
    bytes.resize(n);
    return bytes;
}

enum class Shape { noise, zeros, tile_like };

Bytes input_of(Shape shape, std::size_t n) {
    switch (shape) {
    case Shape::noise: return tessaloon::testing::noise_bytes(n, 1);
    case Shape::zeros: return Bytes(n, 0);
    case Shape::tile_like: return tessaloon::testing::tile_like_bytes(n, 1);
    }
    return {};
}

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
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
    state.counters["stream_bytes"] = static_cast<double>(size);
}

void fast_encoder(benchmark::State& state, Shape shape) { encoder_of<StreamEncoder>(state, shape); }
void smallest_encoder(benchmark::State& state, Shape shape) { encoder_of<SmallestStreamEncoder>(state, shape); }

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
    stream.resize(encoder.encode(input, stream));
    Bytes output(input.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            tessaloon::rom::decode_stream(stream, output, static_cast<std::uint32_t>(output.size())));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

// What a save encodes when every tileset was changed: each tileset's graphics and a full
// set of arrangements, one stream after the other into one area.
void save_worth_of_streams(benchmark::State& state) {
    std::vector<Bytes> inputs;
    for (int tileset = 0; tileset < kTilesetCount; ++tileset) {
        inputs.push_back(
            tessaloon::testing::tile_like_bytes(kGraphicsStreamLength, static_cast<std::uint32_t>(100 + tileset)));
        inputs.push_back(arrangement_like_bytes(kArrangementStreamLimit, static_cast<std::uint32_t>(200 + tileset)));
    }
    std::size_t room = 0;
    for (const Bytes& input : inputs) room += tessaloon::rom::max_encoded_size(input.size());
    Bytes area(room);
    StreamEncoder encoder;
    std::size_t stored = 0;
    for (auto _ : state) {
        stored = 0;
        for (const Bytes& input : inputs) {
            stored += encoder.encode(input, std::span(area).subspan(stored));
        }
        benchmark::DoNotOptimize(area.data());
    }
    state.counters["stored_bytes"] = static_cast<double>(stored);
}

void graphics_and_full_sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(static_cast<std::int64_t>(kGraphicsStreamLength))->Arg(65536)->Unit(benchmark::kMicrosecond);
}

}  // namespace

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
