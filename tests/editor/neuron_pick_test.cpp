// Picking a neuron where its disc is drawn. The fixture's camera shows 9 pixels a unit: a
// neuron's disc (radius 1) reaches 9 pixels from its centre, its collider (radius 0.5) 4.5.
#include "editor/neuron_pick.h"
#include "tests/editor/editor_fixture.h"

using namespace edtest;

namespace {

TEST(NeuronPick, AClickAnywhereOnTheDiscSelectsTheNeuron) {
    struct Case {
        const char* what;
        Vec2 offset;  // pixels from the neuron's centre
        bool picks;
    } cases[] = {
        {"the centre", {0, 0}, true},
        {"off the collider, on the disc", {7, 0}, true},
        {"near the rim, diagonally", {-5.5f, 6}, true},
        {"beside the disc", {10, 0}, false},
        {"past the disc's rim, in its quad's corner", {7, 7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorFixture f;
        Object& n = f.neuron({0, 0, 0});
        f.clickPx(f.px(n.position()) + c.offset);
        EXPECT_EQ(f.ms.Selektor(), c.picks ? &n : nullptr);
    }
}

TEST(NeuronPick, TheNearestDiscUnderThePointerWins) {
    EditorFixture f;  // the camera at z = -100 looks along +z
    Object& back = f.neuron({0, 0, 0});
    Object& front = f.neuron({0.8f, 0, -20});
    // At the back neuron's centre the ray meets its collider, but the front one's disc too.
    f.click(back);
    EXPECT_EQ(f.ms.Selektor(), &front);
    f.clickPx(f.px(back.position()) + Vec2{-7, 0});  // the back disc alone
    EXPECT_EQ(f.ms.Selektor(), &back);
    auto pick = editor::neuronUnderPointer(f.w, f.cam, f.px(back.position()), 1000, &f.neuronT);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->neuron, &front);
    EXPECT_NEAR(pick->distance, 79.7f, 0.01f);  // from the near plane
    EXPECT_FALSE(editor::neuronUnderPointer(f.w, f.cam, f.px(back.position()), 70, &f.neuronT)) << "beyond the reach";
}

TEST(NeuronPick, ALetterInFrontOfADiscIsPickedAndADiscInFrontOfALetter) {
    EditorFixture f;
    Object& behindLetter = f.neuron({0, 0, 10});
    Object& l = f.letter({0.5f, 0, 0});  // its collider covers 1 unit around it
    f.clickPx(f.px(l.position()));
    EXPECT_EQ(f.ms.SelektorLetterOut(), &l);
    f.clickEmpty();

    Object& front = f.neuron({20, 0, -10});
    Object& l2 = f.letter({21.2f, 0, 0}, "B");
    // On the letter's collider and on the neuron's disc, off its collider: the disc is nearer.
    f.clickPx(f.px(front.position()) + Vec2{7, 0});
    EXPECT_EQ(f.ms.Selektor(), &front);
    EXPECT_EQ(f.ms.SelektorLetterOut(), nullptr);
    (void)behindLetter;
    (void)l2;
}

TEST(NeuronPick, SynapsesAndBindingsGoToTheNeuronWhoseDiscIsClicked) {
    EditorFixture f;
    Object& a = f.neuron({0, 0, 0});
    Object& b = f.neuron({10, 0, 0});
    f.click(a);
    f.press("Add synapse");
    f.clickPx(f.px(b.position()) + Vec2{0, 7});
    ASSERT_EQ(f.neuronOf(a).hitSinaps.size(), 1u);
    EXPECT_EQ(f.synapseOf(*f.neuronOf(a).hitSinaps[0].get()).NeironTarget().get(), &b);

    Object& l = f.letter({-10, 0, 0});
    f.click(l);
    f.clickPx(f.px(a.position()) + Vec2{-7, 0});
    EXPECT_EQ(l.getComponent<sim::OutScript>()->NeironTarget.get(), &a);
}

}  // namespace
