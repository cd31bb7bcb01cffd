// Loading: rebuilds a net document's areas, neurons, synapses, scripts and bindings in the
// workspace, in document order, from the templates. A failure stops at its place and keeps
// what was made; one diagnostic line says what stopped it.
//
// Sections: reading attributes · areas · neurons · synapses · scripts · bindings · entry points.
#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "host/platform/log.h"
#include "netfiles/attribute_slots.h"
#include "netfiles/named_children.h"
#include "netfiles/net_document.h"
#include "netfiles/net_files.h"
#include "netfiles/net_text.h"
#include "sim/area_script.h"
#include "sim/neiron_script.h"
#include "sim/net_registry.h"
#include "sim/receptors/line_num.h"
#include "sim/receptors/line_num_eye.h"
#include "sim/receptors/out_script.h"
#include "sim/simulation.h"
#include "sim/sinaps_script.h"

namespace netfiles {

namespace {

using Status = LoadResult::Status;

struct Stopped {};  // thrown inside one load only, caught at its top

class Loader {
public:
    // `buffer` is the text `doc` was parsed from in place and serves only to work out line numbers
    // for diagnostics. With a null buffer they are left out.
    Loader(host::World& w, NetFileFields& f, const pugi::xml_document& doc, host::Quat rot, std::string source,
           const char* buffer, std::size_t size)
        : w_(w), f_(f), doc_(doc), rot_(rot), source_(std::move(source)), buffer_(buffer), size_(size) {}

    // The fields of the previous pass are reset before anything can fail, so after a stop the
    // lists hold only what this pass finished. Only Stopped is caught here; another exception,
    // such as one from a failed allocation, passes through to the caller.
    LoadResult run() {
        f_.MaxIndex = 0;
        f_.ManagerOject = w_.find("Manager");
        f_.NewGameOjectList.clear();
        f_.NewLidtArea.clear();
        try {
            load();
            r_.status = Status::Loaded;
        } catch (const Stopped&) {
            // The counter is only raised here. If the neurons 5 and 9 were read before the stop, a
            // counter of 3 becomes 9, while one of 20 stays.
            r_.status = Status::Stopped;
            // A stop among the neurons leaves the counter alone, except that it never stays
            // below a number read: the next new neuron would repeat it, and after a save its
            // synapses and bindings would lead to the wrong neuron.
            if (!counterSet_)
                if (sim::NetRegistry* reg = sim::findNetRegistry(w_); reg && reg->EndIndexNeiron < f_.MaxIndex)
                    reg->EndIndexNeiron = f_.MaxIndex;
        }
        return r_;
    }

private:
    // ---- reading attributes

    // "element "N" #3 (line 12)": the element's name, its place among its kind, its line.
    std::string where(pugi::xml_node e, int ordinal) const {
        // An ordinal of 0 leaves out the "#" part, as for "AreaGlobal", which is read once.
        std::string s = "element \"" + std::string(e.name()) + "\"";
        if (ordinal > 0) s += " #" + std::to_string(ordinal);
        // Parsed in place, names point into the text itself.
        const char* name = e.name();
        std::ptrdiff_t off = buffer_ && name >= buffer_ && name < buffer_ + size_ ? name - buffer_ : -1;
        if (off >= 0) {
            long line = 1 + std::count(buffer_, buffer_ + off, '\n');
            s += " (line " + std::to_string(line) + ")";
        }
        return s;
    }

    // Records and logs the message, then leaves the load by throwing. Since it does not return,
    // callers use a pointer right after the check that calls fail() on null.
    [[noreturn]] void fail(std::string what) {
        r_.error = (source_.empty() ? std::string() : source_ + ": ") + what + "; loading stopped";
        host::log::error(r_.error);
        throw Stopped{};
    }

    [[noreturn]] void failAttr(pugi::xml_node e, int ordinal, const char* attr, const char* problem,
                               const char* value = nullptr) {
        std::string s = where(e, ordinal) + ": attribute \"" + attr + "\"";
        if (value) s += " = \"" + std::string(value) + "\"";
        fail(s + " " + problem);
    }

    // Tests presence only: an attribute with empty text passes here and is left to the parser of
    // its type to judge.
    pugi::xml_attribute need(pugi::xml_node e, int ordinal, const char* attr) {
        pugi::xml_attribute a = e.attribute(attr);
        if (!a) failAttr(e, ordinal, attr, "is missing");
        return a;
    }

