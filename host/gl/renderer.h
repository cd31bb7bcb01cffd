#pragma once
// Draws a world's render data (host/render/render.h) with OpenGL 3.3 core.
//
// Cameras draw in order of depth, each with its clear mode, seeing the objects whose layer
// bit is in its culling mask. Per camera: opaque sprites and lines in one instanced draw,
// opaque meshes one by one, then everything translucent (colour alpha below 1) back to
// front, sprites and lines again in instanced runs between the translucent meshes. Only
// enabled renderers on active, live, non-template objects with `visible` set draw.
//
// Sprites are camera-facing quads of edge `size` times the object's scale (`round` ones are
// discs inside that quad); their depth is taken up to half a unit nearer the camera, so a
// line that starts at a sprite's centre runs behind it. Lines are camera-facing ribbons
// between their two world points, their widths in world units (never thinner than one
// pixel). Meshes use their vertex colours times the material colour; shaders whose name
// holds "Standard" or "Diffuse" are lit by a fixed light, all others are unlit. Wireframe
// meshes draw unlit one-pixel lines along the edges of their faces (not across a flat face).
// TextMesh texts are projected to the screen and drawn with ImGui (drawTexts): a line is
// characterSize x fontSize / 10 world units high (fontSize 0 reads as 13), never under 11
// pixels; texts that would be under 6 pixels are left out (too far away to read, and they
// would crowd each other). They use the window's text fonts (fonts.h), at the font size
// nearest their line height.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/core/world.h"
#include "host/render/render.h"

struct ImDrawList;

namespace host::gl {

class Renderer {
public:
    // Needs the GL context current.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws every camera of the world into the current framebuffer of this size.
    void draw(World& world, int width, int height);
    // Draws the world's 3D texts, projected through the cameras that see them, onto `list`
    // (ImGui's background list: above the scene, below every window).
    void drawTexts(World& world, ImDrawList* list, int width, int height);

    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        std::size_t instances = 0;  // sprites and lines drawn, over all cameras
        std::size_t meshes = 0;
    };
    const Stats& stats() const { return stats_; }

    // One camera-facing primitive: a line between a and b, or a sprite at a with half sizes
    // w0, w1. Public for the sort helpers.
    struct Instance {
        float a[3];
        float b[3];
        float w0, w1;
        std::uint8_t c0[4];
        std::uint8_t c1[4];
        float kind;  // 0 line, 1 square sprite, 2 round sprite; 3 and 4 the same lying in their plane
    };
    struct CameraView;

private:
    struct GpuMesh;
    struct MeshItem {
        const MeshRenderer* renderer;
        float model[16];
        Color color;
        int layer;
        bool lit;
        float depth;  // along the camera's view, for sorting
        Vec3 center;
    };

    void gather(World& world);
    void drawCamera(const Camera& cam, const CameraView& view);
    void drawInstances(const std::vector<Instance>& items, std::size_t first, std::size_t count,
                       const CameraView& view);
    void drawMesh(const MeshItem& item, const CameraView& view);
    GpuMesh* meshFor(const std::shared_ptr<Mesh>& mesh);
    // Makes (or remakes, when the mesh changed) the outline of a wireframe.
    void outlineFor(GpuMesh& g, const Mesh& mesh);

    unsigned instanceProgram_ = 0, meshProgram_ = 0;
    unsigned instanceVao_ = 0, instanceVbo_ = 0;
    std::size_t instanceCapacity_ = 0;

    // Gathered once per frame, by layer.
    std::vector<Instance> opaque_[32];
    std::vector<Instance> translucent_[32];
    std::vector<MeshItem> meshes_;
    // Per camera scratch.
    std::vector<Instance> upload_;
    std::vector<std::uint64_t> keys_, keysTmp_;

    std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> gpuMeshes_;
    std::uint64_t frame_ = 0;
    Stats stats_;
};

// Cameras that draw (enabled, on live active non-template objects), in order of depth.
std::vector<const Camera*> drawingCameras(World& world);

}  // namespace host::gl
