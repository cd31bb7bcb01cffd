#pragma once
// The editor controller for neurons and synapses, on the object named "Manager": picking with
// the pointer and the selection (manager_script.cpp), the neuron panel and the synapse window
// (neuron_panel.cpp).
#include <array>
#include <cstdint>
#include <string>

#include "host/core/world.h"
#include "sim/net_registry.h"

namespace host {
class Gui;
}
namespace sim {
class NeironScript;
}

namespace editor {

class ManagerArea;

class ManagerScript final : public host::Behaviour<ManagerScript>, public sim::NetRegistry {
public:
    // EndIndexNeiron, GlobalArea and the neuron and synapse templates come from
    // sim::NetRegistry.

    // Neuron gizmo: marks where the next neuron is made; shown while AddNeironBool is on.
    host::Ref<host::Object> GizmaNeiron;
    // The target cursor "Target", found at start.
    host::Ref<host::Object> CamTarget;
    // Neuron-adding mode: the neuron gizmo is shown.
    bool AddNeironBool = false;
    // The eye object carrying EyeF1.
    host::Ref<host::Object> EyeObject;
    // Selection marker, shown at the selected neuron.
    host::Ref<host::Object> SelP;
    std::array<std::string, 4> selStrings{"S", "M", "A", "I"};
    // Type choice shown for the selected neuron.
    std::int32_t selGridInt = 0;
    // Type of the next neuron made from the gizmo.
    std::int32_t selNewGrid = 0;
    host::Ref<host::Object> _Selektor;
    host::Ref<host::Object> _SelektorLetterOut;
    // A letter object or eye cell is selected: the next neuron click binds it.
    bool SelectLetterOut = false;
    // Synapse-adding mode: the next neuron click makes a synapse from the selected neuron.
    bool AddSinapsBool = false;
    host::Vec2 _inventoryScroll;
    // The synapse window is open (it blocks picking).
    bool WindowS = false;
    // The synapse the synapse window edits.
    host::Ref<host::Object> SinapsEdit;
    // Text of the synapse window's force field.
    std::string StringWindows;
    // The synapse window's rectangle, written back each pass (the user can drag it).
    host::Rect WindowsRect;
    std::array<std::string, 4> selSinaps{"A", "B", "C", "D"};
    // Synapse type choice in the synapse window.
    std::int32_t selSinapsInt = 0;

    // Text copies of the selected neuron's parameters, in the order they are filled and parsed.
    std::string MaxAdderString;
    std::string DampferAdderString;
    std::string thresholdTopString;
    std::string AnswerTimeString;
    std::string TimeReposeString;
    std::string thresholdDownString;
    std::string timeIgnoreString;
    std::string DempferBonusThresholdString;
    std::string TimeEvaluationString;
    std::string LimitRecurrenceString;
    std::string thresholdTopUpString;
    std::string AdaptationTimeString;
    std::string thresholdAdaptString;
    std::string MaxForceSinapsString;
    std::string TimeChargeString;
    std::string FocusNeironString;
    std::string MaxFocusNeironString;
    std::string StepFocusString;
    std::string PlasticityString;
    std::string BasicPlasticityString;
    std::string StepPlasticityString;
    // Copies of the neuron's three dynamics switches.
    bool FocusDinamicSetting = false;
    bool PlasticityDinamicSetting = false;
    bool NewNeironDinamicSetting = false;

    // ---- properties
    host::Object* Selektor() const { return _Selektor.get(); }
    // Deselects the neuron selected so far (if any), stores v and selects it (if not none).
    // Writing the selected neuron again refreshes the panel's texts.
    void Selektor(host::Object* v);
    host::Object* SelektorLetterOut() const { return _SelektorLetterOut.get(); }
    // Unmarks the letter object or eye cell selected so far, stores v and marks it; a value
    // that is not none also ends the neuron selection.
    void SelektorLetterOut(host::Object* v);
    // Selektor(nullptr).
    void clearSelection() override;

    // ---- selection
    // Re-tags the targets of ObjectSelekt's synapses "SelectSinaps", shows the selected
    // neuron's direction line and marker, closes the spike-pattern view and copies the
    // neuron's parameters into the texts.
    void SelektNeironOn(host::Object* ObjectSelekt);
    // Resets ObjectSelekt's synapse colours and its targets' tags, hides the direction line
    // and the marker, ends synapse-adding mode.
    void SelektNeironOff(host::Object* ObjectSelekt);
    // A synapse of force 0 from the selected neuron to targetS, unless one already exists.
    void AddSinaps(host::Object* targetS);
    // Opens the synapse window on the selected neuron's synapse to SinapsTarget, if any.
    void SinapsEditFind(host::Object* SinapsTarget);

    // ---- neuron panel
    // A neuron at the neuron gizmo: of the first listed area containing it (else the global
    // area), of type selNewGrid, numbered after EndIndexNeiron.
    void NewNeironVoid();
    // Deletes the selected neuron and every synapse that points at it.
    void DeleteNeiron();
    // The synapse window's contents.
    void DoMyWindow(std::int32_t windowID);
    // The panel's "OK": parses the 21 texts in order, writing each at once, stopping at the
    // first that does not parse; then the three switches (only when all parsed).
    void applyTexts();

    // While a neuron is selected its panel fills the column from x = 5 to this, from the top of
    // the screen to its foot.
    static constexpr float kColumnRight = 185;
    bool panelShown() const;

    // ---- hooks
    void start() override;
    // Pointer handling (picking), then the highlight of the selected neuron's synapses.
    void update();
    // The neuron panel and the synapse window.
    void onGui();

    ManagerArea* managerArea() const;
    // Escape: ends the innermost mode (the synapse window, synapse adding, neuron adding, area
    // adding, the selection of a letter or eye cell, that of a neuron); false when none was on.
    bool endMode();

    template <class V>
    void refs(V& v) {
        v(GlobalArea);
        v(GizmaNeiron);
        v(CamTarget);
        v(prefabNeiron);
        v(EyeObject);
        v(prefabSinaps);
        v(SelP);
        v(_Selektor);
        v(_SelektorLetterOut);
        v(SinapsEdit);
    }

private:
    // The text that did not parse at the last "OK" (field and text): it is drawn marked until
    // it is edited.
    std::string ManagerScript::*badText_ = nullptr;
    std::string badValue_;
    void markBad(std::string ManagerScript::*text);
    void markIfBad(host::Gui& g, std::string ManagerScript::*text);
    void row(host::Gui& g, const char* label, std::string ManagerScript::*text);
    void pick();
    // Until the user drags it, the synapse window moves off the controls the last pass drew
    // where it lies: those there when it opened and those that showed later under it.
    void keepWindowClear();
    bool windowDragged_ = false;
    void highlight();
    void copyTexts(const sim::NeironScript& n);
    void drawSelected(sim::NeironScript& n);
    void drawAreaControls(sim::NeironScript& n);
    void drawParameters(sim::NeironScript& n);
};

}  // namespace editor
