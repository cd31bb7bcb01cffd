// The neuron's store fields and properties, its physics step, the messages that stimulate it
// and its firing routines.
//
// Sections: the record and its store id · parts and properties · whether the step visits it ·
// the physics step · messages · timed routines.
#include "sim/neiron_script.h"

#include <algorithm>

#include "sim/area_script.h"
#include "sim/damping.h"
#include "sim/simulation.h"

namespace sim {

// ---- the record and its store id

NeironScript::NeironScript() : sim_(&Simulation::of(world())) {
    // The id must be taken before any property is used, because the accessors below index the
    // store with it.
    Simulation& sim = simulation();
    id_ = sim.neurons.add(this);
    sim.neuronMade();
}

NeironScript::NeironScript(const NeironScript& o)
    : Behaviour<NeironScript>(o), NeironFields(o), sim_(&Simulation::of(world())), PlasticBuffer(o.PlasticBuffer) {
    // The original may live in another world, with a store of its own.
    const NeuronStore& from = o.simulation().neurons;
    Simulation& sim = simulation();
    id_ = sim.neurons.add(this);
    sim.neuronMade();
    // The copy has an id of its own and takes the original's three store records by value, so from
    // here on the two neurons' sums and thresholds change independently.
    sim.neurons.sum(id_) = from.sum(o.id_);
    sim.neurons.test(id_) = from.test(o.id_);
    sim.neurons.test(id_).stepped = false;  // until its own start step
    sim.neurons.bonus(id_) = from.bonus(o.id_);
}

NeironScript::~NeironScript() {
    // The world's services (its store among them) go before its components.
    if (auto* sim = world().findService<Simulation>()) {
        // The firing is stopped while the id still belongs to this record; remove then gives the
        // id up.
        sim->summators.stop(id_);
        sim->neurons.remove(id_);
    }
}

float NeironScript::Adder() const { return simulation().neurons.sum(id_).Adder; }
void NeironScript::setAdder(float v) { simulation().neurons.sum(id_).Adder = v; }
float NeironScript::MaxAdder() const { return simulation().neurons.sum(id_).MaxAdder; }
void NeironScript::setMaxAdder(float v) { simulation().neurons.sum(id_).MaxAdder = v; }
float NeironScript::DampferAdder() const { return simulation().neurons.test(id_).DampferAdder; }
void NeironScript::setDampferAdder(float v) { simulation().neurons.test(id_).DampferAdder = v; }
float NeironScript::thresholdTop() const { return simulation().neurons.test(id_).thresholdTop; }
void NeironScript::setThresholdTop(float v) { simulation().neurons.test(id_).thresholdTop = v; }
bool NeironScript::IgnoreInput() const { return simulation().neurons.test(id_).IgnoreInput; }
void NeironScript::setIgnoreInput(bool v) { simulation().neurons.test(id_).IgnoreInput = v; }
float NeironScript::thresholdDown() const { return simulation().neurons.bonus(id_).thresholdDown; }
void NeironScript::setThresholdDown(float v) { simulation().neurons.bonus(id_).thresholdDown = v; }
float NeironScript::bonusThreshold() const { return simulation().neurons.bonus(id_).bonusThreshold; }
// Goes through a store function instead of writing the field: a chunk's plain mark, which lets
// physicsStep skip the damping of the bonus, rests on this value and on DempferBonusThreshold.
void NeironScript::setBonusThreshold(float v) { simulation().neurons.setBonusThreshold(id_, v); }
float NeironScript::DempferBonusThreshold() const { return simulation().neurons.bonus(id_).DempferBonusThreshold; }
void NeironScript::setDempferBonusThreshold(float v) { simulation().neurons.setDempferBonusThreshold(id_, v); }
std::int32_t NeironScript::TypeIndexNeiron() const { return simulation().neurons.test(id_).type; }

// ---- parts and properties

host::SpriteRenderer* NeironScript::sprite() const { return object().getComponent<host::SpriteRenderer>(); }
host::LineRenderer* NeironScript::directionLine() const { return object().getComponent<host::LineRenderer>(); }

AreaScript* NeironScript::areaOf() const {
    host::Object* a = Area.get();
    return a ? a->getComponent<AreaScript>() : nullptr;
}

NeuronFiring& NeironScript::refound(NeuronFiring& f, std::uint64_t deaths) const {
    f.deaths = deaths;
    f.sprite = sprite();  // the first live sprite of this object
    f.links = false;
    return f;
}

// A value outside 0 to 3 changes neither type nor colour, which also keeps the colour table's
// index in range. The routines below pass the type the neuron already has, to bring its colour
// back after red or blue.
void NeironScript::TypeIndexNeiron(std::int32_t value) {
    if (value < 0 || value > 3) return;
    simulation().neurons.setType(id_, value);
    showColor(colors::kOfType[value]);
}

// Without an area nothing happens, and the direction line keeps its visibility too. Switching on
// adds the neuron at most once, so Compass of a neighbour does not count its pull twice; switching
// off removes every reference with its id.
void NeironScript::showActionInArea(bool value) {
    AreaScript* a = areaOf();
    if (!a) return;
    if (auto* line = directionLine()) line->visible = value;
    auto& list = a->NeironActionList;
    const host::ObjectId me = object().id();
    if (value) {
        bool listed = std::any_of(list.begin(), list.end(), [&](const host::Ref<host::Object>& r) { return r.id() == me; });
        if (!listed) list.emplace_back(object());
    } else {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const host::Ref<host::Object>& r) { return r.id() == me; }),
                   list.end());
    }
}

