/*
 * Queues raw key, button, wheel and text events and turns them into one steady state per frame. In
 * beforeUpdate it first settles what the GUI captures, then moves the queues into the state the
 * queries read, and last casts a ray to send exit, enter and down calls to components. That order
 * matters, because the press and hover steps use the fresh capture flags. The pointer position
 * skips the queue and changes at once.
 */
#include "host/input/input.h"

#include "host/gui/gui.h"
#include "host/physics/collider.h"
#include "host/render/render.h"

namespace host {

Input::Input(World& w) : world_(w) { w.addSystem(this); }
Input::~Input() { world_.removeSystem(this); }

void Input::keyDown(std::string_view key) { queued_.push_back({Event::Down, std::string(key)}); }
void Input::keyUp(std::string_view key) { queued_.push_back({Event::Up, std::string(key)}); }
void Input::mouseMove(Vec2 p) { pointer_ = p; }
void Input::mouseButton(int b, bool down) {
    // The button arrays have three slots each, so this check keeps the writes below inside them.
    if (b < 0 || b > 2) return;
    if (down) {
        queuedDown_[b] = true;
        queuedHeld_[b] = true;
    } else {
        queuedUp_[b] = true;
        queuedHeld_[b] = false;
    }
}
void Input::wheel(float dy) { queuedScroll_ += dy; }

// Capture only masks the answer: held_ is still tracked, so a key still down when the GUI lets go
// reads as held again.
bool Input::getKey(std::string_view k) const { return !keyboardCaptured_ && held_.count(k) > 0; }
bool Input::getKeyDown(std::string_view k) const { return !keyboardCaptured_ && down_.count(k) > 0; }
// A press that began on a GUI control stays the GUI's while held; one that began in the scene
// stays the scene's even when the pointer crosses a panel (a drag goes on).
bool Input::getMouseButton(int b) const { return b >= 0 && b < 3 && !pressOnGui_[b] && buttons_[b]; }
bool Input::getMouseButtonDown(int b) const { return b >= 0 && b < 3 && !pointerCaptured_ && buttonsDown_[b]; }
bool Input::getMouseButtonUp(int b) const { return b >= 0 && b < 3 && buttonsUp_[b]; }

void Input::beforeUpdate() {
    if (Gui* g = world_.gui()) {
        // The GUI measures y from the top, pointer_ from the bottom: on a screen 600 high, y 100
        // becomes 500.
        Vec2 topLeft{pointer_.x, g->screenHeight() - pointer_.y};
        pointerCaptured_ = manualPointer_ || g->capturesPointer(topLeft);
        wheelCaptured_ = pointerCaptured_ || g->capturesWheel(topLeft);
        keyboardCaptured_ = manualKeyboard_ || g->capturesKeyboard();
    } else {
        pointerCaptured_ = wheelCaptured_ = manualPointer_;
        keyboardCaptured_ = manualKeyboard_;
    }
    down_.clear();
    // Tapped keys stayed in held_ through their frame. They must go before the queue is read, or a
    // new press of the same key would look already held and give no down edge.
    for (auto& k : releasedLastFrame_) held_.erase(k);
    releasedLastFrame_.clear();
    for (int b = 0; b < 3; ++b)
        if (buttonsUp_[b] && !queuedHeld_[b]) buttons_[b] = false;
    auto& releasedThisFrame = releasedLastFrame_;
    for (auto& e : queued_) {
        if (e.kind == Event::Down) {
            if (!held_.count(e.key)) down_.insert(e.key);
            held_.insert(e.key);
        } else {
            if (held_.erase(e.key) && down_.count(e.key)) releasedThisFrame.insert(e.key);
        }
    }
    queued_.clear();
    // A tap within one frame still reads as held in that frame.
    for (auto& k : releasedThisFrame) held_.insert(k);
    if (queuedDown_[mouse::Left]) ++primaryPresses_;
    for (int b = 0; b < 3; ++b) {
        buttonsDown_[b] = queuedDown_[b];
        buttonsUp_[b] = queuedUp_[b];
        // queuedHeld_ carries over between frames; queuedDown_ is added so that a click pressed
        // and released within one frame still reads as held in it.
        buttons_[b] = queuedHeld_[b] || queuedDown_[b];
        queuedDown_[b] = queuedUp_[b] = false;
    }
    for (int b = 0; b < 3; ++b) {
        if (buttonsDown_[b]) pressOnGui_[b] = pointerCaptured_;
        else if (!buttons_[b]) pressOnGui_[b] = false;
    }
    scroll_ = queuedScroll_;
    queuedScroll_ = 0;
    frameTyped_ = std::move(typed_);
    typed_.clear();

    // Per-object pointer events from the main camera's ray.
    Object* hit = nullptr;
    if (Camera* cam = Camera::main(world_)) {
        Ray r = cam->screenPointToRay(pointer_);
        if (auto h = PhysicsWorld::of(world_).raycast(r.origin, r.direction, cam->farClip)) hit = h->object;
    }
    if (pointerCaptured_) hit = nullptr;
    auto call = [](Object* o, void (Component::*fn)()) {
        if (!o) return;
        auto comps = o->components();
        for (Component* c : comps)
            if (c->alive() && c->enabled()) (c->*fn)();
    };
    Object* before = resolveObject(hovered_);
    if (before != hit) {
        call(before, &Component::onMouseExit);
        // Set between the two calls, so an exit handler that asks hovered() still sees the old id
        // and an enter handler the new one.
        hovered_ = hit ? hit->id() : ObjectId{};
        call(hit, &Component::onMouseEnter);
    }
    if (buttonsDown_[mouse::Left] && !pointerCaptured_ && hit) call(hit, &Component::onMouseDown);
}

}  // namespace host
