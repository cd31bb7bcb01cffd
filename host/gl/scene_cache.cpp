/*
 * Copies the colours of the window's framebuffer into an offscreen renderbuffer with keep() and
 * blits them back with show(). On a multisampled window keep() returns at once, so holds() stays
 * false there. show() checks nothing itself, so holds() has to be asked first.
 */
#include "host/gl/scene_cache.h"

#include "host/gl/gl_api.h"

namespace host::gl {

SceneCache::SceneCache() {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &color_);
    // A copy cannot be blitted back into a multisampled window framebuffer: such a window
    // draws every pass.
    GLint samples = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    usable_ = samples == 0;
}

SceneCache::~SceneCache() {
    glDeleteRenderbuffers(1, &color_);
    glDeleteFramebuffers(1, &framebuffer_);
}

void SceneCache::keep(int width, int height) {
    if (!usable_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // The size starts at 0 x 0, so the first real picture allocates the storage; later ones reuse
    // it until the size changes.
    if (width != width_ || height != height_) {
        width_ = width, height_ = height;
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    }
    // Both targets were bound to the copy; rebinding the read one alone makes the blit run from
    // window to copy.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    kept_ = true;
}

void SceneCache::show() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace host::gl
