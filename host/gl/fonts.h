#pragma once
// The fonts text is drawn with: one TrueType face, found through fontconfig, rasterised into
// ImGui's font atlas at every pixel size text is drawn at, so no text on screen is a bitmap
// scaled up or down; or ImGui's built-in font (one bitmap size, scaled) when no face is found.
//
//     TextFonts fonts(findFontFile("DejaVu Sans"), 13);   // after ImGui::CreateContext
//     ...each frame, before ImGui::NewFrame:
//     if (fonts.rebuild()) { /* upload the atlas texture again */ }
//     ...while drawing:
//     SizedFont f = textFont(19.5f);                       // DejaVu Sans rasterised at 20 px
//     drawList->AddText(f.font, f.size, at, colour, text);
//
// A size the atlas lacks is drawn with the nearest size it has (scaled, for a few frames at
// most) and noted; rebuild() builds the atlas again with it. A size not drawn for a while
// leaves the atlas at the rebuild after that, so a window resized to a new scale keeps only
// the sizes it now uses.
#include <cstdint>
#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace host::gl {

// The scalable font file (TrueType or OpenType) fontconfig matches to `family`, or "" when
// fontconfig has none.
std::string findFontFile(const std::string& family);

// A font and the size in pixels to draw it at (its own size, once the atlas has it).
struct SizedFont {
    ImFont* font = nullptr;
    float size = 0;
};

class TextFonts {
public:
    // Fills the current ImGui context's atlas with the face in `file` at `guiSize` pixels (the
    // GUI's default font), or with ImGui's built-in font when `file` is empty or cannot be
    // read or rasterised (logged), and makes these the fonts textFont() answers with.
    TextFonts(const std::string& file, float guiSize);
    // textFont() answers with ImGui's current font again.
    ~TextFonts();
    TextFonts(const TextFonts&) = delete;
    TextFonts& operator=(const TextFonts&) = delete;

    // Whether text is drawn with the TrueType face (false: ImGui's built-in font).
    bool trueType() const { return !face_.empty(); }
    // The face's file, or "" for the built-in font.
    const std::string& file() const { return file_; }
    // The atlas these fonts live in.
    ImFontAtlas* atlas() const { return atlas_; }

    // Once per frame, before ImGui::NewFrame: builds the atlas again when text of a size it
    // lacks was drawn (at once the first time, later at least a few frames after the last
    // build). True when it did (the renderer's copy of the atlas is then stale).
    bool rebuild();

    // The font for text of `pixels` pixels and the size to draw it at: the pixel size rounded
    // (to whole pixels, to even ones above 32, to multiples of 4 above 64, so a zooming
    // camera does not ask for a new size every frame). The built-in font keeps `pixels`.
    // The font lasts until the next build: ask again each frame.
    SizedFont at(float pixels);
    // The sizes the atlas holds, smallest first.
    std::vector<float> sizes() const;

    // What a size rounds to (see at()).
    static float snap(float pixels);

private:
    struct Entry {
        float size = 0;
        ImFont* font = nullptr;  // null until the atlas is built with this size
        std::uint64_t lastUsed = 0;
    };

    std::vector<Entry> wanted() const;
    void build(std::vector<Entry> sizes);
    bool buildWith(const std::vector<float>& sizes);
    Entry* find(float size);

    ImFontAtlas* atlas_ = nullptr;
    std::string file_;
    std::vector<unsigned char> face_;  // the file's bytes, which the atlas reads at each build
    float guiSize_ = 13;
    std::vector<Entry> entries_;       // the GUI's size first
    std::uint64_t frame_ = 1;
    std::uint64_t rebuiltAt_ = 0;      // the frame of the last build rebuild() made
    bool missing_ = false;             // a size was asked for that the atlas lacks
};

// The current TextFonts' font for `pixels`, or ImGui's current font at `pixels` when there is
// none (tests that build ImGui's default atlas themselves).
SizedFont textFont(float pixels);

}  // namespace host::gl
