/*
 * Turns the net in the workspace into a document plus the places of the objects that history
 * handles point at, and later matches those places to the objects of a fresh load. The undo step
 * trades two such kept nets: it stores the present one, then starts the load of the other. That
 * load finishes in later frames, and placeBack has to run after it.
 */
#include "app/start/document_step.h"

#include <unordered_map>
#include <utility>

#include "netfiles/net_document.h"
#include "app/start/start_scene_script.h"
#include "sim/neiron_script.h"

namespace app {

using namespace netfiles;

// Fills a local result and moves it into `out` last, so a net that cannot be written leaves `out`
// as it was.
bool keepNet(host::World& w, StartSceneScript& start, KeptNet& out) {
    pugi::xml_document doc;
    DocumentOrder order;
    if (!buildNetDocument(w, start, doc, &order).ok) return false;
    editor::History& h = w.service<editor::History>();
    KeptNet kept;
    kept.kept = true;
    kept.text = writeDocument(doc);
    kept.path = start.PathFile;
    kept.modified = h.modified();
    kept.savedMark = h.savedMark();
    kept.saves = h.saves();
    kept.loadStatus = start.lastLoad.status;
    kept.loadPath = start.lastLoadPath;
    using P = KeptNet::Placed;
    // Positions in the document outlive the objects: the third neuron gets i = 2, and its first
    // synapse i = 2, j = 0.
    std::unordered_map<const host::Object*, P> where;
    for (std::size_t i = 0; i < order.neurons.size(); ++i)
        where[order.neurons[i]] = {nullptr, {}, P::Neuron, static_cast<std::uint32_t>(i), 0};
    for (std::size_t i = 0; i < order.areas.size(); ++i)
        where[order.areas[i]] = {nullptr, {}, P::Area, static_cast<std::uint32_t>(i), 0};
    for (const DocumentOrder::Synapse& s : order.synapses) where[s.object] = {nullptr, {}, P::Synapse, s.neuron, s.at};
    h.forEachHandle([&](host::Object& o, const editor::HandlePtr& handle) {
        auto it = where.find(&o);
        // An object the document does not hold has no place to come back to, so its handle is left
        // out.
        if (it == where.end()) return;
        P p = it->second;
        p.handle = handle;
        p.formerId = o.id();
        kept.placed.push_back(std::move(p));
    });
    out = std::move(kept);
    return true;
}

void placeBack(host::World& w, const KeptNet& net, const NetFileFields& loaded) {
    editor::History& h = w.service<editor::History>();
    for (const KeptNet::Placed& p : net.placed) {
        host::Object* now = nullptr;
        if (p.kind == KeptNet::Placed::Area) {
            if (p.i < loaded.NewLidtArea.size()) now = loaded.NewLidtArea[p.i].get();
        } else if (p.i < loaded.NewGameOjectList.size()) {
            now = loaded.NewGameOjectList[p.i].get();
            if (p.kind == KeptNet::Placed::Synapse) {
                auto* n = now ? now->getComponent<sim::NeironScript>() : nullptr;
                // For i = 2, j = 1 this is the second entry of the third neuron's hitSinaps; a
                // missing neuron, script or entry gives null.
                now = n && p.j < n->hitSinaps.size() ? std::as_const(n->hitSinaps)[p.j].get() : nullptr;
            }
        }
        // What a load that stopped did not make stays gone: its steps are skipped.
        if (now) h.moved(p.formerId, *now);
    }
    // If 3 files were written when the net was kept and 4 by now, the old mark no longer tells
    // what the file holds.
    if (h.saves() == net.saves) h.setSavedMark(net.savedMark);
    else h.markModified();
}

namespace {

class DocumentReplaced final : public editor::Step {
public:
    DocumentReplaced(StartSceneScript& start, std::string what, KeptNet before)
        : start_(start.object()), what_(std::move(what)), before_(std::move(before)) {}
    std::string what() const override { return what_; }
    bool undo(editor::History& h) override { return swap(h, before_, after_); }
    bool redo(editor::History& h) override { return swap(h, after_, before_); }
    // One of the two nets is empty between swaps, so this counts about one document, not two.
    std::size_t bytes() const override { return sizeof *this + what_.capacity() + before_.bytes() + after_.bytes(); }

private:
    // Keeps the net there is now in `keep` and brings back the one in `load`.
    bool swap(editor::History& h, KeptNet& load, KeptNet& keep) {
        host::Object* o = start_.get();
        auto* start = o ? o->getComponent<StartSceneScript>() : nullptr;
        // Refuses before changing anything when the start object is gone or `load` is empty, as
        // after_ is until the first undo.
        if (!start || !load.kept) return false;
        KeptNet now;
        // Has to come before restoreNet, which replaces the workspace. If keeping fails, the empty
        // net has `kept` false, so the opposite step will return false.
        if (!keepNet(h.world(), *start, now)) now = KeptNet{};
        start->restoreNet(std::move(load));
        load = KeptNet{};
        keep = std::move(now);
        return true;
    }
    host::Ref<host::Object> start_;
    std::string what_;
    KeptNet before_, after_;
};

}  // namespace

std::unique_ptr<editor::Step> documentReplaced(StartSceneScript& start, std::string what, KeptNet before) {
    return std::make_unique<DocumentReplaced>(start, std::move(what), std::move(before));
}

}  // namespace app
