#pragma once
// The target cursor "Target": a box the user sizes with keys and turns into a ready-made
// layer (a box area of associative neurons plus a sparser grid of summators 20 units along +z,
// fed by type-3 synapses).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/core/world.h"

namespace sim {

class TargetCamScript final : public host::Behaviour<TargetCamScript> {
public:
    // Key names as the input layer names them.
    std::string Code1 = "F4";                 // shows or hides the cursor's mesh
    std::string CodeHorizonPlus = "Right";    // x scale + 10
    std::string CodeHorizonMinus = "Left";    // x scale - 10, only while x is above 20
    std::string CodeVerticalPlus = "Up";      // y scale + 10
    std::string CodeVerticalMinus = "Down";   // y scale - 10, only while y is above 20
    std::string CodeRun = "Return";           // makes a layer
    host::Ref<host::Object> prefabAreaBox;
    host::Ref<host::Object> prefabNeiron;
    host::Ref<host::Object> prefabSinaps;
    // The area made by the last RunNewArea.
    host::Ref<host::Object> cloneArea;
    // The editor object, found by name at each RunNewArea.
    host::Ref<host::Object> ManagerGame;
    // What the last complete RunNewArea made, for the editor's undo history: the neurons in
    // the order made, and the neurons it took over with the areas they left; layersMade counts
    // the layers made so far.
    std::uint64_t layersMade = 0;
    std::vector<host::Ref<host::Object>> layerNeurons;
    std::vector<std::pair<host::Ref<host::Object>, host::Ref<host::Object>>> layerAdopted;

    // Each frame: the six keys, in the order above.
    void update();

    // Turns the cursor's box into a layer. Without the box template nothing is made; without
    // the editor object the area is made but not registered and not filled.
    void RunNewArea();
    // An associative neuron of AreaClon at positionNew.
    void NewNeironVoid(host::Vec3 positionNew, host::Ref<host::Object> AreaClon);
    // A summator (threshold 3, no area) at positionNew, fed by every neuron within 15 units of
    // the point 20 units back along z through a type-3 synapse of force 1.
    void NewSummator(host::Vec3 positionNew);

    template <class V>
    void refs(V& v) {
        v(prefabAreaBox);
        v(prefabNeiron);
        v(prefabSinaps);
        v(cloneArea);
        v(ManagerGame);
        v(layerNeurons);
        for (auto& [n, a] : layerAdopted) {
            v(n);
            v(a);
        }
    }

private:
    host::Object* newNeuron(host::Vec3 positionNew);
};

// Makes the cursor object "Target": scale 30 x 30 x 10 at the origin, a wire box mesh and a
// TargetCamScript. The caller decides whether it survives scene changes.
host::Object& buildTargetCursor(host::World& w);

// Points the cursor's template fields at the given templates (the scene that owns them calls
// this each time it is built, since a persistent cursor outlives the previous scene's
// templates). Does nothing when there is no cursor.
void bindTargetCursor(host::World& w, host::Ref<host::Object> prefabAreaBox, host::Ref<host::Object> prefabNeiron,
                      host::Ref<host::Object> prefabSinaps);

}  // namespace sim
