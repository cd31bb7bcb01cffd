#include "netfiles/start_scene_script.h"

#include <filesystem>

#include "host/gui/gui.h"
#include "host/platform/data_folder.h"
#include "host/platform/log.h"
#include "host/platform/settings.h"
#include "host/platform/status_messages.h"
#include "netfiles/examples.h"
#include "netfiles/net_document.h"

namespace netfiles {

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
}  // namespace

void StartSceneScript::awake() {
    host::World& w = world();
    w.dontDestroyOnLoad(object());
    for (const char* name : {"Target", "Gradient Cam", "Gradient Plane"})
        if (host::Object* o = w.find(name)) w.dontDestroyOnLoad(*o);
    // Saving needs the "Data" subfolder; a fresh machine has none.
    if (host::ensureDataFolder() && !host::settings().hasKey("Path")) installExampleNets();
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

void StartSceneScript::onGui() {
    host::Gui* gui = world().gui();
    if (!gui) return;
    const float W = gui->screenWidth();
    if (gui->button({W - 452, 0, 50, 20}, "New")) {
        // An empty workspace was asked for: a net still waiting to be opened stays closed.
        stopRoutine("StartLoad");
        world().loadScene(kWorkspaceScene);
    }
    PathFile = gui->textField({W - 300, 0, 300, 20}, PathFile);
    if (gui->button({W - 350, 0, 50, 20}, "Save")) SaveNet();
    if (gui->button({W - 401, 0, 50, 20}, "Open")) {
        const std::string path = netFilePath(PathFile);
        std::string text, why;
        // A document that would load nothing must not cost the net in the workspace: it is
        // read and checked before the workspace is replaced, and that text is what loads.
        if (isFile(path) && (!readNetFile(path, text) || !isWellFormed(text, why))) {
            world().service<host::StatusMessages>().post(
                "Not opened: " + PathFile + " is not a well-formed XML document (" + (why.empty() ? "cannot read it" : why) + ")");
        } else if (isFile(path)) {
            openName_ = PathFile;
            openText_ = std::move(text);
            world().loadScene(kWorkspaceScene);
            // A second press before the first load ran (a double click) replaces it: both
            // would otherwise land in the same fresh workspace and load the net twice.
            stopRoutine("StartLoad");
            startRoutine("StartLoad");
        }
    }
}

void StartSceneScript::SaveNet() {
    host::World& w = world();
    const std::string path = netFilePath(PathFile);
    auto refuse = [&](const std::string& why) {
        lastSave = SaveResult{};
        lastSave.error = why;
        w.service<host::StatusMessages>().post("Not saved: " + why);
    };
    if (runningRoutines("StartLoad") > 0) {
        // The workspace is the empty one the net being opened will fill: saving it now would
        // replace that net's file (or another) with nothing.
        refuse("a net is still being opened");
        return;
    }
    host::Object* manager = w.find("Manager");
    if (manager) clearSelection(*manager);
    const bool partial = lastLoad.status == LoadResult::Status::Stopped ||
                         lastLoad.status == LoadResult::Status::NotWellFormed;
    if (partial && isFile(path) && sameFile(path, lastLoadPath)) {
        if (std::string err = keepFormerContents(path); !err.empty()) {
            refuse("the last load of " + path + " stopped part-way and it " + err);
            return;
        }
        lastLoad = LoadResult{};
    }
    lastSave = saveNetFile(w, *this, path);
    if (!lastSave.ok) w.service<host::StatusMessages>().post("Not saved: " + lastSave.error);
    // Only a net that reached its file is the one to reopen at the next start.
    if (manager && lastSave.ok) host::settings().setString("Path", PathFile);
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
    std::string text = std::move(openText_);
    openText_.clear();
    lastLoad = loadNetTextInPlace(world(), *this, text, object().rotation(), lastLoadPath);
}

}  // namespace netfiles
