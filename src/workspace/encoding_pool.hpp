#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "rom/encoder.hpp"

namespace tessaloon::workspace {

// One stream for the pool to encode greedily: input into output, which has room for the
// longest stream the input can give. written is set when the job is done.
struct EncodingJob {
    std::span<const std::uint8_t> input;
    std::span<std::uint8_t> output;
    std::size_t written = 0;
};

// A fixed set of threads, each with its own greedy encoder, made once with the editor state:
// the streams of a save are independent, so they are encoded side by side. The calling
// thread takes jobs too, so a pool whose helpers could not be started still does all the
// work. Running jobs allocates nothing.
class EncodingPool {
public:
    // One helper for each further core the machine has, up to this many: a save has 40
    // streams at most, and more threads than cores only take turns.
    static constexpr unsigned kMaxHelpers = 7;

    EncodingPool();
    ~EncodingPool();
    EncodingPool(const EncodingPool&) = delete;
    EncodingPool& operator=(const EncodingPool&) = delete;

    // Encodes every job and returns once all are done. Each stream is what a lone encoder
    // writes for it, whichever thread encodes it.
    void run(std::span<EncodingJob> jobs);

private:
    void help(rom::StreamEncoder& encoder);
    // Takes jobs until none is left; lock is held on entry and on return.
    void take_jobs(rom::StreamEncoder& encoder, std::unique_lock<std::mutex>& lock);

    rom::StreamEncoder own_encoder_;
    std::vector<std::unique_ptr<rom::StreamEncoder>> helper_encoders_;
    std::vector<std::thread> helpers_;

    std::mutex mutex_;
    std::condition_variable work_arrived_;
    std::condition_variable work_done_;
    std::span<EncodingJob> jobs_;
    std::size_t next_job_ = 0;
    std::size_t finished_jobs_ = 0;
    bool stopping_ = false;
};

}  // namespace tessaloon::workspace
