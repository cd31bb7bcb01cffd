#include "app/commands/summary.h"

#include <algorithm>
#include <charconv>
#include <string_view>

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

// The float as the shortest decimal that reads back to it, so 0.1f prints as 0.1.
nlohmann::json number(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;  // NaN and the infinities become null
}

nlohmann::json position(host::Vec3 p) { return nlohmann::json::array({number(p.x), number(p.y), number(p.z)}); }

std::size_t activeCount(const sim::AreaScript& a) {
    return static_cast<std::size_t>(
        std::count_if(a.NeironActionList.begin(), a.NeironActionList.end(), [](const auto& r) { return bool(r); }));
}

}  // namespace

nlohmann::json summaryJson(host::World& w, const SummaryOptions& options) {
    using nlohmann::json;
    json out = json::object();
    out["seconds"] = w.time();
    out["seed"] = options.seed;
    out["steps"] = w.physicsSteps();
    out["firings"] = options.firings ? options.firings->total() : 0;
    sim::NetRegistry* reg = sim::findNetRegistry(w);
    out["EndIndexNeiron"] = reg ? reg->EndIndexNeiron : 0;

    const std::vector<host::Object*> areas = w.findAllWithTag("Area");
    std::unordered_map<const host::Object*, int> areaNumber;
    for (std::size_t k = 0; k < areas.size(); ++k) areaNumber.emplace(areas[k], static_cast<int>(k));
    auto numberOf = [&](const host::Ref<host::Object>& ref) {
        const host::Object* o = ref.get();
        if (!o) return -2;
        if (auto* a = o->getComponent<sim::AreaScript>(); a && a->Global) return -1;
        auto it = areaNumber.find(o);
        return it == areaNumber.end() ? -2 : it->second;
    };

    // The loaded neurons in load order, then every other neuron in creation order.
    const std::vector<host::Ref<host::Object>>* first = &options.loadOrder;
    if (first->empty())
        if (auto* f = dynamic_cast<netfiles::NetFileFields*>(sim::findStartRegistry(w))) first = &f->NewGameOjectList;
    std::vector<host::Object*> order;
    std::unordered_map<const host::Object*, bool> listed;
    for (const auto& ref : *first) {
        host::Object* o = ref.get();
        if (o && !o->isTemplate() && o->getComponent<sim::NeironScript>() && listed.emplace(o, true).second)
            order.push_back(o);
    }
    std::vector<host::Object*> rest;
    if (auto* pool = w.findPool<sim::NeironScript>()) {
        pool->forEach([&](sim::NeironScript& n) {
            host::Object& o = n.object();
            if (n.alive() && !o.dead() && !o.isTemplate() && !listed.count(&o)) rest.push_back(&o);
        });
    }
    std::sort(rest.begin(), rest.end(), [](host::Object* a, host::Object* b) { return a->serial() < b->serial(); });
    order.insert(order.end(), rest.begin(), rest.end());

    json neurons = json::array();
    for (host::Object* o : order) {
        const auto& n = *o->getComponent<sim::NeironScript>();
        json synapses = json::array();
        for (const auto& sref : n.hitSinaps) {
            host::Object* so = sref.get();
            auto* s = so ? so->getComponent<sim::SinapsScript>() : nullptr;
            if (!s) continue;
            host::Object* to = s->NeironTarget.get();
            auto* t = to ? to->getComponent<sim::NeironScript>() : nullptr;
            synapses.push_back({{"target", t ? json(t->IndexNeiron) : json(nullptr)},
                                {"type", s->TypeSinaps.value()},
                                {"force", number(s->Force)}});
        }
        neurons.push_back({{"index", n.IndexNeiron},
                           {"type", n.TypeIndexNeiron()},
                           {"area", numberOf(n.Area)},
                           {"position", position(o->position())},
                           {"fired", options.firings ? options.firings->fired(*o) : 0},
                           {"thresholdTop", number(n.thresholdTop)},
                           {"bonusThreshold", number(n.bonusThreshold)},
                           {"Adder", number(n.Adder)},
                           {"Plasticity", number(n.Plasticity)},
                           {"FocusNeiron", number(n.FocusNeiron)},
                           {"synapses", std::move(synapses)}});
    }
    out["neurons"] = std::move(neurons);

    json areaList = json::array();
    for (host::Object* o : areas) {
        auto* a = o->getComponent<sim::AreaScript>();
        if (!a) continue;
        areaList.push_back({{"name", a->Name},
                            {"ball", a->BallBool},
                            {"amount", a->amount},
                            {"active", activeCount(*a)},
                            {"LevelOriginality", number(a->LevelOriginality)}});
    }
    out["areas"] = std::move(areaList);

    json global = {{"amount", 0}, {"active", 0}};
    if (auto* ar = sim::findAreaRegistry(w))
        if (host::Object* g = ar->GlobalArea.get())
            if (auto* a = g->getComponent<sim::AreaScript>()) global = {{"amount", a->amount}, {"active", activeCount(*a)}};
    out["globalArea"] = std::move(global);

    std::size_t scripts = 0;
    if (host::Object* m = w.find("Manager"))
        if (auto* ms = m->getComponent<editor::ManagerScripting>()) scripts = ms->ListScript.size();
    out["scripts"] = scripts;
    return out;
}

}  // namespace app
