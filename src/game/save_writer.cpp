#include "game/save_writer.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "game/save_file.h"

namespace brassvale {

struct SaveWriter::Shared {
    struct Job {
        std::filesystem::path path;
        std::string text;
        int64_t stamp = 0;
    };

    explicit Shared(Write w) : write(std::move(w)) {}

    // Runs on the writer's thread until stopped with nothing left to write.
    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            work.wait(lock, [this] { return waiting.has_value() || stopping; });
            if (!waiting) return;
            Job job = std::move(*waiting);
            waiting.reset();
            busy = true;
            lock.unlock();
            const SaveOutcome done{job.stamp, write(job.path, job.text)};
            job = Job{};  // the text is freed here, off the caller's thread
            lock.lock();
            busy = false;
            outcome = done;
            if (!waiting) idle.notify_all();
        }
    }

    const Write write;
    std::mutex mutex;
    std::condition_variable work;  // a job is waiting, or the writer is to stop
    std::condition_variable idle;  // nothing waiting and nothing under way
    std::optional<Job> waiting;
    bool busy = false;
    bool stopping = false;
    std::optional<SaveOutcome> outcome;
    std::thread thread;  // started with the first job
};

SaveWriter::SaveWriter()
    : SaveWriter([](const std::filesystem::path& path, std::string_view text) {
          return save_file::write_atomically(path, text).error;
      }) {}

SaveWriter::SaveWriter(Write write) : shared_(std::make_unique<Shared>(std::move(write))) {}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
    }
    shared_->work.notify_one();
    if (shared_->thread.joinable()) shared_->thread.join();
}

void SaveWriter::submit(std::filesystem::path path, std::string text, int64_t stamp) {
    std::optional<Shared::Job> dropped;  // freed after the lock is let go
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->waiting) dropped = std::move(shared_->waiting);
        shared_->waiting = Shared::Job{std::move(path), std::move(text), stamp};
        if (!shared_->thread.joinable()) {
            try {
                shared_->thread = std::thread([s = shared_.get()] { s->run(); });
            } catch (const std::system_error&) {
                dropped = std::move(shared_->waiting);  // no thread to be had: write it here
                shared_->waiting.reset();
            }
        }
    }
    if (dropped && !shared_->thread.joinable()) {
        const SaveOutcome done{dropped->stamp, shared_->write(dropped->path, dropped->text)};
        std::lock_guard lock(shared_->mutex);
        shared_->outcome = done;
        return;
    }
    shared_->work.notify_one();
}

void SaveWriter::wait() const {
    std::unique_lock lock(shared_->mutex);
    shared_->idle.wait(lock, [s = shared_.get()] { return !s->waiting && !s->busy; });
}

std::optional<SaveOutcome> SaveWriter::take_outcome() {
    std::lock_guard lock(shared_->mutex);
    return std::exchange(shared_->outcome, std::nullopt);
}

}  // namespace brassvale
