/*
 * Takes a neuron out of the net into a record and builds it again from that record, so that adding
 * and deleting can be undone. takeNeuron first reads the neuron's settings, area, sent synapses
 * and outside references, then destroys the synapses that point to it and the neuron. putNeuron
 * makes a new object from the editor's templates, reports the former ids to the history with the
 * objects that replace them, and binds the outside references again. Those references are kept as
 * places in a holder or in the script list, so they hold as long as these places do not shift.
 */
#include "editor/history/neuron_record.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "editor/history/neuron_steps.h"
#include "editor/manager_area.h"
#include "editor/manager_script.h"
#include "editor/scripts/manager_scripting.h"
#include "sim/area_script.h"
#include "sim/neiron_script.h"
#include "sim/receptors/line_num.h"
#include "sim/receptors/line_num_eye.h"
#include "sim/receptors/out_script.h"
#include "sim/sinaps_script.h"
#include "sim/templates.h"

namespace editor {

namespace {

// The object a record refers to: the handle's while it lives, else none.
host::Object* live(const HandlePtr& h) { return objectOf(h); }

// Indexed by Reference::Kind (Letter 0, EyeCell 1, Marker 2), so the order here must follow the
// enum.
constexpr const char* kHolders[] = {"BlokEnter", "Eye", "BlokExit"};

// The reference a holder's member or a script's field holds, by kind.
host::Ref<host::Object>* referenceAt(host::World& w, Reference r) {
    // Kinds up to Marker count the children of a holder, later kinds count records of ListScript.
    // A missing holder or a script place past the end gives nullptr, which restoreReferences
    // skips.
    if (r.kind <= Reference::Marker) {
        host::Object* holder = w.find(kHolders[r.kind]);
        host::Object* member = holder ? holder->child(r.at) : nullptr;
        return member ? bindingOf(*member) : nullptr;
    }
    ManagerScripting* scr = editorParts(w).scr;
    if (!scr || r.at >= scr->ListScript.size()) return nullptr;
    ScriptNet& s = *std::next(scr->ListScript.begin(), static_cast<std::ptrdiff_t>(r.at));
    switch (r.kind) {
        case Reference::ScriptANeiron: return &s.ANeiron;
        case Reference::ScriptAArea: return &s.AArea;
        case Reference::ScriptActNeiron: return &s.ActNeiron;
        default: return &s.ActArea;
    }
}

}  // namespace

// Looked up anew at each call. The steps keep none of these pointers, so a step cannot hold on to
// a component of an earlier "Manager".
EditorParts editorParts(host::World& w) {
    EditorParts p;
    if (host::Object* m = w.find("Manager")) {
        p.ms = m->getComponent<ManagerScript>();
        p.ma = m->getComponent<ManagerArea>();
        p.scr = m->getComponent<ManagerScripting>();
    }
    return p;
}

// Compares by object, so `o` must still exist when this runs. One script can give several entries:
// if the record at place 2 names `o` in both ANeiron and ActNeiron, the result holds
// {ScriptANeiron, 2} and {ScriptActNeiron, 2}.
std::vector<Reference> referencesTo(host::World& w, const host::Object& o) {
    std::vector<Reference> out;
    for (std::uint8_t k = Reference::Letter; k <= Reference::Marker; ++k)
        if (host::Object* holder = w.find(kHolders[k]))
            for (std::uint32_t i = 0; i < holder->childCount(); ++i)
                if (host::Object* c = holder->child(i))
                    if (host::Ref<host::Object>* t = bindingOf(*c); t && t->get() == &o)
                        out.push_back({static_cast<Reference::Kind>(k), i});
    if (ManagerScripting* scr = editorParts(w).scr) {
        std::uint32_t at = 0;
        for (const ScriptNet& s : scr->ListScript) {
            if (s.ANeiron.get() == &o) out.push_back({Reference::ScriptANeiron, at});
            if (s.AArea.get() == &o) out.push_back({Reference::ScriptAArea, at});
            if (s.ActNeiron.get() == &o) out.push_back({Reference::ScriptActNeiron, at});
            if (s.ActArea.get() == &o) out.push_back({Reference::ScriptActArea, at});
            ++at;
        }
    }
    return out;
}

void restoreReferences(host::World& w, const std::vector<Reference>& refs, host::Object& now) {
    for (const Reference& r : refs) {
        host::Ref<host::Object>* t = referenceAt(w, r);
        if (!t || t->get()) continue;
        *t = now;
        // A member redraws its line to the neuron.
        if (r.kind <= Reference::Marker)
            if (host::Object* holder = w.find(kHolders[r.kind]))
                if (host::Object* member = holder->child(r.at)) host::send(*member, "Start");
    }
}

NeuronRecord takeNeuron(History& h, host::Object& neuron) {
    host::World& w = h.world();
    NeuronRecord r;
    auto* n = neuron.getComponent<sim::NeironScript>();
    r.neuron = h.handle(&neuron);
    r.formerId = neuron.id();
    r.position = neuron.position();
    // Without a NeironScript the record holds just the handle, id and position; the object is
    // still destroyed below.
    if (n) {
        r.index = n->IndexNeiron;
        r.type = n->TypeIndexNeiron();
        r.values = neuronValues(*n);
        // A plasticity hold passes: the neuron's own value is the one to bring back.
        for (std::size_t i = 0; i < kNeuronFields; ++i)
            if (neuronFields()[i].text == &ManagerScript::PlasticityString) r.values[i] = n->ownPlasticity();
        // Must come before the neuron is destroyed, since the search looks for references that
        // still lead to it.
        r.references = referencesTo(w, neuron);
        r.area = h.handle(n->Area);
        r.areaId = n->Area.id();
        // Paired with the increment in putNeuron; changing one without the other would make the
        // area's count drift with each undo and redo.
        if (auto* a = n->area()) --a->amount;
        const auto& list = n->hitSinaps;
        for (std::size_t i = 0; i < list.size(); ++i) {
            host::Object* so = list[i].get();
            auto* s = so ? so->getComponent<sim::SinapsScript>() : nullptr;
            if (!s) continue;
            r.sent.push_back({h.handle(s->NeironTarget().get()), so->id(), s->Force(), s->TypeSinaps(), i});
        }
    }
    // Every neuron wears its own tag again before the synapses to this one are looked for.
    EditorParts p = editorParts(w);
    if (p.ms && p.ms->Selektor()) p.ms->Selektor(nullptr);
    // Leaving the active list keeps the area's count of active neurons true.
    if (n && n->ActionN()) n->ActionN(false);
    for (host::Object* o : w.findAllWithTag("Neiron")) {
        auto* other = o->getComponent<sim::NeironScript>();
        // The neuron's own list was already read into `sent` above.
        if (!other || o == &neuron) continue;
        auto& list = other->hitSinaps;
        // The place is noted after earlier removals from the same list, and `i` stays put after an
        // erase. With [X, S1, S2], where S1 and S2 lead to this neuron, S1 is noted at 1 and
        // erased, then S2 is also noted at 1. putNeuron depends on this numbering.
        for (std::size_t i = 0; i < list.size();) {
            host::Object* so = std::as_const(list)[i].get();
            auto* s = so ? so->getComponent<sim::SinapsScript>() : nullptr;
            if (s && s->NeironTarget().get() == &neuron) {
                r.received.push_back({h.handle(o), so->id(), s->Force(), s->TypeSinaps(), i});
                w.destroy(so);
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    w.destroy(neuron);
    r.taken = true;
    return r;
}

host::Object* putNeuron(History& h, NeuronRecord& r) {
    host::World& w = h.world();
    EditorParts p = editorParts(w);
    host::Object* templ = p.ms ? p.ms->prefabNeiron.get() : nullptr;
    host::Object* synT = p.ms ? p.ms->prefabSinaps.get() : nullptr;
    // Checked before anything is made, so a failure here leaves the world and the record as they
    // were.
    if (!templ || !synT) return nullptr;
    // The record holds no rotation, so the template's is used.
    host::Object& o = w.instantiate(*templ, r.position, templ->rotation());
    auto* n = o.getComponent<sim::NeironScript>();
    if (!n) {
        w.destroy(o);
        return nullptr;
    }
    n->TypeIndexNeiron(r.type);
    for (std::size_t i = 0; i < kNeuronFields; ++i) neuronFields()[i].set(*n, r.values[i]);
    sim::setNeuronNumber(o, r.index);
    if (host::Object* a = live(r.area)) {
        n->changeArea(a);
        if (auto* as = a->getComponent<sim::AreaScript>()) ++as->amount;
    } else if (r.areaId.valid()) {
        // A deleted area: the neuron keeps its reference, so that bringing the area back finds it.
        host::Ref<host::Object> former;
        former.setId(r.areaId);
        n->Area = former;
    }
    // A target that is gone is passed as none, so the synapse is still made and the neuron sends
    // as many as before.
    for (const SynapseRecord& s : r.sent) {
        host::Object& made = sim::addSynapse(w, o, *synT, live(s.other), s.force, s.type);
        h.moved(s.formerId, made);
    }
    // In the reverse of the order they were taken out, each back at its place.
    for (auto it = r.received.rbegin(); it != r.received.rend(); ++it) {
        // With the source gone there is no list to put the synapse in, so it is dropped.
        host::Object* source = live(it->other);
        if (!source) continue;
        host::Object& made = sim::addSynapse(w, *source, *synT, &o, it->force, it->type);
        auto& list = source->getComponent<sim::NeironScript>()->hitSinaps;
        // The last entry is taken to be the synapse just added, and is moved to its noted place.
        // For the [X, S1, S2] case above, S2 returns first at 1, giving [X, S2], then S1 at 1,
        // giving [X, S1, S2]. The clamp covers a list that has become shorter since.
        const std::size_t at = std::min(it->at, list.size() - 1);
        host::Ref<host::Object> last = std::as_const(list)[list.size() - 1];
        list.pop_back();
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), last);
        h.moved(it->formerId, made);
    }
    // Lets handles kept by other steps lead to the new object instead of the destroyed one.
    h.moved(r.formerId, o);
    restoreReferences(w, r.references, o);
    // PresenceStep refuses to put back a record that is not taken, so one record cannot make two
    // neurons. The next take fills it afresh.
    r.taken = false;
    r.sent.clear();
    r.received.clear();
    r.references.clear();
    return &o;
}

}  // namespace editor
