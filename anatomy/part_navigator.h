#pragma once
// Moving through one body system's parts: opens a part's entry (through the screen
// component's infoButtons on the same object) and marks it in the list and on the diagram,
// keeps it in view in the list, steps to the previous or next part, and closes the entry.
// Lives on the system panel beside its organ screen and backButton.
#include <vector>

#include "host/core/world.h"
#include "host/ui/elements.h"

namespace anatomy {

class PartNavigator final : public host::Behaviour<PartNavigator> {
public:
    std::vector<host::Ref<host::ui::Button>> parts;    // the list's buttons, by entry
    std::vector<host::Ref<host::ui::Button>> markers;  // the diagram's markers, by entry
    std::vector<host::Ref<host::ui::Text>> labels;     // the diagram's labels, by entry
    host::Color labelColor{1, 1, 1, 1}, markedLabelColor{1, 1, 1, 1};
    host::Ref<host::ui::ScrollView> list;              // holds `parts`
    host::Ref<host::Object> textPanel;                 // shown with an entry
    host::Ref<host::Object> closeButton;               // shown with an entry
    host::Ref<host::ui::Button> previous, next;        // beside the entry
    host::Ref<host::Object> intro;                     // the card over the panel until Start
    int selected = -1;                                 // the part shown, or -1

    // Shows entry `index` and marks it; an index outside the parts does nothing.
    void openPart(int index);
    // Closes the entry (the panel's backFromSkull) and unmarks it.
    void closePart();
    // Moves the selection by `delta` parts, stopping at the ends; with none selected, a step
    // down opens the first part and a step up the last.
    void step(int delta);
    void previousPart() { step(-1); }
    void nextPart() { step(1); }
    // How many parts the list shows at once (a Page Up or Page Down step).
    int pageSize() const;

    template <class V>
    void refs(V& v) {
        v(parts);
        v(markers);
        v(labels);
        v(list);
        v(textPanel);
        v(closeButton);
        v(previous);
        v(next);
        v(intro);
    }
    static constexpr auto messages = host::messages(
        host::on("openPart", &PartNavigator::openPart), host::on("closePart", &PartNavigator::closePart),
        host::on("previousPart", &PartNavigator::previousPart), host::on("nextPart", &PartNavigator::nextPart));

private:
    void mark(int index);
};

}  // namespace anatomy
