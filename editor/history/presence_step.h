#pragma once
// A thing made or deleted (a neuron, an area): undoing the one is redoing the other. `Kind`
// says how to take the thing out, keeping a record, and how to put it back from the record:
//   static HandlePtr& handle(Record&);  static Record take(History&, host::Object&);
//   static host::Object* put(History&, Record&);  static constexpr bool kFocus;
#include <string>
#include <utility>

#include "editor/history/history.h"

namespace editor {

template <class Record, class Kind>
class PresenceStep final : public Step {
public:
    PresenceStep(Record r, bool existsAfter, std::string name)
        : record_(std::move(r)), existsAfter_(existsAfter), name_(std::move(name)) {}
    std::string what() const override { return (existsAfter_ ? "Add " : "Delete ") + name_; }
    bool undo(History& h) override { return existsAfter_ ? take(h) : put(h); }
    bool redo(History& h) override { return existsAfter_ ? put(h) : take(h); }
    std::size_t bytes() const override { return sizeof *this - sizeof record_ + record_.bytes() + name_.capacity(); }
    host::Object* focus() const override {
        if constexpr (Kind::kFocus) return objectOf(Kind::handle(const_cast<Record&>(record_)));
        else return nullptr;
    }

private:
    bool take(History& h) {
        host::Object* o = objectOf(Kind::handle(record_));
        if (!o) return false;
        record_ = Kind::take(h, *o);
        return true;
    }
    bool put(History& h) { return record_.taken && Kind::put(h, record_) != nullptr; }

    Record record_;
    bool existsAfter_;
    std::string name_;
};

}  // namespace editor
