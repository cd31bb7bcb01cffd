#pragma once
// The synapse record: a one-way connection to a target neuron and its pulse display.
#include <cstdint>

#include "host/core/world.h"
#include "host/render/render.h"

namespace sim {

class SinapsScript final : public host::Behaviour<SinapsScript> {
public:
    host::Ref<host::Object> NeironTarget;
    float Force = 0;
    std::int32_t TypeSinaps = 0;
    bool GoAction = false;
    std::uint8_t BStart = 0;
    std::uint8_t BEnd = 0;
    bool Up = true;
    std::uint8_t BA = 255;
    float BH = 0.6f;

    // Draws the line from this object to the target once.
    void start() override;
    // The pulse display.
    void fixedUpdate();
    void Start() { start(); }

    template <class V>
    void refs(V& v) {
        v(NeironTarget);
    }
    static constexpr auto messages = host::messages(host::on("Start", &SinapsScript::Start));
};

}  // namespace sim