    // The readers that take an attribute serve those already found, such as a neuron's optional
    // ones. Those that take a name go through need() first, so there a missing attribute stops the
    // load.
    float real(pugi::xml_attribute a, pugi::xml_node e, int ordinal) {
        float v = 0;
        if (!text::parseReal(a.value(), v)) failAttr(e, ordinal, a.name(), "is not a real number", a.value());
        return v;
    }
    std::int32_t integer(pugi::xml_attribute a, pugi::xml_node e, int ordinal) {
        std::int32_t v = 0;
        if (!text::parseInteger(a.value(), v)) failAttr(e, ordinal, a.name(), "is not a 32-bit integer", a.value());
        return v;
    }
    bool boolean(pugi::xml_attribute a, pugi::xml_node e, int ordinal) {
        bool v = false;
        if (!text::parseBoolean(a.value(), v)) failAttr(e, ordinal, a.name(), "is not True or False", a.value());
        return v;
    }
    float real(pugi::xml_node e, int ordinal, const char* attr) { return real(need(e, ordinal, attr), e, ordinal); }
    std::int32_t integer(pugi::xml_node e, int ordinal, const char* attr) {
        return integer(need(e, ordinal, attr), e, ordinal);
    }

    // All 32 values are required. They go straight into the area, so the ones read before a
    // failure stay set.
    void readSpikes(pugi::xml_node e, int ordinal, sim::AreaScript& a) {
        for (int i = 0; i < 16; ++i) {
            a.Spike1[static_cast<std::size_t>(i)] = real(e, ordinal, spikeAttributeName(true, i));
            a.Spike2[static_cast<std::size_t>(i)] = real(e, ordinal, spikeAttributeName(false, i));
        }
    }

    // An area number: -1 the global area, 0.. an area made by this pass, other negatives none.
    host::Ref<host::Object> area(pugi::xml_node e, int ordinal, const char* attr) {
        return area(need(e, ordinal, attr), e, ordinal);
    }
    host::Ref<host::Object> area(pugi::xml_attribute a, pugi::xml_node e, int ordinal) {
        const char* attr = a.name();
        std::int32_t k = integer(a, e, ordinal);
        if (k == -1) return globalObj_;
        if (k >= 0) {
            if (static_cast<std::size_t>(k) >= f_.NewLidtArea.size())
                failAttr(e, ordinal, attr,
                         ("names no area (" + std::to_string(f_.NewLidtArea.size()) + " areas read before it)")
                             .c_str(),
                         a.value());
            return f_.NewLidtArea[static_cast<std::size_t>(k)];
        }
        return {};
    }

    struct Found {
        host::Object* object = nullptr;
        host::ObjectId id;  // so that a reference can be set without touching the object
    };
    // The first neuron of this pass with the index (none when there is no such neuron).
    Found find(std::int32_t index) const {
        // Uses the table once indexNeurons() has built one, otherwise the map. The subtraction is
        // done in 64 bits because an index near the 32-bit limits minus the base could overflow. A
        // gap in the table holds an empty Found, the same answer as a miss in the map.
        if (!dense_.empty()) {
            const std::int64_t k = static_cast<std::int64_t>(index) - denseBase_;
            return k >= 0 && k < static_cast<std::int64_t>(dense_.size()) ? dense_[static_cast<std::size_t>(k)] : Found{};
        }
        auto it = byIndex_.find(index);
        return it == byIndex_.end() ? Found{} : it->second;
    }
    host::Object* neuron(std::int32_t index) const { return find(index).object; }

    // Indices of a net mostly run 1, 2, 3, ...: while they do, the table by index is filled
    // as the neurons are made (a repeated index keeps the first); any other order moves what
    // it holds to the map.
    void noteNeuron(std::int32_t index, Found made) {
        if (inOrder_) {
            if (dense_.empty()) denseBase_ = index;
            const std::int64_t k = static_cast<std::int64_t>(index) - denseBase_;
            if (k == static_cast<std::int64_t>(dense_.size())) {
                dense_.push_back(made);
                return;
            }
            if (k >= 0 && k < static_cast<std::int64_t>(dense_.size())) return;
            inOrder_ = false;
            for (std::size_t i = 0; i < dense_.size(); ++i)
                byIndex_.emplace(static_cast<std::int32_t>(denseBase_ + static_cast<std::int64_t>(i)), dense_[i]);
            dense_.clear();
        }
        byIndex_.emplace(index, made);
    }

