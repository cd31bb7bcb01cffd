/*
 * Holds the undo steps for neurons, their synapses and the bindings of letters, eye cells and
 * markers. The functions at the end build a step after the change has been made, so a step starts
 * in its done state and undo comes first. Steps refer to neurons, synapses and areas through
 * handles, which keep working when another step destroys an object and makes it anew. Most edits
 * share one pattern: a private apply takes a `from` and a `to`, undo and redo call it with the two
 * swapped, and a value that no longer equals `from` is left alone. False means that something the
 * step needs is gone.
 */
#include "editor/history/neuron_steps.h"

#include <algorithm>
#include <utility>

#include "editor/history/presence_step.h"
#include "editor/manager_script.h"
#include "sim/area_script.h"
#include "sim/neiron_script.h"
#include "sim/receptors/line_num.h"
#include "sim/receptors/line_num_eye.h"
#include "sim/receptors/out_script.h"
#include "sim/sinaps_script.h"
#include "sim/templates.h"

namespace editor {

namespace {

// The steps store this text when they are built, so a label keeps the number the neuron had at
// that moment. An object without a NeironScript is shown as number 0.
std::string neuronName(const host::Object& o) {
    auto* n = o.getComponent<sim::NeironScript>();
    return "neuron " + std::to_string(n ? n->IndexNeiron : 0);
}

// Gives nullptr both when the handle leads to no object and when the object has no NeironScript,
// so callers need a single check.
sim::NeironScript* neuronOf(const HandlePtr& h) {
    host::Object* o = objectOf(h);
    return o ? o->getComponent<sim::NeironScript>() : nullptr;
}

sim::SinapsScript* synapseOf(const HandlePtr& h) {
    host::Object* o = objectOf(h);
    return o ? o->getComponent<sim::SinapsScript>() : nullptr;
}

// ---- made and deleted

struct NeuronKind {
    // Fits takeNeuron and putNeuron to the interface PresenceStep expects. The handle lives inside
    // the record, and take returns a whole new record that replaces the old one.
    static HandlePtr& handle(NeuronRecord& r) { return r.neuron; }
    static NeuronRecord take(History& h, host::Object& o) { return takeNeuron(h, o); }
    static host::Object* put(History& h, NeuronRecord& r) { return putNeuron(h, r); }
    // Lets focus() lead to the neuron while it exists; after an undone "Add" or a done "Delete"
    // there is none to show.
    static constexpr bool kFocus = true;
};
using NeuronPresence = PresenceStep<NeuronRecord, NeuronKind>;

// ---- settings, type, area

// Writes `to` where the neuron still holds `from` and the two differ: a value the running net
// changed since (a focus, a plasticity) stays as the net left it.
void shift(sim::NeironScript& n, const NeuronValues& from, const NeuronValues& to) {
    // Each field is judged alone and by exact equality. If "OK" changed a field from 2 to 5, undo
    // calls this with from 5 and to 2: a neuron still holding 5 gets 2, one that has moved on to 6
    // keeps 6.
    for (std::size_t i = 0; i < kNeuronFields; ++i)
        if (from[i] != to[i] && neuronFields()[i].get(n) == from[i]) neuronFields()[i].set(n, to[i]);
}

// Keeps the full set of settings before and after one "OK". Fields that are equal in both sets are
// never written.
class NeuronSettings final : public Step {
public:
    NeuronSettings(HandlePtr n, const NeuronValues& before, const NeuronValues& after, std::string name)
        : neuron_(std::move(n)), before_(before), after_(after), name_(std::move(name)) {}
    std::string what() const override { return "OK on " + name_; }
    bool undo(History&) override { return apply(after_, before_); }
    bool redo(History&) override { return apply(before_, after_); }
    std::size_t bytes() const override { return sizeof *this + name_.capacity(); }
    host::Object* focus() const override { return objectOf(neuron_); }

private:
    // Succeeds as long as the neuron exists, even when shift found nothing to write.
    bool apply(const NeuronValues& from, const NeuronValues& to) {
        auto* n = neuronOf(neuron_);
        if (!n) return false;
        shift(*n, from, to);
        return true;
    }
    HandlePtr neuron_;
    NeuronValues before_, after_;
    std::string name_;
};

// The type is kept apart from the settings because it is not one of the fields that shift walks
// through.
class NeuronType final : public Step {
public:
    NeuronType(HandlePtr n, int before, int after, std::string name)
        : neuron_(std::move(n)), before_(before), after_(after), name_(std::move(name)) {}
    std::string what() const override { return "Type of " + name_; }
    bool undo(History&) override { return apply(after_, before_); }
    bool redo(History&) override { return apply(before_, after_); }
    std::size_t bytes() const override { return sizeof *this + name_.capacity(); }
    host::Object* focus() const override { return objectOf(neuron_); }

private:
    bool apply(int from, int to) {
        auto* n = neuronOf(neuron_);
        if (!n) return false;
        // For a change from 1 to 3, undo writes 1 while the type is still 3. If it has become 4
        // since, it stays 4 and the step still counts as done.
        if (n->TypeIndexNeiron() == from) n->TypeIndexNeiron(to);
        return true;
    }
    HandlePtr neuron_;
    int before_, after_;
    std::string name_;
};

// Moves a neuron between areas and keeps the `amount` of both in step. Either handle may be none,
// which stands for no area.
class NeuronArea final : public Step {
public:
    NeuronArea(HandlePtr n, HandlePtr before, HandlePtr after, std::string name)
        : neuron_(std::move(n)), before_(std::move(before)), after_(std::move(after)), name_(std::move(name)) {}
    std::string what() const override { return "Area of " + name_; }
    bool undo(History&) override { return apply(after_, before_); }
    bool redo(History&) override { return apply(before_, after_); }
    std::size_t bytes() const override { return sizeof *this + name_.capacity(); }
    host::Object* focus() const override { return objectOf(neuron_); }

private:
    bool apply(const HandlePtr& from, const HandlePtr& to) {
        auto* n = neuronOf(neuron_);
        // An area that is gone cannot be joined again.
        if (!n || (to && !objectOf(to))) return false;
        if (n->Area.get() != objectOf(from)) return true;  // moved since: left as it is
        // The old area must be counted down before changeArea, because afterwards area() gives the
        // new one. Moving from an area with 4 neurons to one with 2 leaves 3 in each. When one
        // side is none, just the other count changes.
        if (auto* a = n->area()) --a->amount;
        n->changeArea(objectOf(to));
        if (auto* a = n->area()) ++a->amount;
        return true;
    }
    HandlePtr neuron_, before_, after_;
    std::string name_;
};

// ---- synapses

class SynapseMade final : public Step {
public:
    // Force, type and place are not asked for here: undo reads them from the synapse just before
    // destroying it, and redo uses what undo stored.
    SynapseMade(HandlePtr source, HandlePtr synapse, HandlePtr target, std::string name)
        : source_(std::move(source)), synapse_(std::move(synapse)), target_(std::move(target)), name_(std::move(name)) {}
    std::string what() const override { return "Add synapse " + name_; }
    bool undo(History&) override {
        host::Object* src = objectOf(source_);
        host::Object* so = objectOf(synapse_);
        auto* n = src ? src->getComponent<sim::NeironScript>() : nullptr;
        auto* s = synapseOf(synapse_);
        if (!n || !so || !s) return false;
        // Read now and not when the step was built, so that redo brings back the force and type
        // the synapse had last, including what learning did to it.
        force_ = s->Force;
        type_ = s->TypeSinaps;
        auto& list = n->hitSinaps;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (std::as_const(list)[i].get() == so) {
                // The entry leaves the source's list before the object is destroyed, so the list
                // keeps no reference to a destroyed synapse.
                at_ = i;
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        // The id has to be read while the object exists; redo needs it to tell the history which
        // synapse the new one replaces.
        formerId_ = so->id();
        src->world().destroy(so);
        return true;
    }
    bool redo(History& h) override {
        host::Object* src = objectOf(source_);
        host::Object* tgt = objectOf(target_);
        auto* ms = editorParts(h.world()).ms;
        host::Object* templ = ms ? ms->prefabSinaps.get() : nullptr;
        // Both ends and the template are needed. Checking them first means a refused redo has made
        // nothing.
        if (!src || !tgt || !templ) return false;
        host::Object& made = sim::addSynapse(h.world(), *src, *templ, tgt, force_, type_);
        auto& list = src->getComponent<sim::NeironScript>()->hitSinaps;
        // The new synapse is taken from the end of the list and set at its former place. If that
        // place was 2 but the list now holds one other synapse, the size with the new one is 2,
        // the place becomes 1, and the synapse stays last.
        const std::size_t at = std::min(at_, list.size() - 1);
        host::Ref<host::Object> last = std::as_const(list)[list.size() - 1];
        list.pop_back();
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), last);
        // Without this, a later SynapseSet step for the same synapse would still look for the
        // destroyed object.
        h.moved(formerId_, made);
        return true;
    }
    std::size_t bytes() const override { return sizeof *this + name_.capacity(); }
    host::Object* focus() const override { return objectOf(source_); }

private:
    HandlePtr source_, synapse_, target_;
    std::string name_;
    float force_ = 0;
    int type_ = 0;
    std::size_t at_ = 0;
    host::ObjectId formerId_;
};

// In the field names 0 marks the state before the edit and 1 the state after it.
class SynapseSet final : public Step {
public:
    SynapseSet(HandlePtr synapse, float f0, int t0, float f1, int t1, std::string name)
        : synapse_(std::move(synapse)), f0_(f0), f1_(f1), t0_(t0), t1_(t1), name_(std::move(name)) {}
    std::string what() const override { return "Synapse " + name_; }
    bool undo(History&) override { return apply(f1_, t1_, f0_, t0_); }
    bool redo(History&) override { return apply(f0_, t0_, f1_, t1_); }
    std::size_t bytes() const override { return sizeof *this + name_.capacity(); }
    host::Object* focus() const override {
        // A synapse is a child of the neuron that sends it, so the view goes to the source.
        host::Object* s = objectOf(synapse_);
        return s ? s->parent() : nullptr;
    }

private:
    bool apply(float fromF, int fromT, float toF, int toT) {
        auto* s = synapseOf(synapse_);
        if (!s) return false;
        // A force that learning has changed since stays as it is.
        if (s->Force == fromF) s->Force = toF;
        // Checked apart from the force, so one can be restored without the other. After an edit
        // from force 1, type 0 to force 2, type 1, learning may bring the force to 2.5; undo then
        // leaves 2.5 but sets the type back to 0.
        if (s->TypeSinaps == fromT) s->TypeSinaps = toT;
        return true;
    }
    HandlePtr synapse_;
    float f0_, f1_;
    int t0_, t1_;
    std::string name_;
};

// ---- bindings

class MemberBound final : public Step {
public:
    // The member is named by its holder and its place there, while the neurons on both sides of
    // the change go by handle.
    MemberBound(std::string holder, std::size_t child, HandlePtr before, HandlePtr after, std::string name)
        : holder_(std::move(holder)), child_(child), before_(std::move(before)), after_(std::move(after)),
          name_(std::move(name)) {}
    std::string what() const override { return "Bind " + name_; }
    bool undo(History& h) override { return apply(h, after_, before_); }
    bool redo(History& h) override { return apply(h, before_, after_); }
    std::size_t bytes() const override { return sizeof *this + name_.capacity() + holder_.capacity(); }

private:
    // Found by its holder and place: the holders are fixed parts of the workspace, made anew
    // with each workspace.
    bool apply(History& h, const HandlePtr& from, const HandlePtr& to) {
        host::Object* holder = h.world().find(holder_);
        host::Object* member = holder ? holder->child(child_) : nullptr;
        host::Ref<host::Object>* target = member ? bindingOf(*member) : nullptr;
        // A `to` that is none means unbinding and is allowed. A `to` whose neuron is gone refuses
        // the step before anything is written.
        if (!target || (to && !objectOf(to))) return false;
        if (target->get() == objectOf(from)) {
            *target = objectOf(to);
            // "Start" makes the member redraw its line, which would otherwise still lead to the
            // former neuron.
            host::send(*member, "Start");
        }
        return true;
    }
    std::string holder_;
    std::size_t child_;
    HandlePtr before_, after_;
    std::string name_;
};

}  // namespace

