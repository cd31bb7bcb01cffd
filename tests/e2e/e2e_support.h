#pragma once
// What the end-to-end tests share: running a program under Xvfb, reading its screenshot,
// temporary folders and files.
#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace e2e {

struct Pixel {
    int r = 0, g = 0, b = 0;
};

// An RGB picture read from a PNG file.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool ok() const { return width > 0 && height > 0; }
    Pixel at(int x, int y) const;
    // Pixels in the rectangle (clipped to the picture) for which `match` holds.
    template <class F>
    int count(int x0, int y0, int x1, int y1, F&& match) const {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, width); ++x)
                if (match(at(x, y))) ++n;
        return n;
    }
};
Image loadPng(const std::string& path);

// Whether xvfb-run can be found on the PATH.
bool haveXvfb();

struct RunResult {
    int exitCode = -1;   // the program's exit status, or -1 when it was killed or never ran
    std::string output;  // standard output and error together
};
// Runs the command under `xvfb-run -a` (a 1280x800 screen), killed after `timeoutSeconds`;
// tries again when the X server itself failed to start.
RunResult runUnderXvfb(const std::vector<std::string>& command, int timeoutSeconds = 180);
// Runs the command as it is, with no X server, in `workDir` when one is given.
RunResult runCommand(const std::vector<std::string>& command, int timeoutSeconds = 180,
                     const std::string& workDir = "");

// The window pixel (from the top-left) of a world point, for the workspace camera at
// (0, 0, -100) looking along +z with a 60 degree view, in a window of 1280 x 720.
struct Px {
    int x, y;
};
Px workspacePixel(float x, float y, float z);

// A replayed input script (--input), line by line.
struct InputScript {
    std::string text;
    void line(int frame, const std::string& s) { text += std::to_string(frame) + " " + s + "\n"; }
    void move(int frame, Px p) { line(frame, "mouse-move " + std::to_string(p.x) + " " + std::to_string(p.y)); }
    // Pointer there at `frame`, pressed a frame later, released two frames after that.
    void click(int frame, Px p) {
        move(frame, p);
        line(frame + 1, "mouse-down left");
        line(frame + 3, "mouse-up left");
    }
    // The keys go down one a frame from `frame` on and come up in the opposite order.
    void keys(int frame, std::initializer_list<const char*> names) {
        int f = frame;
        for (const char* k : names) line(f++, std::string("key-down ") + k);
        for (auto it = std::rbegin(names); it != std::rend(names); ++it) line(f++, std::string("key-up ") + *it);
    }
};

// A fresh, empty folder for one test.
std::string freshDir(const std::string& name);
void writeFile(const std::string& path, const std::string& text);
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

}  // namespace e2e