    // Indices of a net are mostly 1..n: then a table by index answers faster than the map.
    void indexNeurons() {
        if (inOrder_ || byIndex_.empty()) return;
        std::int64_t lo = byIndex_.begin()->first, hi = lo;
        for (const auto& [index, o] : byIndex_) {
            lo = std::min<std::int64_t>(lo, index);
            hi = std::max<std::int64_t>(hi, index);
        }
        if (hi - lo + 1 > 4 * static_cast<std::int64_t>(byIndex_.size()) + 64) return;
        denseBase_ = lo;
        dense_.assign(static_cast<std::size_t>(hi - lo + 1), Found{});
        for (const auto& [index, o] : byIndex_) dense_[static_cast<std::size_t>(index - lo)] = o;
    }

    // Fills an empty field from the editor object, and the field keeps that template for later
    // loads. It is called when an element needs the template, so a net without synapses, for
    // example, loads without a synapse template.
    host::Object* templ(host::Ref<host::Object>& field, const host::Ref<host::Object>& fromEditor, const char* what) {
        if (!field) field = fromEditor;
        host::Object* t = field.get();
        if (!t) fail(std::string("no ") + what + " template");
        return t;
    }

    // ---- the passes

    // The kinds of the root's children.
    static constexpr std::size_t kKinds = 6, kArea = 0, kN = 1, kScripts = 2, kEntry = 3, kEntryBlock = 4, kOutput = 5;
    static constexpr const char* kKindNames[kKinds] = {"Area", "N", "Scripts", "Entry", "EntryBlock", "output"};

    void load() {
        host::Object* manager = f_.ManagerOject.get();
        if (!manager) fail("no object named \"Manager\"");
        auto* areas = sim::onObject<sim::AreaRegistry>(manager);
        if (!areas) fail("\"Manager\" has no ManagerArea");
        globalObj_ = areas->GlobalArea;
        auto* global = globalObj_ ? globalObj_->getComponent<sim::AreaScript>() : nullptr;
        if (!global) fail("\"Manager\" has no global area");
        auto* editorNeurons = sim::onObject<sim::NetRegistry>(manager);

        pugi::xml_node root = doc_.child("NetSave");
        if (!root) fail("no root element \"NetSave\"");
        pugi::xml_node ag = root.child("AreaGlobal");
        if (!ag) fail("no element \"AreaGlobal\" in \"NetSave\"");
        readSpikes(ag, 0, *global);
        const FirstChildren<kKinds> kinds(root, kKindNames);

        loadAreas(kinds[kArea], *areas);
        // Each neuron brings a name and a place in the lists.
        w_.reserveNames(kinds.count(kN));
        f_.NewGameOjectList.reserve(f_.NewGameOjectList.size() + kinds.count(kN));
        dense_.reserve(kinds.count(kN));
        loadNeurons(kinds[kN], editorNeurons);
        sim::NetRegistry* reg = sim::findNetRegistry(w_);
        if (!reg) fail("\"Manager\" has no neuron counter (ManagerScript)");
        reg->EndIndexNeiron = f_.MaxIndex;
        counterSet_ = true;
        indexNeurons();
        loadSynapses(kinds[kN], editorNeurons);
        loadScripts(kinds[kScripts], manager);

        // Every container of each kind counts, in document order (the writer writes one).
        f_.EntryOject = w_.find("BlokEnter");
        for (pugi::xml_node p : kinds[kEntry])
            loadBindings<sim::OutScript>(p, "BlokEnter", f_.EntryOject.get(), "OutScript");
        f_.EntryOject = w_.find("Eye");
        for (pugi::xml_node p : kinds[kEntryBlock])
            loadBindings<sim::LineNumEye>(p, "Eye", f_.EntryOject.get(), "LineNumEye");
        f_.OutputOject = w_.find("BlokExit");
        for (pugi::xml_node p : kinds[kOutput])
            loadBindings<sim::LineNum>(p, "BlokExit", f_.OutputOject.get(), "LineNum");
    }

