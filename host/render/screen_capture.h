#pragma once
// Pictures of parts of the drawn frame: anyone asks (a "Save plot" button); the window backend
// takes them once it has drawn the frame, before showing it, and says how each went. Without
// a window nothing is ever taken. A world service: w.service<ScreenCaptures>().
#include <functional>
#include <string>
#include <vector>

#include "host/core/math.h"

namespace host {

class ScreenCaptures {
public:
    // Called with "" once the picture is written, else with what failed.
    using Done = std::function<void(const std::string& error)>;
    // The pixels of `r` (from the top-left) as a PNG file at `path`.
    void request(Rect r, std::string path, Done done);
    bool pending() const { return !requests_.empty(); }
    // For the backend: writes each asked-for picture with `capture` (which returns "" or what
    // failed) and tells its caller.
    void serve(const std::function<std::string(Rect, const std::string&)>& capture);

private:
    struct Request {
        Rect rect;
        std::string path;
        Done done;
    };
    std::vector<Request> requests_;
};

}  // namespace host
