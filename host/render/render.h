#pragma once
// What the scene draws, as plain data: cameras, sprites, two-point lines, meshes and 3D
// texts. The OpenGL backend reads these; headless runs simply never draw them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/world.h"

namespace host {

enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

// The screen the cameras draw to, in pixels.
struct Screen {
    int width = 1280;
    int height = 720;
};
Screen& screen();

struct Ray {
    Vec3 origin;
    Vec3 direction;
};

class Camera final : public Behaviour<Camera> {
public:
    float depth = 0;
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    std::uint32_t cullingMask = layers::everything;
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f, farClip = 1000;
    bool orthographic = false;
    float orthographicSize = 5;
    bool mainCamera = false;  // the camera that pointer rays and world-to-screen use

    // Screen point in pixels from the bottom-left corner; z is the distance along the view.
    Vec3 worldToScreenPoint(Vec3 p) const;
    // Ray from the camera through a screen point in pixels from the bottom-left corner.
    Ray screenPointToRay(Vec2 pixel) const;
    static Camera* main(World& w);
};

class SpriteRenderer final : public Behaviour<SpriteRenderer> {
public:
    Color color{1, 1, 1, 1};
    float size = 1;  // edge of the quad at unit scale
    bool visible = true;
    bool round = false;  // drawn as a disc inside its quad
    // The quad faces the camera; otherwise it lies in its object's x-y plane and turns with it.
    bool facesCamera = true;
};

// The colours and widths of a line.
struct LineLook {
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};
    float startWidth = 0.1f, endWidth = 0.1f;
};

class LineRenderer final : public Behaviour<LineRenderer> {
public:
    Vec3 positions[2];
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};
    float startWidth = 0.1f, endWidth = 0.1f;
    bool visible = true;  // the renderer's enabled flag
    void setPosition(int i, Vec3 p) { positions[i] = p; }

    // All four at once.
    LineLook look() const { return {startColor, endColor, startWidth, endWidth}; }
};

// Lines that a subsystem keeps itself instead of in LineRenderers (made by the million, where
// a renderer each would double their size). Each frame the renderer hands every feed a sink;
// the feed gives it each line of its own that shows, and the sink draws it as a LineRenderer
// on the owner's object (when the owner is alive on an active object of the scene).
class LineSink {
public:
    virtual void line(const Component& owner, const Vec3 (&ends)[2], const LineLook& look) = 0;

protected:
    ~LineSink() = default;
};
class LineFeed {
public:
    virtual void feedLines(LineSink& sink) = 0;
    // A number that differs from the one of an earlier frame whenever the lines fed now may
    // differ from those fed then (their ends, looks, owners' state or count), so that a
    // renderer need not feed them to tell. kLinesUnknown: ask every frame.
    static constexpr std::uint64_t kLinesUnknown = 0;
    virtual std::uint64_t linesVersion() const { return kLinesUnknown; }

protected:
    ~LineFeed() = default;
};

// The world's line feeds (a service).
class LineFeeds {
public:
    explicit LineFeeds(World&) {}
    void add(LineFeed& f) { list_.push_back(&f); }
    void remove(LineFeed& f) { std::erase(list_, &f); }
    const std::vector<LineFeed*>& list() const { return list_; }

private:
    std::vector<LineFeed*> list_;
};

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<Color> colors;        // per vertex; empty for none
    std::vector<std::uint32_t> triangles;
    static std::shared_ptr<Mesh> box();   // edge 1, centred
    static std::shared_ptr<Mesh> ball();  // diameter 1, centred
};

struct Material {
    std::string shader = "Standard";
    Color color{1, 1, 1, 1};
};

class MeshRenderer final : public Behaviour<MeshRenderer> {
public:
    std::shared_ptr<Mesh> mesh;
    Material material;
    bool visible = true;
    bool wireframe = false;
};

enum class TextAnchor { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter, LowerCenter };

class TextMesh final : public Behaviour<TextMesh> {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    // Filled behind the text, a little larger than it, when not transparent: a plate that
    // keeps the text readable on whatever lies behind it.
    Color background{0, 0, 0, 0};
    float characterSize = 1;
    int fontSize = 0;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool visible = true;
};

// Sprites are never drawn smaller than this many pixels from their centre to an edge.
constexpr float kMinSpriteHalfPixels = 0.75f;

// Where the ray through the screen point (pixels from the bottom-left corner) meets the
// sprite as the camera draws it (its quad, or the disc inside it): the distance along the ray,
// or none. A hidden sprite is never met.
std::optional<float> spriteHitDistance(const Camera& camera, const SpriteRenderer& sprite, Vec2 pixel);

}  // namespace host
