// The activity window and recordings: the folder a recording writes and its files, a
// recording that cannot be written, the window's keys, its place in the stored settings,
// pins, "Save plot", and presses on it that are no picks.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/activity/activity_window.h"
#include "app/activity/background_files.h"
#include "host/platform/data_folder.h"
#include "host/platform/settings.h"
#include "host/platform/status_messages.h"
#include "host/render/screen_capture.h"
#include "sim/area_script.h"
#include "tests/editor/editor_fixture.h"
#include "tests/sim/chain_net.h"

namespace {

namespace fs = std::filesystem;
using Kind = host::GuiRecorder::Kind;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::time_t at20240102030405() {
    std::tm tm{};
    tm.tm_year = 124;
    tm.tm_mon = 0;
    tm.tm_mday = 2;
    tm.tm_hour = 3;
    tm.tm_min = 4;
    tm.tm_sec = 5;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

const std::string& latestMessage(host::World& w) { return w.service<host::StatusMessages>().latest().text; }

class Activity : public testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ng-activity-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "Data");
        host::setDataFolder(dir.string());
        host::setSettings(std::make_unique<host::Settings>());
    }
    void TearDown() override {
        host::setDataFolder("");
        fs::remove_all(dir);
    }
};

// A chain in a world that also has its global area, and a window over it drawn into a
// recorder after every frame, as the workbench draws it after the world's own pass.
struct WindowedChain {
    ChainNet net;
    host::GuiRecorder gui{1280, 720};
    host::Object& global = net.w.createObject("Global");
    app::ActivityWindow win{net.w, 7};
    WindowedChain() {
        global.addComponent<sim::AreaScript>().Global = true;
        net.w.setGui(&gui);
    }
    // `script` readies the recorder's input for the window's pass (the world's own pass
    // would take it otherwise).
    void frame(const std::function<void(host::GuiRecorder&)>& script = {}) {
        net.w.advance(0.02);
        if (script) script(gui);
        gui.beginPass();
        win.frame(gui);
        gui.endPass();
    }
    void press(const std::string& text) {
        frame([&](host::GuiRecorder& g) { g.press(text); });
    }
    void key(const char* name) {
        host::Input::of(net.w).keyDown(name);
        frame();
        host::Input::of(net.w).keyUp(name);
        frame();
    }
};

TEST_F(Activity, ARecordingWritesItsFolderOfFourFilesAsTheNetRuns) {
    ChainNet net;
    host::Object& global = net.w.createObject("Global");
    global.addComponent<sim::AreaScript>().Global = true;
    sim::ActivityLog log(net.w, 62);
    log.watch({net.neurons[0]->id(), net.neurons[1]->id()});
    net.runTo(0.1);
    app::Recording rec(log, {"chain.xml", 7}, at20240102030405());
    ASSERT_TRUE(rec.ok()) << rec.error();
    EXPECT_EQ(rec.folder(), (dir / "Data/recordings/chain-20240102-030405").string());
    net.neuron(1).ActiveNeiron();
    while (net.w.time() < 1.6 - 1e-9) {
        net.w.advance(0.02);
        ASSERT_TRUE(rec.frame());
    }
    EXPECT_NEAR(rec.seconds(), 1.5, 1e-9);
    ASSERT_TRUE(rec.stop()) << rec.error();
    const fs::path folder = rec.folder();

    // The wave from the frame at 0.1 s: each next neuron 14 steps later, in the step.
    EXPECT_EQ(lines(readFile(folder / "firings.csv")),
              (std::vector<std::string>{"time,step,index,type", "0.1,5,1,0", "0.38,19,2,0", "0.66,33,3,0", "0.94,47,4,0",
                                        "1.22,61,5,0", "1.5,75,6,0"}));
    // Both watched neurons after each of the 75 steps recorded, in turn.
    const auto traces = lines(readFile(folder / "traces.csv"));
    ASSERT_EQ(traces.size(), 1u + 75 * 2);
    EXPECT_EQ(traces[0], "time,step,index,Adder,threshold,Charge");
    EXPECT_EQ(traces[1], "0.12,6,1,0,1,0");
    EXPECT_EQ(traces[2], "0.12,6,2,0,1,0");
    EXPECT_EQ(traces[(19 - 6) * 2 + 2], "0.38,19,2,1,1,0");
    const auto areas = lines(readFile(folder / "areas.csv"));
    ASSERT_EQ(areas.size(), 1u + 75);
    EXPECT_EQ(areas[0], "time,step,area,active,LevelOriginality");
    EXPECT_EQ(areas[75], "1.6,80,-1,0,0");

    const nlohmann::json meta = nlohmann::json::parse(readFile(folder / "meta.json"));
    EXPECT_EQ(meta["net"], "chain.xml");
    EXPECT_EQ(meta["seed"], 7);
    EXPECT_EQ(meta["neurons"], 6);
    EXPECT_EQ(meta["synapses"], 5);
    EXPECT_NEAR(meta["start"]["time"].get<double>(), 0.1, 1e-9);
    EXPECT_EQ(meta["start"]["step"], 5);
    EXPECT_EQ(meta["start"]["at"], "2024-01-02T03:04:05");
    EXPECT_NEAR(meta["end"]["time"].get<double>(), 1.6, 1e-9);
    EXPECT_EQ(meta["end"]["step"], 80);
    EXPECT_EQ(meta["areas"], nlohmann::json::parse(R"([{"area": -1, "name": ""}])"));

    // Another started in the same second has a folder of its own.
    app::Recording again(log, {"sub/chain.xml", 7}, at20240102030405());
    EXPECT_EQ(again.folder(), (dir / "Data/recordings/chain-20240102-030405-2").string());
}

