#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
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

// How the pool starts a helper thread running `body`; a failed start throws std::system_error,
// as std::thread's constructor does. Tests pass one that fails.
using HelperStart = std::function<std::thread(std::function<void()> body)>;

// A set of threads, each with its own greedy encoder: the streams of a save are independent,
// so they are encoded side by side. Nothing is started until the first run with more than
// one job, so editor states that never save start no thread. The calling thread takes jobs
// too, so a pool whose helpers could not be started still does all the work.
//
// Thread rules: run() takes one caller at a time (the pool belongs to one editor state, whose
// saves never overlap); the pool's own helpers are the only other threads that touch it. The
// helpers block SIGINT, SIGTERM and SIGHUP, so that those signals and their handler
// (io::remove_temporary_files_on_signals) only ever run on a thread the program started
// itself. Once the helpers run, running jobs allocates nothing.
class EncodingPool {
public:
    // One helper for each further CPU the process may run on, up to this many: a save has 40
    // streams at most, and more threads than CPUs only take turns.
    static constexpr unsigned kMaxHelpers = 7;

    EncodingPool();
    // A pool of at most `helpers` helpers started through `start`, for tests.
    EncodingPool(unsigned helpers, HelperStart start);
    ~EncodingPool();
    EncodingPool(const EncodingPool&) = delete;
    EncodingPool& operator=(const EncodingPool&) = delete;

    // Encodes every job and returns once all are done. Each stream is what a lone encoder
    // writes for it, whichever thread encodes it.
    void run(std::span<EncodingJob> jobs);

    // The helpers running now: none before the first run that needs them, nor after their
    // start failed.
    std::size_t running_helpers() const { return helpers_.size(); }

private:
    void start_helpers();
    void start_helper_threads();
    void stop_helpers();
    void help(rom::StreamEncoder& encoder);
    // Takes jobs until none is left; lock is held on entry and on return.
    void take_jobs(rom::StreamEncoder& encoder, std::unique_lock<std::mutex>& lock);

    unsigned wanted_helpers_ = 0;
    HelperStart start_;
    bool started_ = false;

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

// The CPUs this process may run on (its affinity mask, which taskset and cgroup CPU sets
// narrow), at least 1.
unsigned usable_cpu_count();

}  // namespace tessaloon::workspace
