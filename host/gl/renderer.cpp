// Sections: matrices · shaders · gathering · sorting · cameras · the pass · quads ·
// one-pixel lines · meshes · texts.
#include "host/gl/renderer.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "host/gl/fonts.h"
#include "host/gl/gl_api.h"
#include "host/gl/scene_cache.h"
#include "host/platform/log.h"

namespace host::gl {

// ---- matrices (column-major, as GL reads them)

namespace {

// Starts as the identity, so code that builds a matrix writes just the elements that differ.
// Element (row, col) lies at col * 4 + row: the translation's y, at(1, 3), is m[13].
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
};

// The product applies b first and a second to a column vector, which is why the camera's matrix is
// written proj * view.
Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.at(i, k) * b.at(k, j);
            r.at(i, j) = s;
        }
    return r;
}

// Position, rotation and scale as one matrix.
Mat4 modelMatrix(Vec3 p, Quat q, Vec3 s) {
    // The columns are the object's scaled axes after rotation, so a point is scaled first, then
    // rotated, then moved. The bottom row stays 0, 0, 0, 1 from the identity.
    Vec3 x = q * Vec3{s.x, 0, 0}, y = q * Vec3{0, s.y, 0}, z = q * Vec3{0, 0, s.z};
    Mat4 r;
    r.at(0, 0) = x.x, r.at(1, 0) = x.y, r.at(2, 0) = x.z;
    r.at(0, 1) = y.x, r.at(1, 1) = y.y, r.at(2, 1) = y.z;
    r.at(0, 2) = z.x, r.at(1, 2) = z.y, r.at(2, 2) = z.z;
    r.at(0, 3) = p.x, r.at(1, 3) = p.y, r.at(2, 3) = p.z;
    return r;
}

// A live component on an active object of the scene (not a template).
bool onDrawableObject(const Component& c) {
    // Leaves out the component's own enabled flag, which drawable adds. The sink in feed uses this
    // weaker test because the feed decides for itself which lines show.
    const Object& o = c.object();
    return c.alive() && o.activeInHierarchy() && !o.isTemplate() && !o.dead();
}

bool drawable(const Component& c) { return c.enabled() && onDrawableObject(c); }

// What toColor32 gives, without a library call per channel: for a product from 0.5 up to
// 254.5, adding 0.5 in double precision is exact, so truncating it rounds half away from zero.
std::uint8_t toByte(float v) {
    const float x = v * 255.0f;
    // Written as a negated comparison so that NaN also ends here and gives 0. For v = 0.5, x is
    // 127.5, and the last line makes 128 of it.
    if (!(x >= 0.5f)) return 0;
    if (x >= 254.5f) return x < 0x1p63f ? 255 : 0;  // lround overflows from 2^63 on, and clamps to 0
    return static_cast<std::uint8_t>(static_cast<double>(x) + 0.5);
}

void toBytes(Color c, std::uint8_t out[4]) {
    out[0] = toByte(c.r), out[1] = toByte(c.g), out[2] = toByte(c.b), out[3] = toByte(c.a);
}

// A plain, case-sensitive search within the name: a shader with neither word in it is drawn in its
// flat colour.
bool litShader(const std::string& name) {
    return name.find("Standard") != std::string::npos || name.find("Diffuse") != std::string::npos;
}

// ---- shaders

const char* kInstanceVs = R"(#version 330 core
layout(location = 0) in vec3 aA;
layout(location = 1) in vec3 aB;
layout(location = 2) in vec2 aW;
layout(location = 3) in vec4 aC0;
layout(location = 4) in vec4 aC1;
layout(location = 5) in float aKind;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uCamFwd;
uniform float uOrtho;
uniform float uPixel;
out vec4 vColor;
out vec2 vUV;
flat out float vKind;
vec3 turn(vec4 q, vec3 v) { return v + 2.0 * cross(q.xyz, cross(q.xyz, v) + q.w * v); }
void main() {
    float sx = (gl_VertexID & 1) == 0 ? -1.0 : 1.0;
    float sy = (gl_VertexID & 2) == 0 ? -1.0 : 1.0;
    vec3 p;
    if (aKind < 0.5) {
        float t = sy < 0.0 ? 0.0 : 1.0;
        vec3 at = mix(aA, aB, t);
        vec3 toCam = uOrtho > 0.5 ? -uCamFwd : uCamPos - at;
        vec3 side = cross(aB - aA, toCam);
        float len = length(side);
        side = len > 1e-12 ? side / len : uCamRight;
        float depth = uOrtho > 0.5 ? 1.0 : max(dot(at - uCamPos, uCamFwd), 1e-4);
        float w = max(mix(aW.x, aW.y, t), uPixel * depth);
        p = at + side * (0.5 * w * sx);
        vColor = mix(aC0, aC1, t);
    } else {
        float depth = uOrtho > 0.5 ? 1.0 : max(dot(aA - uCamPos, uCamFwd), 1e-4);
        // Never below 0.75 pixels from the centre to an edge (kMinSpriteHalfPixels).
        vec2 h = max(vec2(aW.x, aW.y), vec2(0.75 * uPixel * depth));
        vec3 right = uCamRight, up = uCamUp;
        if (aKind > 2.5) {
            // A sprite that lies in its object's x-y plane: aB is its rotation's x, y, z.
            vec4 q = vec4(aB, sqrt(max(1.0 - dot(aB, aB), 0.0)));
            right = turn(q, vec3(1.0, 0.0, 0.0));
            up = turn(q, vec3(0.0, 1.0, 0.0));
        }
        p = aA + right * (sx * h.x) + up * (sy * h.y);
        // Nearer by up to half a unit along the ray to the camera: the picture is the same,
        // but lines that start at the sprite's centre (synapses, bindings) pass behind it.
        float bias = min(max(h.x, h.y), 0.5);
        if (uOrtho < 0.5) bias = min(bias, 0.25 * depth);  // never toward the near plane
        vec3 toCam = uOrtho > 0.5 ? -uCamFwd : normalize(uCamPos - p);
        p += toCam * bias;
        vColor = aC0;
    }
    vUV = vec2(sx, sy);
    vKind = aKind;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Kinds as gather sets them: 1 a square sprite, 2 a round one, 3 and 4 the same two lying in their
// object's plane, 0 a line. The test picks out 2 and 4. vUV runs from -1 to 1 over the quad, so r
// is the squared distance from the centre: a corner has r = 2 and is discarded, and at the rim the
// colour falls to 0.7 of itself.
const char* kInstanceFs = R"(#version 330 core
in vec4 vColor;
in vec2 vUV;
flat in float vKind;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (vKind > 1.5 && abs(vKind - 3.0) > 0.5) {
        float r = dot(vUV, vUV);
        if (r > 1.0) discard;
        // A little shade toward the rim; the centre keeps the exact colour.
        c.rgb *= 1.0 - 0.3 * smoothstep(0.55, 1.0, r);
    }
    fragColor = c;
}
)";

// Lines, ribbons or one-pixel: their colour as it is. No fragment is discarded, so the depth
// test can come before the shading.
const char* kLineFs = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The two inputs must keep the locations the constructor gives thinVao_. There is no width here:
// the line's width is GL's own, and the record's widths are dropped in addThin.
const char* kThinVs = R"(#version 330 core
layout(location = 0) in vec3 aP;
layout(location = 1) in vec4 aC;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aC;
    gl_Position = uViewProj * vec4(aP, 1.0);
}
)";

