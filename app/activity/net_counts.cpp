/*
 * Counts a world's neurons, active neurons and synapses by walking its two script pools and
 * passing each record through one filter.
 */
#include "app/activity/net_counts.h"

#include "sim/neiron_script.h"
#include "sim/sinaps_script.h"

namespace app {

namespace {
bool counts(const host::Component& c) {
    const host::Object& o = c.object();
    return c.alive() && !o.isTemplate() && !o.dead();
}
}  // namespace

NetCounts countNet(host::World& w) {
    NetCounts n;
    // A null pool leaves its counts at zero.
    if (auto* p = w.findPool<sim::NeironScript>())
        p->forEach([&](sim::NeironScript& s) {
            if (!counts(s)) return;
            ++n.neurons;
            if (s.ActionN()) ++n.active;
        });
    if (auto* p = w.findPool<sim::SinapsScript>())
        p->forEach([&](sim::SinapsScript& s) {
            if (counts(s)) ++n.synapses;
        });
    return n;
}

}  // namespace app
