/*
 * Uses up the pending index; an unknown one is logged and leaves the current scene standing.
 */
#include "host/core/scene_manager.h"

#include <string>

#include "host/core/world.h"
#include "host/platform/log.h"

namespace host {

void SceneManager::change(World& w) {
    if (pending_ < 0) return;
    const int index = pending_;
    // Cleared first, so a loadScene call from the builder stays pending.
    pending_ = -1;
    auto it = scenes_.find(index);
    if (it == scenes_.end()) {
        log::error("no scene with index " + std::to_string(index));
        return;
    }
    w.destroyScene();
    current_ = index;
    ++changes_;
    w.build(it->second);
}

}  // namespace host