// Passes the world position on so that the fragment shader can work out a face normal from it; the
// vertices carry no normals. The vertex colour and the material's colour are multiplied, alpha
// included.
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec4 uColor;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vColor = aColor * uColor;
    gl_Position = uViewProj * w;
}
)";

// The normal comes from how the world position changes between neighbouring pixels, which makes
// each triangle flat shaded. Its sign depends on the side seen, so abs lights both sides alike;
// that matters because drawPass turns face culling off. Brightness runs from 0.55 to 1.
const char* kMeshFs = R"(#version 330 core
in vec4 vColor;
in vec3 vWorld;
uniform int uLit;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uLit != 0) {
        vec3 n = cross(dFdx(vWorld), dFdy(vWorld));
        // A face seen edge-on has no normal to light it by; it keeps its colour.
        float len = length(n);
        if (len > 1e-12) {
            float l = 0.55 + 0.45 * abs(dot(n / len, normalize(vec3(0.35, 0.8, -0.48))));
            c.rgb *= l;
        }
    }
    fragColor = c;
}
)";

// A failure is logged with the driver's message, and the shader is returned all the same; link
// then goes on and logs its own failure.
unsigned compile(unsigned kind, const char* src) {
    unsigned s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        log::error(std::string("shader does not compile: ") + info);
    }
    return s;
}

unsigned link(const char* vs, const char* fs) {
    unsigned p = glCreateProgram();
    unsigned v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    int ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetProgramInfoLog(p, sizeof info, nullptr, info);
        log::error(std::string("shader program does not link: ") + info);
    }
    // A shader attached to a program is just marked by this call; GL frees it when the program
    // itself is deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

// ---- sorting: 64-bit records ordered by their high 32 bits, stable

void radixSortHigh(std::vector<std::uint64_t>& v, std::vector<std::uint64_t>& tmp) {
    // Short lists are left to the standard sort; longer ones take four counting passes, one for
    // each byte from bit 32 up. Both ways are stable and ignore the low half, so records of equal
    // depth keep the order in which they were pushed.
    if (v.size() < 2048) {
        std::stable_sort(v.begin(), v.end(), [](std::uint64_t a, std::uint64_t b) { return (a >> 32) < (b >> 32); });
        return;
    }
    tmp.resize(v.size());
    for (int pass = 0; pass < 4; ++pass) {
        int shift = 32 + pass * 8;
        // Counts are stored one place up, so after the running sum count[b] is the first slot for
        // byte b. For bytes 2, 0, 2 the sums are count[0] = 0 and count[2] = 1: the 0 goes to slot
        // 0 and the two 2s to slots 1 and 2, in their old order.
        std::size_t count[257] = {};
        for (auto k : v) ++count[((k >> shift) & 0xFF) + 1];
        for (int i = 0; i < 256; ++i) count[i + 1] += count[i];
        for (auto k : v) tmp[count[(k >> shift) & 0xFF]++] = k;
        // Swapping after each pass leaves the newest order in v, where the next pass and the
        // caller look for it.
        v.swap(tmp);
    }
}

// A key that sorts the farthest first.
std::uint32_t farFirst(float depth) {
    // The bits of a non-negative float already sort as an integer, while negative ones sort
    // backwards, hence the two cases. Depth 1 ends as 0x407FFFFF and depth 2 as 0x3FFFFFFF, so the
    // farther one has the smaller key and comes first.
    std::uint32_t u;
    std::memcpy(&u, &depth, 4);
    u = (u & 0x80000000u) ? ~u : (u | 0x80000000u);  // ascending order of depth
    return ~u;
}

}  // namespace

// ---- cameras

struct Renderer::CameraView {
    Mat4 viewProj;
    Vec3 pos, right, up, fwd;
    bool ortho = false;
    float pixel = 0;  // world size of one pixel at unit depth (orthographic: at any depth)
    float nearClip = 0.3f;
    std::uint32_t mask = 0;
    int width = 1, height = 1;

    // Screen point in pixels from the top-left, and the view depth.
    bool toScreen(Vec3 p, float& sx, float& sy, float& depth) const {
        // Clip-space z is not computed: the depth handed back is the distance along the camera's
        // forward axis, in world units, which is what sizes in pixels are worked out from.
        float x = viewProj.at(0, 0) * p.x + viewProj.at(0, 1) * p.y + viewProj.at(0, 2) * p.z + viewProj.at(0, 3);
        float y = viewProj.at(1, 0) * p.x + viewProj.at(1, 1) * p.y + viewProj.at(1, 2) * p.z + viewProj.at(1, 3);
        float w = viewProj.at(3, 0) * p.x + viewProj.at(3, 1) * p.y + viewProj.at(3, 2) * p.z + viewProj.at(3, 3);
        depth = dot(p - pos, fwd);
        // On false depth has been written but sx and sy have not, so callers must not read them.
        if (depth < nearClip) return false;
        // Guards the divisions below. With a perspective camera w is the depth itself, which can
        // come near 0 when nearClip is 0 or less; with an orthographic one it is 1.
        if (std::fabs(w) < 1e-9f) return false;
        sx = (x / w * 0.5f + 0.5f) * static_cast<float>(width);
        // Clip space has y upward and the screen has it downward: y / w = 1 gives 0, the top row,
        // and -1 gives the full height.
        sy = (0.5f - y / w * 0.5f) * static_cast<float>(height);
        return true;
    }
    LineDetail detailOf(const Instance& line) const;
};

namespace {

Renderer::Stats emptyStats() { return {}; }

}  // namespace

// The GL copy of one mesh, owned through gpuMeshes_. hash describes the content now in the
// buffers, linesHash the content the outline was made from; when they differ outlineFor rebuilds
// the outline. The outline has its own index buffer but reads its vertices from vbo.
struct Renderer::GpuMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
    // The outline drawn for wireframe renderers (made on first need): the edges of the
    // faces, without the ones inside a flat face.
    unsigned lineVao = 0, lineEbo = 0;
    int lineIndexCount = 0;
    std::uint64_t linesHash = 0;
    bool linesMade = false;
    std::uint64_t hash = 0;
    // Frame numbers from frame_: the first limits hashing to once a frame, the second tells draw
    // how long the mesh has gone undrawn.
    std::uint64_t hashedFrame = 0, usedFrame = 0;
    // Weak, so this copy does not keep the mesh alive. It also tells a living mesh from a new one
    // that was allocated at the same address.
    std::weak_ptr<Mesh> source;
    // True when some vertex has alpha below 1. The mesh then goes to the sorted translucent stage
    // even if its material is opaque.
    bool translucentVertex = false;
    bool valid = false;
    // Deletes GL objects, so the context that made them must be current whenever an entry of
    // gpuMeshes_ is erased or reset. The outline's names are 0 if no wireframe was ever needed.
    ~GpuMesh() {
        if (lineEbo) glDeleteBuffers(1, &lineEbo);
        if (lineVao) glDeleteVertexArrays(1, &lineVao);
        if (ebo) glDeleteBuffers(1, &ebo);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
    }
};

// Lowest depth first, so a camera with a higher depth draws over the ones before it. Cameras of
// equal depth keep the pool's order, which keeps the picture steady from frame to frame.
std::vector<const Camera*> drawingCameras(World& world) {
    std::vector<const Camera*> cams;
    if (auto* p = world.findPool<Camera>())
        p->forEach([&](Camera& c) {
            if (drawable(c)) cams.push_back(&c);
        });
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cams;
}

