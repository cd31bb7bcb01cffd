// Saving: walks the workspace (neurons and areas by tag, the editor's registries, the three
// holder objects) and writes the net document in one go at the end.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "host/platform/atomic_file.h"
#include "host/platform/data_folder.h"
#include "host/platform/log.h"
#include "host/platform/settings.h"
#include "netfiles/net_document.h"
#include "netfiles/net_files.h"
#include "netfiles/net_text.h"
#include "sim/area_script.h"
#include "sim/neiron_script.h"
#include "sim/net_registry.h"
#include "sim/receptors/line_num.h"
#include "sim/receptors/line_num_eye.h"
#include "sim/receptors/out_script.h"
#include "sim/sinaps_script.h"

namespace netfiles {

namespace {

// The text is formatted into a stack buffer and pugixml copies it, so the buffer may go once the
// call returns. Going through `writeReal` keeps the point whatever the locale: 0.05 becomes
// "0.05", 0.00001 becomes "1E-05".
void setReal(pugi::xml_node e, const char* name, float v) {
    char buf[text::kMaxNumber];
    text::writeReal(v, buf);
    e.append_attribute(name).set_value(buf);
}

void setInt(pugi::xml_node e, const char* name, std::int32_t v) {
    // The longest 32-bit value, -2147483648, takes 11 characters and a terminating zero, well
    // within this buffer.
    char buf[text::kMaxNumber];
    text::writeInteger(v, buf);
    e.append_attribute(name).set_value(buf);
}

// Writes 32 attributes, alternating `Spike1[i]` and `Spike2[i]`. Both arrays must hold at least 16
// values, since the indices are not checked. Used for the global area and for each numbered one.
void setSpikes(pugi::xml_node e, const sim::AreaScript& a) {
    for (int i = 0; i < 16; ++i) {
        setReal(e, spikeAttributeName(true, i), a.Spike1[static_cast<std::size_t>(i)]);
        setReal(e, spikeAttributeName(false, i), a.Spike2[static_cast<std::size_t>(i)]);
    }
}

// Area numbers of one save: the position of the first entry of the area sequence that is the
// object; -1 for the global area, -2 for none or an area outside the sequence.
class AreaNumbers {
public:
    explicit AreaNumbers(const std::vector<host::Object*>& areas) {
        numbers_.reserve(areas.size());
        // `emplace` leaves an existing key alone, so for the sequence A, B, A the object A keeps 0
        // and does not move to 2.
        for (std::size_t k = 0; k < areas.size(); ++k) numbers_.emplace(areas[k], static_cast<int>(k));
    }
    int of(const host::Ref<host::Object>& ref) const {
        host::Object* o = ref.get();
        if (!o) return -2;
        // Tested before the lookup, so a global area that also carries the "Area" tag still gives
        // -1 and not its position.
        if (auto* a = o->getComponent<sim::AreaScript>(); a && a->Global) return -1;
        auto it = numbers_.find(o);
        return it == numbers_.end() ? -2 : it->second;
    }

private:
    std::unordered_map<host::Object*, int> numbers_;
};

// The index of each neuron of the sequence by its object's slot, so that a synapse's target is
// found without reaching into the target object (a cache miss per synapse on a large net).
class NeuronIndices {
public:
    // The table is sized by the world's slot count at this moment and is not updated later, so it
    // serves one save during which neurons are neither added nor renumbered.
    NeuronIndices(const host::World& w, const std::vector<host::Object*>& neurons) : bySlot_(w.objectSlots()) {
        // An object without the component is passed over here; the neuron loop of
        // `buildNetDocument` is what stops the save for it.
        for (host::Object* o : neurons)
            if (auto* n = o->getComponent<sim::NeironScript>()) bySlot_[o->id().index] = {o->id().tag, n->IndexNeiron};
    }
    // The target's index, or false when the reference leads to no neuron.
    bool of(const host::Ref<host::Object>& ref, std::int32_t& index) const {
        const host::ObjectId id = ref.id();
        // The slot alone is not enough: the tag must match too, or an id could be answered with
        // the index of another object recorded at the same slot.
        if (id.valid() && id.index < bySlot_.size() && bySlot_[id.index].tag == id.tag) {
            index = bySlot_[id.index].index;
            return true;
        }
        // Not one of the tagged neurons: ask the object itself.
        host::Object* o = ref.get();
        // The slow path gives the same kind of number as the table, and `index` is left untouched
        // when it fails.
        auto* n = o ? o->getComponent<sim::NeironScript>() : nullptr;
        if (!n) return false;
        index = n->IndexNeiron;
        return true;
    }

private:
    // One per object slot. Slots that hold no tagged neuron keep these zeros.
    struct Entry {
        std::uint32_t tag = 0;
        std::int32_t index = 0;
    };
    std::vector<Entry> bySlot_;
};

// Lets a script entry without a neuron still be written with all its attributes: no object, or one
// without NeironScript, gives 0.
int neuronIndexOr0(const host::Ref<host::Object>& ref) {
    host::Object* o = ref.get();
    if (!o) return 0;
    auto* n = o->getComponent<sim::NeironScript>();
    return n ? n->IndexNeiron : 0;
}

// Only records and logs the failure; it does not end the caller, which must return right after.
// Counts already gathered in `r` stay as they are.
std::string stop(SaveResult& r, std::string why) {
    r.ok = false;
    r.error = "net not saved: " + why;
    host::log::error(r.error);
    return r.error;
}

// Appends an "Element" for every child of `holder` whose component T has a target.
// `required`: a child without T stops the save; otherwise such children are passed over.
template <class T>
bool writeBindings(pugi::xml_node parent, host::Object& holder, bool required, SaveResult& r) {
    for (std::size_t i = 0; i < holder.childCount(); ++i) {
        host::Object* c = holder.child(i);
        if (!c) continue;
        T* comp = c->getComponent<T>();
        if (!comp) {
            if (!required) continue;
            stop(r, "child " + std::to_string(i) + " (\"" + c->name() + "\") of \"" + holder.name() +
                        "\" has no " + (std::is_same_v<T, sim::OutScript> ? "OutScript" : "LineNum"));
            return false;
        }
        // A missing target, or one that is no neuron, is passed over even when `required` is set;
        // that flag concerns the component alone.
        host::Object* target = comp->NeironTarget.get();
        if (!target) continue;
        auto* n = target->getComponent<sim::NeironScript>();
        if (!n) continue;
        pugi::xml_node e = parent.append_child("Element");
        // The index is the child's position in the holder, not a running count, so gaps are kept:
        // with children 0, 1, 2 and no target on 1, the elements carry 0 and 2.
        setInt(e, "Index", static_cast<std::int32_t>(i));
        setInt(e, "target", n->IndexNeiron);
        // Adds up over all three holders, since the same `r` is passed to each call.
        ++r.bindings;
    }
    return true;
}

}  // namespace

// The name is appended as typed: no extension is added and nothing is checked here. `saveNetFile`
// does the checks on the finished path.
std::string netFilePath(const std::string& name) { return host::dataFolder() + "/Data/" + name; }

// Does nothing when the object has no NetRegistry. `SaveNet` also calls it before its own checks,
// so the selection can be cleared by a save that is then refused.
void clearSelection(host::Object& manager) {
    if (auto* m = sim::onObject<sim::NetRegistry>(&manager)) m->clearSelection();
}

// Works in memory only. `ok` becomes true at the very end, so after any early return `doc` may
// hold half a net and must not be written. The lookups also fill the fields of `f` along the way.
SaveResult buildNetDocument(host::World& w, NetFileFields& f, pugi::xml_document& doc, DocumentOrder* order) {
    SaveResult r;
    doc.reset();

    host::Object* manager = w.find("Manager");
    f.ManagerOject = manager;
    if (!manager) {
        stop(r, "no object named \"Manager\"");
        return r;
    }
    clearSelection(*manager);
    std::vector<host::Object*> neurons = w.findAllWithTag("Neiron");
    std::vector<host::Object*> areas = w.findAllWithTag("Area");
    // Hands the caller the same sequences the elements are written from. Synapses are cleared here
    // and filled one by one below, because skipped ones must not appear.
    if (order) {
        order->neurons = neurons;
        order->areas = areas;
        order->synapses.clear();
    }

    pugi::xml_node root = doc.append_child("NetSave");

    auto* areaReg = sim::onObject<sim::AreaRegistry>(manager);
    // A missing registry, an empty reference and an object without AreaScript all end as a null
    // `global`, and so in the one error below.
    host::Object* globalObj = areaReg ? areaReg->GlobalArea.get() : nullptr;
    auto* global = globalObj ? globalObj->getComponent<sim::AreaScript>() : nullptr;
    if (!global) {
        stop(r, "\"Manager\" has no global area");
        return r;
    }
    setSpikes(root.append_child("AreaGlobal"), *global);

    // Built from the same vector as the loop below, so both number alike: the third area is
    // written with index 2, and neurons in it get IndexArea 2.
    AreaNumbers numbers(areas);
    for (std::size_t k = 0; k < areas.size(); ++k) {
        host::Object* o = areas[k];
        auto* a = o->getComponent<sim::AreaScript>();
        if (!a) {
            stop(r, "area object \"" + o->name() + "\" has no AreaScript");
            return r;
        }
        pugi::xml_node e = root.append_child("Area");
        setInt(e, "index", static_cast<std::int32_t>(k));
        e.append_attribute("Name").set_value(a->Name.c_str());
        // Written as "+" or "-", unlike the other switches, which use "True" and "False";
        // `parseFlag` takes exactly "+" as true.
        e.append_attribute("Ball").set_value(text::flag(a->BallBool));
        host::Vec3 p = o->position();
        setReal(e, "x", p.x);
        setReal(e, "y", p.y);
        setReal(e, "z", p.z);
        setReal(e, "S", a->S);
        setReal(e, "H", a->H);
        setReal(e, "L", a->L);
        setReal(e, "R", a->R);
        setReal(e, "ColorR", a->ColorR);
        setReal(e, "ColorG", a->ColorG);
        setReal(e, "ColorB", a->ColorB);
        setSpikes(e.append_child("Spaik"), *a);
        ++r.areas;
    }

    std::size_t optionalCount = 0;
    const OptionalNeuronAttribute* optional = optionalNeuronAttributes(optionalCount);
    // Filled from all neurons before the first is written, so a synapse may point to a neuron that
    // comes later in the sequence.
    const NeuronIndices indices(w, neurons);
    for (host::Object* o : neurons) {
        auto* n = o->getComponent<sim::NeironScript>();
        if (!n) {
            stop(r, "neuron object \"" + o->name() + "\" has no NeironScript");
            return r;
        }
        pugi::xml_node e = root.append_child("N");
        // The neuron's own number, not its position in the sequence; synapses, scripts and
        // bindings refer to neurons by this same number.
        setInt(e, "index", n->IndexNeiron);
        host::Vec3 p = o->position();
        setReal(e, "x", p.x);
        setReal(e, "y", p.y);
        setReal(e, "z", p.z);
        const std::int32_t type = n->TypeIndexNeiron();
        setInt(e, "type", type);
        for (std::size_t i = 0; i < optionalCount; ++i) {
            const OptionalNeuronAttribute& a = optional[i];
            // An attribute has to apply to this neuron type and also differ from its default to be
            // written, so a reader must supply the same defaults for absent ones.
            if (!a.writtenFor(type)) continue;
            switch (a.kind) {
                case OptionalNeuronAttribute::Kind::Real: {
                    float v = a.getReal(*n);
                    // Negative zero compares equal to zero, so with a default of 0 it is left out
                    // as well.
                    if (!(v == a.realDefault)) setReal(e, a.name, v);  // NaN is always written
                    break;
                }
                case OptionalNeuronAttribute::Kind::Integer:
                    if (n->*a.integer != a.integerDefault) setInt(e, a.name, n->*a.integer);
                    break;
                case OptionalNeuronAttribute::Kind::Boolean:
                    if (n->*a.boolean != a.booleanDefault)
                        e.append_attribute(a.name).set_value(text::boolean(n->*a.boolean));
                    break;
            }
        }
        setInt(e, "IndexArea", numbers.of(n->Area));

        // Counts the synapses written for this neuron, which can lag behind `i`: if the second of
        // three is skipped, the third has `i` 2 but `written` 1.
        std::uint32_t written = 0;
        for (std::size_t i = 0; i < n->hitSinaps.size(); ++i) {
            host::Object* so = n->hitSinaps[i].get();
            auto* s = so ? so->getComponent<sim::SinapsScript>() : nullptr;
            std::int32_t target = 0;
            if (!s || !indices.of(s->NeironTarget(), target)) {
                // A synapse that leads nowhere (its target deleted) cannot be written; the
                // rest of the net still is.
                ++r.skippedSynapses;
                host::log::error("saving: synapse " + std::to_string(i) + " of neuron " +
                                 std::to_string(n->IndexNeiron) + " (\"" + o->name() +
                                 "\") has no target neuron; left out of the file");
                continue;
            }
            pugi::xml_node se = e.append_child("S");
            setInt(se, "target", target);
            setInt(se, "type", s->TypeSinaps());
            setReal(se, "force", s->Force());
            // `r.neurons` is raised only after this loop, so here it is the zero-based position of
            // the current neuron. With `written` it locates the matching "S" element.
            if (order) order->synapses.push_back({so, static_cast<std::uint32_t>(r.neurons), written});
            ++written;
            ++r.synapses;
        }
        ++r.neurons;
    }

    // Appended before the registry is looked up, so the element is present, though empty, when
    // "Manager" has no ScriptRegistry.
    pugi::xml_node scripts = root.append_child("Scripts");
    if (auto* ms = sim::onObject<sim::ScriptRegistry>(manager)) {
        for (const sim::ScriptNet& s : ms->ListScript) {
            pugi::xml_node e = scripts.append_child("Script");
            setInt(e, "TypeActivator", s.TypeActivator);
            setInt(e, "TypeAct", s.TypeAct);
            setInt(e, "ANeiron", neuronIndexOr0(s.ANeiron));
            setInt(e, "AArea", numbers.of(s.AArea));
            setReal(e, "threshold", s.threshold);
            e.append_attribute("controller").set_value(text::boolean(s.controller));
            setReal(e, "delay", s.delay);
            setReal(e, "delayStep", s.delayStep);
            e.append_attribute("hunger").set_value(text::boolean(s.hunger));
            setInt(e, "ActNeiron", neuronIndexOr0(s.ActNeiron));
            setInt(e, "ActArea", numbers.of(s.ActArea));
            setReal(e, "ActMod", s.ActMod);
            setReal(e, "TimeMod", s.TimeMod);
            ++r.scripts;
        }
    }

    host::Object* enter = w.find("BlokEnter");
    host::Object* exit = w.find("BlokExit");
    // Holds the "BlokEnter" object only until the "Eye" lookup below overwrites the field.
    f.EntryOject = enter;
    f.OutputOject = exit;
    if (!enter) {
        stop(r, "no object named \"BlokEnter\"");
        return r;
    }
    // Every child present here must have an OutScript, or the save stops.
    if (!writeBindings<sim::OutScript>(root.append_child("Entry"), *enter, true, r)) return r;
    host::Object* eye = w.find("Eye");
    f.EntryOject = eye;
    if (!eye) {
        stop(r, "no object named \"Eye\"");
        return r;
    }
    // "Eye" may have children of other kinds, so those without a LineNumEye are passed over.
    if (!writeBindings<sim::LineNumEye>(root.append_child("EntryBlock"), *eye, false, r)) return r;
    // Looked up earlier but tested only now, so problems with "BlokEnter" or "Eye" are reported
    // first.
    if (!exit) {
        stop(r, "no object named \"BlokExit\"");
        return r;
    }
    if (!writeBindings<sim::LineNum>(root.append_child("output"), *exit, true, r)) return r;

    r.ok = true;
    return r;
}

// Returns an empty string on success. The error texts start with "could not" because `SaveNet`
// joins them after "and it".
std::string keepFormerContents(const std::string& path) {
    // Kept beside the file itself when the net was named through a link.
    std::string why;
    const std::string file = host::resolveLinks(path, why);
    if (file.empty()) return "could not keep " + path + ".bak (" + why + ")";
    std::string data;
    {
        // Binary mode keeps the bytes unchanged, line ends included.
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Catches a file that could not be opened. An empty file passes: inserting no characters
        // marks `text` as failed, not `in`, and the copy is then empty too.
        if (!in) return "could not read " + file + " to keep it in " + file + ".bak";
        data = text.str();
    }
    // Replaced as every file is, synced before the save replaces the net; a link named
    // FILE.bak is replaced itself, never what it points to.
    const std::string bak = file + ".bak";
    if (std::string err = host::writeFileAtomically(bak, data, host::Links::Replace); !err.empty())
        return "could not keep " + bak + " (" + err + ")";
    host::log::line("the last load of " + file + " stopped part-way; its former contents are kept in " + bak);
    return {};
}

// Builds the whole document first, then checks the destination, then runs the callback, and writes
// last. A failure in any step before the write leaves the net file as it was.
SaveResult saveNetFile(host::World& w, NetFileFields& f, const std::string& path,
                       const std::function<std::string()>& beforeReplace) {
    pugi::xml_document doc;
    SaveResult r = buildNetDocument(w, f, doc);
    if (!r.ok) return r;
    // A link names the file to replace; one that loops or leads nowhere is refused rather than
    // replaced by a plain file.
    std::string why;
    // An empty path skips link resolution and is turned down by the folder test below, which keeps
    // it apart from a link that cannot be resolved.
    const std::string target = path.empty() ? path : host::resolveLinks(path, why);
    if (!path.empty() && target.empty()) {
        stop(r, "cannot save to \"" + path + "\": " + why);
        return r;
    }
    std::error_code ec;
    // The trailing slash is tested separately because such a path may name a folder that does not
    // exist yet. The `ec` overload reports errors without throwing.
    if (target.empty() || target.back() == '/' || std::filesystem::is_directory(target, ec)) {
        stop(r, "\"" + path + "\" names a folder, not a file");
        return r;
    }
    // The file is replaced by renaming a new one over it: a device or a pipe would be lost.
    if (std::filesystem::exists(target, ec) && !std::filesystem::is_regular_file(target, ec)) {
        stop(r, "\"" + path + "\" is not a plain file");
        return r;
    }
    // Runs after all checks have passed, so its work is not done for a save already refused. A
    // non-empty answer cancels the save and becomes the error.
    if (beforeReplace)
        if (std::string keepWhy = beforeReplace(); !keepWhy.empty()) {
            stop(r, keepWhy);
            return r;
        }
    // Writes to the resolved target, so a link given as `path` stays a link and the file behind it
    // is replaced.
    std::string err = host::writeFileAtomically(target, writeDocument(doc), host::Links::Replace);
    if (!err.empty()) {
        stop(r, "cannot write \"" + path + "\": " + err);
        return r;
    }
    return r;
}

}  // namespace netfiles
