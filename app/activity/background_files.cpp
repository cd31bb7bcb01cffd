/*
 * Queues text and lets one worker thread do the fwrite calls, so a caller of write() waits for no
 * disk. open() creates a file and starts the thread with the first one, write() swaps text into
 * the queue, and close() lets the queue drain, joins the thread and closes the files. The mutex m_
 * guards the state both sides use, and emptied buffers travel back to write() through spare_.
 */
#include "app/activity/background_files.h"

#include <cerrno>
#include <cstring>

namespace app {

BackgroundFiles::~BackgroundFiles() { close(); }

int BackgroundFiles::open(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::lock_guard<std::mutex> lock(m_);
    if (!f) {
        if (error_.empty()) error_ = path + ": " + std::strerror(errno);
        return -1;
    }
    files_.push_back(f);
    paths_.push_back(path);
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    return static_cast<int>(files_.size() - 1);
}

void BackgroundFiles::write(int file, std::string& text) {
    if (text.empty()) return;
    std::lock_guard<std::mutex> lock(m_);
    // Text for an unknown file number, or after an error or close(), is dropped, but the caller
    // still gets an empty string back.
    if (file < 0 || static_cast<std::size_t>(file) >= files_.size() || !error_.empty() || stopping_) {
        text.clear();
        return;
    }
    Chunk c;
    c.file = file;
    c.text.swap(text);
    pending_ += c.text.size();
    queue_.push_back(std::move(c));
    // The swap above left the caller a bare string; a used buffer replaces it to save a new
    // allocation.
    if (!spare_.empty()) {
        text.swap(spare_.back());
        spare_.pop_back();
    }
    wake_.notify_one();
}

void BackgroundFiles::fail(const std::string& what) {
    std::lock_guard<std::mutex> lock(m_);
    if (error_.empty()) error_ = what;
}

void BackgroundFiles::run() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, with everything written
        Chunk c = std::move(queue_.front());
        queue_.pop_front();
        std::FILE* f = files_[static_cast<std::size_t>(c.file)];
        // Copied under the lock, because open() may grow both vectors while the write below runs
        // without it.
        const std::string path = paths_[static_cast<std::size_t>(c.file)];
        const bool failed = !error_.empty();
        lock.unlock();
        if (!failed && std::fwrite(c.text.data(), 1, c.text.size(), f) != c.text.size())
            fail(path + ": " + std::strerror(errno));
        lock.lock();
        // Lowered only now, so pending() includes the chunk in hand; skipped chunks are taken off
        // too.
        pending_ -= c.text.size();
        c.text.clear();
        if (spare_.size() < 8) spare_.push_back(std::move(c.text));
    }
}

std::string BackgroundFiles::close() {
    {
        std::lock_guard<std::mutex> lock(m_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(m_);
    for (std::size_t i = 0; i < files_.size(); ++i) {
        // A full disk often shows only when the last buffer goes out.
        if (std::fflush(files_[i]) != 0 && error_.empty()) error_ = paths_[i] + ": " + std::strerror(errno);
        if (std::fclose(files_[i]) != 0 && error_.empty()) error_ = paths_[i] + ": " + std::strerror(errno);
    }
    // Emptied so that a second call, such as the destructor's, closes nothing twice and returns
    // the same error.
    files_.clear();
    paths_.clear();
    queue_.clear();
    return error_;
}

std::string BackgroundFiles::error() const {
    std::lock_guard<std::mutex> lock(m_);
    return error_;
}

std::size_t BackgroundFiles::pending() const {
    std::lock_guard<std::mutex> lock(m_);
    return pending_;
}

}  // namespace app
