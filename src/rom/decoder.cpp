#include "rom/decoder.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>

#include "rom/bit_reverse.hpp"
#include "rom/stream_format.hpp"

namespace tessaloon::rom {

namespace {

// Reads a stream forward and never past the end of its span: a stream whose end marker
// lies beyond what is readable is refused rather than followed.
class StreamReader {
public:
    explicit StreamReader(std::span<const std::uint8_t> stream) : stream_(stream) {}

    bool has(std::size_t count) const { return stream_.size() - position_ >= count; }
    std::uint8_t next() { return stream_[position_++]; }
    std::span<const std::uint8_t> take(std::size_t count) {
        const auto bytes = stream_.subspan(position_, count);
        position_ += count;
        return bytes;
    }
    std::size_t position() const { return position_; }

private:
    std::span<const std::uint8_t> stream_;
    std::size_t position_ = 0;
};

struct Header {
    CommandCode code;
    std::uint32_t length;  // 1..1,024; pairs for a word fill
};

std::optional<Header> read_header(std::uint8_t first, StreamReader& reader) {
    if (first < kFirstExtendedHeaderByte) {
        return Header{static_cast<CommandCode>(first >> 5), (first & 0x1Fu) + 1};
    }
    if (!reader.has(1)) return std::nullopt;
    const std::uint32_t low = reader.next();
    return Header{static_cast<CommandCode>((first >> 2) & 0x07u), ((first & 0x03u) << 8 | low) + 1};
}

// One stream's decoding. Every check of a command is made before it writes a byte, so a
// refused command leaves the output as the commands before it left it.
class Decoding {
public:
    Decoding(std::span<const std::uint8_t> stream, std::span<std::uint8_t> output, std::uint32_t limit)
        : reader_(stream), output_(output.first(limit)), limit_(limit) {}

    DecodedStream run() {
        while (reader_.has(1)) {
            command_start_ = static_cast<std::uint32_t>(reader_.position());
            const std::uint8_t first = reader_.next();
            if (first == kEndMarker) {
                return {static_cast<std::int32_t>(produced_), static_cast<std::uint32_t>(reader_.position())};
            }
            const auto header = read_header(first, reader_);
            if (!header) return refused(StreamFault::end_of_input);
            if (const StreamFault fault = run_command(*header); fault != StreamFault::none) return refused(fault);
        }
        command_start_ = static_cast<std::uint32_t>(reader_.position());
        return refused(StreamFault::end_of_input);
    }

private:
    static constexpr StreamFault kDone = StreamFault::none;

    DecodedStream refused(StreamFault fault) const {
        return {.produced = kStreamRejected, .stream_length = 0, .fault = fault, .fault_offset = command_start_};
    }

    bool fits_under_limit(std::uint64_t end) const { return end <= limit_; }

    StreamFault run_command(Header header) {
        if (!fits_under_limit(std::uint64_t{produced_} + header.length)) return StreamFault::limit_exceeded;
        switch (header.code) {
        case CommandCode::literal: return literal(header.length);
        case CommandCode::byte_fill: return byte_fill(header.length);
        case CommandCode::word_fill: return word_fill(header.length);
        case CommandCode::increasing_fill: return increasing_fill(header.length);
        case CommandCode::forward_copy:
        case CommandCode::bit_reversed_copy:
        case CommandCode::backward_copy:
        case CommandCode::invalid: return copy(header);
        }
        return StreamFault::unknown_command;
    }

    StreamFault literal(std::uint32_t length) {
        if (!reader_.has(length)) return StreamFault::end_of_input;
        const auto bytes = reader_.take(length);
        std::ranges::copy(bytes, output_.begin() + produced_);
        produced_ += length;
        return kDone;
    }

    StreamFault byte_fill(std::uint32_t length) {
        if (!reader_.has(1)) return StreamFault::end_of_input;
        std::fill_n(output_.begin() + produced_, length, reader_.next());
        produced_ += length;
        return kDone;
    }

    StreamFault word_fill(std::uint32_t pairs) {
        if (!fits_under_limit(std::uint64_t{produced_} + 2 * pairs)) return StreamFault::limit_exceeded;
        if (!reader_.has(2)) return StreamFault::end_of_input;
        const std::uint8_t first = reader_.next();
        const std::uint8_t second = reader_.next();
        for (std::uint32_t pair = 0; pair < pairs; ++pair) {
            output_[produced_++] = first;
            output_[produced_++] = second;
        }
        return kDone;
    }

    StreamFault increasing_fill(std::uint32_t length) {
        if (!reader_.has(1)) return StreamFault::end_of_input;
        const std::uint8_t start = reader_.next();
        for (std::uint32_t k = 0; k < length; ++k) {
            output_[produced_++] = static_cast<std::uint8_t>(start + k);
        }
        return kDone;
    }

    // Copy sources are checked against the limit alone, not against what this stream has
    // produced: bytes at or past the write position are read as the buffer holds them.
    StreamFault copy(Header header) {
        if (header.code == CommandCode::invalid) return StreamFault::unknown_command;
        if (!reader_.has(2)) return StreamFault::end_of_input;
        const std::uint32_t high = reader_.next();
        const std::uint32_t offset = high << 8 | reader_.next();
        if (offset >= limit_) return StreamFault::copy_source_out_of_range;
        const std::uint32_t length = header.length;
        switch (header.code) {
        case CommandCode::forward_copy:
            if (!fits_under_limit(std::uint64_t{offset} + length)) return StreamFault::copy_source_out_of_range;
            // One move: where source and destination overlap, the source as it stood is copied.
            std::memmove(output_.data() + produced_, output_.data() + offset, length);
            break;
        case CommandCode::bit_reversed_copy:
            if (!fits_under_limit(std::uint64_t{offset} + length)) return StreamFault::copy_source_out_of_range;
            for (std::uint32_t k = 0; k < length; ++k) {
                output_[produced_ + k] = bit_reversed(output_[offset + k]);
            }
            break;
        case CommandCode::backward_copy:
            if (length > offset + 1) return StreamFault::copy_source_out_of_range;
            for (std::uint32_t k = 0; k < length; ++k) output_[produced_ + k] = output_[offset - k];
            break;
        default: return StreamFault::unknown_command;
        }
        produced_ += length;
        return kDone;
    }

    StreamReader reader_;
    std::span<std::uint8_t> output_;
    std::uint32_t limit_;
    std::uint32_t produced_ = 0;  // never more than limit_
    std::uint32_t command_start_ = 0;
};

}  // namespace

DecodedStream decode_stream_with_length(std::span<const std::uint8_t> stream, std::span<std::uint8_t> output,
                                        std::uint32_t limit) {
    // A limit the output cannot hold, or a count the result cannot carry, is refused.
    constexpr auto kMaxResult = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    if (limit > output.size() || limit > kMaxResult) return {.fault = StreamFault::limit_exceeded};
    return Decoding(stream, output, limit).run();
}

const char* stream_fault_text(StreamFault fault) {
    switch (fault) {
    case StreamFault::none: return "no fault";
    case StreamFault::unknown_command: return "unknown command";
    case StreamFault::limit_exceeded: return "the stream produces more bytes than the limit allows";
    case StreamFault::copy_source_out_of_range: return "copy source out of range";
    case StreamFault::end_of_input: return "the stream ends before its end marker";
    }
    return "unknown fault";
}

std::int32_t decode_stream(std::span<const std::uint8_t> stream, std::span<std::uint8_t> output, std::uint32_t limit) {
    return decode_stream_with_length(stream, output, limit).produced;
}

}  // namespace tessaloon::rom
