/*
 * Queues jobs for a worker thread, started by the first Post, or for the thread that calls Drain.
 * Neither holds its mutex while a job runs, so jobs may post more.
 */
#include "platform/services/ServiceThreads.h"

ServiceWorker::~ServiceWorker() {
    {
        // Set under the lock so Run cannot miss it between testing its condition and falling
        // asleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ServiceWorker::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void ServiceWorker::WaitIdle() {
    if (OnWorkerThread()) return;  // a job waiting for itself would never end
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

bool ServiceWorker::OnWorkerThread() const {
    std::lock_guard lock(mutex_);
    return std::this_thread::get_id() == thread_.get_id();
}

void ServiceWorker::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        // Stopping does not cut the queue short: jobs still waiting run before the loop ends.
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) break;  // stopping, nothing left
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        // Covers the job already taken off the queue, so WaitIdle does not return while it runs.
        busy_ = true;
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

void ServiceMainQueue::Post(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
}

void ServiceMainQueue::Drain() {
    std::deque<std::function<void()>> jobs;
    {
        std::lock_guard lock(mutex_);
        // Jobs posted from here on wait for the next Drain, so one that reposts itself cannot keep
        // this loop going.
        jobs.swap(jobs_);
    }
    for (auto& job : jobs) job();
}