TEST_F(Activity, ARecordingThatCannotBeWrittenStopsWithAMessageAndTheNetRunsOn) {
    {
        // No folder for it: Data/recordings is a file.
        std::ofstream(dir / "Data/recordings") << "in the way";
        WindowedChain c;
        c.key("F6");
        EXPECT_FALSE(c.win.recording());
        EXPECT_EQ(latestMessage(c.net.w).rfind("recording could not be written: ", 0), 0u) << latestMessage(c.net.w);
        fs::remove(dir / "Data/recordings");
    }
    // The disk refuses more in the middle of a recording (a file size limit here).
    WindowedChain c;
    c.key("F6");
    ASSERT_TRUE(c.win.recording()) << latestMessage(c.net.w);
    const std::string folder = c.win.recordingFolder();
    struct sigaction ignore{}, old{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old);
    rlimit was{};
    getrlimit(RLIMIT_FSIZE, &was);
    rlimit small = was;
    small.rlim_cur = 2000;
    setrlimit(RLIMIT_FSIZE, &small);
    c.win.log().watch({c.net.neurons[0]->id()});
    // The writer meets the limit in its own time: frames go on until the window hears of it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (c.win.recording() && std::chrono::steady_clock::now() < until) {
        for (host::Object* o : c.net.neurons) ChainNet::neuron(*o).ActiveNeiron();
        c.frame();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    setrlimit(RLIMIT_FSIZE, &was);
    sigaction(SIGXFSZ, &old, nullptr);
    EXPECT_FALSE(c.win.recording());
    EXPECT_EQ(latestMessage(c.net.w).rfind("recording could not be written: ", 0), 0u) << latestMessage(c.net.w);
    EXPECT_NE(latestMessage(c.net.w).find("File too large"), std::string::npos) << latestMessage(c.net.w);
    // What was written stays, the net goes on, and a new recording can start.
    EXPECT_GT(fs::file_size(fs::path(folder) / "firings.csv"), 0u);
    const std::uint64_t firings = c.win.log().total();
    for (int f = 0; f < 60; ++f) {
        for (host::Object* o : c.net.neurons) ChainNet::neuron(*o).ActiveNeiron();
        c.frame();
    }
    EXPECT_GT(c.win.log().total(), firings);
    c.key("F6");
    EXPECT_TRUE(c.win.recording());
}

TEST(BackgroundFiles, AWriteThatFailsIsTheError) {
    app::BackgroundFiles files;
    const int f = files.open("/dev/full");
    ASSERT_GE(f, 0);
    std::string text(1 << 20, 'x');
    files.write(f, text);
    EXPECT_TRUE(text.empty());
    const std::string err = files.close();
    EXPECT_NE(err.find("/dev/full"), std::string::npos) << err;
    EXPECT_NE(err.find("No space"), std::string::npos) << err;
    EXPECT_EQ(files.open("/no/such/folder/x.csv"), -1);
}

TEST_F(Activity, F5AndF6ShowTheWindowAndRecordButNotFromATextField) {
    WindowedChain c;
    EXPECT_FALSE(c.win.shown()) << "hidden at first start";
    EXPECT_FALSE(c.gui.has(Kind::Window, "Activity"));
    c.key("F5");
    EXPECT_TRUE(c.win.shown());
    EXPECT_TRUE(c.gui.has(Kind::Window, "Activity"));
    c.key("F6");
    EXPECT_TRUE(c.win.recording());
    EXPECT_EQ(c.win.recordText().rfind("Rec 0.", 0), 0u) << c.win.recordText();
    for (int f = 0; f < 50; ++f) c.frame();
    EXPECT_EQ(c.win.recordText(), "Rec 1.0 s");
    c.key("F6");
    EXPECT_FALSE(c.win.recording());
    EXPECT_EQ(c.win.recordText(), "Rec");
    EXPECT_EQ(latestMessage(c.net.w).rfind("recording saved in Data/recordings/net-", 0), 0u) << latestMessage(c.net.w);

    // Typed into a text field, neither key does anything.
    c.gui.focusTextField(true);
    c.key("F5");
    c.key("F6");
    EXPECT_TRUE(c.win.shown());
    EXPECT_FALSE(c.win.recording());
}

