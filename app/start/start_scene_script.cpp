// The start object.
//
// Sections: helpers · creation and start · keys · the file bar · "New" and "Open" · saving and
// loading · bringing a net back · the list of net files · the examples menu.
#include "app/start/start_scene_script.h"

#include <algorithm>
#include <filesystem>

#include "editor/history/history.h"
#include "host/gui/gui.h"
#include "host/input/input.h"
#include "host/platform/data_folder.h"
#include "host/platform/log.h"
#include "host/platform/settings.h"
#include "host/platform/status_messages.h"
#include "netfiles/examples.h"
#include "netfiles/file_copies.h"
#include "netfiles/net_document.h"

namespace app {

using namespace netfiles;

namespace {

bool isFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}
// Two names of one file ("./s.xml", a link to it) are the same file.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec) && !ec;
}

constexpr int kFileListWindow = 2, kExamplesWindow = 3;

}  // namespace

void StartSceneScript::post(std::string text) { world().service<host::StatusMessages>().post(std::move(text)); }

// ---- creation and start

void StartSceneScript::awake() {
    host::World& w = world();
    w.dontDestroyOnLoad(object());
    for (const char* name : {"Target", "Gradient Cam", "Gradient Plane"})
        if (host::Object* o = w.find(name)) w.dontDestroyOnLoad(*o);
    // Saving needs the "Data" subfolder; a fresh machine has none.
    if (host::ensureDataFolder() && !host::settings().hasKey("Path")) installExampleNets();
    w.service<editor::History>().setBusyCheck([self = host::Ref<host::Object>(object())] {
        host::Object* o = self.get();
        auto* s = o ? o->getComponent<StartSceneScript>() : nullptr;
        return s && s->opening();
    });
    w.loadScene(kWorkspaceScene);
}

void StartSceneScript::start() {
    if (host::settings().hasKey("Path")) PathFile = host::settings().getString("Path");
    // The workspace requested at creation may not be built yet; the load must land in it.
    if (world().pendingScene() >= 0) startRoutine("LoadWhenSceneReady");
    else LoadNet();
}

host::Routine StartSceneScript::LoadWhenSceneReady() {
    while (world().pendingScene() >= 0) {
        co_await host::NextFrame{};
    }
    LoadNet();
}

bool StartSceneScript::opening() const { return runningRoutines("StartLoad") > 0 || runningRoutines("RestoreNet") > 0; }

// ---- keys

void StartSceneScript::update() {
    const host::Input& in = host::Input::of(world());
    if (in.ctrlHeld() && !in.altHeld()) {
        if (in.getKeyDown("S")) SaveNet();
        if (in.getKeyDown("O")) showFileList();
    }
    if (in.getKeyDown("Escape")) {
        fileListShown_ = examplesShown_ = false;
        saveAs_ = false;
    }
}

// ---- the file bar

void StartSceneScript::onGui() {
    host::Gui* gui = world().gui();
    if (!gui) return;
    host::Gui& g = *gui;
    const float W = g.screenWidth();
    if (g.button({W - 452, 0, 50, 20}, "New")) NewNet();
    g.tooltip("Start an empty net (the current one is kept: Ctrl+Z brings it back)");
    if (saveAs_) {
        // The name field takes the keyboard as "Save as" opens it, so typing goes there.
        if (focusSaveAs_) g.focusNextField();
        focusSaveAs_ = false;
        saveAsName_ = g.textField({W - 300, 0, 300, 20}, saveAsName_);
    } else {
        PathFile = g.textField({W - 300, 0, 300, 20}, PathFile);
        if (world().service<editor::History>().modified()) {
            g.label({W - 16, 0, 14, 20}, "*");
            g.tooltip("The net has changes not saved");
        }
    }
    if (g.button({W - 350, 0, 50, 20}, "Save")) SaveNet();
    g.tooltip("Save the net under the name at the right, in Data/ (Ctrl+S)");
    if (g.button({W - 401, 0, 50, 20}, "Open")) OpenNet();
    g.tooltip("Open the net file named at the right; with no such file, a list to pick from (Ctrl+O)");

    // Beside the four, below the name: where no control of the panels lies (the script list
    // reaches x = 700 from y = 35 on).
    if (saveAs_) {
        const float x = std::max(W - 452, 702.0f);
        g.label({x, 21, W - 284 - x, 20}, "New name, then OK:");
    }
    if (g.button({W - 282, 21, 60, 20}, saveAs_ ? "OK" : "Save as")) {
        if (!saveAs_) {
            saveAs_ = true;
            focusSaveAs_ = true;
            saveAsName_ = PathFile;
        } else {
            saveAs_ = false;
            const std::string former = PathFile;
            PathFile = saveAsName_;
            SaveNet();
            if (!lastSave.ok) PathFile = former;
        }
    }
    g.tooltip(saveAs_ ? "Save the net under the name typed above (Escape: keep the old name)"
                      : "Save the net under a new name, typed in place of the file name");
    if (g.button({W - 221, 21, 70, 20}, "Examples")) {
        examplesShown_ = !examplesShown_;
        fileListShown_ = false;
    }
    g.tooltip("The example nets that come with the application");
    if (fileListShown_) drawFileList(g);
    if (examplesShown_) drawExamples(g);
}

