/*
 * Cycles from Idle to Asking to Done and back, with show() setting state, deadline and label
 * together so they cannot drift apart. Clicks drive it forward and update() returns it to Idle on
 * time.
 */
#include "host/ui/confirmation.h"

#include "host/platform/log.h"

namespace host::ui {

void Confirmation::awake() {
    if (Button* b = object().getComponent<Button>()) label_ = b->label;
    else log::error("Confirmation on \"" + object().name() + "\": the object has no button");
}

void Confirmation::show(State s, const std::string& label) {
    state_ = s;
    until_ = world().time() + seconds;
    if (Button* b = object().getComponent<Button>()) b->label = label;
}

void Confirmation::confirm() {
    // A click while the done text still shows asks again rather than running the actions twice.
    if (state_ != State::Asking) {
        show(State::Asking, prompt);
        return;
    }
    // A copy: an action may rewire this component.
    std::vector<Action> run = actions;
    for (const Action& a : run) a.run();
    show(State::Done, done);
}

void Confirmation::update() {
    if (state_ != State::Idle && world().time() >= until_) show(State::Idle, label_);
}

}  // namespace host::ui
