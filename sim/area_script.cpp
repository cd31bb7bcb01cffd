#include "sim/area_script.h"

#include <algorithm>

#include "host/physics/collider.h"
#include "host/render/render.h"

namespace sim {

void AreaScript::start() {
    if (Global) return;
    if (auto* mr = object().getComponent<host::MeshRenderer>()) mr->material.color = {ColorR, ColorG, ColorB, 0.25f};
}

void AreaScript::MessageOriginality(float ArgumentMessage) {
    MessageTime m;
    m.Originality = ArgumentMessage;
    m.TimeOrigin = 0.5f;
    MessageList.push_back(m);
}

void AreaScript::fixedUpdate() {
    DeleteInt.clear();
    float sum = 0;
    for (MessageTime& m : MessageList) {
        // Kept as a 32-bit float subtraction: the 51st step is the first to go below 0.
        m.TimeOrigin = m.TimeOrigin + (-0.01f);
        sum += m.Originality;
        if (m.TimeOrigin < 0) DeleteInt.push_back(m);
    }
    // The expiring samples still count in this step.
    LevelOriginality = MessageList.empty() ? 0.0f : sum / static_cast<float>(MessageList.size()) * 100.0f;
    if (!DeleteInt.empty())
        MessageList.erase(std::remove_if(MessageList.begin(), MessageList.end(),
                                         [](const MessageTime& m) { return m.TimeOrigin < 0; }),
                          MessageList.end());
}

bool AreaScript::contains(host::Vec3 p) const {
    // The global area stands for the whole space.
    if (Global) return true;
    auto* c = object().getComponent<host::Collider>();
    return c && c->bounds().contains(p);
}

}  // namespace sim