// ---- "New" and "Open"

void StartSceneScript::discard(const std::string& what) {
    KeptNet kept;
    if (!keepNet(world(), *this, kept)) {
        post(what + ": the net there was could not be kept (see the log)");
        return;
    }
    if (kept.modified) {
        const std::string copy = keepRecoveryCopy(kept.text, PathFile);
        if (!copy.empty()) post("The net had changes not saved: kept as Data/" + copy + " (Ctrl+Z brings it back)");
    }
    world().service<editor::History>().record(documentReplaced(*this, what, std::move(kept)));
}

void StartSceneScript::NewNet() {
    if (runningRoutines("RestoreNet") > 0) return;
    discard("New");
    // A fresh net has nothing to save.
    world().service<editor::History>().markClean();
    // An empty workspace was asked for: a net still waiting to be opened stays closed.
    stopRoutine("StartLoad");
    world().loadScene(kWorkspaceScene);
    fileListShown_ = examplesShown_ = false;
}

void StartSceneScript::OpenNet() {
    if (runningRoutines("RestoreNet") > 0) return;
    const std::string path = netFilePath(PathFile);
    if (!isFile(path)) {
        post(PathFile.empty() ? "Open: type a file name, or pick a net from the list"
                              : "Open: no net file named \"" + PathFile + "\" in Data/; pick one from the list");
        showFileList();
        return;
    }
    // A document that would load nothing must not cost the net in the workspace: it is read
    // and checked before the workspace is replaced, and that text is what loads.
    auto open = std::make_shared<OpenDocument>();
    std::string why;
    if (!readNetFile(path, open->text) ||
        !parseDocumentInPlace(open->doc, open->text.data(), open->text.size(), why)) {
        post("Not opened: " + PathFile + " is not a well-formed XML document (" +
             (why.empty() ? "cannot read it" : why) + ")");
        return;
    }
    fileListShown_ = examplesShown_ = false;
    discard("Open " + PathFile);
    openName_ = PathFile;
    open_ = std::move(open);
    world().loadScene(kWorkspaceScene);
    // A second press before the first load ran (a double click) replaces it: both would
    // otherwise land in the same fresh workspace and load the net twice.
    stopRoutine("StartLoad");
    startRoutine("StartLoad");
}

// ---- saving and loading

void StartSceneScript::SaveNet() {
    host::World& w = world();
    const std::string path = netFilePath(PathFile);
    auto failed = [&](const std::string& why) {
        lastSave = SaveResult{};
        lastSave.error = why;
        post("Not saved: " + why);
    };
    if (opening()) {
        // The workspace is the empty one the net being opened will fill: saving it now would
        // replace that net's file (or another) with nothing.
        return failed("a net is still being opened");
    }
    host::Object* manager = w.find("Manager");
    if (manager) clearSelection(*manager);
    const bool partial = lastLoad.status == LoadResult::Status::Stopped ||
                         lastLoad.status == LoadResult::Status::NotWellFormed;
    if (partial && isFile(path) && sameFile(path, lastLoadPath)) {
        if (std::string err = keepFormerContents(path); !err.empty()) {
            return failed("the last load of " + path + " stopped part-way and it " + err);
        }
        lastLoad = LoadResult{};
    }
    // The file's former version is kept once the document is built, just before it is replaced.
    lastSave = saveNetFile(w, *this, path, [this] { return keepHistoryCopy(PathFile); });
    if (!lastSave.ok) {
        post("Not saved: " + lastSave.error);
        return;
    }
    // Only a net that reached its file is the one to reopen at the next start.
    if (manager) host::settings().setString("Path", PathFile);
    w.service<editor::History>().markSaved();
    post("Saved \"" + PathFile + "\"");
}

void StartSceneScript::LoadNet() {
    const std::string path = netFilePath(PathFile);
    if (!isFile(path)) {
        lastLoad = LoadResult{};
        return;
    }
    host::settings().setString("Path", PathFile);
    lastLoadPath = path;
    lastLoad = loadNetFile(world(), *this, path, object().rotation());
    afterLoad();
}

