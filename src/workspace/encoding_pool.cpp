#include "workspace/encoding_pool.hpp"

#include <algorithm>
#include <system_error>

namespace tessaloon::workspace {

EncodingPool::EncodingPool() {
    const unsigned helpers = std::min(kMaxHelpers, std::max(1u, std::thread::hardware_concurrency()) - 1);
    helper_encoders_.reserve(helpers);
    helpers_.reserve(helpers);
    for (unsigned k = 0; k < helpers; ++k) {
        helper_encoders_.push_back(std::make_unique<rom::StreamEncoder>());
        try {
            helpers_.emplace_back([this, &encoder = *helper_encoders_.back()] { help(encoder); });
        } catch (const std::system_error&) {
            // Fewer helpers only make a save slower: the calling thread takes whatever is left.
            break;
        }
    }
}

EncodingPool::~EncodingPool() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_arrived_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
}

void EncodingPool::run(std::span<EncodingJob> jobs) {
    std::unique_lock lock(mutex_);
    jobs_ = jobs;
    next_job_ = 0;
    finished_jobs_ = 0;
    work_arrived_.notify_all();
    take_jobs(own_encoder_, lock);
    work_done_.wait(lock, [this] { return finished_jobs_ == jobs_.size(); });
    jobs_ = {};
}

void EncodingPool::help(rom::StreamEncoder& encoder) {
    std::unique_lock lock(mutex_);
    while (true) {
        work_arrived_.wait(lock, [this] { return stopping_ || next_job_ < jobs_.size(); });
        if (stopping_) return;
        take_jobs(encoder, lock);
    }
}

void EncodingPool::take_jobs(rom::StreamEncoder& encoder, std::unique_lock<std::mutex>& lock) {
    while (next_job_ < jobs_.size()) {
        EncodingJob& job = jobs_[next_job_++];
        lock.unlock();
        job.written = encoder.encode(job.input, job.output);
        lock.lock();
        if (++finished_jobs_ == jobs_.size()) work_done_.notify_all();
    }
}

}  // namespace tessaloon::workspace
