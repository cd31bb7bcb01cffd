#pragma once
// The neuron record: settings, running state, the named messages that stimulate it, and its
// firing routines (firing cycle), direction finding and learning, and growth.
//
// The fields the physics step reads (the sum and its limit, the thresholds and dampers, the
// type and whether input is ignored) live in the world's neuron store, by the record's store
// id, and are read and written through the accessors below; every other field is a plain
// member (NeironFields).
#include <cassert>
#include <cstdint>
#include <vector>

#include "host/core/world.h"
#include "host/render/render.h"
#include "sim/net_observer.h"
#include "sim/simulation.h"
#include "sim/store/neuron_store.h"

namespace sim {

class AreaScript;
class Simulation;
class SinapsScript;
class SummatorCycle;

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
// The same as the sprites take them (worked out once).
inline constexpr host::Color kRed = Red.toColor(), kBlue = Blue.toColor();
inline constexpr host::Color kOfType[4] = {Summator.toColor(), Module.toColor(), Associative.toColor(), White.toColor()};
}  // namespace colors

// The neuron's fields kept in the record, with their start values. A firing reads the first
// five (and the record's first bytes, the engine's), so they come first: a firing then reads
// the record's first two cache lines.
struct NeironFields {
    bool _ActionN = false;
    host::Ref<host::Object> Area;
    float AnswerTime = 0.1f;
    float TimeRepose = 0;
    host::RefList<host::Object> hitSinaps;

    host::Ref<host::Object> prefabNeiron;
    host::Ref<host::Object> prefabSinaps;
    std::int32_t IndexNeiron = 0;
    float timeIgnore = 5;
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
    float StepFocus = 1;
    float MaxFocus = 90;
    float Plasticity = 1;
    float StepPlasticity = 0.01f;
    float BasicPlasticity = 1;
    float angleMin = 0;
    host::Vec3 noveltyVector;
    float noveltyFactor = 0.1f;
    bool FocusDinamic = true;
    bool PlasticityDinamic = true;
    bool NewNeironDinamic = true;
    bool CorunPlasticRun = false;
};

// One record to a whole number of cache lines, so that the fields a firing reads lie in two.
class alignas(64) NeironScript final : public host::Behaviour<NeironScript>, public NeironFields {
public:
    // A new record takes a store id with the store's start values; a copy takes one with the
    // original's (from the original's own world).
    NeironScript();
    NeironScript(const NeironScript& o);
    NeironScript& operator=(const NeironScript&) = delete;
    ~NeironScript() override;

    // ---- the fields kept in the neuron store
    float Adder() const;
    void setAdder(float v);
    float MaxAdder() const;
    void setMaxAdder(float v);
    float DampferAdder() const;
    void setDampferAdder(float v);
    float thresholdTop() const;
    void setThresholdTop(float v);
    bool IgnoreInput() const;
    void setIgnoreInput(bool v);
    float thresholdDown() const;
    void setThresholdDown(float v);
    float bonusThreshold() const;
    void setBonusThreshold(float v);
    float DempferBonusThreshold() const;
    void setDempferBonusThreshold(float v);

    // ---- properties
    std::int32_t TypeIndexNeiron() const;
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
    void AddSummator(float Summ);
    void AddTActual(float T);
    void StopNeiron();
    void plasticSetTime(host::Vec2 plasticTime);
    // The plasticity the neuron has apart from a running hold (which ends by restoring it).
    float ownPlasticity() const { return CorunPlasticRun ? PlasticBuffer : Plasticity; }

    void ExcitationTransfer();
    // What a transfer of the neuron (`id` in sim's store) finds from its synapse list, found
    // now when it no longer holds (on a part of the step: it writes only the neuron's own
    // cells and its synapses' rows).
    void findLinksNow(Simulation& sim, std::uint32_t id) {
        NeuronFiring& f = found(sim, id);
        if (!linksHold(f)) findLinks(f);
    }
    void Compass();
    void NewNeiron();

    // The physics step of a neuron whose sum crossed a threshold (the simulation's sweep
    // damps every other neuron itself): the threshold tests, then the damping, on its store
    // cells (its id is `id` in sim's store); `plainChunk` is its chunk's mark, which a routine
    // started here may clear.
    void physicsStep(Simulation& sim, std::uint32_t id, NeuronSum& sum, NeuronTest& test, NeuronBonus& bonus,
                     const bool& plainChunk);

