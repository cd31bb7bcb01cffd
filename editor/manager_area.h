#pragma once
// The editor controller for areas, on the object named "Manager": the area panel with the
// area list, the selected area's details and the spike-pattern view (area_panel.cpp).
#include <array>
#include <cstdint>
#include <string>

#include "host/core/world.h"
#include "sim/net_registry.h"

namespace editor {

class ManagerArea final : public host::Behaviour<ManagerArea>, public sim::AreaRegistry {
public:
    // GlobalArea, hitArea (the area list) and the two area templates come from
    // sim::AreaRegistry.

    // The area gizmo object carrying AreaGizma.
    host::Ref<host::Object> Gizma;
    // Area-adding mode: the gizmo is shown.
    bool AddAreaBool = false;
    // The target cursor "Target", found at start.
    host::Ref<host::Object> CamTarget;
    std::array<std::string, 2> selStrings{"Box", "Ball"};
    // Shape in force for the gizmo and the next area: 0 box, 1 ball.
    std::int32_t selGridInt = 0;
    // The shape grid's current choice.
    std::int32_t selNewGrid = 0;
    // Name of the next area.
    std::string NameStrig = "Area brain";
    // The selected area (a listed area or the global area), or none.
    host::Ref<host::Object> SelectArea;
    // 1-based list position of the selected area, for display.
    std::int32_t SelectIndex = 0;
    // The area made last.
    host::Ref<host::Object> cloneArea;
    host::Vec2 _ScrollBlok;
    host::Vec2 _ScrollBlok2;
    // Colour of the selected area being edited, 0 to 1.
    float SelectR = 0, SelectG = 0, SelectB = 0;
    // The spike-pattern view is switched on (drawn while an area is selected). Picking's
    // bottom band grows to 225 pixels while it is on; selecting a neuron clears it.
    bool BlokVisible = false;
    std::array<std::string, 2> selBlok{"Positive", "Negative"};
    // Spike table shown: 0 the positive one (Spike1), 1 the negative one (Spike2).
    std::int32_t selBlokInt = 0;
    host::Vec2 _inventoryScrollBlok;
    // Plasticity (0 to 1) that "Plast. OK" and "base. OK" hand to the selected area's neurons.
    float PlasticForArea = 0;

    // Whether the last GUI pass drew the spike-pattern view (BlokVisible with an area
    // selected); the window's status bar keeps out of its way.
    bool SpikePatternShown = false;

    // "Add Area": an area from the gizmo's shape and sizes, named NameStrig, appended to the
    // list. Returns the new area, or nullptr without a template or gizmo.
    host::Object* AddArea();
    // "x": removes the selected listed area from the list and destroys it.
    void DeleteSelectedArea();

    void start() override;
    // The area panel.
    void onGui();

    template <class V>
    void refs(V& v) {
        v(GlobalArea);
        v(hitArea);
        v(Gizma);
        v(prefabAreaBox);
        v(prefabAreaBall);
        v(CamTarget);
        v(SelectArea);
        v(cloneArea);
    }

private:
    void drawTopStrip();
    void drawRightColumn();
    void drawDetails();
    void drawSpikePattern();
};

}  // namespace editor
