/*
 * Keeps one part selected across a system's list, diagram and step buttons. openPart sends the
 * index to the components on the same object, shows the entry and marks it; step works out a
 * neighbouring index and goes through openPart. mark sets the selection together with the
 * highlights and button states, so they agree.
 */
#include "anatomy/part_navigator.h"

#include <algorithm>

#include "anatomy/main_maneger.h"

namespace anatomy {

void PartNavigator::openPart(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= parts.size()) return;
    host::send(object(), "infoButtons", index);
    setShown(textPanel, true, "PartNavigator.openPart");
    setShown(closeButton, true, "PartNavigator.openPart");
    mark(index);
    host::ui::ScrollView* sv = list.get();
    host::ui::Button* b = parts[static_cast<std::size_t>(index)].get();
    // With a little room around it, for the ring that marks it.
    if (sv && b) sv->scrollToShow(b->rect.y - 3, b->rect.height + 6);
}

void PartNavigator::closePart() {
    host::send(object(), "backFromSkull");
    mark(-1);
}

void PartNavigator::step(int delta) {
    const int n = static_cast<int>(parts.size());
    if (n == 0 || delta == 0) return;
    // With five parts and part 3 selected, a delta of 10 is clamped to 4. Repeating it gives 4
    // again, and the entry is not reopened.
    int to = selected < 0 ? (delta > 0 ? 0 : n - 1) : std::clamp(selected + delta, 0, n - 1);
    if (to != selected) openPart(to);
}

int PartNavigator::pageSize() const {
    const host::ui::ScrollView* sv = list.get();
    const host::ui::Button* first = parts.empty() ? nullptr : parts[0].get();
    if (!sv || !first || parts.size() < 2) return 1;
    const host::ui::Button* second = parts[1].get();
    float pitch = second ? second->rect.y - first->rect.y : first->rect.height;
    // A list 400 high at a pitch of 44 holds 9 whole rows; one less, 8, leaves a row of overlap
    // between pages. The lower bounds prevent division by zero and a step of 0.
    return std::max(1, static_cast<int>(sv->rect.height / std::max(pitch, 1.0f)) - 1);
}

void PartNavigator::mark(int index) {
    selected = index;
    for (auto* buttons : {&parts, &markers})
        for (std::size_t i = 0; i < buttons->size(); ++i)
            if (host::ui::Button* b = (*buttons)[i].get()) b->selected = static_cast<int>(i) == index;
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (host::ui::Text* t = labels[i].get()) t->color = static_cast<int>(i) == index ? markedLabelColor : labelColor;
    const int n = static_cast<int>(parts.size());
    // With index -1 both step buttons are disabled.
    if (host::ui::Button* p = previous.get()) p->interactable = index > 0;
    if (host::ui::Button* x = next.get()) x->interactable = index >= 0 && index < n - 1;
}

}  // namespace anatomy
