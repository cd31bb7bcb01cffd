/*
 * Checks an output letter that stimulates its bound neuron when switched on and shows its state in
 * the colours of its sprite and line and in the line's width. Writes go through EnableLetter,
 * which sends "ActiveNeiron" and repaints; Start switches the letter off and draws the line to the
 * neuron. Binding and drawing are separate, so a new target is seen only after Start.
 */
#include <gtest/gtest.h>

#include "host/core/world.h"
#include "host/render/render.h"
#include "sim/receptors/out_script.h"

using namespace host;
using sim::OutScript;

namespace {

struct Stimulated : Behaviour<Stimulated> {
    int count = 0;
    void ActiveNeiron() { ++count; }
    static constexpr auto messages = host::messages(host::on("ActiveNeiron", &Stimulated::ActiveNeiron));
};

struct LetterFixture {
    World w;
    Object& neuronObj = w.createObject("Neiron1");
    Stimulated& neuron = neuronObj.addComponent<Stimulated>();
    Object& letterObj = w.createObject("A");
    SpriteRenderer& sprite = letterObj.addComponent<SpriteRenderer>();
    LineRenderer& line = letterObj.addComponent<LineRenderer>();
    OutScript& letter = letterObj.addComponent<OutScript>();
    LetterFixture() {
        neuronObj.setPosition({5, 6, 7});
        letterObj.setPosition({-20, 3, 0});
    }
};

}  // namespace

TEST(Letter, EveryWriteOfTrueStimulatesAndLights) {
    LetterFixture f;
    f.letter.NeironTarget = f.neuronObj.ref();
    for (int i = 0; i < 3; ++i) f.letter.EnableLetter(true);
    // The setter does not compare with the old value: writing true to a letter that is already lit
    // sends the message again.
    EXPECT_EQ(f.neuron.count, 3);
    EXPECT_TRUE(f.letter.EnableLetter());
    const Color lit{0.94f, 0.94f, 0.35f, 0.8f};
    EXPECT_EQ(f.sprite.color, lit);
    EXPECT_EQ(f.line.startColor, lit);
    EXPECT_EQ(f.line.endColor, lit);
    EXPECT_EQ(f.line.startWidth, 0.5f);
    EXPECT_EQ(f.line.endWidth, 0.5f);

    f.letter.EnableLetter(false);
    // Switching off repaints but sends nothing, so the count stays at 3.
    EXPECT_EQ(f.neuron.count, 3);
    EXPECT_FALSE(f.letter.EnableLetter());
    EXPECT_EQ(f.sprite.color, (Color{1, 1, 1, 0.4f}));
    EXPECT_EQ(f.line.startColor, (Color{1, 1, 1, 0.6f}));
    EXPECT_EQ(f.line.endColor, (Color{1, 1, 1, 0.6f}));
    EXPECT_EQ(f.line.startWidth, 0.2f);
    EXPECT_EQ(f.line.endWidth, 0.2f);
}

TEST(Letter, StartUnlightsAndDrawsTheLineToTheBoundNeuron) {
    LetterFixture f;
    // Set through the field, so nothing is sent or painted; the start step has to clear it.
    f.letter._EnableLetter = true;
    f.w.advance(0.02);
    EXPECT_FALSE(f.letter.EnableLetter());
    EXPECT_EQ(f.sprite.color, (Color{1, 1, 1, 0.4f}));
    // Unbound: a single point at the letter.
    EXPECT_TRUE(approxEqual(f.line.positions[0], Vec3{-20, 3, 0}));
    EXPECT_TRUE(approxEqual(f.line.positions[1], Vec3{-20, 3, 0}));
    f.letter.EnableLetter(true);
    // The letter lights up without a target, but no message goes out.
    EXPECT_EQ(f.neuron.count, 0);

    // "ApplyTarget" only binds; "Start" redraws.
    send(f.letterObj, "ApplyTarget", f.neuronObj.ref());
    EXPECT_EQ(f.letter.NeironTarget.get(), &f.neuronObj);
    EXPECT_TRUE(approxEqual(f.line.positions[1], Vec3{-20, 3, 0}));
    send(f.letterObj, "Start");
    EXPECT_TRUE(approxEqual(f.line.positions[1], Vec3{5, 6, 7}));
    // It was lit a few lines above, so Start has switched it off again as well as redrawing the
    // line.
    EXPECT_FALSE(f.letter.EnableLetter());
}

TEST(Letter, DestroyedNeuronReadsAsUnbound) {
    LetterFixture f;
    f.letter.NeironTarget = f.neuronObj.ref();
    // The reference is left in place; it reads as empty once its object is destroyed, so both
    // calls below take the unbound path.
    f.w.destroy(f.neuronObj);
    f.letter.EnableLetter(true);  // sends nothing, no error
    f.letter.Start();
    EXPECT_TRUE(approxEqual(f.line.positions[1], Vec3{-20, 3, 0}));
}