namespace {

Renderer::CameraView viewOf(const Camera& cam, int width, int height);

}  // namespace

// Needs a current GL context. The vertex layouts are recorded once here; they refer to the buffers
// by name, so later draws can refill those buffers without describing the layout again.
Renderer::Renderer() {
    stats_ = emptyStats();
    instanceProgram_ = link(kInstanceVs, kInstanceFs);
    ribbonProgram_ = link(kInstanceVs, kLineFs);
    thinProgram_ = link(kThinVs, kLineFs);
    meshProgram_ = link(kMeshVs, kMeshFs);
    cache_ = std::make_unique<SceneCache>();
    glGenVertexArrays(1, &instanceVao_);
    glGenBuffers(1, &instanceVbo_);
    glBindVertexArray(instanceVao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // Describes one field of Instance for one shader input; the numbers must match the layout
    // locations in kInstanceVs. With norm set, a byte of 255 reaches the shader as 1.0.
    auto attrib = [&](unsigned loc, int n, unsigned type, bool norm, std::size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, type, norm ? GL_TRUE : GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, GL_FLOAT, false, offsetof(Instance, a));
    attrib(1, 3, GL_FLOAT, false, offsetof(Instance, b));
    // One input of two floats that begins at w0, so w1 must directly follow w0 in Instance. The
    // same goes for the components of a, b and the colours.
    attrib(2, 2, GL_FLOAT, false, offsetof(Instance, w0));
    attrib(3, 4, GL_UNSIGNED_BYTE, true, offsetof(Instance, c0));
    attrib(4, 4, GL_UNSIGNED_BYTE, true, offsetof(Instance, c1));
    attrib(5, 1, GL_FLOAT, false, offsetof(Instance, kind));
    glGenBuffers(1, &quadIndices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);  // kept by the vertex array

    glGenVertexArrays(1, &thinVao_);
    glGenBuffers(1, &thinVbo_);
    glBindVertexArray(thinVao_);
    glBindBuffer(GL_ARRAY_BUFFER, thinVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ThinVertex), reinterpret_cast<const void*>(offsetof(ThinVertex, p)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ThinVertex),
                          reinterpret_cast<const void*>(offsetof(ThinVertex, c)));
    glBindVertexArray(0);
}

Renderer::~Renderer() {
    // Cleared by hand because GpuMesh's destructor calls GL: the context must still be current at
    // this point, as for the deletions below.
    gpuMeshes_.clear();
    cache_.reset();
    glDeleteBuffers(1, &thinVbo_);
    glDeleteVertexArrays(1, &thinVao_);
    glDeleteBuffers(1, &quadIndices_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &instanceVao_);
    for (unsigned p : {instanceProgram_, ribbonProgram_, thinProgram_, meshProgram_}) glDeleteProgram(p);
}

// ---- gathering: once per frame, by layer

void Renderer::gather(World& world, const std::vector<const Camera*>& cams, const std::vector<CameraView>& views,
                      int width, int height) {
    // Refills now_ from the scene; clearing the vectors keeps their storage, so a steady scene
    // allocates little. Everything that can change the picture has to be recorded here, or sameAs
    // would take a changed frame for the last one.
    Gathered& g = now_;
    for (int l = 0; l < 32; ++l) {
        g.opaque[l].clear();
        g.translucent[l].clear();
    }
    g.meshes.clear();
    // A flat list of floats holding the window size and then each camera's view and clearing, so
    // that one vector comparison in sameAs covers all of them. A new camera setting that affects
    // drawing belongs in it too.
    g.cameras.assign({static_cast<float>(width), static_cast<float>(height)});
    for (std::size_t i = 0; i < cams.size(); ++i) {
        const Camera& c = *cams[i];
        const CameraView& v = views[i];
        g.cameras.insert(g.cameras.end(), v.viewProj.m, v.viewProj.m + 16);
        // The mask goes in as two halves because a float holds whole numbers exactly just up to
        // 2^24. A mask of 0xFFFFFFFF becomes 65535 twice, and no single bit is lost to rounding.
        g.cameras.insert(g.cameras.end(), {v.pos.x, v.pos.y, v.pos.z, v.right.x, v.right.y, v.right.z, v.up.x, v.up.y,
                                           v.up.z, v.fwd.x, v.fwd.y, v.fwd.z, v.ortho ? 1.0f : 0.0f, v.pixel,
                                           v.nearClip, static_cast<float>(v.mask >> 16),
                                           static_cast<float>(v.mask & 0xFFFF), static_cast<float>(c.clearFlags),
                                           c.backgroundColor.r, c.backgroundColor.g, c.backgroundColor.b,
                                           c.backgroundColor.a});
    }

    if (auto* p = world.findPool<SpriteRenderer>())
        p->forEach([&](SpriteRenderer& s) {
            if (!s.visible || !drawable(s)) return;
            const Color color = s.color;
            if (color.a <= 0) return;
            const Object& o = s.object();
            Vec3 pos = o.position(), sc = o.lossyScale();
            Instance in{};
            // Both ends start at the centre. A sprite that faces the camera leaves b unused in the
            // shader; one that lies in its plane gets its rotation put there below.
            in.a[0] = in.b[0] = pos.x, in.a[1] = in.b[1] = pos.y, in.a[2] = in.b[2] = pos.z;
            // For a sprite these are half sizes, from centre to edge, while for a line they are
            // full widths. Size 2 with scale 3 gives 3. A mirrored, negative scale still gives a
            // positive size.
            in.w0 = std::fabs(s.size * sc.x) * 0.5f;
            in.w1 = std::fabs(s.size * sc.y) * 0.5f;
            toBytes(color, in.c0);
            std::memcpy(in.c1, in.c0, 4);
            in.kind = s.round ? 2.0f : 1.0f;
            if (!s.facesCamera) {
                // Its rotation, with w kept at or above 0 so that x, y and z alone give it.
                Quat q = o.rotation();
                float sign = q.w < 0 ? -1.0f : 1.0f;
                in.b[0] = q.x * sign, in.b[1] = q.y * sign, in.b[2] = q.z * sign;
                // Turns kind 1 into 3 and 2 into 4, which the shaders read as the same shape lying
                // in its object's plane.
                in.kind += 2;
            }
            int layer = o.layer() & 31;
            // Decided by the rounded byte, not the float: an alpha of 0.999 rounds to 255 and
            // counts as opaque, so it is neither sorted nor blended.
            std::vector<Instance>& list = in.c0[3] < 255 ? g.translucent[layer] : g.opaque[layer];
            list.push_back(in);
        });

    if (auto* p = world.findPool<LineRenderer>())
        p->forEach([&](LineRenderer& l) {
            if (l.visible && drawable(l)) g.addLine(l.object().layer(), l.positions, l.look());
        });
    // Just the version is taken here; the lines are fetched later by feed. A frame in which no
    // version changed can then be recognised without asking for a single line.
    g.feeds.clear();
    if (auto* feeds = world.findService<LineFeeds>())
        for (LineFeed* feed : feeds->list()) g.feeds.push_back({feed, feed->linesVersion()});

    if (auto* p = world.findPool<MeshRenderer>())
        p->forEach([&](MeshRenderer& m) {
            if (!m.visible || !m.mesh || m.mesh->triangles.empty() || m.material.color.a <= 0 || !drawable(m)) return;
            const Object& o = m.object();
            // Uploads the mesh if its content changed. A null result means triangle indices past
            // the vertices, and the renderer is left out of this frame.
            GpuMesh* gpu = meshFor(m.mesh);
            if (!gpu) return;
            // Holds copies of what the picture depends on, so that next frame's comparison sees
            // changes made to the component meanwhile. The renderer pointer in last frame's items
            // is compared but not followed, since that component may be gone by then.
            MeshItem it;
            it.renderer = &m;
            it.mesh = m.mesh.get();
            it.meshHash = gpu->hash;
            Mat4 model = modelMatrix(o.position(), o.rotation(), o.lossyScale());
            std::memcpy(it.model, model.m, sizeof it.model);
            it.color = m.material.color;
            it.layer = o.layer() & 31;
            it.lit = litShader(m.material.shader);
            it.wireframe = m.wireframe;
            it.depth = 0;
            it.center = o.position();
            g.meshes.push_back(it);
        });
    // Marks where the scene's own sprites and lines end in each list. feed appends after these
    // marks, and sameAs can then compare the scene's part alone. It must run before anything is
    // fed.
    for (int l = 0; l < 32; ++l) {
        g.ownOpaque[l] = g.opaque[l].size();
        g.ownTranslucent[l] = g.translucent[l].size();
    }
    g.fed = false;
}