// The result points into the member's component, so writing through it changes the binding itself.
// It must not outlive the component, which is why callers ask for it again each time.
host::Ref<host::Object>* bindingOf(host::Object& member) {
    if (auto* l = member.getComponent<sim::OutScript>()) return &l->NeironTarget;
    if (auto* e = member.getComponent<sim::LineNumEye>()) return &e->NeironTarget;
    if (auto* m = member.getComponent<sim::LineNum>()) return &m->NeironTarget;
    return nullptr;
}

// The record carries just the handle, and its `taken` is false. The first undo fills the rest by
// taking the neuron out, and until then the step refuses to put anything back.
std::unique_ptr<Step> neuronMade(History& h, host::Object& neuron) {
    NeuronRecord r;
    r.neuron = h.handle(&neuron);
    return std::make_unique<NeuronPresence>(std::move(r), true, neuronName(neuron));
}

std::unique_ptr<Step> neuronDeleted(NeuronRecord taken) {
    // The neuron object is already destroyed, so the label comes from the record, and it is built
    // before the record is moved away.
    std::string name = "neuron " + std::to_string(taken.index);
    return std::make_unique<NeuronPresence>(std::move(taken), false, std::move(name));
}

std::unique_ptr<Step> neuronSettingsSet(History& h, host::Object& neuron, const NeuronValues& before,
                                        const NeuronValues& after) {
    return std::make_unique<NeuronSettings>(h.handle(&neuron), before, after, neuronName(neuron));
}

