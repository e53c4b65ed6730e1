/*
 * Runs each load on its own thread and holds its answer back until update or cancelAll settles the
 * job's promise. Both then join the worker, so no answer is still running for that job when they
 * return.
 */
#include "platform/ads/AdLoader.h"

AdLoader::~AdLoader() {
    cancelAll();
}

void AdLoader::start(double readyAt, Work work, Answer answer) {
    auto job = std::make_unique<Job>();
    job->readyAt = readyAt;
    std::future<bool> go = job->go.get_future();
    job->worker =
        std::thread([work = std::move(work), answer = std::move(answer), go = std::move(go)]() mutable {
            // The work begins at once, but a job that falls due before it finishes makes update
            // wait in join.
            const bool ok = work ? work() : true;
            if (go.get() && answer) answer(ok);
        });
    jobs_.push_back(std::move(job));
}

void AdLoader::update(double now) {
    // Taken out first: an answer may start the next load of the same advertisement.
    std::vector<std::unique_ptr<Job>> due;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        if ((*it)->readyAt <= now + 1e-6) {
            due.push_back(std::move(*it));
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& job : due) {
        // The promise must be set before the join, or the worker would wait forever. Jobs are
        // released one by one, so their answers do not overlap.
        job->go.set_value(true);
        job->worker.join();
    }
}

void AdLoader::cancelAll() {
    auto jobs = std::move(jobs_);
    jobs_.clear();
    for (auto& job : jobs) {
        job->go.set_value(false);
        job->worker.join();
    }
}
