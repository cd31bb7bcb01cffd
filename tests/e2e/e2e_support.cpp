/*
 * Runs programs for the tests in a child process and gives back their exit status and output,
 * along with helpers for the files and pictures they leave behind. Both public run functions go
 * through runOnce, which sends the child's output to a log in a folder from freshDir and reads it
 * back with readFile once the child has ended. Failures come back as values, such as an exit code
 * of -1 or an empty picture, so the calling test decides what to assert.
 */
#include "tests/e2e/e2e_support.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {

// Outside the picture the result is a black pixel. Rows are packed with three bytes per pixel: at
// width 1280, pixel (2, 1) starts at byte (1280 + 2) * 3 = 3846.
Pixel Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

Image loadPng(const std::string& path) {
    Image img;
    int n = 0;
    // The final 3 forces RGB whatever the file holds, which the index arithmetic in at() depends
    // on; `n` only receives the file's own channel count.
    unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &n, 3);
    if (!data) {
        img.width = img.height = 0;
        return img;
    }
    img.rgb.assign(data, data + static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 3);
    stbi_image_free(data);
    return img;
}

// Perspective projection, then a flip because window y grows downwards. The origin lands on (640,
// 360), and (10, 0, 0) on x = 702. The point must lie in front of the camera, so z has to be above
// -100.
Px workspacePixel(float x, float y, float z) {
    constexpr float W = 1280, H = 720;
    const float f = 1.0f / std::tan(30.0f * 3.14159265f / 180.0f), aspect = W / H, depth = z + 100;
    const float nx = x * f / aspect / depth, ny = y * f / depth;
    return {static_cast<int>(std::lround((nx * 0.5f + 0.5f) * W)), static_cast<int>(std::lround(H - (ny * 0.5f + 0.5f) * H))};
}

bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

namespace {

RunResult runOnce(const std::vector<std::string>& command, int timeoutSeconds, bool underXvfb,
                  const std::string& workDir) {
    RunResult res;
    std::string log = freshDir("run-log") + "/output.txt";
    pid_t pid = fork();
    if (pid < 0) return res;
    if (pid == 0) {
        // Gives the child a process group of its own, so that the timeout can kill xvfb-run
        // together with whatever it started.
        setpgid(0, 0);
        FILE* f = std::fopen(log.c_str(), "w");
        if (f) {
            dup2(fileno(f), 1);
            dup2(fileno(f), 2);
        }
        // Under AddressSanitizer the window's process keeps every check but the leak check at
        // exit: Mesa's driver is unloaded by then, so its own leaks show without a module name
        // and cannot be told from ours. (The headless tests check our code for leaks.)
        std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
        // Appended after existing options with a colon, as in "a=1:detect_leaks=0", so the
        // caller's settings are kept.
        setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
        if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(127);
        std::vector<std::string> args;
        if (underXvfb) args = {"xvfb-run", "-a", "-s", "-screen 0 1280x800x24 -nolisten tcp"};
        args.insert(args.end(), command.begin(), command.end());
        std::vector<char*> argv;
        // These pointers lead into the strings of `args`, so that vector must be complete before
        // they are taken.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp failed. _exit ends the child without running the exit handlers
        // it inherited from the test process.
        _exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    for (;;) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            // The negative pid addresses the whole group. The blocking waitpid then reaps the
            // child, and exitCode keeps its default of -1.
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            res.output = readFile(log) + "\n(killed after " + std::to_string(timeoutSeconds) + " s)";
            return res;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    res.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    res.output = readFile(log);
    return res;
}

}  // namespace

// Up to three attempts, each with the full timeout. Only the X server's failure message leads to
// another try; a failing program or a timeout is returned as it is.
RunResult runUnderXvfb(const std::vector<std::string>& command, int timeoutSeconds) {
    RunResult r;
    for (int attempt = 0; attempt < 3; ++attempt) {
        r = runOnce(command, timeoutSeconds, true, "");
        if (r.output.find("Xvfb failed to start") == std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return r;
}

RunResult runCommand(const std::vector<std::string>& command, int timeoutSeconds, const std::string& workDir) {
    return runOnce(command, timeoutSeconds, false, workDir);
}

std::string freshDir(const std::string& name) {
    static int counter = 0;
    namespace fs = std::filesystem;
    // The process id separates test processes running at once, and the counter separates calls
    // that use the same name. Leftovers under an id used before are removed first.
    fs::path p = fs::path(testing::TempDir()) /
                 ("ng-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "-" + name);
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A file that can't be opened reads as an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace e2e
