#include "sim/net_observer.h"

#include <memory>

namespace sim {

NetObserver* detail::netObservers[256] = {};

namespace {

// Tells the world's observer of the end of each physics step.
class StepNotice final : public host::System {
public:
    explicit StepNotice(host::World& w) : w_(w) {}
    void afterFixedStep() override {
        if (NetObserver* o = netObserver(w_)) o->stepped();
    }
    const host::World& world() const { return w_; }

private:
    host::World& w_;
};

// The notice of each world while it has an observer (dropped with the observer).
std::unique_ptr<StepNotice> notices[256];

}  // namespace

void observeNet(host::World& w, NetObserver* o) {
    const std::uint8_t n = w.worldNumber();
    detail::netObservers[n] = o;
    std::unique_ptr<StepNotice>& notice = notices[n];
    // One left by an earlier world of this number (which ended while observed) is dropped.
    if (notice && &notice->world() != &w) notice.reset();
    if (o && !notice) {
        notice = std::make_unique<StepNotice>(w);
        w.addSystem(notice.get());
    } else if (!o && notice) {
        w.removeSystem(notice.get());
        notice.reset();
    }
}

}  // namespace sim
