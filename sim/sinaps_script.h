#pragma once
// The synapse record: a one-way connection to a target neuron and its pulse display.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "host/core/computed.h"
#include "host/core/world.h"
#include "host/render/render.h"
#include "sim/sinaps_cell.h"
#include "sim/sinaps_pulse.h"

namespace sim {

class NeironScript;

class SinapsScript final : public host::Behaviour<SinapsScript> {
    // What the display counts by, kept here (the cell has only whether all hold): the object
    // is active and not part of a template (kept through objectActiveChanged), `enabled`, and
    // the start step has run (a copy starts again). One byte, first: it fits beside the
    // engine's fields.
    struct State {
        bool objectLive : 1 = false;
        bool enabledNow : 1 = true;
        bool started : 1 = false;
        bool lineVisible : 1 = true;  // the line's `visible`
        bool written : 1 = false;     // the line has a look written by hand (see Line)
        bool fromEnds : 1 = false;    // the line's ends are read from its object and target (see Line)
        bool endsKept : 1 = false;    // the line's ends are kept apart from the record (see Line)
    } state_;

public:
    struct ForceField;
    struct TypeSinapsField;
    struct GoActionField;
    struct BStartField;
    struct BEndField;
    struct UpField;
    struct BAField;
    struct BHField;

    using Hot = SinapsCell;
    // The cell lies in the pool's block beside the record; the copy constructor sets it.
    static constexpr bool kCellsBySlot = true;
    static constexpr bool kCopiesOwnCells = true;

    // The target: reads like a Ref; a write lets the record forget what it found for the old one.
    class Target : public host::Ref<host::Object> {
    public:
        Target& operator=(const host::Ref<host::Object>& r);
        Target& operator=(const Target& o) { return *this = static_cast<const host::Ref<host::Object>&>(o); }
        void setId(host::ObjectId id) { *this = fromId(id); }
        void reset() { *this = host::Ref<host::Object>{}; }

    private:
        // Only as the record's member (a write finds its record by the member's place).
        friend class SinapsScript;
        Target() = default;
        Target(const Target&) = default;
        static host::Ref<host::Object> fromId(host::ObjectId id) {
            host::Ref<host::Object> r;
            r.setId(id);
            return r;
        }
    };

    // The synapse's line, kept in its record (a synapse is made by the million; a renderer
    // each would double its size): the end points, set at the start step, and the look,
    // which is the pulse display's, except that a look written by hand shows until the
    // display's next step. Reads and writes like a LineRenderer's fields.
    //
    // The end points take no room in the record while they are what a draw gives: once the
    // start step has found both ends, they are read from the synapse's object and the
    // target. The world tells the pool before an object a line ends at (or anything it hangs
    // from) moves or dies, the lines keep their ends before they are drawn, and a change of
    // the target, a write by hand, a copy or a draw without a target come first too: each
    // keeps the ends as they read then, apart from the record, until the next draw.
    class Line {
    public:
        template <int I>
        using LookField = host::LineLookField<Line, I>;
        struct VisibleField;

        // The end points, read and written like a Vec3[2].
        class Ends {
        public:
            class End {
            public:
                operator host::Vec3() const { return s_->lineEnd(i_); }
                End& operator=(host::Vec3 v) {
                    s_->setLineEnd(i_, v);
                    return *this;
                }
                End& operator=(const End& o) { return *this = static_cast<host::Vec3>(o); }

            private:
                friend class Ends;
                End(SinapsScript* s, int i) : s_(s), i_(i) {}
                End(const End&) = default;
                SinapsScript* s_;
                int i_;
            };
            End operator[](int i) { return {&owner(), i}; }
            host::Vec3 operator[](int i) const { return owner().lineEnd(i); }

        private:
            friend class Line;
            Ends() = default;
            Ends(const Ends&) = default;
            const SinapsScript& owner() const;
            SinapsScript& owner() { return const_cast<SinapsScript&>(std::as_const(*this).owner()); }
        };

        // The record copies the ends (see SinapsScript's copy).
        Line(const Line&) {}
        Line& operator=(const Line&) = delete;
        ~Line();

        [[no_unique_address]] Ends positions;
        [[no_unique_address]] host::Computed<Line, host::Color, LookField<0>> startColor;
        [[no_unique_address]] host::Computed<Line, host::Color, LookField<1>> endColor;
        [[no_unique_address]] host::Computed<Line, float, LookField<2>> startWidth;
        [[no_unique_address]] host::Computed<Line, float, LookField<3>> endWidth;
        // Whether it is drawn (kept with the record's flags, where it takes no room).
        [[no_unique_address]] host::Computed<Line, bool, VisibleField> visible;

