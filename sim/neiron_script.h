#pragma once
// The neuron record: settings, running state, the named messages that stimulate it, and its
// firing routines (firing cycle), direction finding and learning, and growth.
#include <bit>
#include <cstdint>
#include <vector>

#include "host/core/computed.h"
#include "host/core/fresh.h"
#include "host/core/world.h"
#include "host/render/render.h"
#include "sim/net_observer.h"
#include "sim/sinaps_cell.h"

namespace sim {

class AreaScript;
class SinapsScript;

// Colours of the four types at rest, and of the firing and refractory states.
namespace colors {
inline constexpr host::Color32 Summator{255, 255, 0, 255};     // type 0, yellow
inline constexpr host::Color32 Module{0, 255, 0, 255};         // type 1, green
inline constexpr host::Color32 Associative{0, 255, 255, 255};  // type 2, cyan
inline constexpr host::Color32 White{255, 255, 255, 255};      // type 3
inline constexpr host::Color32 Red{255, 0, 0, 255};
inline constexpr host::Color32 Blue{0, 0, 255, 255};
// Every firing ends by showing its type's colour again.
constexpr host::Color32 ofType(int type) {
    switch (type) {
        case 0: return Summator;
        case 1: return Module;
        case 2: return Associative;
        default: return White;  // type 3 (no other type is ever shown)
    }
}
}  // namespace colors

class alignas(64) NeironScript final : public host::Behaviour<NeironScript> {
public:
    struct TypeField;
    struct AdderField;
    struct MaxAdderField;
    struct DampferAdderField;
    struct thresholdTopField;
    struct IgnoreInputField;
    struct thresholdDownField;
    struct bonusThresholdField;
    struct DempferBonusThresholdField;
    // What the physics step reads, with the start values of a new record: what a sum
    // delivery from another neuron reaches (Hot), the rest of what every step reads (Warm),
    // and what only the step of a neuron of another type or with a bonus threshold needs
    // (Cool). The sweep skips the Cool cells of a chunk whose neurons are all plain: see
    // plain().
    struct Hot {
        float Adder = 0;
        float MaxAdder = 30;
    };
    struct Cool;
    struct alignas(16) Warm {
        float DampferAdder = 1;
        float thresholdTop = 1;
        std::int32_t type = 0;
        bool IgnoreInput = false;
        // The ordinary sweep would visit the record (started, enabled, on an active
        // non-template object): kept by the record's hooks. A copy (or a
        // reused cell) starts unswept.
        struct Swept {
            bool v = false;
            Swept() = default;
            Swept(const Swept&) {}
            Swept& operator=(const Swept&) {
                v = false;
                return *this;
            }
            Swept& operator=(bool b) {
                v = b;
                return *this;
            }
            operator bool() const { return v; }
        } swept;
    };
    struct alignas(16) Cool {
        float thresholdDown = -5;
        float bonusThreshold = 0;
        float DempferBonusThreshold = 1;
    };
    // A summator whose bonus threshold is +0 and stays so when damped: its step reads no Cool
    // cell and leaves it as it is. A chunk's mark is kPlainChunk while all its live neurons
    // are plain; each write of a field that plain() reads clears it, and the sweep sets it
    // again once it finds them all plain.
    static bool plain(const Warm& h, const Cool& c) {
        return h.type == 0 && std::bit_cast<std::uint32_t>(c.bonusThreshold) == 0 && !(c.DempferBonusThreshold < 0);
    }
    static constexpr std::uint8_t kPlainChunk = 1;

    // The record keeps no pointer to its cells: they lie in its pool's block beside it.
    static constexpr bool kCellsBySlot = true;
    // A summator fires by the thousand each step: the firing runs in the record itself.
    static constexpr std::string_view kOwnRoutine = "StartSummator";

    // What a firing reads and writes comes first. Its start and its end touch the record's
    // first cache line alone (after the engine's fields there: the output flag, the colour
    // shown, the area and the two times); its transfer adds the second (the synapse list and
    // what was found from it). The sweep asks for the first line ahead of a firing's start,
    // and the engine for the first two ahead of a resume.
    bool _ActionN = false;

private:
    // The colour the record shows on its sprite, and how many it has shown.
    host::Color32 shown_;
    std::uint32_t paints_ = 0;
    // Nonzero while the record paints its sprite and nothing has died since: the low bits of
    // the world's deaths then, shifted, with the lowest bit set (see paintStampNow). A copy
    // looks its own sprite up.
    host::Fresh<std::uint32_t> paintStamp_;

public:
    host::Ref<host::Object> Area;
    float AnswerTime = 0.1f;
    float TimeRepose = 0;