// Appends the feeds' lines to the lists at most once for each gather; the flag makes draw's second
// call do nothing when the lines were already fetched for the comparison.
void Renderer::feed(Gathered& g) {
    if (g.fed) return;
    g.fed = true;
    struct Sink final : LineSink {
        Gathered& g;
        explicit Sink(Gathered& gathered) : g(gathered) {}
        void line(const Component& owner, const Vec3 (&ends)[2], const LineLook& look) override {
            // Whether a line of its own shows is its owner's (the feed's) choice.
            if (onDrawableObject(owner)) g.addLine(owner.object().layer(), ends, look);
        }
    } sink{g};
    for (const Gathered::Feed& f : g.feeds) f.feed->feedLines(sink);
}

// A line is dropped just when both ends have no width or both are fully transparent; one that
// tapers or fades to nothing at one end is kept.
void Renderer::Gathered::addLine(int layer, const Vec3 (&ends)[2], const LineLook& look) {
    if (look.startWidth <= 0 && look.endWidth <= 0) return;
    if (look.startColor.a <= 0 && look.endColor.a <= 0) return;
    Instance in{};
    in.a[0] = ends[0].x, in.a[1] = ends[0].y, in.a[2] = ends[0].z;
    in.b[0] = ends[1].x, in.b[1] = ends[1].y, in.b[2] = ends[1].z;
    in.w0 = std::max(look.startWidth, 0.0f);
    in.w1 = std::max(look.endWidth, 0.0f);
    // Lines come in runs of one look (a feed's lines at rest): its bytes are worked out once.
    if (std::memcmp(&look.startColor, &lastColors[0], sizeof(Color)) != 0 ||
        std::memcmp(&look.endColor, &lastColors[1], sizeof(Color)) != 0) {
        // The colours and their bytes are replaced together, so that the bytes always belong to
        // the colours they are compared by. The comparison is on raw bits: a difference costs one
        // more conversion at worst.
        lastColors[0] = look.startColor;
        lastColors[1] = look.endColor;
        toBytes(look.startColor, lastBytes[0]);
        toBytes(look.endColor, lastBytes[1]);
    }
    std::memcpy(in.c0, lastBytes[0], 4);
    std::memcpy(in.c1, lastBytes[1], 4);
    in.kind = 0;
    // One translucent end is enough to need blending along the line, so it goes to the sorted
    // list.
    std::vector<Instance>& list = in.c0[3] < 255 || in.c1[3] < 255 ? translucent[layer & 31] : opaque[layer & 31];
    list.push_back(in);
}

// Leaves out depth, which is worked out anew for each camera, and center, which is already in the
// model matrix as its translation.
bool Renderer::MeshItem::same(const MeshItem& o) const {
    return renderer == o.renderer && mesh == o.mesh && meshHash == o.meshHash &&
           std::memcmp(model, o.model, sizeof model) == 0 && color.r == o.color.r && color.g == o.color.g &&
           color.b == o.color.b && color.a == o.color.a && layer == o.layer && lit == o.lit && wireframe == o.wireframe;
}

// True when drawing this frame would give the picture of o. Order counts: the same instances
// gathered in another order compare as different, which costs a redraw but not a wrong picture.
bool Renderer::Gathered::sameAs(const Gathered& o) const {
    if (cameras != o.cameras || meshes.size() != o.meshes.size() || feeds.size() != o.feeds.size()) return false;
    for (std::size_t i = 0; i < meshes.size(); ++i)
        if (!meshes[i].same(o.meshes[i])) return false;
    // Feeds that number their lines are taken at their word; the others' lines are compared.
    for (std::size_t i = 0; i < feeds.size(); ++i)
        if (feeds[i].feed != o.feeds[i].feed || feeds[i].version != o.feeds[i].version) return false;
    // When all feeds have versions, this frame's lines have not been fetched yet while the last
    // frame's lists contain theirs. With 10 lines of the scene's own and 1000 fed, the lists hold
    // 10 and 1010 entries, so just the first 10 are compared. Otherwise both were fed and are
    // compared whole.
    const bool byVersion = versioned();
    auto sameRun = [](const std::vector<Instance>& a, std::size_t na, const std::vector<Instance>& b, std::size_t nb) {
        // Comparing raw bytes works because each Instance is zeroed before it is filled. The check
        // for 0 keeps the null data pointer of an empty vector out of memcmp.
        return na == nb && (na == 0 || std::memcmp(a.data(), b.data(), na * sizeof(Instance)) == 0);
    };
    for (int l = 0; l < 32; ++l) {
        const std::size_t no = byVersion ? ownOpaque[l] : opaque[l].size();
        const std::size_t nt = byVersion ? ownTranslucent[l] : translucent[l].size();
        const std::size_t po = byVersion ? o.ownOpaque[l] : o.opaque[l].size();
        const std::size_t pt = byVersion ? o.ownTranslucent[l] : o.translucent[l].size();
        if (!sameRun(opaque[l], no, o.opaque[l], po) || !sameRun(translucent[l], nt, o.translucent[l], pt)) return false;
    }
    return true;
}

// With no feeds at all this is true, so a scene without them takes the shorter comparison.
bool Renderer::Gathered::versioned() const {
    return std::all_of(feeds.begin(), feeds.end(), [](const Feed& f) { return f.version != LineFeed::kLinesUnknown; });
}

// ---- cameras

