/*
 * Turns edits of areas into undoable steps. takeArea copies an area into a record and destroys the
 * object; putArea instantiates a prefab from that record, moves the shared handle to the new
 * object and reattaches neurons and references. The layer step runs on this pair, as does the
 * presence step for made and deleted areas, while the colour, spike and plasticity steps keep old
 * and new values and write one only where the other is still found. The factories at the end are
 * the way to the step classes, which are local to this file.
 */
#include "editor/history/area_steps.h"

#include <algorithm>

#include "editor/history/neuron_record.h"
#include "editor/history/presence_step.h"
#include "editor/manager_area.h"
#include "host/render/render.h"
#include "sim/area_script.h"
#include "sim/neiron_script.h"

namespace editor {

namespace {

sim::AreaScript* areaOf(host::Object* o) { return o ? o->getComponent<sim::AreaScript>() : nullptr; }

// The factories call this when a step is built and store the text, so a message can still name the
// area after it is gone.
std::string areaName(host::Object& o) {
    auto* a = areaOf(&o);
    if (a && a->Global) return "the global area";
    return "area \"" + (a ? a->Name : o.name()) + "\"";
}

// Every neuron, whichever of its two tags it wears.
template <class F>
void forEachNeuron(host::World& w, F&& f) {
    for (const char* tag : {"Neiron", "SelectSinaps"})
        for (host::Object* o : w.findAllWithTag(tag))
            if (auto* n = o->getComponent<sim::NeironScript>()) f(*n);
}

// The fields an area record and an area share by name.
template <class From, class To>
void copyAreaFields(const From& f, To& t) {
    // Serves both directions: takeArea copies from area to record, putArea from record to area. A
    // field missing here would be lost when a deleted area comes back. The shape and the neuron
    // count are handled apart, since the shape picks the prefab and the count is worked out anew.
    t.Name = f.Name;
    t.R = f.R;
    t.S = f.S;
    t.H = f.H;
    t.L = f.L;
    t.ColorR = f.ColorR;
    t.ColorG = f.ColorG;
    t.ColorB = f.ColorB;
    t.Spike1 = f.Spike1;
    t.Spike2 = f.Spike2;
}

void paint(host::Object& area, const sim::AreaScript& a) {
    if (auto* mr = area.getComponent<host::MeshRenderer>()) mr->material.color = {a.ColorR, a.ColorG, a.ColorB, 0.25f};
}

// ---- made and deleted

struct AreaKind {
    // Adapter through which the generic presence step handles areas. Taking and putting forward to
    // the same two functions the layer step uses.
    static HandlePtr& handle(AreaRecord& r) { return r.area; }
    static AreaRecord take(History& h, host::Object& o) { return takeArea(h, o); }
    static host::Object* put(History& h, AreaRecord& r) { return putArea(h, r); }
    static constexpr bool kFocus = false;
};
using AreaPresence = PresenceStep<AreaRecord, AreaKind>;

// ---- colour, spikes, plasticity

class AreaColour final : public Step {
public:
    AreaColour(HandlePtr area, std::array<float, 3> before, std::array<float, 3> after, std::string name)
        : area_(std::move(area)), before_(before), after_(after), name_(std::move(name)) {}
    std::string what() const override { return "Colour of " + name_; }
    bool undo(History& h) override { return apply(h, after_, before_); }
    bool redo(History& h) override { return apply(h, before_, after_); }
    std::size_t bytes() const override { return sizeof *this + name_.capacity(); }
    // Only the end colour is taken over, so a drag recorded as red 0.2 to 0.3 and then 0.3 to 0.5
    // becomes one step from 0.2 to 0.5.
    bool absorb(const Step& later) override {
        auto* c = dynamic_cast<const AreaColour*>(&later);
        if (!c || objectOf(c->area_) != objectOf(area_)) return false;
        after_ = c->after_;
        return true;
    }

private:
    bool apply(History& h, std::array<float, 3> from, std::array<float, 3> to) {
        host::Object* o = objectOf(area_);
        auto* a = areaOf(o);
        if (!a) return false;
        // All three channels must still hold the expected colour. If one was changed since,
        // nothing is written, yet the step counts as done; only a missing area makes it fail.
        if (a->ColorR == from[0] && a->ColorG == from[1] && a->ColorB == from[2]) {
            a->ColorR = to[0];
            a->ColorG = to[1];
            a->ColorB = to[2];
            paint(*o, *a);
            // The sliders write their values back every pass: they must show the new colour.
            if (ManagerArea* ma = editorParts(h.world()).ma; ma && ma->SelectArea.get() == o) {
                ma->SelectR = to[0];
                ma->SelectG = to[1];
                ma->SelectB = to[2];
            }
        }
        return true;
    }
    HandlePtr area_;
    std::array<float, 3> before_, after_;
    std::string name_;
};

class SpikeSet final : public Step {
public:
    SpikeSet(HandlePtr area, int table, int entry, float before, float after, std::string name)
        : area_(std::move(area)), table_(table), entry_(entry), before_(before), after_(after), name_(std::move(name)) {}
    std::string what() const override {
        return (table_ == 0 ? "Positive" : "Negative") + std::string(" spike ") + std::to_string(entry_) + " of " + name_;
    }
    bool undo(History&) override { return apply(after_, before_); }
    bool redo(History&) override { return apply(before_, after_); }
    std::size_t bytes() const override { return sizeof *this + name_.capacity(); }
    bool absorb(const Step& later) override {
        auto* s = dynamic_cast<const SpikeSet*>(&later);
        // Table and entry must match as well, so two sliders changed within one press stay two
        // steps.
        if (!s || objectOf(s->area_) != objectOf(area_) || s->table_ != table_ || s->entry_ != entry_) return false;
        after_ = s->after_;
        return true;
    }

private:
    bool apply(float from, float to) {
        auto* a = areaOf(objectOf(area_));
        if (!a) return false;
        // Table 0 picks Spike1 and any other number Spike2. The entry is not checked here: the
        // caller must give an index inside the table. The reference makes the assignment below
        // land in the area itself.
        float& v = (table_ == 0 ? a->Spike1 : a->Spike2)[static_cast<std::size_t>(entry_)];
        if (v == from) v = to;
        return true;
    }
    HandlePtr area_;
    int table_, entry_;
    float before_, after_;
    std::string name_;
};

// One new value went to many neurons, so it is stored once, beside each neuron's own former value.
// There is no absorb here: every use of the button stays a step of its own.
class AreaPlasticity final : public Step {
public:
    AreaPlasticity(bool basic, float value, std::vector<std::pair<HandlePtr, float>> former, std::string name)
        : basic_(basic), value_(value), former_(std::move(former)), name_(std::move(name)) {}
    std::string what() const override { return (basic_ ? "base. OK on " : "Plast. OK on ") + name_; }
    bool undo(History&) override {
        // With a value of 0.5 given to neurons that had 0.2 and 0.3, and the second since moved to
        // 0.6 by the net, undo leaves 0.2 and 0.6. Neurons that are gone are passed over, and the
        // step still succeeds.
        for (auto& [h, old] : former_) apply(h, value_, old);
        return true;
    }
    bool redo(History&) override {
        for (auto& [h, old] : former_) apply(h, old, value_);
        return true;
    }
    std::size_t bytes() const override {
        // The element inside sizeof is not evaluated, so an empty list is no problem.
        return sizeof *this + name_.capacity() + former_.capacity() * sizeof(former_[0]);
    }

private:
    void apply(const HandlePtr& h, float from, float to) const {
        host::Object* o = objectOf(h);
        auto* n = o ? o->getComponent<sim::NeironScript>() : nullptr;
        if (!n) return;
        float& field = basic_ ? n->BasicPlasticity : n->Plasticity;
        // A plasticity that the net has moved since stays where the net left it.
        if (field == from) field = to;
    }
    bool basic_;
    float value_;
    std::vector<std::pair<HandlePtr, float>> former_;
    std::string name_;
};

// ---- layers

class LayerMade final : public Step {
public:
    LayerMade(HandlePtr area, std::vector<HandlePtr> neurons, std::vector<LayerAdoption> adopted)
        : area_(std::move(area)), neurons_(std::move(neurons)), adopted_(std::move(adopted)) {}
    std::string what() const override { return "Make a layer of " + std::to_string(neurons_.size()) + " neurons"; }
    // The area goes last, after the made neurons are taken out and the adopted ones handed back,
    // so its record is built from what remains, such as neurons that joined later.
    bool undo(History& h) override {
        host::Object* area = objectOf(area_);
        if (!area) return false;
        taken_.clear();
        // The last made first: the summators take the synapses they receive with them.
        for (auto it = neurons_.rbegin(); it != neurons_.rend(); ++it)
            if (host::Object* o = objectOf(*it)) taken_.push_back(takeNeuron(h, *o));
        // Collected as C, B, A and turned back into A, B, C, the order in which they were made and
        // in which redo puts them back.
        std::reverse(taken_.begin(), taken_.end());
        for (const LayerAdoption& a : adopted_) move(a.neuron, area, objectOf(a.from));
        record_ = takeArea(h, *area);
        return true;
    }
    bool redo(History& h) override {
        // Only an undo fills the record, and putArea marks it as used, so a redo without an undo
        // before it is refused.
        if (!record_.taken) return false;
        host::Object* area = putArea(h, record_);
        // putArea gives null before it touches the record or the scene, so nothing has changed at
        // this point.
        if (!area) return false;
        // The new area has to exist first, because the adopted neurons join that object.
        for (const LayerAdoption& a : adopted_) move(a.neuron, objectOf(a.from), area);
        for (NeuronRecord& r : taken_) putNeuron(h, r);
        taken_.clear();
        return true;
    }
    // The size grows after an undo, when the step holds the neurons' records; History asks again
    // after each replay for this reason.
    std::size_t bytes() const override {
        std::size_t b = sizeof *this + neurons_.capacity() * sizeof(HandlePtr) + adopted_.capacity() * sizeof(LayerAdoption);
        for (const NeuronRecord& r : taken_) b += r.bytes();
        return b;
    }

private:
    // A neuron that is still where the layer left it (or found it) changes area again.
    static void move(const HandlePtr& neuron, host::Object* from, host::Object* to) {
        host::Object* o = objectOf(neuron);
        auto* n = o ? o->getComponent<sim::NeironScript>() : nullptr;
        // A null "from" matches a neuron without an area, which is how a neuron adopted from
        // nowhere is recognised.
        if (!n || n->Area.get() != from) return;
        // area() is asked twice on purpose: before changeArea it gives the area being left,
        // afterwards the one being joined. Where there is none, no count changes.
        if (auto* a = n->area()) --a->amount;
        n->changeArea(to);
        if (auto* a = n->area()) ++a->amount;
    }
    HandlePtr area_;
    std::vector<HandlePtr> neurons_;
    std::vector<LayerAdoption> adopted_;
    std::vector<NeuronRecord> taken_;
    AreaRecord record_;
};

}  // namespace

// Everything is read first and the object destroyed last: members and references are found by
// comparing with the living area.
AreaRecord takeArea(History& h, host::Object& area) {
    host::World& w = h.world();
    AreaRecord r;
    r.area = h.handle(&area);
    // The neurons' references keep this id after the object is gone, and putArea finds them by it.
    r.formerId = area.id();
    r.position = area.position();
    r.rotation = area.rotation();
    r.scale = area.localScale();
    r.objectName = area.name();
    if (auto* a = areaOf(&area)) {
        copyAreaFields(*a, r);
        r.ball = a->BallBool;
        r.amount = a->amount;
    }
    forEachNeuron(w, [&](sim::NeironScript& n) {
        if (n.Area.get() != &area) return;
        ++r.members;
        r.memberHandles.push_back(h.handle(&n.object()));
    });
    r.references = referencesTo(w, area);
    if (ManagerArea* ma = editorParts(w).ma) {
        auto& list = ma->hitArea;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == &area) {
                // An area that is not in the list keeps place 0 and would come back at the front.
                r.listAt = i;
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        if (ma->SelectArea.get() == &area) ma->SelectArea = nullptr;
    }
    w.destroy(area);
    r.taken = true;
    return r;
}

host::Object* putArea(History& h, AreaRecord& r) {
    host::World& w = h.world();
    ManagerArea* ma = editorParts(w).ma;
    host::Object* templ = ma ? (r.ball ? ma->prefabAreaBall.get() : ma->prefabAreaBox.get()) : nullptr;
    if (!templ) return nullptr;
    host::Object& o = w.instantiate(*templ, r.position, r.rotation);
    o.setLocalScale(r.scale);
    o.setName(r.objectName);
    auto* a = areaOf(&o);
    if (a) copyAreaFields(r, *a);
    // The fields must be copied before this, or the start would show the prefab's values.
    host::send(o, "Start");  // shows its colour now
    auto& list = ma->hitArea;
    // The list may have become shorter meanwhile: place 5 in a list of 3 is cut to 3, which
    // appends.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(r.listAt, list.size())), o.ref());
    h.moved(r.formerId, o);
    // Its neurons kept their reference to the area that was taken out; so did those that grew
    // from them meanwhile, which join it too. A net brought back whole ("New" undone) read
    // theirs as none: the record knows them.
    std::int32_t found = 0;
    forEachNeuron(w, [&](sim::NeironScript& n) {
        // The former object no longer exists, so the stored id is compared instead of the pointer.
        if (n.Area.id() != r.formerId) return;
        n.changeArea(o);
        ++found;
    });
    for (const HandlePtr& m : r.memberHandles) {
        host::Object* mo = objectOf(m);
        auto* n = mo ? mo->getComponent<sim::NeironScript>() : nullptr;
        // Neurons that rejoined in the first pass have an area by now, so none is counted twice.
        // One that has since gone to another area stays there.
        if (!n || n->Area.get()) continue;
        n->changeArea(o);
        ++found;
    }
    // Carries over any difference between the stored count and the members really found. With an
    // amount of 10, 8 members then and 9 now, the result is 10 + 9 - 8 = 11; it never drops below
    // 0.
    if (a) a->amount = std::max(0, r.amount + found - r.members);
    restoreReferences(w, r.references, o);
    // The record is spent: its handles are released, and the next removal makes a fresh one.
    r.memberHandles.clear();
    r.references.clear();
    r.taken = false;
    return &o;
}

std::unique_ptr<Step> areaMade(History& h, host::Object& area) {
    AreaRecord r;
    // The living area needs no more than its handle here; the rest is only known once it is taken
    // out.
    r.area = h.handle(&area);
    return std::make_unique<AreaPresence>(std::move(r), true, areaName(area));
}

std::unique_ptr<Step> areaDeleted(AreaRecord taken) {
    // Built before the record is moved from, which may empty its name.
    std::string name = "area \"" + taken.Name + "\"";
    return std::make_unique<AreaPresence>(std::move(taken), false, std::move(name));
}

std::unique_ptr<Step> areaColoured(History& h, host::Object& area, std::array<float, 3> before,
                                   std::array<float, 3> after) {
    return std::make_unique<AreaColour>(h.handle(&area), before, after, areaName(area));
}

std::unique_ptr<Step> spikeSet(History& h, host::Object& area, int table, int entry, float before, float after) {
    return std::make_unique<SpikeSet>(h.handle(&area), table, entry, before, after, areaName(area));
}

std::unique_ptr<Step> areaPlasticitySet(History&, host::Object& area, bool basic, float value,
                                        std::vector<std::pair<HandlePtr, float>> former) {
    return std::make_unique<AreaPlasticity>(basic, value, std::move(former), areaName(area));
}

std::unique_ptr<Step> layerMade(History& h, host::Object& area, const std::vector<host::Object*>& neurons,
                                std::vector<LayerAdoption> adopted) {
    std::vector<HandlePtr> made;
    made.reserve(neurons.size());
    // The order is kept because the layer's undo walks this list backwards.
    for (host::Object* o : neurons) made.push_back(h.handle(o));
    return std::make_unique<LayerMade>(h.handle(&area), std::move(made), std::move(adopted));
}

}  // namespace editor
