// The target cursor's keys: mesh toggle, resizing with its lower limit, and the layer key.
#include <gtest/gtest.h>

#include <string>

#include "host/input/input.h"
#include "host/render/render.h"
#include "sim/area_templates.h"
#include "sim/net_registry.h"
#include "sim/target_cam_script.h"
#include "sim/templates.h"

using namespace host;
using sim::TargetCamScript;

namespace {

struct Manager final : Behaviour<Manager>, sim::NetRegistry, sim::AreaRegistry {};

// Members are built in the order declared: the world first, since the rest are made in it, and the
// synapse template before the neuron template, which takes its address.
struct Keys : ::testing::Test {
    World w;
    Manager& manager = w.createObject("Manager").addComponent<Manager>();
    Object& box = sim::makeBoxAreaTemplate(w);
    Object& synapse = sim::makeSynapseTemplate(w);
    Object& neuron = sim::makeNeuronTemplate(w, &synapse);
    Object& cursor = sim::buildTargetCursor(w);
    Input& in = Input::of(w);

    void SetUp() override {
        sim::bindTargetCursor(w, box, neuron, synapse);
        w.advance(0.02);
    }
    // The release gets a step of its own, so the next tap of the same key starts from a key
    // already seen as up.
    void tap(const std::string& key) {
        in.keyDown(key);
        w.advance(0.02);
        in.keyUp(key);
        w.advance(0.02);
    }
};

}  // namespace

TEST_F(Keys, CursorStartsAsAWireBoxAtTheOrigin) {
    EXPECT_EQ(cursor.name(), "Target");
    EXPECT_EQ(cursor.position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(cursor.localScale(), (Vec3{30, 30, 10}));
    auto* mr = cursor.getComponent<MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    EXPECT_TRUE(mr->wireframe);
    EXPECT_TRUE(mr->visible);
    EXPECT_EQ(w.find("Target"), &cursor);
}

TEST_F(Keys, ResizeKeysStepByTenAndStopAtTwenty) {
    struct Case {
        Vec3 from;
        const char* key;
        Vec3 to;
    };
    // The limit is tested on the size before the step: exactly 20 stays, but 25 still loses a full
    // ten and ends at 15, and 20.5 at 10.5. Left and Right change x, Up and Down change y, and z
    // stays as it was.
    const Case cases[] = {
        {{30, 30, 10}, "Right", {40, 30, 10}}, {{30, 30, 10}, "Left", {20, 30, 10}},
        {{20, 30, 10}, "Left", {20, 30, 10}},  {{25, 30, 10}, "Left", {15, 30, 10}},
        {{30, 30, 10}, "Up", {30, 40, 10}},    {{30, 30, 10}, "Down", {30, 20, 10}},
        {{30, 20, 10}, "Down", {30, 20, 10}},  {{30, 25, 10}, "Down", {30, 15, 10}},
        {{20.5f, 30, 10}, "Left", {10.5f, 30, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        cursor.setLocalScale(c.from);
        tap(c.key);
        EXPECT_EQ(cursor.localScale(), c.to);
    }
    // Held keys act once per press.
    cursor.setLocalScale({30, 30, 10});
    in.keyDown("Right");
    // Acting on each step would add ten five times and end at 80 instead of 40.
    for (int k = 0; k < 5; ++k) w.advance(0.02);
    in.keyUp("Right");
    w.advance(0.02);
    EXPECT_EQ(cursor.localScale(), (Vec3{40, 30, 10}));
}

TEST_F(Keys, MeshKeyTogglesTheMesh) {
    auto* mr = cursor.getComponent<MeshRenderer>();
    tap("F4");
    EXPECT_FALSE(mr->visible);
    tap("F4");
    EXPECT_TRUE(mr->visible);
}

TEST_F(Keys, ReturnMakesOneLayerPerPress) {
    in.keyDown("Return");
    for (int k = 0; k < 4; ++k) w.advance(0.02);
    // Checked while the key is still down: the layer comes from the press, and the release below
    // adds none.
    EXPECT_EQ(manager.hitArea.size(), 1u);
    in.keyUp("Return");
    w.advance(0.02);
    EXPECT_EQ(manager.hitArea.size(), 1u);
    cursor.setPosition({100, 0, 0});
    tap("Return");
    EXPECT_EQ(manager.hitArea.size(), 2u);
}

TEST_F(Keys, KeysAreIgnoredWhileTheGuiHoldsTheKeyboard) {
    in.setKeyboardCaptured(true);
    // Each key is tapped once, so an effect that got through could not cancel itself out, as two
    // F4 toggles would.
    for (const char* k : {"Return", "Right", "Up", "F4"}) tap(k);
    EXPECT_TRUE(manager.hitArea.empty());
    EXPECT_EQ(cursor.localScale(), (Vec3{30, 30, 10}));
    EXPECT_TRUE(cursor.getComponent<MeshRenderer>()->visible);
}

TEST_F(Keys, KeysAreTheCursorsOwnFields) {
    auto& cam = *cursor.getComponent<TargetCamScript>();
    // The field is consulted after binding, so the new key works without binding the cursor again
    // and the old one stops working.
    cam.CodeHorizonPlus = "D";
    tap("Right");
    EXPECT_EQ(cursor.localScale().x, 30);
    tap("D");
    EXPECT_EQ(cursor.localScale().x, 40);
}