namespace {

// Builds the matrix and the axes from the camera's object and settings. Forward is +z, so depth
// grows away from the camera, and the projection's sign conventions below follow from that.
Renderer::CameraView viewOf(const Camera& cam, int width, int height) {
    Renderer::CameraView v;
    const Object& o = cam.object();
    Quat q = o.rotation();
    v.pos = o.position();
    v.right = q * Vec3{1, 0, 0};
    v.up = q * Vec3{0, 1, 0};
    v.fwd = q * Vec3{0, 0, 1};
    v.ortho = cam.orthographic;
    v.mask = cam.cullingMask;
    v.width = std::max(width, 1);
    v.height = std::max(height, 1);
    // The camera's own value is kept for toScreen and detailOf, while the projection uses the
    // corrected n.
    v.nearClip = cam.nearClip;
    float aspect = static_cast<float>(v.width) / static_cast<float>(v.height);
    // The projection divides by f - n, and a perspective one needs n above 0. A far plane at or
    // before the near one is moved to just behind it.
    float n = std::max(cam.nearClip, 1e-4f), f = std::max(cam.farClip, n + 1e-3f);

    Mat4 view;  // rows: right, up, forward; then the translation
    Vec3 axes[3] = {v.right, v.up, v.fwd};
    for (int r = 0; r < 3; ++r) {
        view.at(r, 0) = axes[r].x, view.at(r, 1) = axes[r].y, view.at(r, 2) = axes[r].z;
        // Moves the camera to the origin in its own axes. For a camera at (0, 0, -10) looking
        // along +z the last entry of the forward row is 10, so the world's origin gets depth 10.
        view.at(r, 3) = -dot(axes[r], v.pos);
    }
    Mat4 proj;
    if (cam.orthographic) {
        // orthographicSize is half the visible height. A size of 5 in a 1600 by 800 window gives
        // ws = 10 and a pixel of 10 / 800 = 0.0125 world units, the same at all depths.
        float hs = std::max(cam.orthographicSize, 1e-4f), ws = hs * aspect;
        proj.at(0, 0) = 1 / ws;
        proj.at(1, 1) = 1 / hs;
        proj.at(2, 2) = 2 / (f - n);
        proj.at(2, 3) = -(f + n) / (f - n);
        v.pixel = 2 * hs / static_cast<float>(v.height);
    } else {
        // The field of view is vertical and in degrees; the clamp keeps the tangent finite and
        // above 0. At 90 degrees t is 1, so in a window 800 pixels high one pixel is 0.0025 units
        // at depth 1 and 0.025 at depth 10.
        float t = std::tan(std::clamp(cam.fieldOfView, 1.0f, 179.0f) * 0.5f * 0.017453292f);
        float fl = 1 / t;
        proj.at(0, 0) = fl / aspect;
        proj.at(1, 1) = fl;
        proj.at(2, 2) = (f + n) / (f - n);
        proj.at(2, 3) = -2 * f * n / (f - n);
        // Puts the depth itself into w, positive in front of the camera. Together with the two
        // entries above, depth n comes out at -1 after the division and depth f at 1.
        proj.at(3, 2) = 1;
        proj.at(3, 3) = 0;
        v.pixel = 2 * t / static_cast<float>(v.height);
    }
    v.viewProj = proj * view;
    return v;
}

}  // namespace

// Gathers the scene, then either shows the kept picture or draws a new one. The state moves in
// steps: a changed frame is drawn and remembered, the first frame equal to it is drawn again and
// kept, and later equal frames are shown from the cache.
void Renderer::draw(World& world, int width, int height) {
    ++frame_;
    auto cams = drawingCameras(world);
    std::vector<CameraView> views;
    views.reserve(cams.size());
    for (const Camera* c : cams) views.push_back(viewOf(*c, width, height));
    gather(world, cams, views, width, height);
    // Feeds that cannot say whether their lines changed are fed to compare them.
    if (!now_.versioned()) feed(now_);
    // Forget meshes no longer drawn.
    for (auto it = gpuMeshes_.begin(); it != gpuMeshes_.end();) {
        // Runs after gather, which stamped the meshes in use with this frame's number, so those
        // stay. A mesh that is merely hidden keeps its buffers for 120 frames, which avoids an
        // upload if it soon returns.
        if (it->second->source.expired() || frame_ - it->second->usedFrame > 120) it = gpuMeshes_.erase(it);
        else ++it;
    }

    const bool same = drawnOnce_ && now_.sameAs(last_);
    if (same && cache_->holds(width, height)) {
        // A scissor box or colour mask left set by other drawing would cut down the picture shown.
        // The counts in stats_ stay those of the last pass really drawn; just the reused mark is
        // added.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        cache_->show();
        stats_.reused = true;
        return;
    }
    stats_ = emptyStats();
    feed(now_);
    drawPass(cams, views, width, height);
    // The window's framebuffer keeps nothing past the frame's swap, so a pass is kept once it
    // has been drawn twice alike: the frames after it show it while nothing changes.
    if (same) {
        // No swap is needed here, since last_ already describes this very picture.
        cache_->keep(width, height);
    } else {
        cache_->forget();
        // Besides remembering this frame, the swap hands the older lists to the next gather, which
        // clears and reuses their storage.
        std::swap(now_, last_);
    }
    drawnOnce_ = true;
}

void Renderer::drawPass(const std::vector<const Camera*>& cams, const std::vector<CameraView>& views, int width,
                        int height) {
    // Sets all the state the pass relies on instead of assuming it, since other code, such as
    // ImGui's drawing, shares the context and changes it between frames.
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // A depth clear obeys this mask, so it has to be on before the glClear below.
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has factors of its own so that coverage adds up: drawing alpha 0.5 over an opaque
    // pixel gives 0.5 + 0.5 = 1. With the colour's factors it would give 0.75 and leave the
    // window's picture partly transparent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    // Clears once for the whole window, so the picture is defined even with no camera, or with a
    // first camera that clears nothing.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (std::size_t i = 0; i < cams.size(); ++i) {
        drawCamera(*cams[i], views[i]);
        ++stats_.cameras;
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDepthMask(GL_TRUE);
}

// How a camera draws a line: left out, one pixel wide, or as a ribbon.
Renderer::LineDetail Renderer::CameraView::detailOf(const Instance& line) const {
    // Judged for each camera on its own: the same line can be a ribbon in a near view and left out
    // in a far one.
    const Vec3 a{line.a[0], line.a[1], line.a[2]}, b{line.b[0], line.b[1], line.b[2]};
    const float da = dot(a - pos, fwd), db = dot(b - pos, fwd);
    // A line that reaches past the near plane is clipped as a ribbon, as it always was.
    if (da < nearClip || db < nearClip) return LineDetail::Ribbon;
    // The world size of one pixel at each end. With pixel = 0.0025, an end at depth 10 has 0.025
    // units to the pixel, and the line is a ribbon once its width there reaches kThinLinePixels
    // times that. One wide end is enough.
    const float perPixelA = ortho ? pixel : pixel * da, perPixelB = ortho ? pixel : pixel * db;
    if (line.w0 >= kThinLinePixels * perPixelA || line.w1 >= kThinLinePixels * perPixelB) return LineDetail::Ribbon;
    float ax = 0, ay = 0, bx = 0, by = 0, depth = 0;
    if (!toScreen(a, ax, ay, depth) || !toScreen(b, bx, by, depth)) return LineDetail::Thin;
    // Left out when the ends are less than a pixel apart both across and down; a longer line stays
    // thin however narrow it is.
    return std::fabs(ax - bx) < 1 && std::fabs(ay - by) < 1 ? LineDetail::Hidden : LineDetail::Thin;
}

// Each line must push exactly two vertices, since GL_LINES pairs them by position and drawThin
// counts lines as half the vertices.
void Renderer::addThin(const Instance& line) {
    ThinVertex a, b;
    std::memcpy(a.p, line.a, sizeof a.p);
    std::memcpy(a.c, line.c0, sizeof a.c);
    std::memcpy(b.p, line.b, sizeof b.p);
    std::memcpy(b.c, line.c1, sizeof b.c);
    thin_.push_back(a);
    thin_.push_back(b);
}

