// host::Gui's pictures drawn with Dear ImGui: images through GL textures of their own, lines
// and fills through the draw list of the window or area they are called in.
#include <SDL.h>
#include <imgui.h>

#include <cstdint>
#include <vector>

#include "host/gl/gl_api.h"
#include "host/gl/imgui_gui.h"

namespace host::gl {

namespace {
ImU32 colorOf(Color32 c) { return IM_COL32(c.r, c.g, c.b, c.a); }
}  // namespace

ImGuiGui::~ImGuiGui() {
    // Textures go with the context that made them; without it they went already.
    if (!textures_.empty() && SDL_GL_GetCurrentContext())
        glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
}

void ImGuiGui::image(Rect r, const Color32* pixels, int width, int height) {
    if (width <= 0 || height <= 0 || !SDL_GL_GetCurrentContext()) return;
    if (texturesUsed_ == textures_.size()) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        textures_.push_back(t);
    }
    const GLuint tex = textures_[texturesUsed_++];
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The scene's renderer draws before ImGui and uses no texture: leave none bound.
    glBindTexture(GL_TEXTURE_2D, 0);
    const ImVec2 a{top().ox + r.x, top().oy + r.y};
    ImGui::GetWindowDrawList()->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(tex)), a,
                                         ImVec2(a.x + r.width, a.y + r.height));
}

void ImGuiGui::polyline(const Vec2* points, std::size_t count, Color32 color, float thickness) {
    if (count < 2) return;
    static thread_local std::vector<ImVec2> at;
    at.resize(count);
    const float ox = top().ox, oy = top().oy;
    for (std::size_t i = 0; i < count; ++i) at[i] = ImVec2(ox + points[i].x, oy + points[i].y);
    ImGui::GetWindowDrawList()->AddPolyline(at.data(), static_cast<int>(count), colorOf(color), ImDrawFlags_None,
                                            thickness);
}

void ImGuiGui::fill(Rect r, Color32 color) {
    const ImVec2 a{top().ox + r.x, top().oy + r.y};
    ImGui::GetWindowDrawList()->AddRectFilled(a, ImVec2(a.x + r.width, a.y + r.height), colorOf(color));
}

}  // namespace host::gl
