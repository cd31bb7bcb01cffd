#pragma once
// What the scene draws, as plain data: cameras, sprites, two-point lines, meshes and 3D
// texts. The OpenGL backend reads these; headless runs simply never draw them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/core/computed.h"
#include "host/render/painted.h"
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

using SpritePainter = Painter<Color>;

class SpriteRenderer final : public Behaviour<SpriteRenderer> {
public:
    struct ColorField;
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;  // keeps the colour shown, not the painter
    SpriteRenderer& operator=(const SpriteRenderer&) = delete;

    // Read and written like a plain field; another component (a neuron) may paint it.
    [[no_unique_address]] Computed<SpriteRenderer, Color, ColorField> color;

private:
    [[no_unique_address]] Painted<Color> look_{Color{1, 1, 1, 1}};

public:
    float size = 1;  // edge of the quad at unit scale
    bool visible = true;
    bool round = false;  // drawn as a disc inside its quad
    // The quad faces the camera; otherwise it lies in its object's x-y plane and turns with it.
    bool facesCamera = true;

    Color look() const { return look_.get(); }
    void paintBy(const SpritePainter* p) { look_.paintBy(p); }
    const SpritePainter* painter() const { return look_.painter(); }
};

struct SpriteRenderer::ColorField {
    static Color get(const SpriteRenderer& s) { return s.look(); }
    static void set(SpriteRenderer& s, Color c) { s.look_.set(c); }
    static std::size_t offset() { return NG_MEMBER_OFFSET(SpriteRenderer, color); }
};

// The colours and widths of a line.
struct LineLook {
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};
    float startWidth = 0.1f, endWidth = 0.1f;
};

// One of a line's four values (0 to 3: start colour, end colour, start width, end width),
// read and written through the whole look of L (a line with look() and setLook()).
template <class L, int I>
struct LineLookField {
    static auto& in(LineLook& k) {
        if constexpr (I == 0) return k.startColor;
        else if constexpr (I == 1) return k.endColor;
        else if constexpr (I == 2) return k.startWidth;
        else return k.endWidth;
    }
    using T = std::remove_reference_t<decltype(in(std::declval<LineLook&>()))>;
    static T get(const L& l) {
        LineLook k = l.look();
        return in(k);
    }
    static void set(L& l, T v) {
        LineLook k = l.look();
        in(k) = v;
        l.setLook(k);
    }
    static std::size_t offset() {
        if constexpr (I == 0) return NG_MEMBER_OFFSET(L, startColor);
        else if constexpr (I == 1) return NG_MEMBER_OFFSET(L, endColor);
        else if constexpr (I == 2) return NG_MEMBER_OFFSET(L, startWidth);
        else return NG_MEMBER_OFFSET(L, endWidth);
    }
};

class LineRenderer final : public Behaviour<LineRenderer> {
public:
    template <int I>
    using LookField = LineLookField<LineRenderer, I>;

    LineRenderer() = default;
    LineRenderer(const LineRenderer&) = default;
    LineRenderer& operator=(const LineRenderer&) = delete;

    Vec3 positions[2];
    // Read and written like plain fields (through the whole look).
    [[no_unique_address]] Computed<LineRenderer, Color, LookField<0>> startColor;
    [[no_unique_address]] Computed<LineRenderer, Color, LookField<1>> endColor;
    [[no_unique_address]] Computed<LineRenderer, float, LookField<2>> startWidth;
    [[no_unique_address]] Computed<LineRenderer, float, LookField<3>> endWidth;

private:
    LineLook look_;

public:
    bool visible = true;  // the renderer's enabled flag
    void setPosition(int i, Vec3 p) { positions[i] = p; }

    // All four at once.
    LineLook look() const { return look_; }
    void setLook(const LineLook& l) { look_ = l; }
};

// Lines that components keep in their own records instead of a LineRenderer (made by the
// million, where a renderer each would double their size). A source hands the sink every
// line it has that is visible; the sink draws it as a LineRenderer on the owner's object
// (when the owner is alive on an active object of the scene, whether enabled or not).
class LineSink {
public:
    virtual void line(const Component& owner, const Vec3 (&ends)[2], const LineLook& look) = 0;

protected:
    ~LineSink() = default;
};
using LineSource = void (*)(World&, LineSink&);

// The world's line sources (a service): each added once.
class LineSources {
public:
    explicit LineSources(World&) {}
    void add(LineSource s) {
        for (LineSource k : list_)
            if (k == s) return;
        list_.push_back(s);
    }
    const std::vector<LineSource>& list() const { return list_; }

private:
    std::vector<LineSource> list_;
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