    // ---- timed routines
    // The summator's firing. A neuron fires by the simulation's summator cycle (see
    // SummatorCycle), which runs the same steps without a routine of its own; this routine
    // runs them for a firing started by name, or while the cycle's firing of it runs.
    host::Routine StartSummator();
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
    // Its id in the world's neuron store.
    std::uint32_t storeId() const { return id_; }
    // Asks for the memory a firing reads of record r, its first two lines (a hint, so r may
    // be a record gone since; inlined, as a call whose only effect is a hint is dropped as
    // doing nothing).
    [[gnu::always_inline]] static void prefetchFiring(const NeironScript* r) {
        // The second line is the record's own only while its pool keeps records on line starts.
        assert(reinterpret_cast<std::uintptr_t>(r) % alignof(NeironScript) == 0 && "a neuron record off a line start");
        __builtin_prefetch(r, 1);
        __builtin_prefetch(reinterpret_cast<const char*>(r) + 64, 1);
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

    void awake() override;
    void start() override;
    void onDestroy() override;
    void enabledChanging(bool next) override;
    void activeChanged() override;
    int systemRoutines(std::string_view name) const override;
    void stopSystemRoutines(std::string_view name) override;

private:
    friend class SummatorCycle;

    Simulation& simulation() const { return *sim_; }
    AreaScript* areaOf() const;
    void showActionInArea(bool value);
    // Whether the physics step visits the record now (kept in the store).
    void updateStepped(bool enabledNow);
    void repeatBookkeeping();
    // A firing of this type starts: the net's observer, when there is one, hears of it first.
    // On several threads, its transfer's links are found ahead by the next step (`id` in
    // sim's store: the record's own fields past its first lines are not read here).
    void noteFiring(Simulation& sim, std::uint32_t id, int type) {
        if (NetObserver* o = netObserver(world())) o->firing(*this, type);
        if (sim.findsAhead()) sim.findLinksAhead(id);
    }
    // Starts "StartSummator": by the summator cycle when it can, else as a routine.
    void startSummator() { startSummator(*sim_, id_); }
    void startSummator(Simulation& sim, std::uint32_t id);
    // The three steps of "StartSummator", each up to its wait (`id` in sim's store).
    void summatorStart(Simulation& sim, std::uint32_t id);
    void summatorTransfer(Simulation& sim, std::uint32_t id);
    void summatorEnd(Simulation& sim, std::uint32_t id);
    // Sets the sprite's colour, when the object has a sprite.
    void showColor(const host::Color& c) { showColor(*sim_, id_, c); }
    void showColor(Simulation& sim, std::uint32_t id, const host::Color& c) {
        if (host::SpriteRenderer* s = found(sim, id).sprite) s->color = c;
    }
    // Sample i of the area's positive (Spike1) or negative (Spike2) curve; 0 without an area.
    float spikeSample(bool positive, int i) const;

    // What the record found (its cell in the store), looked at again once something died: the
    // sprite found anew and the links forgotten.
    NeuronFiring& found(Simulation& sim, std::uint32_t id) const {
        NeuronFiring& f = sim.neurons.firing(id);
        const std::uint64_t deaths = sim.world().deaths();
        return f.deaths == deaths ? f : refound(f, deaths);
    }
    NeuronFiring& refound(NeuronFiring& f, std::uint64_t deaths) const;
    // ---- the transfer (neiron_transfer.cpp)
    bool linksHold(const NeuronFiring& f) const { return f.links && f.listVersion == hitSinaps.version(); }
    void findLinks(NeuronFiring& f);
    // ExcitationTransfer in sim, the record's world's simulation (`id` in its store).
    void transfer(Simulation& sim, std::uint32_t id);
    // The transfer from entry `from` on, when the entries before were sums on held links;
    // `now` is the synapses' step count.
    void transferFrom(Simulation& sim, NeuronFiring& f, std::size_t from, std::uint32_t now);

    // Read off the firing path only (a firing is handed its store and id).
    Simulation* sim_;  // its world's
    std::uint32_t id_;
    bool objectLive_ = false;
    float PlasticBuffer = 0;
    // The synapses' store ids, when the links hold but do not lie in a run (see NeuronFiring);
    // a copy finds its own.
    struct LinkIds {
        static constexpr std::uint32_t kNone = UINT32_MAX;  // an entry with no synapse record
        std::vector<std::uint32_t> ids;
        LinkIds() = default;
        LinkIds(const LinkIds&) {}
        LinkIds& operator=(const LinkIds&) { return *this; }
    } linkIds_;
};

}  // namespace sim
