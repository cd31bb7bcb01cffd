#pragma once
// Files written by a thread of their own: the frame hands over text and never waits for the
// disk. The thread stops at the first failed write and keeps what failed; text handed over
// after that is dropped (the caller asks for the error each frame and stops).
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace app {

class BackgroundFiles {
public:
    BackgroundFiles() = default;
    ~BackgroundFiles();
    BackgroundFiles(const BackgroundFiles&) = delete;
    BackgroundFiles& operator=(const BackgroundFiles&) = delete;

    // Creates (or empties) the file; its number, or -1 with the reason in error().
    int open(const std::string& path);
    // Takes the text for file `file` (which it empties, keeping a buffer's capacity).
    void write(int file, std::string& text);
    // Writes out everything handed over and closes the files: the first error, or "".
    std::string close();
    // The first failure so far, or "".
    std::string error() const;
    // Bytes handed over and not yet written.
    std::size_t pending() const;

private:
    struct Chunk {
        int file = 0;
        std::string text;
    };
    void run();
    void fail(const std::string& what);

    mutable std::mutex m_;
    std::condition_variable wake_;
    std::deque<Chunk> queue_;
    std::vector<std::string> spare_;
    std::vector<std::FILE*> files_;
    std::vector<std::string> paths_;
    std::size_t pending_ = 0;
    bool stopping_ = false;
    std::string error_;
    std::thread thread_;
};

}  // namespace app