// Draws the camera's opaque things with depth writing on, then its translucent ones from far to
// near with it off. The scratch lists are shared by all cameras and refilled for each, because
// detail, layers and depth order depend on the view.
void Renderer::drawCamera(const Camera& cam, const CameraView& v) {
    switch (cam.clearFlags) {
        case ClearFlags::Skybox:
        case ClearFlags::SolidColor:
            // A skybox camera is cleared to its background colour too. The clear covers the whole
            // window and wipes what earlier cameras drew.
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::Depth:
            // Keeps the earlier cameras' colours but forgets their depths, so this camera's things
            // appear on top. With Nothing, they are still tested against the earlier depths.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::Nothing:
            break;
    }
    auto sees = [&](int layer) { return ((v.mask >> layer) & 1u) != 0; };
    // Sorts a line into thin_ or ribbons_ (or leaves it out).
    auto sortLine = [&](const Instance& in, std::vector<Instance>& ribbons) {
        switch (v.detailOf(in)) {
            case LineDetail::Hidden: ++stats_.hiddenLines; break;
            case LineDetail::Thin: addThin(in); break;
            case LineDetail::Ribbon: ribbons.push_back(in); break;
        }
    };

    // Opaque: sprites, then meshes, then lines, so that what lies behind the sprites and the
    // meshes fails the depth test before it is shaded.
    glDepthMask(GL_TRUE);
    upload_.clear();
    ribbons_.clear();
    thin_.clear();
    for (int l = 0; l < 32; ++l) {
        if (!sees(l)) continue;
        for (const Instance& in : now_.opaque[l]) {
            if (in.kind < 0.5f) sortLine(in, ribbons_);
            else upload_.push_back(in);
        }
    }
    drawInstances(instanceProgram_, upload_, v);
    std::vector<MeshItem*> clearMeshes;
    for (auto& m : now_.meshes) {
        if (!sees(m.layer)) continue;
        // Looked up again instead of stored in the item; the content was already hashed this
        // frame, so this costs just a map search.
        GpuMesh* g = meshFor(m.renderer->mesh);
        if (!g) continue;
        if (m.color.a < 1 || g->translucentVertex) {
            // Overwritten for each camera. The pointers collected next stay good because
            // now_.meshes does not grow during the pass.
            m.depth = dot(m.center - v.pos, v.fwd);
            clearMeshes.push_back(&m);
        } else {
            drawMesh(m, v);
        }
    }
    drawInstances(ribbonProgram_, ribbons_, v);
    drawThin(v);

    // Translucent, back to front.
    keys_.clear();
    for (int l = 0; l < 32; ++l) {
        if (!sees(l)) continue;
        const auto& list = now_.translucent[l];
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Instance& in = list[i];
            // A line by its middle, a sprite by its centre (a sprite in its plane keeps its
            // rotation in b).
            const bool line = in.kind < 0.5f;
            Vec3 c = line ? Vec3{(in.a[0] + in.b[0]) * 0.5f, (in.a[1] + in.b[1]) * 0.5f, (in.a[2] + in.b[2]) * 0.5f}
                          : Vec3{in.a[0], in.a[1], in.a[2]};
            float d = dot(c - v.pos, v.fwd);
            // The high half is the depth key; the low half says where the record is: 5 bits of
            // layer above 27 bits of index. Layer 3, index 5 gives 0x18000005. A layer's list must
            // therefore stay below 2^27 entries, or the index would run into the layer's bits.
            keys_.push_back((static_cast<std::uint64_t>(farFirst(d)) << 32) |
                            (static_cast<std::uint64_t>(l) << 27) | static_cast<std::uint64_t>(i));
        }
    }
    radixSortHigh(keys_, keysTmp_);
    // Farthest first, the same direction as the keys, since the loop below merges the two sorted
    // sequences.
    std::stable_sort(clearMeshes.begin(), clearMeshes.end(),
                     [](const MeshItem* a, const MeshItem* b) { return a->depth > b->depth; });

    // The run of sprites and lines farther than `until` (a key), from keys_[next]: its
    // one-pixel lines first, then its sprites and ribbons in order.
    glDepthMask(GL_FALSE);
    constexpr std::size_t kAhead = 16;
    // Lives outside drawRun so that each run goes on where the one before stopped and each record
    // is drawn once.
    std::size_t next = 0;
    auto drawRun = [&](std::uint32_t until) {
        // Emptied for each run, not just for each camera: a run's lists must be drawn before the
        // mesh in front of them.
        upload_.clear();
        thin_.clear();
        // A record at exactly the depth of the mesh still belongs to the run and is drawn before
        // it.
        for (; next < keys_.size() && static_cast<std::uint32_t>(keys_[next] >> 32) <= until; ++next) {
            // The records come in depth order, scattered over the lists: asked for ahead.
            if (next + kAhead < keys_.size()) {
                auto ahead = static_cast<std::uint32_t>(keys_[next + kAhead]);
                __builtin_prefetch(&now_.translucent[ahead >> 27][ahead & ((1u << 27) - 1)]);
            }
            // The cast drops the depth and leaves the layer and index packed above.
            auto low = static_cast<std::uint32_t>(keys_[next]);
            const Instance& in = now_.translucent[low >> 27][low & ((1u << 27) - 1)];
            // Ribbons join the sprites in one list here, unlike in the opaque stage, because
            // blending needs their common order; instanceProgram_ can draw both.
            if (in.kind < 0.5f) sortLine(in, upload_);
            else upload_.push_back(in);
        }
        drawThin(v);
        drawInstances(instanceProgram_, upload_, v);
    };
    for (MeshItem* m : clearMeshes) {
        drawRun(farFirst(m->depth));
        drawMesh(*m, v);
    }
    // No key is greater than this, so whatever lies nearer than the last mesh is drawn now, or
    // everything if there are no translucent meshes.
    drawRun(UINT32_MAX);
    // Needed by the next camera: its depth clear comes before it sets the mask itself and would
    // have no effect with writing off.
    glDepthMask(GL_TRUE);
}

// ---- quads: sprites and ribbons

