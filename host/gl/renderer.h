#pragma once
// Draws a world's render data (host/render/render.h) with OpenGL 3.3 core.
//
// Cameras draw in order of depth, each with its clear mode, seeing the objects whose layer
// bit is in its culling mask. Per camera: opaque sprites first, then opaque meshes one by
// one, then opaque lines (so that the parts of lines behind sprites and meshes fail the depth
// test before they are shaded); then everything translucent (colour alpha below 1) back to
// front, sprites and lines in runs between the translucent meshes, each run's one-pixel lines
// before its sprites and ribbons. Only enabled renderers on active, live, non-template
// objects with `visible` set draw.
//
// Sprites are camera-facing quads of edge `size` times the object's scale (`round` ones are
// discs inside that quad); their depth is taken up to half a unit nearer the camera, so a
// line that starts at a sprite's centre runs behind it. Lines are camera-facing ribbons
// between their two world points, their widths in world units (never thinner than one
// pixel). A line under kThinLinePixels wide on the screen at both ends is drawn as a
// one-pixel line instead (two vertices, no quad), in the same colours, and left out when its
// ends fall within one pixel of each other. Meshes use their vertex colours times the material colour; shaders whose name
// holds "Standard" or "Diffuse" are lit by a fixed light, all others are unlit. Wireframe
// meshes draw unlit one-pixel lines along the edges of their faces (not across a flat face).
// TextMesh texts are projected to the screen and drawn with ImGui (drawTexts): a line is
// characterSize x fontSize / 10 world units high (fontSize 0 reads as 13), never under 11
// pixels; texts that would be under 6 pixels are left out (too far away to read, and they
// would crowd each other). They use the window's text fonts (fonts.h), at the font size
// nearest their line height.
//
// The 3D pass of a frame in which nothing drawn has changed (the same cameras, sprites,
// lines and meshes, at the same size) is the last one: it is shown again without drawing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/core/world.h"
#include "host/render/render.h"

struct ImDrawList;

namespace host::gl {

class SceneCache;

// Lines thinner than this on the screen, at both ends, are drawn one pixel wide.
inline constexpr float kThinLinePixels = 1.5f;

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

    // What the 3D pass shown by the last draw() drew, over all cameras.
    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        std::size_t instances = 0;    // sprites and ribbons (camera-facing quads)
        std::size_t thinLines = 0;    // lines drawn one pixel wide
        std::size_t hiddenLines = 0;  // thin lines left out, their ends within one pixel
        std::size_t meshes = 0;
        bool reused = false;          // the pass was drawn in an earlier frame, shown again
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
        const Mesh* mesh;
        std::uint64_t meshHash;  // of its contents when gathered
        float model[16];
        Color color;
        int layer;
        bool lit;
        bool wireframe;
        float depth;  // along the camera's view, for sorting
        Vec3 center;
        // Draws the same (whatever its depth).
        bool same(const MeshItem& o) const;
    };

    // A one-pixel line's end.
    struct ThinVertex {
        float p[3];
        std::uint8_t c[4];
    };
    // What a pass draws, besides the cameras: the frame's gathered data, kept from the last
    // pass drawn to tell whether the next one would draw the same.
    // The renderers' sprites and lines come first in each list, the feeds' lines after them.
    struct Gathered {
        std::vector<Instance> opaque[32];
        std::vector<Instance> translucent[32];
        std::size_t ownOpaque[32] = {}, ownTranslucent[32] = {};  // the renderers' share
        std::vector<MeshItem> meshes;
        std::vector<float> cameras;  // the drawing cameras' views and clear modes, and the size
        struct Feed {
            LineFeed* feed;
            std::uint64_t version;
        };
        std::vector<Feed> feeds;
        bool fed = false;  // the feeds' lines are in the lists
        // The last line colours converted, and their bytes.
        Color lastColors[2] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}};
        std::uint8_t lastBytes[2][4] = {};

        void addLine(int layer, const Vec3 (&ends)[2], const LineLook& look);
        // Every feed numbers its lines.
        bool versioned() const;
        // A pass of this draws what a pass of o drew (o fed, and this too unless versioned).
        bool sameAs(const Gathered& o) const;
    };

    enum class LineDetail { Hidden, Thin, Ribbon };

    void gather(World& world, const std::vector<const Camera*>& cams, const std::vector<CameraView>& views,
                int width, int height);
    // Adds the feeds' lines to g (once a frame).
    void feed(Gathered& g);
    void drawPass(const std::vector<const Camera*>& cams, const std::vector<CameraView>& views, int width, int height);
    void drawCamera(const Camera& cam, const CameraView& view);
    void addThin(const Instance& line);
    void drawInstances(unsigned program, const std::vector<Instance>& items, const CameraView& view);
    // Draws thin_.
    void drawThin(const CameraView& view);
    void drawMesh(const MeshItem& item, const CameraView& view);
    GpuMesh* meshFor(const std::shared_ptr<Mesh>& mesh);
    // Makes (or remakes, when the mesh changed) the outline of a wireframe.
    void outlineFor(GpuMesh& g, const Mesh& mesh);

    // Sprites and ribbons (with the round sprites' discard); ribbons alone, which shade only
    // the fragments that pass the depth test; one-pixel lines.
    unsigned instanceProgram_ = 0, ribbonProgram_ = 0, thinProgram_ = 0, meshProgram_ = 0;
    unsigned instanceVao_ = 0, instanceVbo_ = 0, thinVao_ = 0, thinVbo_ = 0;
    // Six corner numbers a quad, for quadCapacity_ quads.
    unsigned quadIndices_ = 0;
    std::size_t quadCapacity_ = 0;

    // This frame's, and the last pass drawn's.
    Gathered now_, last_;
    bool drawnOnce_ = false;
    std::unique_ptr<SceneCache> cache_;
    // Per camera scratch: sprites and ribbons, one-pixel lines' ends.
    std::vector<Instance> upload_, ribbons_;
    std::vector<ThinVertex> thin_;
    std::vector<Instance> corners_;  // each quad's record four times
    std::vector<std::uint64_t> keys_, keysTmp_;

    std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> gpuMeshes_;
    std::uint64_t frame_ = 0;
    Stats stats_;
};

// Cameras that draw (enabled, on live active non-template objects), in order of depth.
std::vector<const Camera*> drawingCameras(World& world);

}  // namespace host::gl