    void loadAreas(NamedRun areas, sim::AreaRegistry& registry) {
        int ordinal = 0;
        for (pugi::xml_node e : areas) {
            ++ordinal;
            host::Vec3 pos{real(e, ordinal, "x"), real(e, ordinal, "y"), real(e, ordinal, "z")};
            bool ball = text::parseFlag(need(e, ordinal, "Ball").value());
            host::Object* ballT = templ(f_._prefabAreaBall, registry.prefabAreaBall, "ball area");
            host::Object* boxT = templ(f_._prefabAeaBox, registry.prefabAreaBox, "box area");
            f_.BuferPrefabArea = ball ? ballT : boxT;
            host::Object& o = w_.instantiate(*f_.BuferPrefabArea.get(), pos, ballT->rotation());
            auto* a = o.getComponent<sim::AreaScript>();
            if (!a) fail(where(e, ordinal) + ": the area template has no AreaScript");
            a->Name = need(e, ordinal, "Name").value();
            a->R = real(e, ordinal, "R");
            a->S = real(e, ordinal, "S");
            a->H = real(e, ordinal, "H");
            a->L = real(e, ordinal, "L");
            a->ColorR = real(e, ordinal, "ColorR");
            a->ColorG = real(e, ordinal, "ColorG");
            a->ColorB = real(e, ordinal, "ColorB");
            if (ball) o.setLocalScale({a->R + a->R, a->R + a->R, a->R + a->R});
            else o.setLocalScale({a->S, a->H, a->L});
            host::send(o, "Start");
            o.setName("Area(" + a->Name + ")");
            pugi::xml_node spaik = e.child("Spaik");
            if (!spaik) fail(where(e, ordinal) + ": no child element \"Spaik\"");
            readSpikes(spaik, ordinal, *a);
            f_.NewLidtArea.emplace_back(o);
            registry.hitArea.emplace_back(o);
            ++r_.areas;
        }
    }

    // The attribute of slot `slot`, which must be there.
    pugi::xml_attribute have(const AttributeSlots& slots, std::size_t slot, pugi::xml_node e, int ordinal,
                             const char* attr) {
        pugi::xml_attribute a = slots[slot];
        if (!a) failAttr(e, ordinal, attr, "is missing");
        return a;
    }

    // The attributes of "N", in written order: the required ones around the optional ones.
    static std::vector<const char*> neuronAttributeNames() {
        std::size_t optionalCount = 0;
        const OptionalNeuronAttribute* optional = optionalNeuronAttributes(optionalCount);
        std::vector<const char*> names{"index", "x", "y", "z", "type"};
        for (std::size_t i = 0; i < optionalCount; ++i) names.push_back(optional[i].name);
        names.push_back("IndexArea");
        return names;
    }
    static constexpr std::size_t kIndex = 0, kX = 1, kY = 2, kZ = 3, kType = 4, kFirstOptional = 5;

    static std::string neuronName(std::int32_t index) {
        char name[6 + text::kMaxNumber] = "Neiron";
        text::writeInteger(index, name + 6);
        return name;
    }

    // Whether the reads of "type", "index" and "IndexArea" will pass (`index` then holds it).
    bool readsToTheName(const AttributeSlots& slots, std::size_t indexArea, std::int32_t& index) const {
        std::int32_t type = 0, k = 0;
        return slots[kType] && text::parseInteger(slots[kType].value(), type) && slots[kIndex] &&
               text::parseInteger(slots[kIndex].value(), index) && index != INT32_MAX && slots[indexArea] &&
               text::parseInteger(slots[indexArea].value(), k) && (k < 0 || static_cast<std::size_t>(k) < f_.NewLidtArea.size());
    }

