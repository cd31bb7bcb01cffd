#pragma once
// What the scene draws, as plain data: cameras, sprites, two-point lines, meshes and 3D
// texts. The OpenGL backend reads these; headless runs simply never draw them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/core/computed.h"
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

// Another component that sets a sprite's colour each time its own state changes (a neuron's
// colours), read when the sprite is read instead of written to it.
class SpritePainter {
public:
    // How many times the painter has set a colour; its colour changes only with this count.
    virtual std::uint32_t paintCount() const = 0;
    virtual Color paintedColor() const = 0;

protected:
    ~SpritePainter() = default;
};

class SpriteRenderer final : public Behaviour<SpriteRenderer> {
public:
    struct ColorField;
    SpriteRenderer() = default;
    // A copy keeps the colour the original shows now, without its painter.
    SpriteRenderer(const SpriteRenderer& o);
    SpriteRenderer& operator=(const SpriteRenderer&) = delete;

    // Read and written like a plain field. With a painter, the painter's colour counts from
    // its first paint after the last write; a colour written after that counts until its next.
    [[no_unique_address]] Computed<SpriteRenderer, Color, ColorField> color;
    float size = 1;  // edge of the camera-facing quad at unit scale
    bool visible = true;
    bool round = false;  // drawn as a disc inside its quad

    Color look() const {
        if (painter_ && painter_->paintCount() != storedAt_) return painter_->paintedColor();
        return stored_;
    }
    void setLook(Color c) {
        stored_ = c;
        storedAt_ = painter_ ? painter_->paintCount() : 0;
    }
    // Hands the colour to a painter from its next paint on (nullptr: back to the stored colour,
    // which keeps the colour shown now). The painter must call paintBy(nullptr) before it goes.
    void paintBy(const SpritePainter* p) {
        stored_ = look();
        painter_ = p;
        storedAt_ = p ? p->paintCount() : 0;
    }
    const SpritePainter* painter() const { return painter_; }

private:
    std::uint32_t storedAt_ = 0;
    Color stored_{1, 1, 1, 1};
    const SpritePainter* painter_ = nullptr;
};

struct SpriteRenderer::ColorField {
    static Color get(const SpriteRenderer& s) { return s.look(); }
    static void set(SpriteRenderer& s, Color c) { s.setLook(c); }
    static std::size_t offset() { return NG_MEMBER_OFFSET(SpriteRenderer, color); }
};

inline SpriteRenderer::SpriteRenderer(const SpriteRenderer& o)
    : Behaviour<SpriteRenderer>(o), size(o.size), visible(o.visible), round(o.round), stored_(o.look()) {}

// The colours and widths of a line.
struct LineLook {
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};
    float startWidth = 0.1f, endWidth = 0.1f;
};

// Another component that sets a line's look at each of its own steps (a synapse's pulse
// display), computed when the line is read instead of written every step.
class LinePainter {
public:
    // How many steps the painter has run; its look changes only with this count.
    virtual std::uint32_t paintSteps() const = 0;
    // The look its last step gave.
    virtual LineLook paintedLook() const = 0;

protected:
    ~LinePainter() = default;
};

class LineRenderer final : public Behaviour<LineRenderer> {
public:
    struct StartColorField;
    struct EndColorField;
    struct StartWidthField;
    struct EndWidthField;

    LineRenderer() = default;
    // A copy keeps the look the original shows now, without its painter.
    LineRenderer(const LineRenderer& o);
    LineRenderer& operator=(const LineRenderer&) = delete;

    Vec3 positions[2];
    // Read and written like plain fields. With a painter, the painter's look counts from its
    // first step after the last write; a value written after that step counts until its next.
    [[no_unique_address]] Computed<LineRenderer, Color, StartColorField> startColor;
    [[no_unique_address]] Computed<LineRenderer, Color, EndColorField> endColor;
    [[no_unique_address]] Computed<LineRenderer, float, StartWidthField> startWidth;
    [[no_unique_address]] Computed<LineRenderer, float, EndWidthField> endWidth;
    bool visible = true;  // the renderer's enabled flag
    void setPosition(int i, Vec3 p) { positions[i] = p; }

    // All four at once, as the fields read now.
    LineLook look() const {
        if (painter_ && painter_->paintSteps() != storedAt_) return painter_->paintedLook();
        return stored_;
    }
    void setLook(const LineLook& l) {
        stored_ = l;
        storedAt_ = painter_ ? painter_->paintSteps() : 0;
    }
    // Hands the look to a painter from its next step on (nullptr: back to stored values, which
    // keep the look shown now). The painter must call paintBy(nullptr) before it goes.
    void paintBy(const LinePainter* p) {
        stored_ = look();
        painter_ = p;
        storedAt_ = p ? p->paintSteps() : 0;
    }
    const LinePainter* painter() const { return painter_; }

private:
    std::uint32_t storedAt_ = 0;  // the painter's step count when stored_ was written
    LineLook stored_;
    const LinePainter* painter_ = nullptr;
};

struct LineRenderer::StartColorField {
    static Color get(const LineRenderer& l) { return l.look().startColor; }
    static void set(LineRenderer& l, Color c) {
        LineLook k = l.look();
        k.startColor = c;
        l.setLook(k);
    }
    static std::size_t offset() { return NG_MEMBER_OFFSET(LineRenderer, startColor); }
};
struct LineRenderer::EndColorField {
    static Color get(const LineRenderer& l) { return l.look().endColor; }
    static void set(LineRenderer& l, Color c) {
        LineLook k = l.look();
        k.endColor = c;
        l.setLook(k);
    }
    static std::size_t offset() { return NG_MEMBER_OFFSET(LineRenderer, endColor); }
};
struct LineRenderer::StartWidthField {
    static float get(const LineRenderer& l) { return l.look().startWidth; }
    static void set(LineRenderer& l, float w) {
        LineLook k = l.look();
        k.startWidth = w;
        l.setLook(k);
    }
    static std::size_t offset() { return NG_MEMBER_OFFSET(LineRenderer, startWidth); }
};
struct LineRenderer::EndWidthField {
    static float get(const LineRenderer& l) { return l.look().endWidth; }
    static void set(LineRenderer& l, float w) {
        LineLook k = l.look();
        k.endWidth = w;
        l.setLook(k);
    }
    static std::size_t offset() { return NG_MEMBER_OFFSET(LineRenderer, endWidth); }
};

inline LineRenderer::LineRenderer(const LineRenderer& o)
    : Behaviour<LineRenderer>(o), positions{o.positions[0], o.positions[1]}, visible(o.visible), stored_(o.look()) {}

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
    float characterSize = 1;
    int fontSize = 0;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool visible = true;
};

}  // namespace host
