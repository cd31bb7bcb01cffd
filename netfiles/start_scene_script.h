#pragma once
// The start object: the main camera's component that lives for the whole run. At creation it
// keeps itself, the target cursor and the gradient background across scene changes, makes the
// data folder and requests the workspace scene; at start it reopens the last net; each GUI
// pass it draws the file bar ("New", "Open", "Save" and the file name).
#include "host/core/world.h"
#include "netfiles/net_files.h"

namespace netfiles {

// The workspace scene's index.
constexpr int kWorkspaceScene = 1;

class StartSceneScript final : public host::Behaviour<StartSceneScript>, public NetFileFields {
public:
    // What the latest save and load did.
    SaveResult lastSave;
    LoadResult lastLoad;
    // The file the latest load read from.
    std::string lastLoadPath;

    void awake() override;
    // Takes the stored "Path" and loads that net, once the requested workspace scene is there.
    void start() override;
    void onGui();

    // Writes the workspace's net to the data folder + "/Data/" + PathFile and, once written,
    // stores "Path". Nothing is written while a net is being opened ("Open" pressed, its load
    // not yet run): the workspace is still the empty one the load will fill. When the latest load of that same file stopped part-way (or found no well-formed
    // document), the workspace holds less than the file, so the file is first copied to
    // PathFile + ".bak": a save never silently replaces a net it could not read whole.
    void SaveNet();
    // Rebuilds the net of that file in the workspace; nothing when there is no such file.
    void LoadNet();
    // Waits 0.2 s (the scene change that "Open" requested happens meanwhile), then LoadNet of
    // the name "Open" checked. "Open" stops a pending one before it starts another, so a net
    // is loaded once; "New" stops it too.
    host::Routine StartLoad();
    // Waits until no scene change is pending, then LoadNet.
    host::Routine LoadWhenSceneReady();

private:
    // The name "Open" found a well-formed file for, and that file's text.
    std::string openName_;
    std::string openText_;

public:
    static constexpr auto messages = host::messages(host::on("StartLoad", &StartSceneScript::StartLoad),
                                                    host::on("LoadWhenSceneReady", &StartSceneScript::LoadWhenSceneReady));
};

}  // namespace netfiles
