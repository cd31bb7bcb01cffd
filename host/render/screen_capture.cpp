#include "host/render/screen_capture.h"

#include <utility>

namespace host {

void ScreenCaptures::request(Rect r, std::string path, Done done) {
    requests_.push_back({r, std::move(path), std::move(done)});
}

void ScreenCaptures::serve(const std::function<std::string(Rect, const std::string&)>& capture) {
    // A caller told of its picture may ask for another, for the next frame.
    std::vector<Request> now;
    now.swap(requests_);
    for (Request& q : now) {
        const std::string err = capture(q.rect, q.path);
        if (q.done) q.done(err);
    }
}

}  // namespace host
