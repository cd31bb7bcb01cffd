#pragma once
// The scenes a world can load, by index: a scene is the builder that makes its objects. A
// change asked for runs at the start of the next frame; persistent objects stay through it.
#include <cstdint>
#include <functional>
#include <map>

namespace host {

class World;

class SceneManager {
public:
    using Builder = std::function<void(World&)>;

    void registerScene(int index, Builder builder) { scenes_[index] = std::move(builder); }
    void loadScene(int index) { pending_ = index; }
    int currentScene() const { return current_; }
    int pendingScene() const { return pending_; }
    // How many scene changes have run (a scene loaded again counts too).
    std::uint64_t sceneChanges() const { return changes_; }

    // Runs the change asked for, if any: every object that is not persistent dies, then the
    // scene's builder runs.
    void change(World& w);

private:
    std::map<int, Builder> scenes_;
    int current_ = -1, pending_ = -1;
    std::uint64_t changes_ = 0;
};

}  // namespace host
