/*
 * Shows a net's activity in a movable window of stacked plots, records it on request and saves
 * pictures of the plots. Each call of frame() handles the keys and the running recording, then
 * tells the log which neurons to trace, then draws, then stores settings. Drawing goes from
 * draw(), which fits the window to the screen, to contents(), which lays out the plots and builds
 * them from the log over one shared time span, so a pixel column means the same time in each. A
 * non-null rec_ is what marks a recording as running.
 */
#include "app/activity/activity_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "editor/manager_area.h"
#include "editor/manager_script.h"
#include "host/input/input.h"
#include "host/platform/data_folder.h"
#include "host/platform/settings.h"
#include "host/platform/status_messages.h"
#include "host/render/screen_capture.h"
#include "app/start/start_scene_script.h"

namespace app {

namespace {

// Plots start right of their value labels and leave room below for the time and read-outs.
constexpr float kLeft = 46, kRight = 8, kTop = 46, kBottom = 24, kGap = 4;
constexpr host::Color32 kPlotBack{16, 17, 21, 255};
constexpr host::Color32 kWindowBack{26, 26, 31, 255};
constexpr host::Color32 kZero{70, 72, 80, 255};
// Mostly transparent, because the pointer's line is filled over plots that are already drawn.
constexpr host::Color32 kHover{255, 255, 255, 110};
// The GUI font is 7 pixels a character.
constexpr float kCharPixels = 7;

// A path inside the data folder as the user knows it (Data/recordings/...).
std::string inDataFolder(const std::string& path) {
    // The search with position 0 matches only at the start, so a path outside the data folder
    // comes back whole.
    const std::string base = host::dataFolder() + "/";
    return path.rfind(base, 0) == 0 ? path.substr(base.size()) : path;
}

// Four significant digits keep a value short enough for the labels: 12.3456 gives 12.35, and
// 123456 gives 1.235e+05.
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

// Local time to the second. Two calls within one second give the same text, so a caller that needs
// a free file name must check for itself.
std::string stamp(std::time_t when) {
    std::tm tm{};
    localtime_r(&when, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

void post(host::World& w, std::string text) { w.service<host::StatusMessages>().post(std::move(text)); }

}  // namespace

ActivityWindow::ActivityWindow(host::World& w, std::uint64_t seed)
    : w_(w), seed_(seed), log_(w, sim::ActivityLog::kMaxWindow + 2) {
    // Runs after the members have their defaults, so that stored values replace them.
    loadSettings();
}

ActivityWindow::~ActivityWindow() {
    // The members, log_ among them, still exist while this body runs, so the recording can finish
    // here. The world must outlive the window, since the outcome is posted to it.
    if (rec_) stopRecording("");
    storeSettings(true);
}

// ---- frame

void ActivityWindow::frame(host::Gui& gui) {
    // The order matters: the log learns the watched neurons before the plots read it, and the
    // settings see the window's place after drawing has changed it.
    auto& in = host::Input::of(w_);
    if (in.getKeyDown("F5")) toggleShown();
    if (in.getKeyDown("F6")) toggleRecording();
    if (rec_) {
        // The count was taken when the recording began. Once it differs, the recording is closed
        // before it takes a frame of the new net.
        if (w_.sceneChanges() != recScenes_) {
            stopRecording("recording stopped: the net it recorded was replaced");
        } else if (!rec_->frame()) {
            // The error text belongs to the recording, so it is read before the reset destroys it.
            post(w_, "recording could not be written: " + rec_->error());
            rec_.reset();
        }
    }
    // Done while the window is hidden too, so that the log's watched neurons keep following the
    // selection and the pins.
    followSelection();
    if (shown_) draw(gui);
    storeSettings();
}

void ActivityWindow::toggleShown() { shown_ = !shown_; }

void ActivityWindow::toggleRecording() {
    if (rec_) stopRecording("");
    else startRecording();
}

void ActivityWindow::startRecording() {
    RecordingInfo info;
    // Without a start script in the world the net file in the info keeps its default.
    if (auto* start = w_.findComponent<StartSceneScript>()) info.netFile = start->PathFile;
    info.seed = seed_;
    // Built in a local first: if it fails, rec_ stays null and no recording counts as running.
    auto rec = std::make_unique<Recording>(log_, info, std::time(nullptr));
    if (!rec->ok()) {
        post(w_, "recording could not be written: " + rec->error());
        return;
    }
    rec_ = std::move(rec);
    recScenes_ = w_.sceneChanges();
    lastFolder_ = rec_->folder();
    post(w_, "recording in " + inDataFolder(lastFolder_));
}

// Needs a running recording; the callers check rec_. An empty `why` means the user or the closing
// window ended it, otherwise the reason leads the message. After a failed stop the error is posted
// in place of the reason.
void ActivityWindow::stopRecording(const std::string& why) {
    const bool ok = rec_->stop();
    const std::string folder = inDataFolder(rec_->folder());
    if (!ok) post(w_, "recording could not be written: " + rec_->error());
    else post(w_, (why.empty() ? std::string("recording saved in ") : why + "; saved in ") + folder);
    rec_.reset();
}

std::string ActivityWindow::recordText() const {
    if (!rec_) return "Rec";
    char buf[32];
    std::snprintf(buf, sizeof buf, "Rec %.1f s", rec_->seconds());
    return buf;
}

void ActivityWindow::followSelection() {
    // Cleared each frame, so that a selection that has ended does not linger.
    selected_ = {};
    if (auto* m = w_.findComponent<editor::ManagerScript>())
        if (host::Object* s = m->Selektor()) selected_ = s->id();
    // Pins are ids, not pointers, so a neuron that is gone shows up as an id that no longer
    // resolves, and its pin is dropped.
    pins_.erase(std::remove_if(pins_.begin(), pins_.end(), [](host::ObjectId id) { return !host::resolveObject(id); }),
                pins_.end());
    std::vector<host::ObjectId> watched;
    // The selected neuron comes first unless it is pinned, so none is listed twice: with pins 3
    // and 9, selecting 7 watches 7, 3, 9, while selecting 9 watches 3, 9.
    if (selected_.valid() && std::find(pins_.begin(), pins_.end(), selected_) == pins_.end()) watched.push_back(selected_);
    watched.insert(watched.end(), pins_.begin(), pins_.end());
    // The log is told only when the list differs, in members or in order.
    if (watched != watched_) {
        log_.watch(watched);
        watched_ = std::move(watched);
    }
}

// ---- drawing

void ActivityWindow::draw(host::Gui& gui) {
    const float W = gui.screenWidth(), H = gui.screenHeight();
    // At first right of the scene's middle, under the top buttons and left of the area
    // panel's column.
    if (!placed_) rect_ = {std::max(W - 150 - 560, 210.0f), 44, 560, std::min(480.0f, H - 25 - 44 - 6)};
    // Never smaller than its controls need, and its top strip always on the screen.
    rect_.width = std::clamp(rect_.width, kMinWidth, std::max(W, kMinWidth));
    // The upper bound is raised to the minimum on a small screen, because clamp needs its bounds
    // in order.
    rect_.height = std::clamp(rect_.height, kMinHeight, std::max(H, kMinHeight));
    // At least 60 pixels stay reachable at either side: 560 wide on a screen of 1280, x runs from
    // -500 to 1220.
    rect_.x = std::clamp(rect_.x, 60 - rect_.width, std::max(W - 60, 0.0f));
    rect_.y = std::clamp(rect_.y, 0.0f, std::max(H - 30, 0.0f));
    host::Rect out = gui.window(kWindowId, rect_, [&](int) { contents(gui); }, "Activity", true);
    // A returned rectangle that differs means the window was moved or resized. Until then the
    // default place is worked out anew each frame from the screen's size, and it is not stored.
    if (!(out == rect_)) placed_ = true;
    rect_ = out;
}

// Divides the height among the plots. A window 480 high leaves 410: 147 for the raster, 123 for
// the traces, 45 for each of the two area plots, 16 for gaps and the remaining 34 for the totals.
void ActivityWindow::layout() {
    areas_.clear();
    const float x = kLeft, w = std::max(rect_.width - kLeft - kRight, 20.0f);
    float y = kTop;
    const float avail = std::max(rect_.height - kTop - kBottom, 100.0f);
    const std::size_t traces = log_.traces().size();
    const float raster = std::floor(avail * 0.36f), traceAll = std::floor(avail * 0.30f),
                areas = std::floor(avail * 0.11f), totals = avail - raster - traceAll - 2 * areas - 4 * kGap;
    // The second value is the kind that contents() and hoverText() switch on: 0 raster, 1 trace, 2
    // active counts, 3 LevelOriginality, 4 totals. The raster must stay first, as contents() takes
    // the span's width from it.
    areas_.push_back({{x, y, w, raster}, 0});
    y += raster + kGap;
    // One strip remains when nothing is watched, to hold the hint to select a neuron.
    const std::size_t strips = std::max<std::size_t>(traces, 1);
    const float strip = std::floor((traceAll - kGap * static_cast<float>(strips - 1)) / static_cast<float>(strips));
    for (std::size_t i = 0; i < strips; ++i) {
        areas_.push_back({{x, y, w, strip}, 1, i});
        y += strip + kGap;
    }
    // Counted from the full share, not from the last strip, since rounding down loses pixels: two
    // strips in 123 are 59 each and end one short. The plots below thus stay put as the number of
    // traces changes.
    y = kTop + raster + kGap + traceAll + kGap;
    areas_.push_back({{x, y, w, areas}, 2});
    y += areas + kGap;
    areas_.push_back({{x, y, w, areas}, 3});
    y += areas + kGap;
    // The remainder can be negative in a low window: with 100 to share it is -4, so the totals get
    // 10.
    areas_.push_back({{x, y, w, std::max(totals, 10.0f)}, 4});
}

void ActivityWindow::contents(host::Gui& gui) {
    static const std::vector<std::string> names{"2 s", "10 s", "30 s", "60 s"};
    // Opaque below the title, so that neither the screen nor a saved plot shows the scene
    // through it.
    gui.fill({1, 20, rect_.width - 2, rect_.height - 21}, kWindowBack);
    window_ = std::clamp(gui.toolbar({6, 22, 168, 20}, window_, names), 0, static_cast<int>(kWindows.size()) - 1);
    gui.tooltip("The simulated time the plots show, up to now");
    // The button is drawn in any case; a press has no effect without a selection, with the pins
    // full, or on a neuron already pinned.
    const bool canPin = selected_.valid() && pins_.size() < kMaxPins &&
                        std::find(pins_.begin(), pins_.end(), selected_) == pins_.end();
    const bool pin = gui.button({180, 22, 36, 20}, "Pin");
    gui.tooltip("Keep the selected neuron's trace while others are selected (up to four)");
    if (pin && canPin) pins_.push_back(selected_);
    float px = 220;
    for (std::size_t i = 0; i < pins_.size(); ++i) {
        const sim::ActivityLog::Trace* t = log_.traceOf(pins_[i]);
        const std::string text = "x " + (t ? std::to_string(t->index) : std::string("?"));
        // Stops before a button would run into "Save plot". Four pins need a window at least 502
        // wide.
        if (px + 48 > rect_.width - 84) break;
        const bool unpin = gui.button({px, 22, 46, 20}, text);
        gui.tooltip("Let this pinned neuron's trace go");
        if (unpin) {
            // Erasing shifts the later pins, so the loop ends here and the rest are drawn again
            // next frame.
            pins_.erase(pins_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
        px += 50;
    }
    const bool save = gui.button({rect_.width - 80, 22, 72, 20}, "Save plot");
    gui.tooltip("Write these plots as a PNG beside the recording (or in Data/recordings)");
    if (save) savePlot();

    // Must come before the span, whose width is that of the raster just laid out, one column per
    // pixel.
    layout();
    span_.to = w_.time();
    span_.seconds = seconds();
    span_.width = static_cast<int>(areas_[0].r.width);

    // The pointer, in window pixels.
    const host::Vec2 m = host::Input::of(w_).mousePosition();
    // The mouse counts y from the bottom of the screen and the window from the top: on a screen
    // 720 high, mouse y 600 and window y 44 give 76.
    const host::Vec2 p{m.x - rect_.x, gui.screenHeight() - m.y - rect_.y};
    hover_.clear();
    // Negative means that the pointer is over none of the plots.
    hoverX_ = -1;

    host::ObjectId firstArea;
    if (auto* ma = w_.findComponent<editor::ManagerArea>())
        if (host::Object* a = ma->SelectArea.get()) firstArea = a->id();
    // Same count as the strips in layout(), so each strip's index has its own plot here.
    traces_.resize(std::max<std::size_t>(log_.traces().size(), 1));
    for (const Area& a : areas_) {
        const int h = static_cast<int>(a.r.height);
        switch (a.kind) {
            case 0: {
                // The rows come first: the raster places its marks by them, and the hover text
                // reads both.
                rows_.update(w_, firstArea);
                raster_.build(log_, rows_, span_, h);
                gui.image(a.r, raster_.pixels().data(), raster_.width(), raster_.height());
                std::string caption = "raster: " + std::to_string(rows_.count()) + " neurons";
                if (raster_.binned()) caption += ", " + std::to_string(raster_.binned()) + " a row";
                gui.label({a.r.x + 2, a.r.y, a.r.width - 4, 20}, caption);
                break;
            }
            case 1: {
                if (log_.traces().empty()) {
                    gui.fill(a.r, kPlotBack);
                    gui.label({a.r.x + 2, a.r.y, a.r.width - 4, 20}, "traces: select a neuron (Pin keeps it)");
                    break;
                }
                const auto& t = log_.traces()[a.trace];
                buildTrace(t, span_, h, traces_[a.trace]);
                const bool pinned = std::find(pins_.begin(), pins_.end(), t.neuron) != pins_.end();
                drawLines(gui, a, traces_[a.trace], "Neiron" + std::to_string(t.index) + (pinned ? " (pinned)" : ""));
                break;
            }
            case 2:
                buildAreas(log_, span_, h, false, active_);
                drawLines(gui, a, active_, "active");
                break;
            case 3:
                buildAreas(log_, span_, h, true, novelty_);
                drawLines(gui, a, novelty_, "LevelOriginality %");
                break;
            default:
                buildTotals(log_, span_, h, totals_);
                drawLines(gui, a, totals_, "firings/s");
                break;
        }
        // Asked after the plot is built, so that the read-out matches what this frame shows.
        if (a.r.contains(p)) {
            hoverX_ = p.x - a.r.x;
            hover_ = hoverText(a, span_.timeAt(hoverX_), hoverX_, p.y - a.r.y);
        }
    }
    // Drawn after all the plots, so that it lies over them and marks the same moment in each.
    if (hoverX_ >= 0)
        for (const Area& a : areas_) gui.fill({a.r.x + std::floor(hoverX_), a.r.y, 1, a.r.height}, kHover);

    const float by = rect_.height - kBottom + 2;
    gui.label({kLeft - 4, by, 60, 20}, "-" + number(seconds()) + " s");
    char now[32];
    std::snprintf(now, sizeof now, "%.2f s", w_.time());
    gui.label({rect_.width - kRight - 70, by, 70, 20}, now);
    if (!hover_.empty()) gui.label({kLeft + 56, by, rect_.width - kLeft - 56 - 80, 20}, hover_);
}

void ActivityWindow::drawLines(host::Gui& gui, const Area& a, const LinePlot& p, const std::string& caption) {
    gui.fill(a.r, kPlotBack);
    const float h = a.r.height - 1;
    // Drawn only when zero lies strictly inside the range, which also rules out a division by
    // zero. With -1 to 3 on a plot 41 high, the line is 30 pixels down.
    if (p.yMin < 0 && p.yMax > 0) {
        const float zy = std::round(p.yMax / (p.yMax - p.yMin) * h);
        gui.fill({a.r.x, a.r.y + zy, a.r.width, 1}, kZero);
    }
    // Kept between calls to reuse its storage. The points are shifted from the plot's corner to
    // the window's, leaving the plot data untouched.
    static thread_local std::vector<host::Vec2> at;
    for (const auto& s : p.series) {
        at.resize(s.points.size());
        for (std::size_t i = 0; i < s.points.size(); ++i) at[i] = {a.r.x + s.points[i].x, a.r.y + s.points[i].y};
        gui.polyline(at.data(), at.size(), s.color, 1.0f);
    }
    for (const auto& [r, c] : p.marks) gui.fill({a.r.x + r.x, a.r.y + r.y, r.width, r.height}, c);
    gui.label({2, a.r.y - 3, kLeft - 4, 20}, number(p.yMax));
    // The top label ends 17 pixels down and this one starts 17 above the foot, so below a height
    // of 34 they would overlap.
    if (a.r.height >= 34) gui.label({2, a.r.y + a.r.height - 17, kLeft - 4, 20}, number(p.yMin));
    gui.label({a.r.x + 2, a.r.y - 2, a.r.width - 4, 20}, caption);
    // A trace's lines, and the areas (once, beside their active counts), named in their
    // colours after the caption.
    if (a.kind != 1 && a.kind != 2) return;
    float x = a.r.x + 14 + kCharPixels * static_cast<float>(caption.size());
    for (const auto& s : p.series) {
        const std::string name = s.name.substr(0, 16);
        const float w = kCharPixels * static_cast<float>(name.size()) + 6;
        // The first name that does not fit ends the list, even if a shorter one follows.
        if (x + 10 + w > a.r.x + a.r.width) break;
        gui.swatch({x, a.r.y + 4, 8, 8}, s.color.toColor());
        gui.label({x + 9, a.r.y - 2, w, 20}, name);
        x += 10 + w + 8;
    }
}

std::string ActivityWindow::hoverText(const Area& a, double t, float x, float y) const {
    std::string s = "t " + number(t) + " s";
    switch (a.kind) {
        case 0: {
            RasterView::Cell c;
            // Off the rows only the time is shown.
            if (!raster_.cellAt(static_cast<int>(x), static_cast<int>(y), c)) return s;
            if (c.firstRow == c.lastRow)
                s += "  Neiron" + std::to_string(rows_.indexOfRow(c.firstRow));
            else
                s += "  Neiron" + std::to_string(rows_.indexOfRow(c.firstRow)) + " to Neiron" +
                     std::to_string(rows_.indexOfRow(c.lastRow));
            s += ": " + std::to_string(c.firings) + (c.firings == 1 ? " firing" : " firings");
            return s;
        }
        case 1: {
            // Covers the empty strip shown when nothing is watched.
            if (a.trace >= log_.traces().size()) return s;
            const auto& tr = log_.traces()[a.trace];
            // The newest sample up to the pointer's time; before the trace's first sample there is
            // none and the values are left out.
            if (const sim::TraceSample* q = sampleAt(tr.samples, t)) {
                s += "  Neiron" + std::to_string(tr.index) + "  Adder " + number(q->Adder) + "  threshold " +
                     number(q->threshold);
                if (tr.type == 2 || tr.type == 3) s += "  Charge " + number(q->Charge);
            }
            return s;
        }
        case 2:
        case 3:
            for (const auto& ar : log_.areas())
                if (const sim::AreaSample* q = sampleAt(ar.samples, t))
                    s += "  " + (ar.global ? std::string("global") : ar.name) + " " +
                         (a.kind == 2 ? std::to_string(q->active) : number(q->LevelOriginality));
            return s;
        default: {
            double rate = 0;
            if (rateAt(log_, span_, x, rate)) s += "  " + number(rate) + " firings/s";
            return s;
        }
    }
}

void ActivityWindow::savePlot() {
    namespace fs = std::filesystem;
    const std::string folder = rec_ ? rec_->folder() : recordingsFolder();
    // With an error code the file calls report failure here instead of throwing. The code is
    // tested rather than the result, which is also false when the folder already exists.
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        post(w_, "plot could not be saved: " + folder + ": " + ec.message());
        return;
    }
    std::string path = folder + "/activity-" + stamp(std::time(nullptr));
    // Plots saved within the same second get -2, -3 and so on. If the check itself fails, exists()
    // returns false and the loop ends.
    for (int k = 2; fs::exists(path + ".png", ec); ++k) path = folder + "/activity-" + stamp(std::time(nullptr)) + "-" + std::to_string(k);
    path += ".png";
    // The plots and their labels, below the window's own controls.
    const host::Rect r{rect_.x, rect_.y + kTop - 2, rect_.width, rect_.height - kTop + 2};
    host::World& w = w_;
    // The callback holds the world and its own copy of the path but not the window, so it does not
    // depend on the window still being there. An empty error means success.
    w_.service<host::ScreenCaptures>().request(r, path, [&w, path](const std::string& err) {
        post(w, err.empty() ? "plot saved as " + inDataFolder(path) : "plot could not be saved: " + err);
    });
}

// ---- stored settings

void ActivityWindow::loadSettings() {
    host::Settings& s = host::settings();
    shown_ = s.getInt("ActivityShown", 0) != 0;
    // The stored number is an index into the choices of span, not seconds; it is clamped in case
    // the settings hold one out of range.
    window_ = std::clamp(s.getInt("ActivitySeconds", kNormalWindow), 0, static_cast<int>(kWindows.size()) - 1);
    // A place counts only when all four parts are there; otherwise draw() picks the default.
    if (s.hasKey("ActivityX") && s.hasKey("ActivityY") && s.hasKey("ActivityWidth") && s.hasKey("ActivityHeight")) {
        rect_ = {static_cast<float>(s.getInt("ActivityX")), static_cast<float>(s.getInt("ActivityY")),
                 static_cast<float>(s.getInt("ActivityWidth")), static_cast<float>(s.getInt("ActivityHeight"))};
        placed_ = true;
    }
    // What was just loaded counts as stored, so that it is not written straight back.
    stored_ = rect_;
    storedShown_ = shown_;
    storedWindow_ = window_;
}

void ActivityWindow::storeSettings(bool now) {
    host::Settings& s = host::settings();
    if (storedShown_ != static_cast<int>(shown_)) s.setInt("ActivityShown", shown_ ? 1 : 0);
    if (storedWindow_ != window_) s.setInt("ActivitySeconds", window_);
    storedShown_ = shown_;
    storedWindow_ = window_;
    // The place once it has stayed for a while: each write replaces the file, and a drag
    // moves the window every frame.
    if (!(rect_ == steadyRect_) && !now) {
        // Any change starts the wait again.
        steadyRect_ = rect_;
        steadyFrames_ = 0;
        return;
    }
    // Writes on the twentieth unchanged frame, or at once when `now` is set, and in both cases
    // only a place that was chosen and differs from the stored one.
    if ((++steadyFrames_ < 20 && !now) || !placed_ || stored_ == rect_) return;
    s.setInt("ActivityX", static_cast<int>(std::lround(rect_.x)));
    s.setInt("ActivityY", static_cast<int>(std::lround(rect_.y)));
    s.setInt("ActivityWidth", static_cast<int>(std::lround(rect_.width)));
    s.setInt("ActivityHeight", static_cast<int>(std::lround(rect_.height)));
    // Keeps the unrounded rectangle: 210.4 is written as 210, and comparing with the rounded value
    // would cause a write again and again.
    stored_ = rect_;
}

}  // namespace app