        // All four at once, as the fields read now.
        host::LineLook look() const;
        void setLook(const host::LineLook& l);

    private:
        friend class SinapsScript;
        Line() = default;
        const SinapsScript& owner() const;
        SinapsScript& owner() { return const_cast<SinapsScript&>(std::as_const(*this).owner()); }
        // A look written by hand and the display's step count then. Only the few synapses the
        // editor marks have one, so they are kept apart, by line, while the record's flag is
        // up; one is let go once the display has stepped.
        struct Written {
            host::LineLook look;
            std::uint32_t at;
        };
        // The written look while it still shows (a stale one is let go here).
        std::optional<Written> showing() const;
        void write(const Written& w);
    };

    SinapsScript() = default;
    // The cells that share this one's display keep it.
    ~SinapsScript() override { standAlone(); }
    // A copy takes the display as the original shows it now and runs it from its own start.
    SinapsScript(const SinapsScript& o);
    SinapsScript& operator=(const SinapsScript&) = delete;

    Target NeironTarget;
    [[no_unique_address]] host::Computed<SinapsScript, float, ForceField> Force;
    [[no_unique_address]] host::Computed<SinapsScript, std::int32_t, TypeSinapsField> TypeSinaps;
    // The pulse display. These read and write like plain fields and always show what the
    // per-step rules give at the current step; the display is worked out when read (in
    // constant time from the state at the last write), so a physics step touches no synapse.
    [[no_unique_address]] host::Computed<SinapsScript, bool, GoActionField> GoAction;
    [[no_unique_address]] host::Computed<SinapsScript, std::uint8_t, BStartField> BStart;
    [[no_unique_address]] host::Computed<SinapsScript, std::uint8_t, BEndField> BEnd;
    [[no_unique_address]] host::Computed<SinapsScript, bool, UpField> Up;
    [[no_unique_address]] host::Computed<SinapsScript, std::uint8_t, BAField> BA;
    [[no_unique_address]] host::Computed<SinapsScript, float, BHField> BH;

    void awake() override;
    // The start step: draws the line from this object to the target once; from then on the
    // display's steps count.
    void start() override;
    void onDestroy() override;
    void enabledChanging(bool next) override;
    // The object's active or template state changed (from ActiveFollower).
    void objectActiveChanged(const host::Object& o);
    // Runs the start step's drawing again.
    void Start() { drawLine(); }

    // The physics-step sweep: nothing to do for any synapse. The synapses that the ordinary
    // sweep would visit (started, enabled, on an active non-template object) each count the
    // pool's sweeps as their own steps.
    static void fixedSweep(host::Pool<SinapsScript>&) {}

