/*
 * Logs each message before moving its text into a numbered queue; the 51st drops the oldest, while
 * the numbers keep rising.
 */
#include "host/platform/status_messages.h"

#include "host/platform/log.h"

namespace host {

void StatusMessages::post(std::string text) {
    log::line(text);
    recent_.push_back(Message{std::move(text), ++posted_});
    if (recent_.size() > kKept) recent_.pop_front();
}

const StatusMessages::Message& StatusMessages::latest() const {
    static const Message none;
    return recent_.empty() ? none : recent_.back();
}

}  // namespace host