std::unique_ptr<Step> neuronTypeSet(History& h, host::Object& neuron, int before, int after) {
    return std::make_unique<NeuronType>(h.handle(&neuron), before, after, neuronName(neuron));
}

std::unique_ptr<Step> neuronAreaSet(History& h, host::Object& neuron, host::Object* before, host::Object* after) {
    return std::make_unique<NeuronArea>(h.handle(&neuron), h.handle(before), h.handle(after), neuronName(neuron));
}

// Call it while the synapse is in place: the target is read from the synapse itself and kept as a
// handle for redo.
std::unique_ptr<Step> synapseMade(History& h, host::Object& source, host::Object& synapse) {
    auto* s = synapse.getComponent<sim::SinapsScript>();
    host::Object* target = s ? s->NeironTarget.get() : nullptr;
    std::string name = neuronName(source) + " to " + (target ? neuronName(*target) : std::string("none"));
    return std::make_unique<SynapseMade>(h.handle(&source), h.handle(&synapse), h.handle(target), std::move(name));
}

std::unique_ptr<Step> synapseSet(History& h, host::Object& synapse, float forceBefore, int typeBefore,
                                 float forceAfter, int typeAfter) {
    auto* s = synapse.getComponent<sim::SinapsScript>();
    host::Object* target = s ? s->NeironTarget.get() : nullptr;
    // The source is not passed in; it is the synapse's parent. "?" stands in the label when there
    // is none.
    host::Object* source = synapse.parent();
    std::string name = (source ? neuronName(*source) : std::string("?")) + " to " +
                       (target ? neuronName(*target) : std::string("none"));
    return std::make_unique<SynapseSet>(h.handle(&synapse), forceBefore, typeBefore, forceAfter, typeAfter,
                                        std::move(name));
}

// Finds the member's place by walking through its holder's children, since that place and the
// holder's name are what the step uses to find it again. The label reads like "Bind A to neuron
// 7", or ends in "none" after an unbinding.
std::unique_ptr<Step> memberBound(History& h, host::Object& member, host::Object* before, host::Object* after) {
    host::Object* holder = member.parent();
    std::size_t at = 0;
    if (holder)
        for (std::size_t i = 0; i < holder->childCount(); ++i)
            if (holder->child(i) == &member) at = i;
    std::string name = member.name() + " to " + (after ? neuronName(*after) : std::string("none"));
    return std::make_unique<MemberBound>(holder ? holder->name() : std::string(), at, h.handle(before),
                                         h.handle(after), std::move(name));
}

}  // namespace editor