    void loadNeurons(NamedRun neurons, sim::NetRegistry* editorNeurons) {
        std::size_t optionalCount = 0;
        const OptionalNeuronAttribute* optional = optionalNeuronAttributes(optionalCount);
        const std::size_t kIndexArea = kFirstOptional + optionalCount;
        AttributeSlots slots(neuronAttributeNames());
        host::Object* t = nullptr;

        int ordinal = 0;
        for (pugi::xml_node e : neurons) {
            ++ordinal;
            slots.find(e);
            host::Vec3 pos{real(have(slots, kX, e, ordinal, "x"), e, ordinal),
                           real(have(slots, kY, e, ordinal, "y"), e, ordinal),
                           real(have(slots, kZ, e, ordinal, "z"), e, ordinal)};
            if (!t)
                t = templ(f_._prefabNeiron, editorNeurons ? editorNeurons->prefabNeiron : host::Ref<host::Object>{},
                          "neuron");
            // A neuron whose type, index and area read is named as it is made; any other
            // keeps the template's name up to the read that stops the load.
            std::int32_t index = 0;
            const bool named = readsToTheName(slots, kIndexArea, index);
            host::Object& o = named ? w_.instantiate(*t, pos, t->rotation(), nullptr, neuronName(index))
                                    : w_.instantiate(*t, pos, t->rotation());
            auto* n = o.getComponent<sim::NeironScript>();
            if (!n) fail(where(e, ordinal) + ": the neuron template has no NeironScript");
            n->TypeIndexNeiron(integer(have(slots, kType, e, ordinal, "type"), e, ordinal));
            pugi::xml_attribute ia = have(slots, kIndex, e, ordinal, "index");
            index = integer(ia, e, ordinal);
            // The counter is set to the largest index read and raised for each new neuron:
            // the largest integer would leave no number for the next one.
            if (index == INT32_MAX) failAttr(e, ordinal, "index", "leaves no number for a new neuron", ia.value());
            n->IndexNeiron = index;
            if (index > f_.MaxIndex) f_.MaxIndex = index;
            host::Ref<host::Object> a = area(have(slots, kIndexArea, e, ordinal, "IndexArea"), e, ordinal);
            if (a) n->Area = a;
            if (auto* as = n->area()) as->amount += 1;
            if (!named) o.setName(neuronName(index));

            // The optional ones in the table's order.
            for (std::size_t i = 0; i < optionalCount; ++i) {
                pugi::xml_attribute at = slots[kFirstOptional + i];
                if (!at) continue;
                const OptionalNeuronAttribute& d = optional[i];
                switch (d.kind) {
                    case OptionalNeuronAttribute::Kind::Real: d.setReal(*n, real(at, e, ordinal)); break;
                    case OptionalNeuronAttribute::Kind::Integer: n->*d.integer = integer(at, e, ordinal); break;
                    case OptionalNeuronAttribute::Kind::Boolean: n->*d.boolean = boolean(at, e, ordinal); break;
                }
            }
            f_.NewGameOjectList.emplace_back(o);
            noteNeuron(index, Found{&o, o.id()});
            ++r_.neurons;
        }
    }

    // The synapses' attributes, in written order.
    static constexpr std::size_t kTarget = 0, kSynapseType = 1, kForce = 2;

    // What one "S" holds, read before its synapse is made.
    struct SynapseText {
        std::int32_t target = 0, type = 0;
        float force = 0;
    };

    void loadSynapses(NamedRun neurons, sim::NetRegistry* editorNeurons) {
        host::Object* t = nullptr;
        AttributeSlots slots({"target", "type", "force"});
        std::vector<SynapseText> read;
        std::vector<host::Object*> made;
        int ordinal = 0;
        for (pugi::xml_node e : neurons) {
            ++ordinal;
            pugi::xml_node first = e.child("S");
            if (!first) continue;
            // The synapses of every "N" start from the first neuron with its index (that of
            // the neuron this element made).
            const host::Object* own = f_.NewGameOjectList[static_cast<std::size_t>(ordinal - 1)].get();
            const auto* on = own ? own->getComponent<sim::NeironScript>() : nullptr;
            host::Object* source = on ? neuron(on->IndexNeiron) : nullptr;
            auto* sn = source ? source->getComponent<sim::NeironScript>() : nullptr;
            if (!sn) fail(where(e, ordinal) + ": no neuron made for it");
            if (!t) {
                t = templ(f_._prefabSinaps, editorNeurons ? editorNeurons->prefabSinaps : host::Ref<host::Object>{},
                          "synapse");
                bulk_ = t->getComponent<sim::SinapsScript>() != nullptr;
            }
            // Read first, made together: the synapses up to the first "S" that does not read
            // (which is made too, and stops the load as it is read again below).
            read.clear();
            pugi::xml_node bad;
            for (pugi::xml_node s = first; s; s = nextNamed(s, "S")) {
                slots.find(s);
                SynapseText st;
                if (!slots[kTarget] || !slots[kSynapseType] || !slots[kForce] ||
                    !text::parseInteger(slots[kTarget].value(), st.target) ||
                    !text::parseReal(slots[kForce].value(), st.force) ||
                    !text::parseInteger(slots[kSynapseType].value(), st.type) || !bulk_) {
                    bad = s;
                    break;
                }
                read.push_back(st);
            }
            const std::size_t n = read.size() + (bad ? 1 : 0);
            // Each copy takes one store id: the neuron's synapses take a run of them.
            if (bulk_) sim::Simulation::of(w_).synapses.reserveRun(static_cast<std::uint32_t>(n));
            w_.instantiateRun(*t, source->position(), rot_, *source, n, made);
            sn->hitSinaps.reserve(sn->hitSinaps.size() + read.size());
            for (std::size_t i = 0; i < read.size(); ++i) {
                // A target that matches no neuron leaves the template's (none).
                auto* ss = made[i]->getComponent<sim::SinapsScript>();
                host::Ref<host::Object> target = ss->NeironTarget();
                if (Found found = find(read[i].target); found.object) target.setId(found.id);
                ss->setRecord(target, read[i].force, read[i].type);
                sn->hitSinaps.emplace_back(*made[i]);
            }
            r_.synapses += static_cast<int>(read.size());
            if (bad) finishBad(bad, static_cast<int>(read.size()) + 1, *made.back(), *sn);
        }
    }