// An active neuron is switched off while Area still names the old area and on again under the new
// one, so that its entry in NeironActionList moves along. An inactive neuron only gets the new
// reference.
void NeironScript::changeArea(const host::Ref<host::Object>& area) {
    const bool active = _ActionN;
    if (active) ActionN(false);
    Area = area;
    if (active) ActionN(true);
}

// ---- whether the step visits the record

void NeironScript::updateStepped(bool enabledNow) {
    // All four conditions must hold for the step to visit the record. The enabled state is passed
    // in because enabledChanging reports the coming value, which enabled() need not show yet.
    simulation().neurons.test(id_).stepped = objectLive_ && enabledNow && alive() && started();
}

void NeironScript::awake() {
    objectLive_ = object().activeInHierarchy() && !object().isTemplate();
    updateStepped(enabled());
}

void NeironScript::start() { updateStepped(enabled()); }
// The store record lasts until the destructor removes it; clearing the flag keeps the step away
// from it in the meantime.
void NeironScript::onDestroy() { simulation().neurons.test(id_).stepped = false; }
void NeironScript::enabledChanging(bool next) { updateStepped(next); }

void NeironScript::activeChanged() {
    objectLive_ = object().activeInHierarchy() && !object().isTemplate();
    updateStepped(enabled());
}

// A firing run by the summators is no coroutine of this component, so it is reported here under
// the name StartSummator. An empty name asks about all routines.
int NeironScript::systemRoutines(std::string_view name) const {
    if (!name.empty() && name != "StartSummator") return 0;
    return simulation().summators.firing(id_) ? 1 : 0;
}

void NeironScript::stopSystemRoutines(std::string_view name) {
    if (name.empty() || name == "StartSummator") simulation().summators.stop(id_);
}

// ---- the physics step

void NeironScript::physicsStep(Simulation& sim, std::uint32_t id, NeuronSum& a, NeuronTest& h, NeuronBonus& c,
                               const bool& plainChunk) {
    // While IgnoreInput holds, the threshold tests are skipped and only the damping below runs.
    // The firing routines set the flag as their first act, which keeps the following steps from
    // starting them again while the sum is still beyond its threshold.
    if (!h.IgnoreInput) {
        if (h.type == 0) {
            // Type 0 compares with thresholdTop alone; the other types add the bonus. The test is
            // strict, so a sum equal to the threshold does not fire.
            if (a.Adder > h.thresholdTop) {
                noteFiring(sim, id, 0);
                startSummator(sim, id);
            }
        } else if (h.type == 1) {
            if (a.Adder > h.thresholdTop + c.bonusThreshold) {
                // Runs after the comparison, so a threshold raised here counts from the next
                // firing on, not for this one.
                repeatBookkeeping();
                noteFiring(sim, id, 1);
                startRoutine("StartModule");
            }
            // Type 1 repolarizes only inside an area, whereas types 2 and 3 do so without one too,
            // on a curve of zeros.
            if (a.Adder < c.thresholdDown && area()) startRoutine("repolarizationTime");
        } else if (h.type == 2) {
            if (a.Adder > h.thresholdTop + c.bonusThreshold) {
                repeatBookkeeping();
                noteFiring(sim, id, 2);
                startRoutine("StartAssociative");
            }
            if (a.Adder < c.thresholdDown) startRoutine("NegativeRepolarization");
        } else if (h.type == 3) {
            if (a.Adder > h.thresholdTop + c.bonusThreshold) {
                repeatBookkeeping();
                noteFiring(sim, id, 3);
                startRoutine("StartWhite");
            }
            if (a.Adder < c.thresholdDown) startRoutine("NegativeRepolarization");
        }
    }
    // Damping comes after the tests, so a step judges the sum as it was gathered. With a sum of
    // 30.5, a threshold of 30 and a damping of 1 the neuron fires, and damping then takes the sum
    // to 29.5 unless the firing changed it.
    a.Adder = damped(a.Adder, h.DampferAdder);
    // In a chunk still marked plain the damping would keep the bonus as it is. (A routine
    // just started that wrote what the mark rests on has cleared it.)
    if (!plainChunk) c.bonusThreshold = damped(c.bonusThreshold, c.DempferBonusThreshold);
}

