#pragma once
// The steps of the area panel and the target cursor: areas made, deleted and recoloured, spike
// tables edited, plasticity handed to an area's neurons, and layers made with Return.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/history/history.h"
#include "editor/history/neuron_record.h"

namespace editor {

// What an area needs to come back after it was deleted.
struct AreaRecord {
    HandlePtr area;
    host::ObjectId formerId;
    bool ball = false;
    host::Vec3 position, scale{1, 1, 1};
    host::Quat rotation;
    std::string Name, objectName;
    float R = 0, S = 0, H = 0, L = 0, ColorR = 1, ColorG = 1, ColorB = 1;
    std::int32_t amount = 0;
    std::int32_t members = 0;  // neurons that belonged to it when it was taken out
    std::vector<HandlePtr> memberHandles;
    std::vector<Reference> references;  // the scripts that named it
    std::array<float, 16> Spike1{}, Spike2{};
    std::size_t listAt = 0;  // its place in the area list
    bool taken = false;

    std::size_t bytes() const {
        return sizeof *this + Name.capacity() + objectName.capacity() + memberHandles.capacity() * sizeof(HandlePtr) +
               references.capacity() * sizeof(Reference);
    }
};

// Takes a listed area out as "x" does: out of the list (and the panel's selection), destroyed.
// Its neurons keep their reference, which reads as none; the record knows them (and the
// scripts that name the area) for when the area comes back.
AreaRecord takeArea(History& h, host::Object& area);
// Makes the area anew at its place in the list; its neurons and the scripts that referred to
// it refer to the new one.
host::Object* putArea(History& h, AreaRecord& r);

// "Add Area" (the area exists now) and "x" (the record of taking it out).
std::unique_ptr<Step> areaMade(History& h, host::Object& area);
std::unique_ptr<Step> areaDeleted(AreaRecord taken);
// The colour sliders: one step per drag.
std::unique_ptr<Step> areaColoured(History& h, host::Object& area, std::array<float, 3> before,
                                   std::array<float, 3> after);
// A spike-pattern slider (table 0 Spike1, 1 Spike2): one step per drag.
std::unique_ptr<Step> spikeSet(History& h, host::Object& area, int table, int entry, float before, float after);
// "Plast. OK" (basic false) or "base. OK" (basic true): the neurons' former values.
std::unique_ptr<Step> areaPlasticitySet(History& h, host::Object& area, bool basic, float value,
                                        std::vector<std::pair<HandlePtr, float>> former);
// A layer made by the target cursor: its area, the neurons made (in order) and the neurons it
// took over with the areas they left.
struct LayerAdoption {
    HandlePtr neuron, from;
};
std::unique_ptr<Step> layerMade(History& h, host::Object& area, const std::vector<host::Object*>& neurons,
                                std::vector<LayerAdoption> adopted);

}  // namespace editor
