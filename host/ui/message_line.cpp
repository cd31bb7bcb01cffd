/*
 * Copies the newest status message into the text element while it is fresh, counting from the
 * first update that saw its number.
 */
#include "host/ui/message_line.h"

#include "host/platform/status_messages.h"

namespace host::ui {

void MessageLine::update() {
    Text* t = line.get();
    if (!t) return;
    const StatusMessages::Message& m = world().service<StatusMessages>().latest();
    if (m.number != shown_) {
        shown_ = m.number;
        since_ = world().time();
    }
    bool fresh = m.number != 0 && world().time() - since_ < StatusMessages::kShownSeconds;
    t->text = fresh ? m.text : "";
}

}  // namespace host::ui
