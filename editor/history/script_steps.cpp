/*
 * Holds the undo steps for the script list: adding, removing and editing a script, and switching
 * scripts on or off. A step finds its script by place in ListScript, so steps must be undone and
 * redone in history order for the places to fit. What a script contained is kept as Contents, made
 * by contentsOf from a list record and turned back by recordOf, with handles in place of direct
 * references. When the scripting component or the place is missing, a step returns false and
 * changes nothing.
 */
#include "editor/history/script_steps.h"

#include <iterator>
#include <list>

#include "editor/history/neuron_record.h"
#include "editor/scripts/manager_scripting.h"

namespace editor {

namespace {

// A record as the history keeps it: references through handles, so that they follow a neuron
// or area that an undo brings back.
struct Contents {
    ScriptNet data;  // its references are not used
    HandlePtr ANeiron, AArea, ActNeiron, ActArea;
};

Contents contentsOf(History& h, const ScriptNet& s) {
    Contents c{s, h.handle(s.ANeiron), h.handle(s.AArea), h.handle(s.ActNeiron), h.handle(s.ActArea)};
    // The handles are now the sole source for these four fields, so the copy must not carry a
    // second set that could go stale.
    c.data.ANeiron = c.data.AArea = c.data.ActNeiron = c.data.ActArea = nullptr;
    return c;
}

// An object that is gone gives an empty reference, so a script can come back even when a neuron or
// area it named does not.
host::Ref<host::Object> refOf(const HandlePtr& h) {
    host::Object* o = objectOf(h);
    return o ? host::Ref<host::Object>(*o) : host::Ref<host::Object>();
}

// Resolves the handles at the time of the call, so the result should be used at once and not
// stored in a step.
ScriptNet recordOf(const Contents& c) {
    ScriptNet s = c.data;
    s.ANeiron = refOf(c.ANeiron);
    s.AArea = refOf(c.AArea);
    s.ActNeiron = refOf(c.ActNeiron);
    s.ActArea = refOf(c.ActArea);
    return s;
}

std::list<ScriptNet>* scriptList(History& h) {
    ManagerScripting* scr = editorParts(h.world()).scr;
    return scr ? &scr->ListScript : nullptr;
}

ScriptNet* recordAt(History& h, std::size_t at) {
    std::list<ScriptNet>* list = scriptList(h);
    if (!list || at >= list->size()) return nullptr;
    // Requires at < size, unlike an insertion, which may also use the place just past the end.
    return &*std::next(list->begin(), static_cast<std::ptrdiff_t>(at));
}

// Places count from 0 and labels from 1: place 0 is "script 1".
std::string nameOf(std::size_t at) { return "script " + std::to_string(at + 1); }

class ScriptPresence final : public Step {
public:
    ScriptPresence(std::size_t at, Contents c, bool existsAfter) : at_(at), contents_(std::move(c)), existsAfter_(existsAfter) {}
    std::string what() const override { return (existsAfter_ ? "Add " : "Remove ") + nameOf(at_); }
    bool undo(History& h) override { return existsAfter_ ? take(h) : put(h); }
    bool redo(History& h) override { return existsAfter_ ? put(h) : take(h); }
    std::size_t bytes() const override { return sizeof *this; }

private:
    bool take(History& h) {
        std::list<ScriptNet>* list = scriptList(h);
        if (!list || at_ >= list->size()) return false;
        auto it = std::next(list->begin(), static_cast<std::ptrdiff_t>(at_));
        // Copied before the erase, which ends the iterator's validity. Taking the contents afresh
        // each time means that put restores the script as it last stood.
        contents_ = contentsOf(h, *it);
        list->erase(it);
        return true;
    }
    bool put(History& h) {
        std::list<ScriptNet>* list = scriptList(h);
        // A place equal to the size is valid and appends: in a list of 3, place 3 goes to the end
        // and place 4 is refused.
        if (!list || at_ > list->size()) return false;
        list->insert(std::next(list->begin(), static_cast<std::ptrdiff_t>(at_)), recordOf(contents_));
        return true;
    }
    std::size_t at_;
    Contents contents_;
    bool existsAfter_;
};

class ScriptChanged final : public Step {
public:
    ScriptChanged(std::size_t at, Contents before, Contents after)
        : at_(at), before_(std::move(before)), after_(std::move(after)) {}
    std::string what() const override { return "Edit " + nameOf(at_); }
    bool undo(History& h) override { return apply(h, after_, before_); }
    bool redo(History& h) override { return apply(h, before_, after_); }
    std::size_t bytes() const override { return sizeof *this; }
    // Joins a later edit of the same place into this step by taking over its end state and keeping
    // this step's start. A threshold edited from 1 to 2 and then from 2 to 5 becomes one step from
    // 1 to 5. Returns false for another kind of step or another place, leaving both separate.
    bool absorb(const Step& later) override {
        auto* c = dynamic_cast<const ScriptChanged*>(&later);
        if (!c || c->at_ != at_) return false;
        after_ = c->after_;
        return true;
    }

private:
    // Writes what differs between the two; the rest (the runner's countdown) stays.
    bool apply(History& h, const Contents& from, const Contents& to) {
        ScriptNet* s = recordAt(h, at_);
        if (!s) return false;
        const ScriptNet a = recordOf(from), b = recordOf(to);
        // Compares the two recorded states and not the script's present value. A field that the
        // edit changed is therefore overwritten even if the script holds something else by now.
        auto take = [&](auto f) {
            if (!(a.*f == b.*f)) s->*f = b.*f;
        };
        take(&ScriptNet::TypeActivator);
        take(&ScriptNet::TypeAct);
        take(&ScriptNet::ANeiron);
        take(&ScriptNet::AArea);
        take(&ScriptNet::threshold);
        take(&ScriptNet::controller);
        take(&ScriptNet::delay);
        // The countdown follows only when the delay itself was edited. After an edit of the
        // threshold alone, a running countdown goes on undisturbed.
        if (a.delay != b.delay) s->delayStep = b.delayStep;
        take(&ScriptNet::hunger);
        take(&ScriptNet::ActNeiron);
        take(&ScriptNet::ActArea);
        take(&ScriptNet::ActMod);
        take(&ScriptNet::TimeMod);
        return true;
    }
    std::size_t at_;
    Contents before_, after_;
};

// Stores just the new state, and undo sets its opposite, so a step should be recorded only for a
// real switch.
class ScriptsSwitched final : public Step {
public:
    explicit ScriptsSwitched(bool on) : on_(on) {}
    std::string what() const override { return on_ ? "Scripts on" : "Scripts off"; }
    bool undo(History& h) override { return set(h, !on_); }
    bool redo(History& h) override { return set(h, on_); }
    std::size_t bytes() const override { return sizeof *this; }

private:
    static bool set(History& h, bool on) {
        ManagerScripting* scr = editorParts(h.world()).scr;
        if (!scr) return false;
        scr->ScriptOnOff = on;
        return true;
    }
    bool on_;
};

}  // namespace

// Compares the same fields that ScriptChanged writes, so a new script field belongs in both.
// delayStep is left out: a countdown that has merely advanced is not an edit.
bool scriptDiffers(const ScriptNet& a, const ScriptNet& b) {
    return a.TypeActivator != b.TypeActivator || a.TypeAct != b.TypeAct || !(a.ANeiron == b.ANeiron) ||
           !(a.AArea == b.AArea) || a.threshold != b.threshold || a.controller != b.controller || a.delay != b.delay ||
           a.hunger != b.hunger || !(a.ActNeiron == b.ActNeiron) || !(a.ActArea == b.ActArea) || a.ActMod != b.ActMod ||
           a.TimeMod != b.TimeMod;
}

// Starts with empty contents, because the script is in the list and the first undo copies it from
// there before removing it.
std::unique_ptr<Step> scriptAdded(std::size_t at) { return std::make_unique<ScriptPresence>(at, Contents{}, true); }

// The script has already left the list, so its contents come from the caller's copy, which need
// not outlive this call.
std::unique_ptr<Step> scriptRemoved(History& h, std::size_t at, const ScriptNet& removed) {
    return std::make_unique<ScriptPresence>(at, contentsOf(h, removed), false);
}

std::unique_ptr<Step> scriptChanged(History& h, std::size_t at, const ScriptNet& before, const ScriptNet& after) {
    return std::make_unique<ScriptChanged>(at, contentsOf(h, before), contentsOf(h, after));
}

std::unique_ptr<Step> scriptsSwitched(bool on) { return std::make_unique<ScriptsSwitched>(on); }

}  // namespace editor
