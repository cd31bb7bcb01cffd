#pragma once
// Messages for the user (a load that stopped, a save that failed, a text that did not parse):
// each is written to the log as well, and whoever draws the status line shows the newest one
// for kShownSeconds of its own clock. Kept as a world service: w.service<StatusMessages>().
#include <cstdint>
#include <deque>
#include <string>

namespace host {

class StatusMessages {
public:
    static constexpr double kShownSeconds = 8;
    static constexpr std::size_t kKept = 50;

    struct Message {
        std::string text;
        std::uint64_t number = 0;  // 1 for the first message posted, then counting up
    };

    // Shows text and writes it to the log.
    void post(std::string text);
    // The newest message (number 0 while none was posted).
    const Message& latest() const;
    // The newest messages, oldest first (at most kKept).
    const std::deque<Message>& recent() const { return recent_; }

private:
    std::deque<Message> recent_;
    std::uint64_t posted_ = 0;
};

}  // namespace host
