#pragma once
// The start object: the main camera's component that lives for the whole run. At creation it
// keeps itself, the target cursor and the gradient background across scene changes, makes the
// data folder and requests the workspace scene; at start it reopens the last net; each GUI
// pass it draws the file bar ("New", "Open", "Save", the file name with a "*" while the net has
// changes not saved, "Save as", "Examples") and, when asked for, the list of net files and the
// examples menu. Ctrl+S saves, Ctrl+O shows the list of net files.
//
// "New" and "Open" record the net they discard in the undo history (and, with changes not
// saved, in Data/.recovery/); a save that replaces a file keeps its former version in
// Data/.history/.
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/scene_ids.h"
#include "app/start/document_step.h"
#include "host/core/world.h"
#include "netfiles/net_file_list.h"
#include "netfiles/net_files.h"

namespace host {
class Gui;
}

namespace app {

class StartSceneScript final : public host::Behaviour<StartSceneScript>, public netfiles::NetFileFields {
public:
    // What the latest save and load did.
    netfiles::SaveResult lastSave;
    netfiles::LoadResult lastLoad;
    // The file the latest load read from.
    std::string lastLoadPath;

    void awake() override;
    // Takes the stored "Path" and loads that net, once the requested workspace scene is there.
    void start() override;
    // Ctrl+S, Ctrl+O and Escape (which closes the list, the menu and "Save as").
    void update();
    void onGui();

    // "New": keeps the net in the history (and in Data/.recovery/ when it has changes not
    // saved), then requests a fresh workspace.
    void NewNet();
    // "Open": the net of PathFile when there is such a file (the net it replaces is kept as by
    // "New"); otherwise the list of net files, and a message naming what was not found.
    void OpenNet();
    // Writes the workspace's net to the data folder + "/Data/" + PathFile and, once written,
    // stores "Path". Nothing is written while a net is being opened ("Open" pressed, its load
    // not yet run): the workspace is still the empty one the load will fill. A file that is
    // there is first kept in Data/.history/. When the latest load of that same file stopped
    // part-way (or found no well-formed document), the workspace holds less than the file, so
    // the file is first copied to PathFile + ".bak": a save never silently replaces a net it
    // could not read whole. A save that fails says so in the status line.
    void SaveNet();
    // Rebuilds the net of that file in the workspace; nothing when there is no such file.
    void LoadNet();
    // Waits 0.2 s (the scene change that "Open" requested happens meanwhile), then LoadNet of
    // the name "Open" checked. "Open" stops a pending one before it starts another, so a net
    // is loaded once; "New" stops it too.
    host::Routine StartLoad();
    // Waits until no scene change is pending, then LoadNet.
    host::Routine LoadWhenSceneReady();

    // For the undo history: a fresh workspace, then the kept net loaded into it.
    void restoreNet(KeptNet net);
    host::Routine RestoreNet();
    // Whether a net is being opened or brought back (undo waits meanwhile).
    bool opening() const;
    // Keeps the net in Data/.recovery/ when it has changes not saved (at quitting); returns the
    // copy's name, or "".
    std::string keepUnsaved();

    // The list of net files and the examples menu, shown until a choice or Escape.
    void showFileList();
    bool fileListShown() const { return fileListShown_; }
    bool examplesShown() const { return examplesShown_; }

private:
    // The name "Open" found a well-formed file for, and that file parsed (in place of its text,
    // which must not move: the document points into it). Copies of this object share it.
    struct OpenDocument {
        std::string text;
        pugi::xml_document doc;
    };
    std::string openName_;
    std::shared_ptr<const OpenDocument> open_;
    bool saveAs_ = false;
    bool focusSaveAs_ = false;
    std::string saveAsName_;
    bool fileListShown_ = false, examplesShown_ = false;
    std::vector<netfiles::NetFileEntry> files_;
    host::Vec2 filesScroll_;
    KeptNet restoring_;

    // What every load of a file ends with: the net is what its file holds; a load that stopped
    // says where.
    void afterLoad();
    // Keeps the net about to be discarded (history step `what`, recovery copy).
    void discard(const std::string& what);
    void post(std::string text);
    void drawFileList(host::Gui& g);
    void drawExamples(host::Gui& g);
    void openExample(const std::string& name);

public:
    static constexpr auto messages = host::messages(host::on("StartLoad", &StartSceneScript::StartLoad),
                                                    host::on("LoadWhenSceneReady", &StartSceneScript::LoadWhenSceneReady),
                                                    host::on("RestoreNet", &StartSceneScript::RestoreNet));
};

}  // namespace app
