#pragma once
// The neuron record: settings, running state, the named messages that stimulate it, and its
// firing routines (firing cycle), direction finding and learning, and growth.
#include <cstdint>
#include <vector>

#include "host/core/computed.h"
#include "host/core/fresh.h"
#include "host/core/world.h"
#include "host/render/render.h"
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
host::Color32 ofType(int type);
}  // namespace colors

class alignas(64) NeironScript final : public host::Behaviour<NeironScript>, public host::SpritePainter {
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
    // delivery from another neuron reaches (Hot), and the rest (Warm).
    struct Hot {
        float Adder = 0;
        float MaxAdder = 30;
    };
    struct alignas(32) Warm {
        float DampferAdder = 1;
        float thresholdTop = 1;
        float thresholdDown = -5;
        float bonusThreshold = 0;
        float DempferBonusThreshold = 1;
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

    // What a firing reads and writes comes first, in the record's first three cache lines:
    // the cells' addresses beside the engine's fields (line 0), what every firing step reads
    // (line 1), then what the transfer adds (line 2). The sweep asks for the first two ahead
    // of a firing's start and the engine for them ahead of a resume; a firing about to
    // transfer asks for the third itself.
private:
    host::DenseSlot<Hot> hot_;
    host::DenseSlot<Warm> warm_;
    // The sprite last found on this object, while nothing has died since; a copy looks its
    // own up (it starts from none).
    struct SpriteCache {
        host::SpriteRenderer* p = nullptr;
        std::uint64_t deaths = UINT64_MAX;
        bool painted = false;  // this record paints it
        SpriteCache() = default;
        SpriteCache(const SpriteCache&) {}
        SpriteCache& operator=(const SpriteCache&) { return *this; }
    } sprite_;
    // The colour the record shows on its sprite, and how many it has shown.
    host::Color32 shown_;
    std::uint32_t paints_ = 0;

public:
    host::Ref<host::Object> Area;
    float AnswerTime = 0.1f;
    float TimeRepose = 0;
    bool _ActionN = false;

private:
    // The dense cells of all of hitSinaps's synapses when they lie one after another in the
    // list's order (synapses made together): a transfer then need not read the links. Set
    // with the links below, and holds with them.
    host::Fresh<std::uint32_t> runLength_;
    host::Fresh<SinapsCell*> run_;

public:
    host::RefList<host::Object> hitSinaps;

private:
    // The records of hitSinaps as found at the last transfer (nullptr where an entry had
    // none). They hold while nothing in the world has died since and the list is unchanged
    // (a copy starts without).
    struct Link {
        SinapsScript* s;
        SinapsCell* c;  // its dense cell
    };
    struct OutCache {
        std::uint64_t deaths = UINT64_MAX;
        std::uint64_t version = 0;
        std::size_t count = 0;  // entries in the list then
        // Empty when the synapses' cells lie in a row (run_ then stands for them).
        std::vector<Link, host::BulkAllocator<Link>> links;
        OutCache() = default;
        OutCache(const OutCache&) {}
        OutCache& operator=(const OutCache&) { return *this; }
    } out_;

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
    // active list.
    void ActionN(bool value);
    // Sets Area; an active neuron leaves the old area's active list and joins the new one's
    // (its own end of activity reaches only the area it has then). Counts are the caller's.
    void changeArea(const host::Ref<host::Object>& area);

    // ---- named messages
    void ActiveNeiron();
    void AddSummator(float Summ) { addSummator(*hot_, Summ); }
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
    // The step on the record's own cells.
    void step(Hot& a, Warm& h);
    // Whether the step's threshold tests could start a routine (the record is needed).
    static bool crossing(const Hot& a, const Warm& h) {
        // Without branches: the sweep asks this of every neuron, and the answers follow no
        // pattern.
        const bool up = a.Adder > h.thresholdTop + (h.type == 0 ? 0.0f : h.bonusThreshold);
        const bool down = (h.type != 0) & (a.Adder < h.thresholdDown);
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
    AreaScript* area() const;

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

    // The sprite's colour: what the record last showed.
    std::uint32_t paintCount() const override { return paints_; }
    host::Color painted() const override { return shown_.toColor(); }

    // A resuming firing routine reads the dense cells; one waiting to transfer (the output
    // flag is up) then reads its links, their cells and their targets' sums.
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
    float PlasticBuffer = 0;
    bool linksHold() const {
        return out_.deaths == world().deaths() && out_.version == hitSinaps.version() &&
               out_.count == hitSinaps.size();
    }
    void buildOutLinks();
    // The transfer from entry `from` on, when the entries before were sums on held links;
    // `now` is the synapses' step count.
    void transferFrom(std::size_t from, std::uint32_t now);
    void repeatBookkeeping();
    // Hands the sprites this record paints back to their stored colour.
    void unpaint();
    // Sets the sprite's colour, when the object has a sprite.
    void showColor(host::Color32 c);
    // Sample i of the area's positive (Spike1) or negative (Spike2) curve; 0 without an area.
    float spikeSample(bool positive, int i) const;
};

#define NG_HOT_FIELD(Field, Type, cell, member)                                         \
    struct NeironScript::Field {                                                       \
        static Type get(const NeironScript& n) { return n.cell->member; }              \
        static void set(NeironScript& n, Type v) { n.cell->member = v; }               \
        static std::size_t offset() { return NG_MEMBER_OFFSET(NeironScript, member); } \
    };
NG_HOT_FIELD(AdderField, float, hot_, Adder)
NG_HOT_FIELD(MaxAdderField, float, hot_, MaxAdder)
NG_HOT_FIELD(DampferAdderField, float, warm_, DampferAdder)
NG_HOT_FIELD(thresholdTopField, float, warm_, thresholdTop)
NG_HOT_FIELD(thresholdDownField, float, warm_, thresholdDown)
NG_HOT_FIELD(bonusThresholdField, float, warm_, bonusThreshold)
NG_HOT_FIELD(DempferBonusThresholdField, float, warm_, DempferBonusThreshold)
NG_HOT_FIELD(IgnoreInputField, bool, warm_, IgnoreInput)
#undef NG_HOT_FIELD
struct NeironScript::TypeField {
    static std::int32_t get(const NeironScript& n) { return n.warm_->type; }
    static void set(NeironScript& n, std::int32_t v) { n.warm_->type = v; }
    static std::size_t offset() { return NG_MEMBER_OFFSET(NeironScript, _TypeIndexNeiron); }
};

}  // namespace sim