void NeironScript::repeatBookkeeping() {
    // A firing while EvaluationTime's window is open counts as a repeat; one outside it sets the
    // count back to 0. With LimitRecurrence 5 the first firing gives 0 and the sixth repeat gives
    // 6, which raises thresholdTop by thresholdTopUp. The count is not reset then, so each further
    // repeat raises it again, as long as the bonus is 0.
    if (TimeEvaluationBool) {
        ++LimitEvaluationInt;
        stopRoutine("EvaluationTime");
        // The stopped routine no longer reaches its own reset of the flag, so it is done here.
        TimeEvaluationBool = false;
    } else {
        LimitEvaluationInt = 0;
    }
    if (LimitEvaluationInt > LimitRecurrence && bonusThreshold() == 0) setThresholdTop(thresholdTop() + thresholdTopUp);
    // Drops a pending lowering of the threshold. The firing routine starts a new wait at its end
    // if the threshold is still above thresholdAdapt.
    stopRoutine("AdaptationVoid");
}

// ---- messages

void NeironScript::ActiveNeiron() {
    // Fires without a threshold test and without repeatBookkeeping, so this firing is not itself
    // counted as a repeat. A neuron that is ignoring input does not respond.
    if (IgnoreInput()) return;
    const std::int32_t type = TypeIndexNeiron();
    if (type >= 0 && type <= 3) noteFiring(*sim_, id_, type);
    switch (type) {
        case 0: startSummator(); break;
        case 1: startRoutine("StartModule"); break;
        case 2: startRoutine("StartAssociative"); break;
        case 3: startRoutine("StartWhite"); break;
        default: break;
    }
}

// IgnoreInput is not consulted, so input goes on gathering during a firing and its rest, against
// the damping of each step.
void NeironScript::AddSummator(float Summ) { NeuronStore::addSummator(simulation().neurons.sum(id_), Summ); }

void NeironScript::AddTActual(float T) {
    float bonus = bonusThreshold() + T;
    // Keeps the effective threshold from going below 0. With thresholdTop 30, bonus 0 and T -50
    // the bonus becomes about -29.9999 instead of -50, which leaves a threshold of 0.0001.
    if (bonus + thresholdTop() < 0) bonus = 0.0001f - thresholdTop();
    setBonusThreshold(bonus);
}

// A stopped coroutine does not run its remaining lines, so IgnoreInput, Charge and the colour can
// stay as it left them. A caller that needs a resting neuron sets them itself, as NewNeiron does.
void NeironScript::StopNeiron() { stopAllRoutines(); }

// ---- timed routines

float NeironScript::spikeSample(bool positive, int i) const {
    // Without an area the curve is a row of zeros.
    const AreaScript* a = area();
    if (!a) return 0;
    // The index must lie in 0 to 15; the loops of both callers keep to that.
    return positive ? a->Spike1[static_cast<std::size_t>(i)] : a->Spike2[static_cast<std::size_t>(i)];
}

void NeironScript::startSummator(Simulation& sim, std::uint32_t id) {
    // Looked up once and kept, so later firings skip the search by name.
    static const host::MessageEntry& routine = host::routineEntry<NeironScript>("StartSummator");
    if (!alive()) return;
    // The summators take the firing if they can; otherwise the coroutine StartSummator runs the
    // same three stages.
    if (!sim.summators.start(*this, id)) startRoutine(routine);
}

// First of three stages of a type-0 firing: the transfer follows after AnswerTime and the end
// after a further TimeRepose. IgnoreInput stays set from here to the end.
void NeironScript::summatorStart(Simulation& sim, std::uint32_t id) {
    sim.neurons.test(id).IgnoreInput = true;
    showColor(sim, id, colors::kRed);
    ActionN(true);
}

void NeironScript::summatorTransfer(Simulation& sim, std::uint32_t id) {
    ActionN(false);
    transfer(sim, id);
}

