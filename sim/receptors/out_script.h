#pragma once
// A letter object: lit while its key is held (its key component writes EnableLetter every
// frame), stimulating its bound neuron at each write of true.
#include "host/core/world.h"

namespace sim {

class OutScript final : public host::Behaviour<OutScript> {
public:
    host::Ref<host::Object> NeironTarget;
    bool _EnableLetter = false;

    bool EnableLetter() const { return _EnableLetter; }
    // true: lit look, and "ActiveNeiron" to the bound neuron at every write (also when already
    // lit); false: the resting look.
    void EnableLetter(bool value);

    // Sets the bound neuron and nothing else; "Start" then redraws the line.
    void ApplyTarget(host::Ref<host::Object> TargetOject);
    void Start() { start(); }
    // Unlit, then the line to the bound neuron (a single point when none is bound).
    void start() override;

    template <class V>
    void refs(V& v) {
        v(NeironTarget);
    }
    static constexpr auto messages =
        host::messages(host::on("ApplyTarget", &OutScript::ApplyTarget), host::on("Start", &OutScript::Start));
};

}  // namespace sim
