/*
 * Turns replay text into a list of events sorted by frame, or into an error with no events.
 * parseReplay takes the text line by line, and nextWord eats words from the front of a view of
 * that line, so the frame number, event word and arguments are read strictly left to right. The
 * first bad line ends the loop, since a partly read script would replay something other than what
 * was written.
 */
#include "host/gl/input_replay.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "host/gl/keys.h"

namespace host::gl {

namespace {

// Splits on spaces and tabs: "  12 wheel" returns "12" and leaves " wheel" in s. An empty result
// means that nothing but blanks was left.
std::string_view nextWord(std::string_view& s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) {
        s = {};
        return {};
    }
    s.remove_prefix(b);
    std::size_t e = s.find_first_of(" \t");
    std::string_view w = s.substr(0, e);
    s = e == std::string_view::npos ? std::string_view{} : s.substr(e);
    return w;
}

// The whole word must be the number, so "3px" fails. from_chars also accepts "inf" and "nan",
// which isfinite turns away.
bool parseFloat(std::string_view w, float& out) {
    if (w.empty()) return false;
    auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    return r.ec == std::errc() && r.ptr == w.data() + w.size() && std::isfinite(out);
}

bool parseButton(std::string_view w, int& out) {
    if (w == "left") out = 0;
    else if (w == "right") out = 1;
    else if (w == "middle") out = 2;
    else return false;
    return true;
}

bool onlySpaces(std::string_view s) { return s.find_first_not_of(" \t\r") == std::string_view::npos; }

}  // namespace

// The views point into the caller's text; events copy out the strings they keep.
ReplayScript parseReplay(std::string_view script) {
    ReplayScript out;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        if (out.error.empty()) out.error = "line " + std::to_string(lineNo) + ": " + what;
    };
    while (!script.empty() && out.error.empty()) {
        std::size_t nl = script.find('\n');
        std::string_view line = script.substr(0, nl);
        script = nl == std::string_view::npos ? std::string_view{} : script.substr(nl + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string_view rest = line;
        std::string_view first = nextWord(rest);
        if (first.empty() || first[0] == '#') continue;

        ReplayEvent e;
        auto r = std::from_chars(first.data(), first.data() + first.size(), e.frame);
        // Comparing ptr with the word's end refuses "12a", which from_chars alone would read as
        // 12.
        if (r.ec != std::errc() || r.ptr != first.data() + first.size() || e.frame < 0) {
            fail("a frame number must come first, not \"" + std::string(first) + "\"");
            break;
        }
        std::string_view kind = nextWord(rest);
        if (kind == "mouse-move") {
            e.kind = ReplayEvent::MouseMove;
            if (!parseFloat(nextWord(rest), e.x) || !parseFloat(nextWord(rest), e.y) || !onlySpaces(rest))
                fail("mouse-move takes X Y");
        } else if (kind == "mouse-down" || kind == "mouse-up") {
            e.kind = kind == "mouse-down" ? ReplayEvent::MouseDown : ReplayEvent::MouseUp;
            if (!parseButton(nextWord(rest), e.button) || !onlySpaces(rest))
                fail(std::string(kind) + " takes left, middle or right");
        } else if (kind == "wheel") {
            e.kind = ReplayEvent::Wheel;
            if (!parseFloat(nextWord(rest), e.y) || !onlySpaces(rest)) fail("wheel takes DY");
        } else if (kind == "key-down" || kind == "key-up") {
            e.kind = kind == "key-down" ? ReplayEvent::KeyDown : ReplayEvent::KeyUp;
            e.text = std::string(nextWord(rest));
            // The codes found here are dropped; the lookup just proves the name is known, and the
            // event keeps the name.
            SDL_Keycode k;
            SDL_Scancode sc;
            if (!keyFromName(e.text, k, sc) || !onlySpaces(rest))
                fail("unknown key \"" + e.text + "\"");
        } else if (kind == "text") {
            e.kind = ReplayEvent::Text;
            // The text is everything after the single space that follows the word.
            std::size_t at = line.find("text");
            // The frame word is all digits by now, so the first "text" in the line is the event
            // word itself, even when the typed string contains "text" too.
            std::string_view t = line.substr(at + 4);
            if (!t.empty() && (t[0] == ' ' || t[0] == '\t')) t.remove_prefix(1);
            e.text = std::string(t);
            if (e.text.empty()) fail("text takes a string");
        } else {
            fail("unknown event \"" + std::string(kind) + "\"");
        }
        if (out.error.empty()) out.events.push_back(std::move(e));
    }
    // Events before the bad line are dropped too.
    if (!out.error.empty()) out.events.clear();
    // Stable, so events of one frame keep their order in the script, such as a mouse-down before
    // its mouse-up.
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const ReplayEvent& a, const ReplayEvent& b) { return a.frame < b.frame; });
    return out;
}

}  // namespace host::gl
