/*
 * Writes the net's state as one JSON object, straight from the world to a JsonStream. The areas
 * are collected first, because a neuron names its area by position in that list. The neurons are
 * then put in order, those of the load list before the rest, with a table of flags keeping one
 * from appearing twice. Parts that are absent, such as a registry or the manager object, give 0,
 * null or -2 instead of an error. The last text reaches the output when the JsonStream is
 * destroyed on return.
 */
#include "app/commands/summary.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <unordered_map>

#include "app/activity/activity_csv.h"
#include "app/commands/json_stream.h"

#include "editor/manager_area.h"
#include "editor/scripts/manager_scripting.h"
#include "netfiles/net_files.h"
#include "sim/area_script.h"
#include "sim/neiron_script.h"
#include "sim/net_registry.h"
#include "sim/sinaps_script.h"
#include "sim/start_registry.h"

namespace app {

namespace {

// Called on what j.key() returns, which is the stream itself, so the array becomes that key's
// value.
void position(JsonStream& j, host::Vec3 p) {
    j.beginArray();
    j.value(p.x);
    j.value(p.y);
    j.value(p.z);
    j.endArray();
}

// Counts only the references that test true, so the result can be smaller than the list.
std::size_t activeCount(const sim::AreaScript& a) {
    return static_cast<std::size_t>(
        std::count_if(a.NeironActionList.begin(), a.NeironActionList.end(), [](const auto& r) { return bool(r); }));
}

}  // namespace

void writeSummary(std::ostream& out, host::World& w, const SummaryOptions& options) {
    JsonStream j(out);
    j.beginObject();
    j.key("seconds").value(timeAsWritten(w.time()));
    j.key("seed").value(options.seed);
    j.key("steps").value(w.physicsSteps());
    j.key("firings").value(options.firings ? options.firings->total() : std::uint64_t{0});
    sim::NetRegistry* reg = sim::findNetRegistry(w);
    j.key("EndIndexNeiron").value(reg ? reg->EndIndexNeiron : 0);

    const std::vector<host::Object*> areas = w.findAllWithTag("Area");
    std::unordered_map<const host::Object*, int> areaNumber;
    for (std::size_t k = 0; k < areas.size(); ++k) areaNumber.emplace(areas[k], static_cast<int>(k));
    // The global area is tested for before the lookup, so it gives -1 even if it is in the tagged
    // list. The third area of the list gives 2; no area, or one not in the list, gives -2.
    auto numberOf = [&](const host::Ref<host::Object>& ref) {
        const host::Object* o = ref.get();
        if (!o) return -2;
        if (auto* a = o->getComponent<sim::AreaScript>(); a && a->Global) return -1;
        auto it = areaNumber.find(o);
        return it == areaNumber.end() ? -2 : it->second;
    };

    // The loaded neurons in load order, then every other neuron in creation order.
    const std::vector<host::Ref<host::Object>>* first = &options.loadOrder;
    // With no list passed in, the start object's own is used if it has one. Otherwise `first`
    // stays on the empty list, and all neurons come in creation order.
    if (first->empty())
        if (auto* f = dynamic_cast<netfiles::NetFileFields*>(sim::findStartRegistry(w))) first = &f->NewGameOjectList;
    std::vector<host::Object*> order;
    order.reserve(first->size());
    // One flag per object slot, indexed by the slot number in the object's id. It drops repeats
    // within the load list and keeps its neurons out of `rest`.
    std::vector<bool> listed(w.objectSlots(), false);
    for (const auto& ref : *first) {
        host::Object* o = ref.get();
        // The list can hold references whose object is gone, as well as templates and objects that
        // are not neurons; all of these are passed over.
        if (o && !o->isTemplate() && o->getComponent<sim::NeironScript>() && !listed[o->id().index]) {
            listed[o->id().index] = true;
            order.push_back(o);
        }
    }
    std::vector<host::Object*> rest;
    if (auto* pool = w.findPool<sim::NeironScript>()) {
        pool->forEach([&](sim::NeironScript& n) {
            host::Object& o = n.object();
            if (n.alive() && !o.dead() && !o.isTemplate() && !listed[o.id().index]) rest.push_back(&o);
        });
    }
    // Sorted by serial number, so the result does not depend on the order in which the pool is
    // walked.
    std::sort(rest.begin(), rest.end(), [](host::Object* a, host::Object* b) { return a->serial() < b->serial(); });
    order.insert(order.end(), rest.begin(), rest.end());
    rest = {};

    j.key("neurons").beginArray();
    for (host::Object* o : order) {
        // Needs no null check: both ways into `order` admit only objects that have a NeironScript.
        const auto& n = *o->getComponent<sim::NeironScript>();
        j.beginObject();
        j.key("index").value(n.IndexNeiron);
        j.key("type").value(n.TypeIndexNeiron());
        j.key("area").value(numberOf(n.Area));
        position(j.key("position"), o->position());
        j.key("fired").value(options.firings ? options.firings->fired(*o) : 0);
        j.key("thresholdTop").value(n.thresholdTop);
        j.key("bonusThreshold").value(n.bonusThreshold);
        j.key("Adder").value(n.Adder);
        j.key("Plasticity").value(n.Plasticity);
        j.key("FocusNeiron").value(n.FocusNeiron);
        j.key("synapses").beginArray();
        for (const auto& sref : n.hitSinaps) {
            host::Object* so = sref.get();
            auto* s = so ? so->getComponent<sim::SinapsScript>() : nullptr;
            // A synapse that no longer exists is left out, while one that merely lacks a target
            // neuron is still written, with a null target.
            if (!s) continue;
            host::Object* to = s->NeironTarget.get();
            auto* t = to ? to->getComponent<sim::NeironScript>() : nullptr;
            j.beginObject();
            // The target is given by its IndexNeiron, not by its place in the "neurons" array.
            if (t) j.key("target").value(t->IndexNeiron);
            else j.key("target").null();
            j.key("type").value(static_cast<int>(s->TypeSinaps.value()));
            j.key("force").value(s->Force);
            j.endObject();
        }
        j.endArray();
        j.endObject();
    }
    j.endArray();

    j.key("areas").beginArray();
    // Walks the same list the area numbers were taken from, so the order here has to stay that of
    // `areas`.
    for (host::Object* o : areas) {
        auto* a = o->getComponent<sim::AreaScript>();
        if (!a) continue;
        j.beginObject();
        j.key("name").value(a->Name);
        j.key("ball").value(a->BallBool);
        j.key("amount").value(a->amount);
        j.key("active").value(static_cast<std::uint64_t>(activeCount(*a)));
        j.key("LevelOriginality").value(a->LevelOriginality);
        j.endObject();
    }
    j.endArray();

    // These zeros stand if the registry, the global area or its script is absent, so "globalArea"
    // is written either way.
    int globalAmount = 0;
    std::size_t globalActive = 0;
    if (auto* ar = sim::findAreaRegistry(w))
        if (host::Object* g = ar->GlobalArea.get())
            if (auto* a = g->getComponent<sim::AreaScript>()) {
                globalAmount = a->amount;
                globalActive = activeCount(*a);
            }
    j.key("globalArea").beginObject();
    j.key("amount").value(globalAmount);
    j.key("active").value(static_cast<std::uint64_t>(globalActive));
    j.endObject();

    // Stays 0 when there is no object named "Manager" or it has no ManagerScripting component.
    std::size_t scripts = 0;
    if (host::Object* m = w.find("Manager"))
        if (auto* ms = m->getComponent<editor::ManagerScripting>()) scripts = ms->ListScript.size();
    j.key("scripts").value(static_cast<std::uint64_t>(scripts));
    j.endObject();
}

}  // namespace app
