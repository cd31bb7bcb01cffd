/*
 * Runs the search field and its drop-down of results. refresh compares the field's text with the
 * last query and, on a change, searches again, relabels the result buttons and highlights the
 * first. Keyboard-style actions on the highlight call it first, so that they work on the text as
 * it stands. update handles visibility and layout, and opening a hit goes through its system's
 * PartNavigator before the field is cleared.
 */
#include "anatomy/part_search.h"

#include <algorithm>

#include "anatomy/body_systems.h"
#include "anatomy/organ_texts.h"
#include "anatomy/part_navigator.h"
#include "host/ui/ui_system.h"

namespace anatomy {

namespace {
// Punctuation passes this test though findParts sees no words in it, so typing "?" opens the
// drop-down with the no-match text.
bool hasWords(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c != ' '; });
}
}  // namespace

bool PartSearch::focused() const {
    const host::ui::TextField* f = field.get();
    return f && host::ui::UiSystem::of(world()).focused() == f;
}

const std::vector<PartHit>& PartSearch::hits() {
    refresh();
    return hits_;
}

void PartSearch::refresh() {
    host::ui::TextField* f = field.get();
    // Unchanged text must stop here, or each update would scroll the list to the top and move the
    // highlight back to the first result.
    if (!f || f->text == query_) return;
    query_ = f->text;
    hits_ = findParts(query_);
    for (std::size_t i = 0; i < resultButtons.size(); ++i) {
        host::ui::Button* b = resultButtons[i].get();
        if (!b) continue;
        // The buttons are a fixed set that is reused: with 3 hits, buttons 0 to 2 are shown and
        // relabelled and the rest hidden.
        bool used = i < hits_.size();
        b->object().setActive(used);
        if (!used) continue;
        const PartHit& h = hits_[i];
        const AnatomySystem& sys = anatomySystems()[h.system];
        b->label = organTitle(organEntries(sys.screen)[static_cast<std::size_t>(h.part)]) + "  <color=#8f9bb3>" +
                   sys.button + "</color>";
    }
    if (host::ui::ScrollView* sv = resultList.get()) sv->scroll = 0;
    highlight(0);
}

void PartSearch::highlight(int index) {
    // This is 0 even after a search without hits, so moveSelection and openSelected test hits_
    // before they use it.
    highlighted_ = index;
    for (std::size_t i = 0; i < resultButtons.size(); ++i)
        if (host::ui::Button* b = resultButtons[i].get()) b->selected = static_cast<int>(i) == index && i < hits_.size();
    host::ui::ScrollView* sv = resultList.get();
    if (sv && index >= 0 && static_cast<std::size_t>(index) < resultButtons.size())
        if (host::ui::Button* b = resultButtons[static_cast<std::size_t>(index)].get()) sv->scrollToShow(b->rect.y, b->rect.height);
}

void PartSearch::update() {
    host::ui::TextField* f = field.get();
    if (!f) return;
    const HouseAdvertsView* ads = adverts.get();
    bool shown = !(ads && ads->cardShown()) && std::none_of(covers.begin(), covers.end(), [](const host::Ref<host::Object>& c) {
        const host::Object* o = c.get();
        return o && o->activeInHierarchy();
    });
    f->object().setActive(shown);
    bool onScreen = std::any_of(systems.begin(), systems.end(), [](const host::Ref<PartNavigator>& n) {
        const PartNavigator* p = n.get();
        return p && p->object().activeInHierarchy();
    });
    f->rect = onScreen ? screenPlace : menuPlace;
    // Must run before the layout below, which takes visibility, row count and the no-match text
    // from query_ and hits_.
    refresh();

    host::Object* drop = results.get();
    if (!drop) return;
    drop->setActive(shown && focused() && hasWords(query_));
    const float w = std::max(f->rect.width, resultWidth);
    // At least one row, to leave room for the no-match text. rowsShown must not be below 1, as
    // std::clamp needs ordered bounds.
    const int rows = std::clamp(static_cast<int>(hits_.size()), 1, rowsShown);
    // Lines up the right edges: a field at x 100 and 200 wide with w = 300 puts the card at x 0,
    // both ending at 300. The extra 8 in height is the list's margin of 4 above and below.
    if (auto* card = drop->getComponent<host::ui::Panel>())
        card->rect = {f->rect.x + f->rect.width - w, f->rect.y + f->rect.height + 4, w, static_cast<float>(rows) * rowHeight + 8};
    if (host::ui::ScrollView* sv = resultList.get()) sv->rect = {4, 4, w - 8, static_cast<float>(rows) * rowHeight};
    for (auto& r : resultButtons)
        if (host::ui::Button* b = r.get()) b->rect.width = w - 16;
    if (host::ui::Text* t = noMatch.get()) {
        t->object().setActive(hits_.empty());
        t->rect = {16, 4, w - 32, rowHeight};
    }
}

void PartSearch::moveSelection(int delta) {
    refresh();
    if (hits_.empty()) return;
    highlight(std::clamp(highlighted_ + delta, 0, static_cast<int>(hits_.size()) - 1));
}

void PartSearch::openSelected() {
    refresh();
    if (!hits_.empty()) open(hits_[static_cast<std::size_t>(highlighted_)]);
}

void PartSearch::openResult(int index) {
    // No refresh here: the index belongs to the labels as they stand, made from the present hits_,
    // and a new search could put another hit under it.
    if (index >= 0 && static_cast<std::size_t>(index) < hits_.size()) open(hits_[static_cast<std::size_t>(index)]);
}

void PartSearch::clear() {
    if (host::ui::TextField* f = field.get()) f->text.clear();
    // Focus is released only when the field holds it, so that another control keeps its own.
    if (focused()) host::ui::UiSystem::of(world()).focus(nullptr);
    refresh();
}

// The hit is taken by value because clear, at the end, replaces the hits_ that the callers pass an
// element of.
void PartSearch::open(PartHit hit) {
    if (hit.system < 0 || static_cast<std::size_t>(hit.system) >= systems.size()) return;
    PartNavigator* nav = systems[static_cast<std::size_t>(hit.system)].get();
    // Returning here leaves the typed query and its results in place, since nothing was opened.
    if (!nav) return;
    // A system that is not open opens as its menu button opens it, then past its intro card.
    if (!nav->object().activeInHierarchy()) {
        if (static_cast<std::size_t>(hit.system) < systemButtons.size())
            if (host::ui::Button* b = systemButtons[static_cast<std::size_t>(hit.system)].get()) b->click();
        host::send(nav->object(), "backbtn");
    }
    nav->openPart(hit.part);
    clear();
}

}  // namespace anatomy
