#include "host/gl/fonts.h"

#include <fontconfig/fontconfig.h>
#include <imgui.h>
#include <imgui_freetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "host/platform/log.h"

namespace host::gl {

namespace {

// A size not drawn for this many frames leaves the atlas at the next build.
constexpr std::uint64_t kKeepFrames = 600;
// At most this many sizes besides the GUI's, the most recently drawn ones.
constexpr std::size_t kMaxSizes = 24;
// Builds follow each other at least this many frames apart: a camera zooming through label
// sizes, or a window being resized, rebuilds a few times a second rather than every frame
// (a build of many sizes takes tens of milliseconds).
constexpr std::uint64_t kFramesBetweenBuilds = 10;

TextFonts* gCurrent = nullptr;

bool readBytes(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

}  // namespace

std::string findFontFile(const std::string& family) {
    // A configuration of our own, so nothing stays behind in fontconfig's global one.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return "";
    std::string out;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pattern) {
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            FcChar8* format = nullptr;
            FcBool scalable = FcFalse;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable &&
                FcPatternGetString(match, FC_FONTFORMAT, 0, &format) == FcResultMatch) {
                // FreeType reads both outline formats; bitmap formats would only scale.
                std::string f(reinterpret_cast<const char*>(format));
                if (f == "TrueType" || f == "CFF") out = reinterpret_cast<const char*>(file);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return out;
}

TextFonts::TextFonts(const std::string& file, float guiSize) : guiSize_(snap(guiSize)) {
    atlas_ = ImGui::GetIO().Fonts;
    if (!file.empty()) {
        if (readBytes(file, face_)) file_ = file;
        else log::error("cannot read the font file " + file + "; text is drawn with ImGui's built-in font");
    }
    build({{guiSize_, nullptr, frame_}});
    gCurrent = this;
}

TextFonts::~TextFonts() {
    if (gCurrent == this) gCurrent = nullptr;
}

float TextFonts::snap(float pixels) {
    float s = std::max(1.0f, std::round(pixels));
    if (s > 64) return std::round(s / 4) * 4;
    if (s > 32) return std::round(s / 2) * 2;
    return s;
}

TextFonts::Entry* TextFonts::find(float size) {
    for (Entry& e : entries_)
        if (e.size == size) return &e;
    return nullptr;
}

SizedFont TextFonts::at(float pixels) {
    if (!trueType()) return {entries_.front().font, pixels};
    const float s = snap(pixels);
    if (Entry* e = find(s)) {
        e->lastUsed = frame_;
        if (e->font) return {e->font, s};
    } else {
        entries_.push_back({s, nullptr, frame_});
    }
    missing_ = true;
    const Entry* nearest = &entries_.front();
    for (const Entry& e : entries_)
        if (e.font && std::fabs(e.size - s) < std::fabs(nearest->size - s)) nearest = &e;
    return {nearest->font, s};
}

std::vector<float> TextFonts::sizes() const {
    std::vector<float> out;
    for (const Entry& e : entries_)
        if (e.font) out.push_back(e.size);
    std::sort(out.begin(), out.end());
    return out;
}

bool TextFonts::rebuild() {
    ++frame_;
    if (!missing_ || (rebuiltAt_ > 0 && frame_ - rebuiltAt_ < kFramesBetweenBuilds)) return false;
    missing_ = false;
    std::vector<Entry> next = wanted();
    // Sizes beyond what the atlas keeps are drawn with the nearest it has: more sizes drawn
    // at once than it keeps must not rebuild it every few frames.
    if (std::all_of(next.begin(), next.end(), [](const Entry& e) { return e.font; })) return false;
    build(std::move(next));
    rebuiltAt_ = frame_;
    return true;
}

std::vector<TextFonts::Entry> TextFonts::wanted() const {
    // The GUI's size stays first (ImGui's default font); then the sizes drawn lately, newest
    // first (those the atlas has before those it lacks), as many as it keeps.
    std::vector<Entry> out{entries_.front()};
    std::vector<Entry> rest(entries_.begin() + 1, entries_.end());
    std::stable_sort(rest.begin(), rest.end(), [](const Entry& a, const Entry& b) {
        return a.lastUsed != b.lastUsed ? a.lastUsed > b.lastUsed : a.font && !b.font;
    });
    for (const Entry& e : rest) {
        if (out.size() > kMaxSizes || frame_ - e.lastUsed > kKeepFrames) break;
        out.push_back(e);
    }
    return out;
}

void TextFonts::build(std::vector<Entry> sizes) {
    entries_ = std::move(sizes);
    std::vector<float> pixels;
    for (const Entry& e : entries_) pixels.push_back(e.size);
    if (!buildWith(pixels)) {
        log::error("cannot rasterise the font " + file_ + "; text is drawn with ImGui's built-in font");
        face_.clear();
        file_.clear();
        entries_.resize(1);
        buildWith({guiSize_});
    }
}

bool TextFonts::buildWith(const std::vector<float>& sizes) {
    atlas_->Clear();
    ImGui::GetIO().FontDefault = nullptr;  // the first font, the GUI's
    if (face_.empty()) {
        atlas_->FontBuilderIO = nullptr;  // stb_truetype, for which the built-in font is made
        ImFontConfig cfg;
        cfg.SizePixels = 13;
        entries_.front().font = atlas_->AddFontDefault(&cfg);
        entries_.resize(1);
        return atlas_->Build();
    }
    // FreeType with the face's own hinting: glyphs and their advances fit whole pixels, so
    // stems are sharp and the spacing even at small sizes.
    atlas_->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    atlas_->FontBuilderFlags = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        ImFontConfig cfg;
        cfg.FontDataOwnedByAtlas = false;
        entries_[i].font = atlas_->AddFontFromMemoryTTF(face_.data(), static_cast<int>(face_.size()), sizes[i], &cfg);
        if (!entries_[i].font) return false;
    }
    return atlas_->Build();
}

SizedFont textFont(float pixels) {
    if (gCurrent && ImGui::GetCurrentContext() && ImGui::GetIO().Fonts == gCurrent->atlas()) return gCurrent->at(pixels);
    return {ImGui::GetFont(), pixels};
}

}  // namespace host::gl
