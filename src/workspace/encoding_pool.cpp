#include "workspace/encoding_pool.hpp"

#include <sched.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "io/temporary_file.hpp"

namespace tessaloon::workspace {

namespace {

unsigned helpers_for_this_process() { return std::min(EncodingPool::kMaxHelpers, usable_cpu_count() - 1); }

std::thread start_thread(std::function<void()> body) { return std::thread(std::move(body)); }

}  // namespace

unsigned usable_cpu_count() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    // A mask too small for the machine's CPUs fails with EINVAL; so many CPUs are more than
    // the pool would use anyway.
    if (::sched_getaffinity(0, sizeof cpus, &cpus) != 0) return std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&cpus)));
}

EncodingPool::EncodingPool() : EncodingPool(helpers_for_this_process(), start_thread) {}

EncodingPool::EncodingPool(unsigned helpers, HelperStart start)
    : wanted_helpers_(std::min(helpers, kMaxHelpers)), start_(std::move(start)) {}

EncodingPool::~EncodingPool() { stop_helpers(); }

void EncodingPool::run(std::span<EncodingJob> jobs, StreamCompression compression) {
    if (!started_ && jobs.size() > 1) start_helpers();
    std::unique_lock lock(mutex_);
    jobs_ = jobs;
    compression_ = compression;
    ++run_;
    next_job_ = 0;
    finished_jobs_ = 0;
    work_arrived_.notify_all();
    take_jobs(own_encoders_, lock);
    work_done_.wait(lock, [this] { return finished_jobs_ == jobs_.size(); });
    jobs_ = {};
}

// Every encoder is made before any thread starts, so that a failed allocation leaves no
// thread to unwind; a thread that cannot start stops the ones that did. Either way the pool
// goes on without helpers: fewer only make a save slower, as the calling thread takes
// whatever is left. The start is not tried again by later saves.
void EncodingPool::start_helpers() {
    started_ = true;
    try {
        helper_encoders_.reserve(wanted_helpers_);
        helpers_.reserve(wanted_helpers_);
        while (helper_encoders_.size() < wanted_helpers_) helper_encoders_.push_back(std::make_unique<Encoders>());
    } catch (const std::bad_alloc&) {
        helper_encoders_.clear();
        return;
    }
    start_helper_threads();
}

void EncodingPool::start_helper_threads() {
    // Started threads inherit the blocked signals.
    const io::CleanupSignalsBlocked blocked;
    try {
        for (const auto& encoders : helper_encoders_)
            helpers_.push_back(start_([this, &encoders = *encoders] { help(encoders); }));
    } catch (const std::exception&) {
        // std::system_error when the system gives no further thread, std::bad_alloc when the
        // thread's start-up state cannot be allocated.
        stop_helpers();
        helper_encoders_.clear();
    }
}

void EncodingPool::stop_helpers() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_arrived_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
    helpers_.clear();
    const std::lock_guard lock(mutex_);
    stopping_ = false;
}

void EncodingPool::help(Encoders& encoders) {
    std::unique_lock lock(mutex_);
    // A helper that could not make its smallest encoder sits out the rest of that run.
    std::uint64_t sat_out = 0;
    while (true) {
        work_arrived_.wait(lock,
                           [this, sat_out] { return stopping_ || (next_job_ < jobs_.size() && run_ != sat_out); });
        if (stopping_) return;
        take_jobs(encoders, lock);
        if (next_job_ < jobs_.size()) sat_out = run_;
    }
}

bool EncodingPool::make_smallest_encoder(Encoders& encoders) {
    if (encoders.smallest) return true;
    try {
        encoders.smallest = std::make_unique<rom::SmallestStreamEncoder>();
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void EncodingPool::take_jobs(Encoders& encoders, std::unique_lock<std::mutex>& lock) {
    const bool own = &encoders == &own_encoders_;
    bool smallest_made = true;
    if (compression_ == StreamCompression::smallest && !encoders.smallest && next_job_ < jobs_.size()) {
        lock.unlock();
        smallest_made = make_smallest_encoder(encoders);
        lock.lock();
        if (!smallest_made && !own) return;
    }
    while (next_job_ < jobs_.size()) {
        EncodingJob& job = jobs_[next_job_++];
        const bool smallest = compression_ == StreamCompression::smallest && smallest_made;
        lock.unlock();
        job.written =
            smallest ? encoders.smallest->encode(job.input, job.output) : encoders.greedy.encode(job.input, job.output);
        lock.lock();
        if (++finished_jobs_ == jobs_.size()) work_done_.notify_all();
    }
}

}  // namespace tessaloon::workspace
