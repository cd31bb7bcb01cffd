#pragma once
// The first-run tutorial: picture pages over the menu until the user finishes them, once for
// every later run (the stored integer "training"). Its buttons also reset the stored settings
// and quit the application.
#include <vector>

#include "host/core/world.h"

namespace anatomy {

class TraningScript final : public host::Behaviour<TraningScript> {
public:
    host::Ref<host::Object> training;                 // the tutorial overlay
    std::vector<host::Ref<host::Object>> trainingPics;  // the pages, in order
    host::Ref<host::Object> anim;                     // the pages' animator; nothing depends on it
    int currentImage = 0;

    // The stored key: absent or 0 until the tutorial is finished, then 1.
    static constexpr const char* kTrainingKey = "training";

    // Shows the overlay on page currentImage unless the tutorial was finished.
    void awake() override;

    void next();
    void finish();
    void Delete();
    void Exit();

    template <class V>
    void refs(V& v) {
        v(training);
        v(trainingPics);
        v(anim);
    }
    static constexpr auto messages =
        host::messages(host::on("next", &TraningScript::next), host::on("finish", &TraningScript::finish),
                       host::on("Delete", &TraningScript::Delete), host::on("Exit", &TraningScript::Exit));
};

}  // namespace anatomy
