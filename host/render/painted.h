#pragma once
// A look (a sprite's colour) that another component may paint: the painter's look counts from
// its first paint after the last write, and a value written after that counts until its next
// paint. The painter's look is computed when read, so a painter that changes every physics
// step writes nothing in it.
#include <cstdint>

namespace host {

template <class Look>
class Painter {
public:
    // How many times the painter has painted; its look changes only with this count.
    virtual std::uint32_t paintCount() const = 0;
    // The look of its last paint.
    virtual Look painted() const = 0;

protected:
    ~Painter() = default;
};

template <class Look>
class Painted {
public:
    explicit Painted(const Look& start = Look{}) : stored_(start) {}
    // A copy keeps the look shown now, without the painter.
    Painted(const Painted& o) : stored_(o.get()) {}
    Painted& operator=(const Painted&) = delete;

    Look get() const {
        if (painter_ && painter_->paintCount() != storedAt_) return painter_->painted();
        return stored_;
    }
    void set(const Look& l) {
        stored_ = l;
        storedAt_ = painter_ ? painter_->paintCount() : 0;
    }
    // Hands the look to a painter from its next paint on (nullptr: back to the stored look,
    // which keeps the look shown now). The painter must call paintBy(nullptr) before it goes.
    void paintBy(const Painter<Look>* p) {
        stored_ = get();
        painter_ = p;
        storedAt_ = p ? p->paintCount() : 0;
    }
    const Painter<Look>* painter() const { return painter_; }

private:
    const Painter<Look>* painter_ = nullptr;
    std::uint32_t storedAt_ = 0;  // the painter's count when stored_ was written
    Look stored_;
};

}  // namespace host
