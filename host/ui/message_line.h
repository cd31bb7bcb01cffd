#pragma once
// A line of text that shows the newest message for the user (host/platform/status_messages.h)
// for StatusMessages::kShownSeconds from the frame it first sees it, then nothing.
#include "host/core/world.h"
#include "host/ui/elements.h"

namespace host::ui {

class MessageLine final : public Behaviour<MessageLine> {
public:
    Ref<Text> line;

    void update();

    template <class V>
    void refs(V& v) {
        v(line);
    }

private:
    std::uint64_t shown_ = 0;
    double since_ = 0;
};

}  // namespace host::ui
