#pragma once
// Replayed input: a script of events, one a line "FRAME EVENT ARGS", that the window pushes
// as SDL events at the start of their frame.
//
//   mouse-move X Y   pointer to window pixels (X, Y) from the top-left corner
//   mouse-down B     B is left, middle or right
//   mouse-up B
//   wheel DY         wheel steps, positive away from the user
//   key-down NAME    a key name as the scene reads it ("A", "Return", "Space", "F1", ...)
//   key-up NAME
//   text STRING      typed text: the rest of the line after one space
// Empty lines and lines starting with '#' are skipped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host::gl {

struct ReplayEvent {
    enum Kind { MouseMove, MouseDown, MouseUp, Wheel, KeyDown, KeyUp, Text };
    std::int64_t frame = 0;
    Kind kind = MouseMove;
    float x = 0, y = 0;  // pointer position, or the wheel steps in y
    int button = 0;      // host::mouse::Left, Right or Middle
    std::string text;    // key name or typed text
};

struct ReplayScript {
    std::vector<ReplayEvent> events;  // in frame order, file order within a frame
    std::string error;                // "line N: ..." for the first bad line; empty when fine
};

ReplayScript parseReplay(std::string_view script);

// The events of one frame, in order, from a script sorted by frame.
class ReplayCursor {
public:
    explicit ReplayCursor(const ReplayScript& s) : script_(s) {}
    template <class F>
    void forFrame(std::int64_t frame, F&& f) {
        while (next_ < script_.events.size() && script_.events[next_].frame <= frame) f(script_.events[next_++]);
    }
    bool done() const { return next_ >= script_.events.size(); }

private:
    const ReplayScript& script_;
    std::size_t next_ = 0;
};

}  // namespace host::gl