    // ---- line 1: the transfer
    host::RefList<host::Object> hitSinaps;

private:
    // What the last transfer found from hitSinaps. It holds while nothing in the world has
    // died since and the list is unchanged (a copy starts without). When the synapses' cells
    // lie one after another in the list's order (synapses made together), `run` is the first
    // and a transfer need not read the links.
    struct OutCache {
        // A run lies within one array of cells, so both fit in 16 bits.
        std::uint16_t runLength = 0;
        std::uint16_t room = 0;  // the cells left in the run's array from its first on
        // SinapsCell::partings() when the run's cells were last seen all following its first,
        // or kNotWhole (odd, so never a count).
        std::uint32_t whole = kNotWhole;
        static constexpr std::uint32_t kNotWhole = 1;
        SinapsCell* run = nullptr;
        std::uint64_t deaths = UINT64_MAX;
        std::uint64_t version = 0;  // the list's then (it counts every change)
        OutCache() = default;
        OutCache(const OutCache&) {}
        OutCache& operator=(const OutCache&) { return *this; }
    } out_;

    // ---- the rest
    // The records of hitSinaps as found at the last transfer (nullptr where an entry had
    // none), kept only when their cells do not lie in a row; they hold with out_.
    struct Link {
        SinapsScript* s;
        SinapsCell* c;  // its dense cell
        std::uint32_t room = 0;  // the cells left in c's array from c on
    };
    host::Fresh<std::vector<Link, host::BulkAllocator<Link>>> links_;
    // The sprite last found on this object, while nothing has died since (deaths then); a
    // copy looks its own up (it starts from none).
    struct SpriteCache {
        host::SpriteRenderer* p = nullptr;
        std::uint64_t deaths = UINT64_MAX;
        SpriteCache() = default;
        SpriteCache(const SpriteCache&) {}
        SpriteCache& operator=(const SpriteCache&) { return *this; }
    } sprite_;
    // What the sprite asks its painter: the record's colour and count (kept on line 0).
    struct Painter final : host::SpritePainter {
        std::uint32_t paintCount() const override { return owner().paints_; }
        host::Color painted() const override { return owner().shown_.toColor(); }
        const NeironScript& owner() const {
            return *reinterpret_cast<const NeironScript*>(reinterpret_cast<std::uintptr_t>(this) -
                                                         NG_MEMBER_OFFSET(NeironScript, painter_));
        }
        Painter() = default;
        Painter(const Painter&) {}
        Painter& operator=(const Painter&) { return *this; }
    } painter_;

public:
    host::Ref<host::Object> prefabNeiron;
    host::Ref<host::Object> prefabSinaps;
    std::int32_t IndexNeiron = 0;
    // The fields the physics step reads live in a dense array beside the pool (Hot below);
    // they read and write like plain fields.
    [[no_unique_address]] host::Computed<NeironScript, std::int32_t, TypeField> _TypeIndexNeiron;
    [[no_unique_address]] host::Computed<NeironScript, float, AdderField> Adder;
    [[no_unique_address]] host::Computed<NeironScript, float, MaxAdderField> MaxAdder;
    [[no_unique_address]] host::Computed<NeironScript, float, DampferAdderField> DampferAdder;
    [[no_unique_address]] host::Computed<NeironScript, float, thresholdTopField> thresholdTop;
    [[no_unique_address]] host::Computed<NeironScript, bool, IgnoreInputField> IgnoreInput;
    [[no_unique_address]] host::Computed<NeironScript, float, thresholdDownField> thresholdDown;
    float timeIgnore = 5;
    [[no_unique_address]] host::Computed<NeironScript, float, bonusThresholdField> bonusThreshold;
    [[no_unique_address]] host::Computed<NeironScript, float, DempferBonusThresholdField> DempferBonusThreshold;
    float TimeEvaluation = 5;
    std::int32_t LimitRecurrence = 5;
    float thresholdTopUp = 1;
    bool TimeEvaluationBool = false;
    std::int32_t LimitEvaluationInt = 0;
    float AdaptationTime = 0;
    float thresholdAdapt = 1;
    float MaxForceSinaps = 100;
    host::Vec3 VectorPattern;
    host::Vec3 VectorTrend;
    float Charge = 0;
    float TimeCharge = 0.01f;
    float changeAngle = 0;
    float FocusNeiron = 90;
    bool FocusDinamic = true;
    float StepFocus = 1;
    float MaxFocus = 90;
    float Plasticity = 1;
    bool PlasticityDinamic = true;
    float StepPlasticity = 0.01f;
    float BasicPlasticity = 1;
    bool NewNeironDinamic = true;
    float angleMin = 0;
    bool CorunPlasticRun = false;
    host::Vec3 noveltyVector;
    float noveltyFactor = 0.1f;

