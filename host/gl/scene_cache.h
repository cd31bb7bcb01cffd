#pragma once
// A copy of the 3D pass drawn in the window's framebuffer, kept so that a frame in which
// nothing drawn has changed can show it again instead of drawing it.
namespace host::gl {

class SceneCache {
public:
    // Needs the GL context current.
    SceneCache();
    ~SceneCache();
    SceneCache(const SceneCache&) = delete;
    SceneCache& operator=(const SceneCache&) = delete;

    // Keeps a copy of the window framebuffer's picture of width x height pixels.
    void keep(int width, int height);
    void forget() { kept_ = false; }
    // Whether it keeps a picture of this size.
    bool holds(int width, int height) const { return kept_ && width == width_ && height == height_; }
    // Copies the kept picture back into the window's framebuffer.
    void show();

private:
    unsigned framebuffer_ = 0, color_ = 0;
    int width_ = 0, height_ = 0;
    bool kept_ = false;
    bool usable_ = true;
};

}  // namespace host::gl
