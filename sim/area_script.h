#pragma once
// The area record: its active list, spike tables and novelty level.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/core/world.h"

namespace sim {

class AreaScript final : public host::Behaviour<AreaScript> {
public:
    struct MessageTime {
        float Originality = 0;
        float TimeOrigin = 0.5f;
    };

    bool Global = false;
    std::vector<host::Ref<host::Object>> NeironActionList;
    bool BallBool = false;
    float R = 0;
    float S = 0;
    float H = 0;
    float L = 0;
    std::string Name;
    float ColorR = 1, ColorG = 1, ColorB = 1;
    std::int32_t amount = 0;
    std::array<float, 16> Spike1{};
    std::array<float, 16> Spike2{};
    float LevelOriginality = 0;
    std::vector<MessageTime> MessageList;
    std::vector<MessageTime> DeleteInt;

    // Areas other than the global one take their colour with alpha 0.25.
    void start() override;
    void Start() { start(); }
    void fixedUpdate();
    void MessageOriginality(float ArgumentMessage);

    // Whether p lies in the axis-aligned bounds of this area's collider (for balls too); the
    // global area holds every point, an area without a collider none.
    bool contains(host::Vec3 p) const;

    template <class V>
    void refs(V& v) {
        v(NeironActionList);
    }
    static constexpr auto messages = host::messages(host::on("Start", &AreaScript::Start),
                                                    host::on("MessageOriginality", &AreaScript::MessageOriginality));
};

}  // namespace sim