    // The synapse of an "S" that stopped the bulk read, made and set as far as it reads.
    void finishBad(pugi::xml_node s, int sOrdinal, host::Object& so, sim::NeironScript& sn) {
        auto* ss = so.getComponent<sim::SinapsScript>();
        if (!ss) fail(where(s, sOrdinal) + ": the synapse template has no SinapsScript");
        if (Found target = find(integer(s, sOrdinal, "target")); target.object) {
            host::Ref<host::Object> r;
            r.setId(target.id);
            ss->setNeironTarget(r);
        }
        ss->setForce(real(s, sOrdinal, "force"));
        ss->setTypeSinaps(integer(s, sOrdinal, "type"));
        // Not reached: one of the reads above stops the load.
        sn.hitSinaps.emplace_back(so);
        ++r_.synapses;
    }

    // A script's neuron: "0" is none; any other text names the object "Neiron" + text.
    host::Ref<host::Object> scriptNeuron(pugi::xml_node e, int ordinal, const char* attr) {
        // The text is appended as it stands and not read as a number: "7" finds "Neiron7", but
        // "07" looks for "Neiron07". The search covers the whole workspace, not just the neurons
        // of this pass.
        const char* v = need(e, ordinal, attr).value();
        if (std::string_view(v) == "0") return {};
        return w_.find("Neiron" + std::string(v));
    }

    void loadScripts(NamedRun all, host::Object* manager) {
        sim::ScriptRegistry* ms = nullptr;
        int ordinal = 0;
        for (pugi::xml_node scripts : all)
            for (pugi::xml_node e : scripts.children("Script")) {
                ++ordinal;
                if (!ms) ms = sim::onObject<sim::ScriptRegistry>(manager);
                if (!ms) fail("\"Manager\" has no ManagerScripting for the scripts");
                sim::ScriptNet s;
                s.TypeActivator = integer(e, ordinal, "TypeActivator");
                s.TypeAct = integer(e, ordinal, "TypeAct");
                s.ANeiron = scriptNeuron(e, ordinal, "ANeiron");
                s.AArea = area(e, ordinal, "AArea");
                s.threshold = real(e, ordinal, "threshold");
                s.controller = boolean(need(e, ordinal, "controller"), e, ordinal);
                s.delay = real(e, ordinal, "delay");
                s.delayStep = real(e, ordinal, "delayStep");
                s.hunger = boolean(need(e, ordinal, "hunger"), e, ordinal);
                s.ActNeiron = scriptNeuron(e, ordinal, "ActNeiron");
                s.ActArea = area(e, ordinal, "ActArea");
                s.ActMod = real(e, ordinal, "ActMod");
                s.TimeMod = real(e, ordinal, "TimeMod");
                ms->ListScript.push_back(std::move(s));
                ++r_.scripts;
            }
    }

