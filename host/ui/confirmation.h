#pragma once
// A button that asks before it acts: the first click shows `prompt` on it; a second click
// within `seconds` runs `actions` and shows `done` for `seconds`; otherwise the label comes
// back. Put it on the button's object and wire the button's click to "confirm".
#include <string>
#include <vector>

#include "host/core/world.h"
#include "host/ui/elements.h"

namespace host::ui {

class Confirmation final : public Behaviour<Confirmation> {
public:
    std::string prompt;
    std::string done;
    float seconds = 3;
    std::vector<Action> actions;

    // Keeps the button's own label to come back to.
    void awake() override;
    // The button's click: asks, or acts when asked already.
    void confirm();
    // Puts the label back once its time is up.
    void update();

    bool asking() const { return state_ == State::Asking; }

    template <class V>
    void refs(V& v) {
        for (auto& a : actions) v(a.target);
    }
    static constexpr auto messages = host::messages(host::on("confirm", &Confirmation::confirm));

private:
    enum class State { Idle, Asking, Done };
    void show(State s, const std::string& label);
    State state_ = State::Idle;
    std::string label_;
    double until_ = 0;
};

}  // namespace host::ui