    // GoAction = true, as a transfer sets it, on this synapse alone; `now` is clock() (a
    // transfer reads it once for all its synapses).
    void markTransfer(std::uint32_t now) {
        standAlone();
        markTransfers(cell(), 1, roomInChunk(), now);
    }
    // GoAction = true on n cells in a row, the first of `room` cells left in their array.
    // Synapses made together and transferring together share one display state: the cells
    // after the first that show what it shows after the transfer follow it from then on (see
    // SinapsCell::follows), so later transfers bring only the first up to date and write it
    // alone. `whole`: the caller knows that cells [1, n) all follow the first. Returns whether
    // they do now.
    static bool markTransfers(Hot* cells, std::uint32_t n, std::uint32_t room, std::uint32_t now, bool whole = false) {
        // Most often the group is the run: its first cell alone is written (inline; the rest
        // is not).
        if (whole && !cells[0].follows() && (n >= room || !cells[n].follows() || cells[n].at > n)) {
            cells[0].setWord(cells[0].caughtUpWord(now) | std::uint64_t{Hot::kGo} << 56);
            return true;
        }
        return markTransfersApart(cells, n, room, now, whole);
    }

private:
    [[gnu::noinline]] static bool markTransfersApart(Hot* cells, std::uint32_t n, std::uint32_t room, std::uint32_t now,
                                                     bool whole) {
        // Cells that follow a cell about to be written, but not as members of this run's
        // group, stand alone first: those in the run, those past it, and the first cell's
        // group when it follows one itself.
        if (cells[0].follows()) {
            standAlone(cells, room);
            whole = false;
        }
        std::uint32_t group = whole ? n : 1;  // cells [1, group) follow the first
        while (group < n && cells[group].follows() && cells[group].at == group) ++group;
        for (std::uint32_t i = group; i < n; ++i)
            if (cells[i].follows()) standAlone(cells + i, room - i);
        for (std::uint32_t j = n; j < room && cells[j].follows() && cells[j].at <= j; ++j) cells[j].standAlone();

        const std::uint64_t first = cells[0].caughtUpWord(now) | std::uint64_t{Hot::kGo} << 56;
        cells[0].setWord(first);
        // A cell may join the group when it shows what the first does, counts as it does, and
        // has a width a step sets.
        const bool joinable = ((first >> 56 >> Hot::kWidthShift) & 3) != Hot::kWidthOther;
        // The last cell brought up by steps: its key before and after (every cell ends with
        // GoAction set, so a cell that showed what it showed ends as it did).
        bool last = false;
        std::uint64_t lastKey = 0, lastAfter = 0;
        for (std::uint32_t i = group; i < n; ++i) {
            Hot& c = cells[i];
            const std::uint64_t w = c.word();
            const bool steps = c.live() && c.at != now;
            std::uint64_t after;
            if (steps && last && (w & Hot::kKeyMask) == lastKey) {
                after = (w & ~Hot::kKeyMask) | lastAfter;
            } else {
                lastKey = w & Hot::kKeyMask;
                after = c.caughtUpWord(now) | std::uint64_t{Hot::kGo} << 56;
                last = steps;
                lastAfter = after & Hot::kKeyMask;
            }
            if (joinable && i == group && c.live() == cells[0].live() && (after & Hot::kKeyMask) == (first & Hot::kKeyMask)) {
                c.setWord(c.followerWord(i));
                ++group;
                continue;
            }
            c.setWord(after);
        }
        return group == n;
    }

public:
    Hot* cell() const { return &host::Pool<SinapsScript>::hotOf(*this); }
    // The pool's physics-step sweeps so far.
    std::uint32_t clock() const;
    // The display's state now, and a write of all of it.
    PulseState pulse() const;
    void setPulse(const PulseState& p);

    // The synapse's line.
    Line* line() { return &line_; }
    const Line* line() const { return &line_; }
    // The neuron record of NeironTarget (what getComponent<NeironScript>() on it gives), or
    // nullptr when there is no target or it has none. The record's slot is remembered in the
    // cell and checked against the target's object each time.
    NeironScript* targetNeuron();

    // The line's look: (221, 221, BStart, BA) at the source end, (221, 221, BEnd, BA) at the
    // target end, BH wide, changing with each of the synapse's steps.
    std::uint32_t paintCount() const;
    host::LineLook painted() const;

    template <class V>
    void refs(V& v) {
        host::Ref<host::Object> r = NeironTarget;
        v(r);
        if (r.id() != NeironTarget.id()) NeironTarget = r;
    }
    static constexpr auto messages = host::messages(host::on("Start", &SinapsScript::Start));

private:
    friend class NeironScript;
    template <class>
    friend class host::Pool;

    void drawLine();
    // Hands the lines of a world's synapses to the renderer.
    static void drawLines(host::World& w, host::LineSink& sink);
    // The line's end points (see Line).
    host::Vec3 lineEnd(int i) const;
    void lineEnds(host::Vec3 (&e)[2]) const;
    void setLineEnd(int i, host::Vec3 v);
    // Finds, while many lines keep their ends at once, the points some of them keep already.
    struct SharedPoints;
    // Keeps the ends as they read now apart from the record, unless they are kept already.
    void keepLineEnds(SharedPoints* shared = nullptr);
    // The world's placement watcher: keeps the ends of every line drawn from where its ends
    // are, just before one of them may move or die, and before the lines are drawn.
    static void keepDrawnEnds(host::World& w);
    // A record's kept ends: read; kept from now (it keeps none yet), at points `shared`
    // finds where it can; one written; taken from another record, sharing its points; let go.
    static void keptEnds(const SinapsScript& s, host::Vec3 (&e)[2]);
    static void keepEnds(SinapsScript& s, const host::Vec3 (&e)[2], SharedPoints* shared);
    static void setKeptEnd(SinapsScript& s, int i, host::Vec3 v);
    static void shareEnds(SinapsScript& to, const SinapsScript& from);
    static void letEndsGo(SinapsScript& s);
    bool live() const { return cell()->live(); }
    // The cells of this record's array from its own on.
    std::uint32_t roomInChunk() const;
    // Cell c, the first of `room` left in its array, stops sharing a display: it keeps what it
    // shows as its own, and so do the cells that follow the same head after it, or follow c.
    static void standAlone(Hot* c, std::uint32_t room) {
        const std::uint32_t d = c->follows() ? c->at : 0;
        c->standAlone();
        for (std::uint32_t j = 1; j < room && c[j].follows() && c[j].at == d + j; ++j) c[j].standAlone();
    }
    // This synapse's display is its own from now (before anything writes it alone).
    void standAlone() { standAlone(cell(), roomInChunk()); }
    // Brings the stored state to now (when live) and stands it at the current sweep count;
    // runs before anything that changes whether the steps count.
    void catchUp() const { catchUpTo(*cell(), clock()); }
    static void catchUpTo(Hot& c, std::uint32_t now) { c.setWord(c.caughtUpWord(now)); }
    enum class Counting { ObjectLive, EnabledNow, Started };
    // Sets one of the flags the steps count by (after catching up with the old ones).
    void setCounting(Counting flag, bool v);
    void targetChanged() { cell()->target = Hot::kNoTarget; }

