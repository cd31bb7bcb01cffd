#pragma once
// What watches a net as it runs (activity views, recordings, headless traces): the simulation
// tells it of every firing start and of the end of every physics step. It reads the net and
// never changes what the net does. One observer per world at a time.
#include <cstdint>

#include "host/core/world.h"

namespace sim {

class NeironScript;

class NetObserver {
public:
    virtual ~NetObserver() = default;
    // n starts the firing routine of its type (0 to 3): from its sum in a physics step, or
    // from "ActiveNeiron" wherever that came from.
    virtual void firing(NeironScript& n, int type) = 0;
    // After every record of the world has taken this physics step.
    virtual void stepped() = 0;
};

namespace detail {
// By world number, so that a firing finds its world's observer without a lookup.
extern NetObserver* netObservers[256];
}  // namespace detail

// Makes o the observer of w's net (nullptr: none), replacing any other. The caller keeps o
// alive while it observes, and sets none before o or w ends.
void observeNet(host::World& w, NetObserver* o);

inline NetObserver* netObserver(const host::World& w) { return detail::netObservers[w.worldNumber()]; }

}  // namespace sim