    // ---- properties
    std::int32_t TypeIndexNeiron() const { return _TypeIndexNeiron; }
    // 0 to 3: stores the type and shows its colour; any other value changes nothing.
    void TypeIndexNeiron(std::int32_t value);
    bool ActionN() const { return _ActionN; }
    // Stores the flag; with an area, shows or hides the direction line and keeps the area's
    // active list. (Inline: a firing sets it twice, and most neurons have no area.)
    void ActionN(bool value) {
        _ActionN = value;
        if (Area.id().valid()) showActionInArea(value);
    }
    // Sets Area; an active neuron leaves the old area's active list and joins the new one's
    // (its own end of activity reaches only the area it has then). Counts are the caller's.
    void changeArea(const host::Ref<host::Object>& area);

    // ---- named messages
    void ActiveNeiron();
    void AddSummator(float Summ) { addSummator(hotCell(), Summ); }
    // The sum delivery on a record's dense cell.
    static void addSummator(Hot& h, float Summ) {
        float s = h.Adder + Summ;
        if (s > h.MaxAdder) s = h.MaxAdder;
        if (s < -h.MaxAdder) s = -h.MaxAdder;
        h.Adder = s;
    }
    void AddTActual(float T);
    void StopNeiron();
    void plasticSetTime(host::Vec2 plasticTime);
    // The plasticity the neuron has apart from a running hold (which ends by restoring it).
    float ownPlasticity() const { return CorunPlasticRun ? PlasticBuffer : Plasticity; }

    void ExcitationTransfer();
    void Compass();
    void NewNeiron();

    // ---- each physics step: threshold test, then damping
    void fixedUpdate();
    // The step on the record's own cells; `mark` is its chunk's mark.
    void step(Hot& a, Warm& h, Cool& c, const std::uint8_t& mark);
    // Whether the step's threshold tests could start a routine (the record is needed).
    static bool crossing(const Hot& a, const Warm& h, const Cool& c) {
        // Without branches: the sweep asks this of every neuron, and the answers follow no
        // pattern.
        const bool up = a.Adder > h.thresholdTop + (h.type == 0 ? 0.0f : c.bonusThreshold);
        const bool down = (h.type != 0) & (a.Adder < c.thresholdDown);
        return (!h.IgnoreInput) & (up | down);
    }
    // The physics-step sweep over all neurons: each swept neuron's step, in slot order. Only a
    // threshold crossing needs the record (and may start a routine, which reaches nothing of
    // the other neurons' cells); every other step is the damping of the cells.
    static void fixedSweep(host::Pool<NeironScript>& pool);

    // ---- timed routines
    // The summator's firing, in pieces: it starts by the thousand each step.
    host::Step StartSummator(int piece);
    host::Routine repolarizationTime();
    host::Routine StartModule();
    host::Routine EvaluationTime();
    host::Routine AdaptationVoid();
    host::Routine NegativeRepolarization();
    host::Routine StartAssociative();
    host::Routine StartWhite();
    host::Routine PositiveRepolarization();
    host::Routine PlasticTimeCoruntine(host::Vec2 PT);

    // ---- the neuron object's parts
    host::SpriteRenderer* sprite() const;
    host::LineRenderer* directionLine() const;
    AreaScript* area() const {
        // Most neurons have none, and a firing asks twice.
        return Area.id().valid() ? areaOf() : nullptr;
    }

    template <class V>
    void refs(V& v) {
        v(prefabNeiron);
        v(prefabSinaps);
        v(hitSinaps);
        v(Area);
    }
    static constexpr auto messages = host::messages(
        host::on("ActiveNeiron", &NeironScript::ActiveNeiron), host::on("AddSummator", &NeironScript::AddSummator),
        host::on("AddTActual", &NeironScript::AddTActual), host::on("StopNeiron", &NeironScript::StopNeiron),
        host::on("plasticSetTime", &NeironScript::plasticSetTime),
        host::on("StartSummator", &NeironScript::StartSummator),
        host::on("repolarizationTime", &NeironScript::repolarizationTime),
        host::on("StartModule", &NeironScript::StartModule), host::on("EvaluationTime", &NeironScript::EvaluationTime),
        host::on("AdaptationVoid", &NeironScript::AdaptationVoid),
        host::on("NegativeRepolarization", &NeironScript::NegativeRepolarization),
        host::on("StartAssociative", &NeironScript::StartAssociative),
        host::on("StartWhite", &NeironScript::StartWhite),
        host::on("PositiveRepolarization", &NeironScript::PositiveRepolarization),
        host::on("PlasticTimeCoruntine", &NeironScript::PlasticTimeCoruntine));

