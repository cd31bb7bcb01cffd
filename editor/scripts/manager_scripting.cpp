#include "editor/scripts/manager_scripting.h"

#include "sim/area_script.h"
#include "sim/neiron_script.h"

namespace editor {

namespace {

sim::AreaScript* areaOf(const host::Ref<host::Object>& area) {
    host::Object* o = area.get();
    return o ? o->getComponent<sim::AreaScript>() : nullptr;
}

}  // namespace

bool ManagerScripting::activatorHolds(ScriptNet& s) {
    switch (s.TypeActivator) {
        case 1: {
            host::Object* o = s.ANeiron.get();
            auto* n = o ? o->getComponent<sim::NeironScript>() : nullptr;
            return n && n->ActionN();
        }
        case 2: {
            auto* a = areaOf(s.AArea);
            if (!a) return false;
            float n = static_cast<float>(a->NeironActionList.size());
            return s.controller ? s.threshold < n : s.threshold > n;
        }
        case 3: {
            auto* a = areaOf(s.AArea);
            if (!a) return false;
            float v = a->LevelOriginality;
            if (!s.hunger) return s.threshold < v;
            if (s.threshold > v) {
                // 32-bit steps: from 1, the hundredth subtraction still leaves a small
                // positive remainder, so the first firing is at the 101st step.
                if (s.delayStep > 0) s.delayStep = s.delayStep - 0.01f;
                return s.delayStep <= 0;
            }
            s.delayStep = s.delay;
            return false;
        }
        default:
            return false;
    }
}

void ManagerScripting::act(const ScriptNet& s) {
    switch (s.TypeAct) {
        case 1:
            if (host::Object* o = s.ActNeiron.get()) host::send(*o, "ActiveNeiron");
            break;
        case 2:
        case 3: {
            host::Object* area = s.ActArea.get();
            if (!area) break;
            // Only neurons carrying the tag at this moment: the targets of a selected neuron's
            // synapses are re-tagged and left out.
            for (host::Object* o : world().findAllWithTag("Neiron")) {
                if (o->dead()) continue;  // destroyed by an earlier delivery of this loop
                auto* n = o->getComponent<sim::NeironScript>();
                if (!n || n->Area.get() != area) continue;
                if (s.TypeAct == 2)
                    host::send(*o, "AddTActual", s.ActMod);
                else
                    host::send(*o, "plasticSetTime", host::Vec2{s.ActMod, s.TimeMod});
            }
            break;
        }
        default:
            break;
    }
}

void ManagerScripting::fixedUpdate() {
    if (!ScriptOnOff) return;
    for (ScriptNet& s : ListScript)
        if (activatorHolds(s)) act(s);
}

}  // namespace editor