    std::int32_t typeSinaps_ = 0;
    // The display's width when it is none of the three the steps set.
    float otherWidth_ = 0.6f;
    // The display's steps so far: the count itself while the steps do not count, else the
    // sweep count the steps are counted from.
    std::uint32_t stepBase_ = 0;
    [[no_unique_address]] Line line_;
};

inline const SinapsScript& SinapsScript::Line::owner() const {
    return *reinterpret_cast<const SinapsScript*>(reinterpret_cast<std::uintptr_t>(this) -
                                                  NG_MEMBER_OFFSET(SinapsScript, line_));
}

inline const SinapsScript& SinapsScript::Line::Ends::owner() const {
    return reinterpret_cast<const Line*>(reinterpret_cast<std::uintptr_t>(this) - NG_MEMBER_OFFSET(Line, positions))
        ->owner();
}

struct SinapsScript::Line::VisibleField {
    static bool get(const Line& l) { return l.owner().state_.lineVisible; }
    static void set(Line& l, bool v) { l.owner().state_.lineVisible = v; }
    static std::size_t offset() { return NG_MEMBER_OFFSET(Line, visible); }
};

inline SinapsScript::Target& SinapsScript::Target::operator=(const host::Ref<host::Object>& r) {
    auto* owner = reinterpret_cast<SinapsScript*>(reinterpret_cast<std::uintptr_t>(this) -
                                                  NG_MEMBER_OFFSET(SinapsScript, NeironTarget));
    // A line drawn to the old target keeps its end there.
    if (owner->state_.fromEnds) owner->keepLineEnds();
    host::Ref<host::Object>::operator=(r);
    owner->targetChanged();
    return *this;
}

struct SinapsScript::ForceField {
    static float get(const SinapsScript& s) { return s.cell()->Force; }
    static void set(SinapsScript& s, float v) { s.cell()->Force = v; }
    static std::size_t offset() { return NG_MEMBER_OFFSET(SinapsScript, Force); }
};
struct SinapsScript::TypeSinapsField {
    static std::int32_t get(const SinapsScript& s) { return s.typeSinaps_; }
    static void set(SinapsScript& s, std::int32_t v) {
        s.typeSinaps_ = v;
        s.cell()->setKind(SinapsCell::kindOf(v));
    }
    static std::size_t offset() { return NG_MEMBER_OFFSET(SinapsScript, TypeSinaps); }
};

#define NG_PULSE_FIELD(Name, Type, member)                                               \
    struct SinapsScript::Name##Field {                                                   \
        static Type get(const SinapsScript& s) { return s.pulse().member; }              \
        static void set(SinapsScript& s, Type v) {                                       \
            PulseState p = s.pulse();                                                    \
            p.member = v;                                                                \
            s.setPulse(p);                                                               \
        }                                                                                \
        static std::size_t offset() { return NG_MEMBER_OFFSET(SinapsScript, Name); }     \
    };
NG_PULSE_FIELD(GoAction, bool, go)
NG_PULSE_FIELD(BStart, std::uint8_t, start)
NG_PULSE_FIELD(BEnd, std::uint8_t, end)
NG_PULSE_FIELD(Up, bool, up)
NG_PULSE_FIELD(BA, std::uint8_t, alpha)
NG_PULSE_FIELD(BH, float, width)
#undef NG_PULSE_FIELD

}  // namespace sim