    // A resuming firing routine reads the dense cell; one waiting to transfer (the output flag
    // is up) reads its synapses' cells and their targets' sums instead.
    int aboutToResume(int stage) const override;
    void awake() override;
    void start() override;
    void onDestroy() override;
    void enabledChanging(bool next) override;
    // The object's active or template state changed (from ActiveFollower).
    void objectActiveChanged(const host::Object& o);

private:
    template <class>
    friend class host::Pool;
    bool objectLive_ = false;
    void updateSwept(bool enabledNow);
    AreaScript* areaOf() const;
    void showActionInArea(bool value);
    float PlasticBuffer = 0;
    // The record's cells (in its pool's block beside it) and its pool.
    Hot& hotCell() const;
    Warm& warmCell() const;
    Cool& coolCell() const;
    // After a write of what plain() reads: a neuron that the write makes not plain clears its
    // chunk's mark. One that was not plain before has its mark clear already, so the value
    // written is all there is to look at (the firing's end writes the type again, and must
    // stay cheap).
    void unsettleIf(bool notPlain) {
        if (notPlain) host::Pool<NeironScript>::markOf(*this) = 0;
    }
    host::Pool<NeironScript>& cellPool() const;
    bool linksHold() const {
        return out_.deaths == world().deaths() && out_.version == hitSinaps.version();
    }
    void buildOutLinks();
    // The transfer from entry `from` on, when the entries before were sums on held links;
    // `now` is the synapses' step count.
    void transferFrom(std::size_t from, std::uint32_t now);
    void repeatBookkeeping();
    // A firing of this type starts: the net's observer, when there is one, hears of it first.
    void noteFiring(int type) {
        if (NetObserver* o = netObserver(world())) o->firing(*this, type);
    }
    // Hands the sprites this record paints back to their stored colour.
    void unpaint();
    // Sets the sprite's colour, when the object has a sprite.
    void showColor(host::Color32 c) {
        if (paintStamp_.v == paintStampNow()) {
            shown_ = c;
            ++paints_;
            return;
        }
        showColorLooked(c);
    }
    // showColor after finding the sprite again.
    void showColorLooked(host::Color32 c);
    std::uint32_t paintStampNow() const { return static_cast<std::uint32_t>(world().deaths()) << 1 | 1; }
    // Sample i of the area's positive (Spike1) or negative (Spike2) curve; 0 without an area.
    float spikeSample(bool positive, int i) const;
};

#define NG_HOT_FIELD(Field, Type, cell, member, field, after)                         \
    struct NeironScript::Field {                                                       \
        static Type get(const NeironScript& n) { return n.cell().member; }             \
        static void set(NeironScript& n, Type v) {                                     \
            n.cell().member = v;                                                       \
            after;                                                                     \
        }                                                                              \
        static std::size_t offset() { return NG_MEMBER_OFFSET(NeironScript, field); }  \
    };
NG_HOT_FIELD(AdderField, float, hotCell, Adder, Adder, )
NG_HOT_FIELD(MaxAdderField, float, hotCell, MaxAdder, MaxAdder, )
NG_HOT_FIELD(DampferAdderField, float, warmCell, DampferAdder, DampferAdder, )
NG_HOT_FIELD(thresholdTopField, float, warmCell, thresholdTop, thresholdTop, )
NG_HOT_FIELD(IgnoreInputField, bool, warmCell, IgnoreInput, IgnoreInput, )
NG_HOT_FIELD(thresholdDownField, float, coolCell, thresholdDown, thresholdDown, )
NG_HOT_FIELD(bonusThresholdField, float, coolCell, bonusThreshold, bonusThreshold, n.unsettleIf(std::bit_cast<std::uint32_t>(v) != 0))
NG_HOT_FIELD(DempferBonusThresholdField, float, coolCell, DempferBonusThreshold, DempferBonusThreshold, n.unsettleIf(v < 0))
NG_HOT_FIELD(TypeField, std::int32_t, warmCell, type, _TypeIndexNeiron, n.unsettleIf(v != 0))
#undef NG_HOT_FIELD

inline NeironScript::Hot& NeironScript::hotCell() const { return host::Pool<NeironScript>::hotOf(*this); }
inline NeironScript::Warm& NeironScript::warmCell() const { return host::Pool<NeironScript>::warmOf(*this); }
inline NeironScript::Cool& NeironScript::coolCell() const { return host::Pool<NeironScript>::coolOf(*this); }
inline host::Pool<NeironScript>& NeironScript::cellPool() const { return *world().findPool<NeironScript>(); }

}  // namespace sim