TEST_F(Activity, ItsPlaceSizeAndStateAreKeptInTheStoredSettings) {
    host::Rect moved{300, 120, 500, 400};
    {
        WindowedChain c;
        c.key("F5");
        c.frame([&](host::GuiRecorder& g) {
            g.dragWindow(app::ActivityWindow::kWindowId, moved);
            g.chooseItem("30 s");
        });
        EXPECT_EQ(c.win.rect(), moved);
        EXPECT_EQ(c.win.seconds(), 30);
        for (int f = 0; f < 25; ++f) c.frame();
        EXPECT_EQ(host::settings().getInt("ActivityX"), 300);
        EXPECT_EQ(host::settings().getInt("ActivityHeight"), 400);
    }
    WindowedChain again;
    EXPECT_TRUE(again.win.shown());
    EXPECT_EQ(again.win.seconds(), 30);
    again.frame();
    EXPECT_EQ(again.win.rect(), moved);
    // Never smaller than its controls need, and never lost off the screen.
    again.frame([](host::GuiRecorder& g) { g.dragWindow(app::ActivityWindow::kWindowId, {5000, -50, 100, 80}); });
    again.frame();
    EXPECT_EQ(again.win.rect().width, app::ActivityWindow::kMinWidth);
    EXPECT_EQ(again.win.rect().height, app::ActivityWindow::kMinHeight);
    EXPECT_LE(again.win.rect().x, 1280 - 60);
    EXPECT_EQ(again.win.rect().y, 0);
}

TEST_F(Activity, SavePlotAsksForThePlotsPictureBesideTheRecording) {
    WindowedChain c;
    c.key("F5");
    c.press("Save plot");
    auto& captures = c.net.w.service<host::ScreenCaptures>();
    ASSERT_TRUE(captures.pending());
    host::Rect asked;
    std::string path;
    captures.serve([&](host::Rect r, const std::string& p) {
        asked = r;
        path = p;
        return std::string();
    });
    EXPECT_EQ(fs::path(path).parent_path(), dir / "Data/recordings");
    EXPECT_EQ(fs::path(path).extension(), ".png");
    EXPECT_EQ(asked.x, c.win.rect().x);
    EXPECT_GT(asked.y, c.win.rect().y);
    EXPECT_EQ(latestMessage(c.net.w), "plot saved as Data/recordings/" + fs::path(path).filename().string());

    c.key("F6");
    c.press("Save plot");
    captures.serve([&](host::Rect, const std::string& p) {
        path = p;
        return std::string("cannot write ") + p;
    });
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(c.win.recordingFolder()));
    EXPECT_EQ(latestMessage(c.net.w).rfind("plot could not be saved: cannot write", 0), 0u);
}

// The editor's workspace (a camera whose rays pick at fixed pixels) with the window drawn
// after each frame.
struct WindowedEditor : edtest::EditorFixture {
    app::ActivityWindow win{w, 1};
    void frame(const std::string& press = "") {
        w.advance(0.02);
        if (!press.empty()) gui.press(press);
        gui.beginPass();
        win.frame(gui);
        gui.endPass();
    }
    void clickAt(host::Vec2 p) {
        in.mouseMove(p);
        in.mouseButton(0, true);
        frame();
        in.mouseButton(0, false);
        frame();
    }
};

TEST_F(Activity, APressOnTheWindowIsNoPickAndPinnedTracesStay) {
    WindowedEditor e;
    host::Object& a = e.neuron({0, 0, 0});
    host::Object& b = e.neuron({-30, 0, 0});
    e.frame();
    e.win.toggleShown();
    e.frame();
    // The neuron at the screen's centre lies under the window: a press there is the window's.
    const host::Rect r = e.win.rect();
    const host::Vec2 centre = e.px(a.position());
    ASSERT_TRUE(r.contains({centre.x, 720 - centre.y}));
    e.clickAt(centre);
    EXPECT_EQ(e.ms.Selektor(), nullptr);
    e.win.toggleShown();
    e.frame();
    e.clickAt(centre);
    ASSERT_EQ(e.ms.Selektor(), &a);
    e.win.toggleShown();
    e.frame();

    // The selected neuron's trace; pinned, it stays while another is selected.
    ASSERT_EQ(e.win.log().traces().size(), 1u);
    e.frame("Pin");
    e.clickAt(e.px(b.position()));
    ASSERT_EQ(e.ms.Selektor(), &b);
    e.frame();
    ASSERT_EQ(e.win.log().traces().size(), 2u);
    EXPECT_EQ(e.win.log().traces()[0].neuron, b.id());
    EXPECT_EQ(e.win.log().traces()[1].neuron, a.id());
    EXPECT_TRUE(e.gui.has(Kind::Button, "x 1"));
    e.frame("x 1");
    e.frame();
    ASSERT_EQ(e.win.log().traces().size(), 1u);
    EXPECT_EQ(e.win.log().traces()[0].neuron, b.id());
}

}  // namespace