void Renderer::drawInstances(unsigned program, const std::vector<Instance>& items, const CameraView& v) {
    if (items.empty()) return;
    // Uniforms belong to a program, so they are set at each call for whichever of the two programs
    // was passed in.
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "uViewProj"), 1, GL_FALSE, v.viewProj.m);
    glUniform3f(glGetUniformLocation(program, "uCamPos"), v.pos.x, v.pos.y, v.pos.z);
    glUniform3f(glGetUniformLocation(program, "uCamRight"), v.right.x, v.right.y, v.right.z);
    glUniform3f(glGetUniformLocation(program, "uCamUp"), v.up.x, v.up.y, v.up.z);
    glUniform3f(glGetUniformLocation(program, "uCamFwd"), v.fwd.x, v.fwd.y, v.fwd.z);
    glUniform1f(glGetUniformLocation(program, "uOrtho"), v.ortho ? 1.0f : 0.0f);
    glUniform1f(glGetUniformLocation(program, "uPixel"), v.pixel);
    glBindVertexArray(instanceVao_);
    // Each quad's four corners carry its record, and one indexed draw makes the two triangles
    // of every quad: a software rasteriser pays for each instance of an instanced draw as for
    // a draw of its own. The corner is the vertex number's low two bits.
    const std::size_t n = items.size();
    if (n > quadCapacity_) {
        // Grows at least twofold, so a slowly growing scene does not rebuild the indices each
        // frame. They depend on the quad's number alone and stay valid for smaller counts.
        quadCapacity_ = std::max(n, quadCapacity_ * 2);
        std::vector<std::uint32_t> idx(quadCapacity_ * 6);
        for (std::size_t q = 0; q < quadCapacity_; ++q) {
            const auto c = static_cast<std::uint32_t>(q * 4);
            // Quad 1 has c = 4 and gives the triangles 4, 5, 6 and 6, 5, 7, which share the edge
            // from 5 to 6.
            const std::uint32_t quad[6] = {c, c + 1, c + 2, c + 2, c + 1, c + 3};  // as a strip of four
            std::memcpy(&idx[q * 6], quad, sizeof quad);
        }
        // Fills quadIndices_, which the vertex array bound above holds as its index buffer; with
        // another vertex array bound the data would go to that one's buffer.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
    }
    corners_.resize(n * 4);
    // The four copies are identical. In an indexed draw gl_VertexID is the index, and each quad
    // starts at a multiple of 4, so the low two bits tell the corners apart: 0 and 1 are the lower
    // left and right, 2 and 3 the upper ones.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < 4; ++k) corners_[i * 4 + k] = items[i];
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // A fresh store each time, so the driver need not wait for the previous draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners_.size() * sizeof(Instance)), corners_.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.instances += items.size();
}

// ---- one-pixel lines: two vertices each, one draw for all, no instancing (a software
// rasteriser pays for every instance)

void Renderer::drawThin(const CameraView& v) {
    // Draws what addThin collected and leaves the list as it is; drawCamera empties it before each
    // use. The vertices are in world space already, so the camera's matrix is all they need.
    if (thin_.empty()) return;
    glUseProgram(thinProgram_);
    glUniformMatrix4fv(glGetUniformLocation(thinProgram_, "uViewProj"), 1, GL_FALSE, v.viewProj.m);
    glBindVertexArray(thinVao_);
    glBindBuffer(GL_ARRAY_BUFFER, thinVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(thin_.size() * sizeof(ThinVertex)), thin_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(thin_.size()));
    ++stats_.drawCalls;
    stats_.thinLines += thin_.size() / 2;
}

// ---- meshes

namespace {

// Reads the whole content byte by byte, so a mesh edited in place is noticed without having to
// announce it. The cost grows with the mesh, which is why meshFor does it once a frame.
std::uint64_t hashMesh(const Mesh& m) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, std::size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    std::size_t nv = m.vertices.size(), nc = m.colors.size(), nt = m.triangles.size();
    // The three sizes go in first, so that the same run of bytes split differently between the
    // arrays does not hash alike.
    mix(&nv, sizeof nv);
    mix(&nc, sizeof nc);
    mix(&nt, sizeof nt);
    mix(m.vertices.data(), nv * sizeof(Vec3));
    mix(m.colors.data(), nc * sizeof(Color));
    mix(m.triangles.data(), nt * sizeof(std::uint32_t));
    return h;
}

// The edges a wireframe shows, as pairs of vertex indices: every edge of a non-degenerate
// triangle, once per place (faces that share a corner position share the edge), except
// the edges that only join triangles of one plane, such as the diagonal of a box's side.
std::vector<std::uint32_t> outlineEdges(const Mesh& m) {
    // An edge as first met, with the normal of the face it came from. The indices are used
    // unchecked, so the mesh must have passed meshFor's check, as it has when drawMesh gets here.
    struct Edge {
        std::uint32_t a, b;
        Vec3 normal;
        bool keep;
    };
    // Rounds a position to a grid of 0.00001 units, so 0.123456 becomes 12346. Faces often have
    // corner vertices of their own, and equal cells tie them together where their indices differ.
    auto cell = [](Vec3 p) {
        auto q = [](float v) { return static_cast<std::int64_t>(std::llround(static_cast<double>(v) * 1e5)); };
        return std::array<std::int64_t, 3>{q(p.x), q(p.y), q(p.z)};
    };
    std::map<std::array<std::int64_t, 6>, std::size_t> at;
    std::vector<Edge> edges;
    for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const std::uint32_t v[3] = {m.triangles[t], m.triangles[t + 1], m.triangles[t + 2]};
        Vec3 n = cross(m.vertices[v[1]] - m.vertices[v[0]], m.vertices[v[2]] - m.vertices[v[0]]);
        float len = magnitude(n);
        // Skips triangles with no area, whose normal would come from a division by 0; the negated
        // form skips NaN positions as well.
        if (!(len > 1e-12f)) continue;
        n = n * (1 / len);
        for (int k = 0; k < 3; ++k) {
            std::uint32_t a = v[k], b = v[(k + 1) % 3];
            auto ca = cell(m.vertices[a]), cb = cell(m.vertices[b]);
            if (ca == cb) continue;
            // Neighbouring faces usually run along their common edge in opposite directions;
            // ordering the ends gives both the same key.
            if (cb < ca) std::swap(ca, cb);
            std::array<std::int64_t, 6> key{ca[0], ca[1], ca[2], cb[0], cb[1], cb[2]};
            auto [it, fresh] = at.try_emplace(key, edges.size());
            // An edge met once, such as the rim of an open sheet, stays kept. On meeting it again
            // the two normals are compared: a box side's diagonal has a dot product of 1 and goes,
            // a box's corner edge has 0 and stays. fabs lets faces wound in opposite ways count as
            // flat too.
            if (fresh) edges.push_back({a, b, n, true});
            else edges[it->second].keep = std::fabs(dot(edges[it->second].normal, n)) < 0.9998f;
        }
    }
    std::vector<std::uint32_t> out;
    for (const Edge& e : edges)
        if (e.keep) out.insert(out.end(), {e.a, e.b});
    return out;
}

}  // namespace