host::Routine StartSceneScript::StartLoad() {
    co_await host::Wait{0.2f};
    // Started by name without "Open": the file as it is now.
    if (openName_.empty()) {
        LoadNet();
        co_return;
    }
    // The net that was checked when "Open" was pressed, whatever was typed since.
    PathFile = openName_;
    host::settings().setString("Path", PathFile);
    lastLoadPath = netFilePath(PathFile);
    const std::shared_ptr<const OpenDocument> open = std::move(open_);
    if (open) {
        lastLoad = loadParsedInPlace(world(), *this, open->doc, open->text, object().rotation(), lastLoadPath);
    } else {
        // That net loaded already: what is left of it is no document.
        std::string none;
        lastLoad = loadNetTextInPlace(world(), *this, none, object().rotation(), lastLoadPath);
    }
    afterLoad();
}

void StartSceneScript::afterLoad() {
    world().service<editor::History>().markClean();
    if (!lastLoad.ok()) post("Open of \"" + PathFile + "\": " + lastLoad.error);
}

std::string StartSceneScript::keepUnsaved() {
    if (!world().service<editor::History>().modified()) return "";
    KeptNet kept;
    if (!keepNet(world(), *this, kept)) return "";
    return keepRecoveryCopy(kept.text, PathFile);
}

// ---- bringing a net back

void StartSceneScript::restoreNet(KeptNet net) {
    restoring_ = std::move(net);
    stopRoutine("StartLoad");
    stopRoutine("RestoreNet");
    world().loadScene(kWorkspaceScene);
    startRoutine("RestoreNet");
}

host::Routine StartSceneScript::RestoreNet() {
    // The fresh workspace is built at the start of the next frame.
    do {
        co_await host::NextFrame{};
    } while (world().pendingScene() >= 0);
    KeptNet net = std::move(restoring_);
    restoring_ = KeptNet{};
    PathFile = net.path;
    LoadResult r = loadNetText(world(), *this, net.text.data(), net.text.size(), object().rotation(),
                               net.path.empty() ? "the net brought back" : net.path);
    if (!r.ok()) post("Undo: the net brought back loaded only in part: " + r.error);
    lastLoad.status = net.loadStatus;
    lastLoadPath = net.loadPath;
    placeBack(world(), net, *this);
}

// ---- the list of net files

void StartSceneScript::showFileList() {
    files_ = listNetFiles();
    fileListShown_ = true;
    examplesShown_ = false;
}

void StartSceneScript::drawFileList(host::Gui& g) {
    const float W = g.screenWidth(), H = g.screenHeight();
    const float rows = static_cast<float>(std::max<std::size_t>(files_.size(), 1));
    const float h = std::min(70 + rows * 22, H - 120);
    std::string chosen;
    g.window(kFileListWindow, {W - 452, 44, 452, h}, [&](int) {
        g.label({6, 2, 360, 20}, files_.empty() ? "No net files in Data/ yet" : "Pick a net to open:");
        if (g.button({420, 2, 26, 20}, "x")) fileListShown_ = false;
        g.tooltip("Close the list (Escape)");
        g.beginArea({4, 26, 444, h - 30}, true);
        filesScroll_ = g.beginLayoutScrollView(filesScroll_);
        for (const NetFileEntry& e : files_) {
            if (g.layoutButton(describe(e))) chosen = e.name;
            g.tooltip("Open " + e.name);
        }
        g.endLayoutScrollView();
        g.endArea();
    }, "");
    if (!chosen.empty()) {
        fileListShown_ = false;
        PathFile = chosen;
        OpenNet();
    }
}

// ---- the examples menu

void StartSceneScript::drawExamples(host::Gui& g) {
    const float W = g.screenWidth();
    const auto& nets = exampleNets();
    const float h = 30 + static_cast<float>(nets.size()) * 22;
    std::string chosen;
    constexpr float kWide = 560;
    g.window(kExamplesWindow, {W - kWide, 44, kWide, h}, [&](int) {
        g.label({6, 2, 360, 20}, "Example nets (a copy goes into Data/):");
        if (g.button({kWide - 32, 2, 26, 20}, "x")) examplesShown_ = false;
        g.tooltip("Close the menu (Escape)");
        float y = 26;
        for (const ExampleNet& e : nets) {
            const std::string name(e.name);
            if (g.button({6, y, 130, 20}, name)) chosen = name;
            g.tooltip("Open " + name + ". " + details(e));
            g.label({140, y, kWide - 146, 20}, description(e));
            y += 22;
        }
    }, "");
    if (!chosen.empty()) openExample(chosen);
}

void StartSceneScript::openExample(const std::string& name) {
    examplesShown_ = false;
    for (const ExampleNet& e : exampleNets())
        if (e.name == name)
            if (std::string err = installExampleNet(e); !err.empty()) {
                post("Example " + name + " could not be copied into Data/: " + err);
                return;
            }
    PathFile = name;
    OpenNet();
}

}  // namespace app
