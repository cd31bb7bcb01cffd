/*
 * Pages through the first-run tutorial and stores that it was finished, which awake checks.
 */
#include "anatomy/traning_script.h"

#include "anatomy/main_maneger.h"
#include "host/platform/open_link.h"
#include "host/platform/settings.h"

namespace anatomy {

void TraningScript::awake() {
    if (host::settings().getInt(kTrainingKey, 0) != 0) return;
    setShown(training, true, "TraningScript.awake");
    showOnly(trainingPics, currentImage, "TraningScript.awake");
}

void TraningScript::next() {
    // Stops at the last page: with 3 pages, at 2. The cast keeps an empty list at -1 instead of
    // wrapping.
    if (currentImage < static_cast<int>(trainingPics.size()) - 1) {
        ++currentImage;
        showOnly(trainingPics, currentImage, "TraningScript.next");
    }
}

void TraningScript::finish() {
    setShown(training, false, "TraningScript.finish");
    host::settings().setInt(kTrainingKey, 1);
}

// This removes the training key too, so the tutorial shows again at the next awake.
void TraningScript::Delete() { host::settings().deleteAll(); }

void TraningScript::Exit() { host::requestQuit(); }

}  // namespace anatomy