void NeironScript::summatorEnd(Simulation& sim, std::uint32_t id) {
    // The type is read now, not at the start, so a type changed during the firing shows its own
    // colour.
    NeuronTest& test = sim.neurons.test(id);
    test.IgnoreInput = false;
    // The type's colour (writing the type it has again changes nothing else).
    showColor(sim, id, colors::kOfType[test.type & 3]);
}

host::Routine NeironScript::StartSummator() {
    summatorStart(*sim_, id_);
    co_await host::Wait{AnswerTime};
    summatorTransfer(*sim_, id_);
    co_await host::Wait{TimeRepose};
    summatorEnd(*sim_, id_);
}

host::Routine NeironScript::repolarizationTime() {
    setIgnoreInput(true);
    showColor(colors::kBlue);
    co_await host::Wait{timeIgnore};
    setIgnoreInput(false);
    TypeIndexNeiron(TypeIndexNeiron());
}

host::Routine NeironScript::StartModule() {
    setIgnoreInput(true);
    ActionN(true);
    showColor(colors::kRed);
    co_await host::Wait{AnswerTime};
    ExcitationTransfer();
    ActionN(false);
    co_await host::Wait{TimeRepose};
    setIgnoreInput(false);
    TypeIndexNeiron(TypeIndexNeiron());
    // The repeat window opens only after the rest, when input counts again, so TimeEvaluation is
    // not used up by the firing itself.
    startRoutine("EvaluationTime");
    if (AdaptationTime > 0 && thresholdTop() > thresholdAdapt) startRoutine("AdaptationVoid");
}

host::Routine NeironScript::EvaluationTime() {
    TimeEvaluationBool = true;
    co_await host::Wait{TimeEvaluation};
    TimeEvaluationBool = false;
}

host::Routine NeironScript::AdaptationVoid() {
    // Each run lowers the threshold once and starts the next one by name, so stopRoutine can end
    // the chain at any wait. With thresholdAdapt 30 a threshold of 32.5 goes to 31.5, 30.5 and
    // 29.5, where the chain ends.
    co_await host::Wait{AdaptationTime};
    // A fixed step of 1, which may take the threshold below the basic threshold.
    if (thresholdTop() > thresholdAdapt) setThresholdTop(thresholdTop() - 1);
    if (AdaptationTime > 0 && thresholdTop() > thresholdAdapt) startRoutine("AdaptationVoid");
}

host::Routine NeironScript::NegativeRepolarization() {
    setIgnoreInput(true);
    ActionN(true);
    // Each of the 16 samples is held for TimeCharge. Other neurons' Compass weights this neuron's
    // pull by Charge, so a negative sample pushes their direction away from it. A sample of
    // exactly 0 shows blue.
    for (int i = 0; i < 16; ++i) {
        Charge = spikeSample(false, i);
        showColor(Charge > 0 ? colors::kRed : colors::kBlue);
        co_await host::Wait{TimeCharge};
    }
    Charge = 0;
    TypeIndexNeiron(TypeIndexNeiron());
    ActionN(false);
    // Input counts again at once, with no TimeRepose and no repeat window. If the sum is still
    // below thresholdDown, the next step starts another round.
    setIgnoreInput(false);
}

host::Routine NeironScript::StartAssociative() {
    setIgnoreInput(true);
    ActionN(true);
    // Runs beside this routine and finishes the firing: it is the one that ends the activity and
    // clears IgnoreInput.
    startRoutine("PositiveRepolarization");
    co_await host::Wait{AnswerTime};
    // Compass ends in ExcitationTransfer on every path, so no transfer is called here.
    Compass();
}

host::Routine NeironScript::StartWhite() {
    setIgnoreInput(true);
    ActionN(true);
    startRoutine("PositiveRepolarization");
    co_await host::Wait{AnswerTime};
    ExcitationTransfer();
}

// Shared by types 2 and 3. The activity ends with the curve, but IgnoreInput lasts TimeRepose
// longer: with TimeCharge 0.02 and TimeRepose 0.1 that is about 0.32 of activity and 0.42 until
// input counts.
host::Routine NeironScript::PositiveRepolarization() {
    for (int i = 0; i < 16; ++i) {
        Charge = spikeSample(true, i);
        showColor(Charge > 0 ? colors::kRed : colors::kBlue);
        co_await host::Wait{TimeCharge};
    }
    Charge = 0;
    TypeIndexNeiron(TypeIndexNeiron());
    ActionN(false);
    co_await host::Wait{TimeRepose};
    setIgnoreInput(false);
    startRoutine("EvaluationTime");
    if (AdaptationTime > 0 && thresholdTop() > thresholdAdapt) startRoutine("AdaptationVoid");
}

}  // namespace sim