// Finds or makes the GL copy of a mesh and brings it up to date. The pointer stays good until the
// entry is erased in draw or replaced here; null means the mesh cannot be drawn.
Renderer::GpuMesh* Renderer::meshFor(const std::shared_ptr<Mesh>& mesh) {
    auto& slot = gpuMeshes_[mesh.get()];
    if (slot && slot->source.lock() != mesh) slot.reset();  // a new mesh at a freed address
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        slot->source = mesh;
        glGenVertexArrays(1, &slot->vao);
        glGenBuffers(1, &slot->vbo);
        glGenBuffers(1, &slot->ebo);
        // The complement can never equal the hash taken below, so the first call always uploads.
        slot->hash = ~hashMesh(*mesh);
    }
    GpuMesh& g = *slot;
    g.usedFrame = frame_;
    // Renderers that share a mesh, and the repeated calls for each camera, hash it once. A change
    // made later in the same frame is picked up in the next one.
    if (g.hashedFrame != frame_) {
        g.hashedFrame = frame_;
        std::uint64_t h = hashMesh(*mesh);
        if (h != g.hash) {
            g.hash = h;
            const Mesh& m = *mesh;
            // An index past the vertices would make GL read beyond the buffer. The result is kept
            // with the hash, so a bad mesh is logged once for each content and not each frame.
            g.valid = std::all_of(m.triangles.begin(), m.triangles.end(),
                                  [&](std::uint32_t i) { return i < m.vertices.size(); });
            if (!g.valid) log::error("a mesh has triangle indices past its vertices; it is not drawn");
            // Colours count only when there is one for each vertex; otherwise the mesh is white
            // and takes the material's colour unchanged.
            bool colors = m.colors.size() == m.vertices.size();
            std::vector<float> data;
            data.reserve(m.vertices.size() * 7);
            g.translucentVertex = false;
            for (std::size_t i = 0; i < m.vertices.size(); ++i) {
                Color c = colors ? m.colors[i] : Color{1, 1, 1, 1};
                if (c.a < 1) g.translucentVertex = true;
                data.insert(data.end(), {m.vertices[i].x, m.vertices[i].y, m.vertices[i].z, c.r, c.g, c.b, c.a});
            }
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                         GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                                  reinterpret_cast<const void*>(3 * sizeof(float)));
            // The index buffer's binding is stored in the bound vertex array, so this must come
            // after g.vao is bound and before it is unbound.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.triangles.size() * sizeof(std::uint32_t)),
                         m.triangles.data(), GL_STATIC_DRAW);
            // Drops indices left over after the last whole triangle: 8 become 6.
            g.indexCount = static_cast<int>(m.triangles.size() / 3 * 3);
            glBindVertexArray(0);
        }
    }
    return g.valid ? &g : nullptr;
}

void Renderer::outlineFor(GpuMesh& g, const Mesh& mesh) {
    // The outline is rebuilt just when the mesh's content has changed since the last time. g.hash
    // must be current, which it is after meshFor.
    if (g.linesMade && g.linesHash == g.hash) return;
    g.linesMade = true;
    g.linesHash = g.hash;
    std::vector<std::uint32_t> edges = outlineEdges(mesh);
    if (!g.lineVao) {
        glGenVertexArrays(1, &g.lineVao);
        glGenBuffers(1, &g.lineEbo);
    }
    glBindVertexArray(g.lineVao);
    // Reads the same vertices and colours as the filled mesh, so the layout repeats meshFor's
    // seven floats; a change to one must be made in the other.
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.lineEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(edges.size() * sizeof(std::uint32_t)), edges.data(),
                 GL_STATIC_DRAW);
    g.lineIndexCount = static_cast<int>(edges.size());
    glBindVertexArray(0);
}

void Renderer::drawMesh(const MeshItem& item, const CameraView& v) {
    // Called with items gathered this frame, whose renderer still exists. The copy is looked up
    // afresh, and a mesh with no whole triangle draws nothing.
    GpuMesh* g = meshFor(item.renderer->mesh);
    if (!g || g->indexCount == 0) return;
    const bool outline = item.renderer->wireframe;
    if (outline) {
        outlineFor(*g, *item.renderer->mesh);
        // A mesh made just of triangles without area has no edges to show.
        if (g->lineIndexCount == 0) return;
    }
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(glGetUniformLocation(meshProgram_, "uViewProj"), 1, GL_FALSE, v.viewProj.m);
    glUniformMatrix4fv(glGetUniformLocation(meshProgram_, "uModel"), 1, GL_FALSE, item.model);
    glUniform4f(glGetUniformLocation(meshProgram_, "uColor"), item.color.r, item.color.g, item.color.b, item.color.a);
    // Lines have no face to light: a wireframe shows its own colour.
    glUniform1i(glGetUniformLocation(meshProgram_, "uLit"), item.lit && !outline ? 1 : 0);
    if (outline) {
        glBindVertexArray(g->lineVao);
        glDrawElements(GL_LINES, g->lineIndexCount, GL_UNSIGNED_INT, nullptr);
    } else {
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    ++stats_.drawCalls;
    ++stats_.meshes;
}

// ---- texts

namespace {
// In pixels of line height: at 6 or more but under 11 a text is drawn at 11, and under 6 it is
// left out.
constexpr float kMinTextPixels = 11;
constexpr float kHiddenTextPixels = 6;
}

// Adds the texts to an ImGui list, separately from draw, so they are renewed even when the scene's
// picture is reused. They take no part in the depth test: a text behind a mesh is added as well.
void Renderer::drawTexts(World& world, ImDrawList* list, int width, int height) {
    auto* pool = world.findPool<TextMesh>();
    if (!pool || !list) return;
    auto cams = drawingCameras(world);
    std::vector<CameraView> views;
    views.reserve(cams.size());
    for (const Camera* c : cams) views.push_back(viewOf(*c, width, height));
    pool->forEach([&](TextMesh& t) {
        if (!t.visible || t.text.empty() || t.color.a <= 0 || !drawable(t)) return;
        const Object& o = t.object();
        int layer = o.layer() & 31;
        Vec3 p = o.position();
        // A line is characterSize × fontSize / 10 world units high (fontSize 0 reads as 13).
        float lineWorld = std::fabs(t.characterSize * static_cast<float>(t.fontSize > 0 ? t.fontSize : 13) * 0.1f *
                                    o.lossyScale().y);
        for (const CameraView& v : views) {
            if (!((v.mask >> layer) & 1u)) continue;
            float sx, sy, depth;
            if (!v.toScreen(p, sx, sy, depth)) continue;
            float px = lineWorld / (v.pixel * (v.ortho ? 1.0f : depth));
            // Small texts are drawn at a readable size; texts much smaller than that would
            // only crowd each other (a column of captions seen from afar) and are left out.
            if (px < kHiddenTextPixels) continue;
            SizedFont font = textFont(std::clamp(px, kMinTextPixels, 96.0f));
            // The huge width limit and the wrap width of 0 mean that the text is measured whole,
            // broken just at its own line breaks.
            ImVec2 size = font.font->CalcTextSizeA(font.size, 1e9f, 0, t.text.c_str());
            // Starts as the anchor point and is moved to the text's upper left corner, which is
            // where AddText begins. A text of 100 by 20 anchored LowerCenter at (400, 300) starts
            // at (350, 280).
            ImVec2 at{sx, sy};
            switch (t.anchor) {
                case TextAnchor::UpperLeft: break;
                case TextAnchor::UpperCenter: at.x -= size.x * 0.5f; break;
                case TextAnchor::MiddleLeft: at.y -= size.y * 0.5f; break;
                case TextAnchor::MiddleCenter:
                    at.x -= size.x * 0.5f;
                    at.y -= size.y * 0.5f;
                    break;
                case TextAnchor::LowerCenter:
                    at.x -= size.x * 0.5f;
                    at.y -= size.y;
                    break;
            }
            // The panel goes in before the text because the list draws in order. At font size 20
            // it reaches 4 pixels past the text at the sides and 2 above and below, with corners
            // rounded by 4.
            if (t.background.a > 0) {
                Color32 b = toColor32(t.background);
                const float pad = std::max(2.0f, font.size * 0.2f);
                list->AddRectFilled(ImVec2(at.x - pad, at.y - pad * 0.5f), ImVec2(at.x + size.x + pad, at.y + size.y + pad * 0.5f),
                                    IM_COL32(b.r, b.g, b.b, b.a), pad);
            }
            Color32 c = toColor32(t.color);
            list->AddText(font.font, font.size, at, IM_COL32(c.r, c.g, c.b, c.a), t.text.c_str());
        }
    });
}

}  // namespace host::gl
