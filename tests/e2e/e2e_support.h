#pragma once
// What the end-to-end tests share: running a program under Xvfb, reading its screenshot,
// temporary folders and files.
#include <algorithm>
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

// A fresh, empty folder for one test.
std::string freshDir(const std::string& name);
void writeFile(const std::string& path, const std::string& text);
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

}  // namespace e2e
