/*
 * Copies one organ entry into a screen's text element.
 */
#include "anatomy/organ_screens.h"

#include "anatomy/organ_texts.h"
#include "host/platform/log.h"

namespace anatomy::detail {

void showEntry(const char* screen, host::Ref<host::ui::Text>& text, int index) {
    const auto& entries = organEntries(screen);
    // Checked before the element is looked up, so an index outside does nothing and logs nothing,
    // even when the element is gone.
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return;
    host::ui::Text* t = text.get();
    if (!t) {
        host::log::error(std::string(screen) + ".infoButtons: the text element is gone");
        return;
    }
    t->text = entries[static_cast<std::size_t>(index)];
}

}  // namespace anatomy::detail