    template <class T>
    void loadBindings(pugi::xml_node parent, const char* holderName, host::Object* holder, const char* component) {
        int ordinal = 0;
        for (pugi::xml_node e : parent.children("Element")) {
            ++ordinal;
            // With no neuron loaded nothing can be bound: the element is not even read.
            if (f_.NewGameOjectList.empty()) continue;
            host::Object* target = neuron(integer(e, ordinal, "target"));
            // An element whose target is not in the net is passed over before its "Index" or the
            // holder is looked at, so neither can stop the load for it.
            if (!target) continue;
            if (!holder) fail(where(e, ordinal) + " under \"" + parent.name() + "\": no object named \"" + holderName + "\"");
            pugi::xml_attribute ia = need(e, ordinal, "Index");
            std::int32_t i = integer(ia, e, ordinal);
            // A negative index is turned into a null child and so ends in the same failure as one
            // that is too large. With 8 children, 0 to 7 are valid, and both -1 and 8 stop the
            // load.
            host::Object* child = i >= 0 ? holder->child(static_cast<std::size_t>(i)) : nullptr;
            if (!child)
                failAttr(e, ordinal, "Index",
                         ("is beyond the " + std::to_string(holder->childCount()) + " children of \"" + holderName + "\"")
                             .c_str(),
                         ia.value());
            T* c = child->getComponent<T>();
            if (!c)
                fail(where(e, ordinal) + ": child " + std::to_string(i) + " of \"" + holderName + "\" has no " + component);
            // Set before "Start" is sent, so that the component already has its neuron when it
            // handles the message.
            c->NeironTarget = target;
            host::send(*child, "Start");
            ++r_.bindings;
        }
    }

    host::World& w_;
    NetFileFields& f_;
    const pugi::xml_document& doc_;
    host::Quat rot_;
    std::string source_;
    const char* buffer_;
    std::size_t size_;
    host::Ref<host::Object> globalObj_;
    std::unordered_map<std::int32_t, Found> byIndex_;
    bool bulk_ = false;  // the synapse template has a SinapsScript
    std::vector<Found> dense_;
    std::int64_t denseBase_ = 0;
    bool inOrder_ = true;  // dense_ is filled as the neurons come (see noteNeuron)
    bool counterSet_ = false;
    LoadResult r_;
};

// Resets the same pass fields as run(), which is not reached in this case, so that no objects of
// an earlier load remain listed. ManagerOject is left to the callers, which set it just before.
LoadResult notWellFormed(NetFileFields& f, const std::string& source, const std::string& why) {
    f.MaxIndex = 0;
    f.NewGameOjectList.clear();
    f.NewLidtArea.clear();
    LoadResult r;
    r.status = Status::NotWellFormed;
    r.error = source + ": not a well-formed XML document (" + why + "); nothing loaded";
    host::log::error(r.error);
    return r;
}

// Parses `text` in place (it must outlive the load) and loads it.
LoadResult loadInPlace(host::World& w, NetFileFields& f, std::string& text, host::Quat rot, const std::string& source) {
    // The parser writes into `text`, and the document's names and values then point there. The
    // document is destroyed on return, while the text still belongs to the caller.
    pugi::xml_document doc;
    std::string why;
    if (!parseDocumentInPlace(doc, text.data(), text.size(), why)) {
        f.ManagerOject = w.find("Manager");
        return notWellFormed(f, source, why);
    }
    return Loader(w, f, doc, rot, source, text.data(), text.size()).run();
}

}  // namespace

// The document's source text is not known here, so diagnostics give the element and its place but
// no line.
LoadResult loadNetDocument(host::World& w, NetFileFields& f, const pugi::xml_document& doc, host::Quat synapseRotation,
                           const std::string& source) {
    return Loader(w, f, doc, synapseRotation, source, nullptr, 0).run();
}

LoadResult loadNetText(host::World& w, NetFileFields& f, const char* data, std::size_t size, host::Quat synapseRotation,
                       const std::string& source) {
    // Parsing in place changes the text, so it works on a copy and the caller's data stays as it
    // was.
    std::string copy(data, size);
    return loadInPlace(w, f, copy, synapseRotation, source);
}

LoadResult loadNetFile(host::World& w, NetFileFields& f, const std::string& path, host::Quat synapseRotation) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        LoadResult r;
        r.status = Status::NoFile;
        r.error = "no file \"" + path + "\"";
        return r;
    }
    std::string data;
    if (!readNetFile(path, data)) {
        f.ManagerOject = w.find("Manager");
        return notWellFormed(f, path, "cannot read the file");
    }
    return loadInPlace(w, f, data, synapseRotation, path);
}

bool readNetFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(0, std::ios::end);
    const std::streamoff n = in.tellg();
    in.seekg(0, std::ios::beg);
    if (in && n >= 0) {
        text.resize(static_cast<std::size_t>(n));
        in.read(text.data(), n);
    }
    return static_cast<bool>(in);
}

LoadResult loadNetTextInPlace(host::World& w, NetFileFields& f, std::string& text, host::Quat synapseRotation,
                              const std::string& source) {
    return loadInPlace(w, f, text, synapseRotation, source);
}

}  // namespace netfiles
