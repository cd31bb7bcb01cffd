/*
 * Polls the gizmo handles and the target cursor and turns what they did into history steps. Each
 * look first collects the tools whose handles are held now, then closes the entries of drags_
 * whose tool is no longer among them, and only then opens entries for tools newly held. The value
 * from before a drag is worked out from the handle's press position, because the tool may already
 * have moved when the drag is noticed. Layers are noticed by a counter on the cursor instead. The
 * steps keep a tool's name, not a pointer, and undo or redo returns false when the lookup fails.
 */
#include "editor/history/tool_watch.h"

#include <algorithm>
#include <cmath>

#include "editor/history/area_steps.h"
#include "editor/history/history.h"
#include "manipulators/gizmo/area_gizma.h"
#include "manipulators/gizmo/box_gizma.h"
#include "manipulators/gizmo/gizma_enter.h"
#include "sim/target_cam_script.h"

namespace editor {

namespace {

using Sizes = std::array<float, 4>;

// The slots follow Handle::kAxis: 0, 1 and 2 are the box sizes S, H and L, and 3 is the ball's
// radius. handlesDragged writes by that index and GizmoSized::apply reads the slots back, so the
// order must stay the same in all of them.
Sizes sizesOf(const manipulators::AreaGizma& g) { return {g.S, g.H, g.L, g.Radiys}; }

// The editor's tools are single objects of their own names ("GizmaNeiron", "AreaGizma",
// "Target"), made anew with each workspace: steps find them by name.
class ToolMoved final : public Step {
public:
    ToolMoved(std::string tool, host::Vec3 before, host::Vec3 after)
        : tool_(std::move(tool)), before_(before), after_(after) {}
    std::string what() const override { return "Move " + tool_; }
    bool undo(History& h) override { return apply(h, before_); }
    bool redo(History& h) override { return apply(h, after_); }
    std::size_t bytes() const override { return sizeof *this + tool_.capacity(); }
    bool changesNet() const override { return false; }

private:
    bool apply(History& h, host::Vec3 p) {
        host::Object* o = h.world().find(tool_);
        if (!o) return false;
        o->setPosition(p);
        return true;
    }
    std::string tool_;
    host::Vec3 before_, after_;
};

class GizmoSized final : public Step {
public:
    GizmoSized(std::string tool, Sizes before, Sizes after) : tool_(std::move(tool)), before_(before), after_(after) {}
    std::string what() const override { return "Size " + tool_; }
    bool undo(History& h) override { return apply(h, before_); }
    bool redo(History& h) override { return apply(h, after_); }
    std::size_t bytes() const override { return sizeof *this + tool_.capacity(); }
    bool changesNet() const override { return false; }

private:
    bool apply(History& h, const Sizes& s) {
        host::Object* o = h.world().find(tool_);
        auto* g = o ? o->getComponent<manipulators::AreaGizma>() : nullptr;
        if (!g) return false;
        g->S = s[0];
        g->H = s[1];
        g->L = s[2];
        g->Radiys = s[3];
        g->BallOnOff(g->ball);  // handles and shape follow the sizes of the mode in force
        return true;
    }
    std::string tool_;
    Sizes before_, after_;
};

// Adds the parent of each arrow being dragged, with the position it had at the press. With an
// arrow pressed at x = 2 and now at 5, a parent now at 4 started at 4 - (5 - 2) = 1.
template <class Arrow>
void arrowsDragged(host::World& w, std::vector<std::pair<host::Object*, host::Vec3>>& out) {
    if (auto* pool = w.findPool<Arrow>())
        pool->forEach([&](Arrow& a) {
            host::Object* p = a.object().parent();
            if (!a.ActionMouve() || !p) return;
            // The drag moves the parent by as much as the arrow moved since its press.
            out.emplace_back(p, p->position() - (a.object().position() - a.position0));
        });
}

template <class Handle>
void handlesDragged(host::World& w, std::vector<std::pair<host::Object*, Sizes>>& out) {
    if (auto* pool = w.findPool<Handle>())
        pool->forEach([&](Handle& hd) {
            host::Object* p = hd.object().parent();
            auto* g = p ? p->getComponent<manipulators::AreaGizma>() : nullptr;
            if (!hd.ActionMouve() || !g) return;
            // The size at the press: the handle's distance from the centre then.
            Sizes s = sizesOf(*g);
            // Only the dragged size is put back to its value at the press; the other three are
            // read from the gizmo as they are now. With the centre at x = 1 and a handle of axis 0
            // pressed at x = 4, the result is 3, which goes to S, or to Radiys while ball is set.
            const host::Vec3 d = hd.position0 - p->position();
            const float at = std::abs(Handle::kAxis == 0 ? d.x : Handle::kAxis == 1 ? d.y : d.z);
            s[g->ball ? 3 : static_cast<std::size_t>(Handle::kAxis)] = at;
            out.emplace_back(p, s);
        });
}

}  // namespace

// Takes the count as it stands, so that layers made before this runs are not recorded as new.
void ToolWatch::start() {
    if (host::Object* t = world().find("Target"))
        if (auto* c = t->getComponent<sim::TargetCamScript>()) layersSeen_ = c->layersMade;
}

void ToolWatch::watch() {
    watchDrags();
    watchLayers();
}

void ToolWatch::watchDrags() {
    host::World& w = world();
    std::vector<std::pair<host::Object*, host::Vec3>> moving;
    arrowsDragged<manipulators::GizmaEnterX>(w, moving);
    arrowsDragged<manipulators::GizmaEnterY>(w, moving);
    arrowsDragged<manipulators::GizmaEnterZ>(w, moving);
    std::vector<std::pair<host::Object*, Sizes>> sizing;
    handlesDragged<manipulators::BoxGizmaX>(w, sizing);
    handlesDragged<manipulators::BoxGizmaY>(w, sizing);
    handlesDragged<manipulators::BoxGizmaZ>(w, sizing);

    auto dragged = [&](host::Object* o) {
        return std::any_of(moving.begin(), moving.end(), [o](auto& m) { return m.first == o; }) ||
               std::any_of(sizing.begin(), sizing.end(), [o](auto& s) { return s.first == o; });
    };
    History& h = w.service<History>();
    // Drags that ended: one step each.
    for (auto it = drags_.begin(); it != drags_.end();) {
        host::Object* o = it->tool.get();
        if (o && dragged(o)) {
            ++it;
            continue;
        }
        if (o) {
            if (auto* g = o->getComponent<manipulators::AreaGizma>()) {
                if (sizesOf(*g) != it->sizes) h.record<GizmoSized>(o->name(), it->sizes, sizesOf(*g));
            } else if (!(o->position() == it->start)) {
                h.record<ToolMoved>(o->name(), it->start, o->position());
            }
        }
        it = drags_.erase(it);
    }
    // A tool already in drags_ keeps the start noted when its drag was first seen, so a long drag
    // stays one entry however many frames it lasts.
    auto known = [&](host::Object* o) {
        return std::any_of(drags_.begin(), drags_.end(), [o](const Drag& d) { return d.tool.get() == o; });
    };
    for (auto& [o, start] : moving)
        if (!known(o)) drags_.push_back({*o, start, {}});
    for (auto& [o, sizes] : sizing)
        if (!known(o)) drags_.push_back({*o, o->position(), sizes});
}

void ToolWatch::watchLayers() {
    host::Object* t = world().find("Target");
    auto* c = t ? t->getComponent<sim::TargetCamScript>() : nullptr;
    if (!c || c->layersMade == layersSeen_) return;
    // The count is taken over before the area is checked, so a layer whose area no longer exists
    // is passed over once and not tried again each frame. However far the count has moved, one
    // step is recorded, from what the cursor holds now.
    layersSeen_ = c->layersMade;
    host::Object* area = c->cloneArea.get();
    if (!area) return;
    History& h = world().service<History>();
    std::vector<host::Object*> made;
    for (const auto& r : c->layerNeurons)
        if (host::Object* o = r.get()) made.push_back(o);
    std::vector<LayerAdoption> adopted;
    for (const auto& [n, from] : c->layerAdopted)
        if (host::Object* o = n.get()) adopted.push_back({h.handle(o), h.handle(from)});
    h.record(layerMade(h, *area, made, std::move(adopted)));
}

}  // namespace editor
