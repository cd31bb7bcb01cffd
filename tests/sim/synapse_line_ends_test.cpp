// The synapse line's end points after its draw: they stay where the draw put them whatever
// moves, dies or is rewritten afterwards, until the next draw.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "host/render/render.h"
#include "tests/sim/quiet_net.h"

using namespace host;
using sim::SinapsScript;

namespace {

struct Net : QuietNet {
    Object& src = w.instantiate(neuronT, {1, 2, 3}, Quat::identity());
    Object& tgt = w.instantiate(neuronT, {4, 6, 3}, Quat::identity());
    Object& other = w.instantiate(neuronT, {-5, 0, 8}, Quat::identity());

    // A synapse whose object lies off its neuron's centre (so the neuron's rotation and scale
    // move it too), drawn by its start step.
    SinapsScript& drawn(Object* target) {
        auto& s = *sim::addSynapse(w, src, synT, target, 1, 0).getComponent<SinapsScript>();
        s.object().setLocalPosition({1, 0, 0});
        w.advance(0.02);
        return s;
    }
    // The ends the renderer is handed for s.
    std::vector<Vec3> handed(const SinapsScript& s) {
        struct Sink final : LineSink {
            const Component* want;
            std::vector<Vec3> got;
            void line(const Component& owner, const Vec3 (&ends)[2], const LineLook&) override {
                if (&owner == want) got = {ends[0], ends[1]};
            }
        } sink;
        sink.want = &s;
        for (LineFeed* feed : w.findService<LineFeeds>()->list()) feed->feedLines(sink);
        return sink.got;
    }
};

void expectEnds(Net& net, SinapsScript& s, Vec3 a, Vec3 b, const char* what) {
    EXPECT_EQ(s.linePosition(0), a) << what;
    EXPECT_EQ(s.linePosition(1), b) << what;
    EXPECT_EQ(net.handed(s), (std::vector<Vec3>{a, b})) << what;
}

}  // namespace

TEST(SynapseLineEnds, StayAsDrawnThroughEveryChangeUntilTheNextDraw) {
    struct Case {
        const char* what;
        std::function<void(Net&, SinapsScript&)> change;
    };
    const Case cases[] = {
        {"source neuron moved", [](Net& n, SinapsScript&) { n.src.setPosition({0, 0, 0}); }},
        {"source neuron rotated", [](Net& n, SinapsScript&) { n.src.setRotation(eulerDegrees({0, 90, 0})); }},
        {"source neuron scaled", [](Net& n, SinapsScript&) { n.src.setLocalScale({3, 3, 3}); }},
        {"synapse object moved", [](Net&, SinapsScript& s) { s.object().setLocalPosition({0, 5, 0}); }},
        {"synapse object turned in place", [](Net&, SinapsScript& s) { s.object().setLocalRotation(eulerDegrees({0, 0, 45})); }},
        {"synapse object put under another", [](Net& n, SinapsScript& s) { s.object().setParent(&n.other, false); }},
        {"target moved", [](Net& n, SinapsScript&) { n.tgt.setLocalPosition({9, 9, 9}); }},
        {"target put under another", [](Net& n, SinapsScript&) { n.tgt.setParent(&n.other, false); }},
        {"target rewritten", [](Net& n, SinapsScript& s) { s.setNeironTarget(&n.other); }},
        {"target cleared", [](Net&, SinapsScript& s) { s.setNeironTarget({}); }},
        {"target destroyed", [](Net& n, SinapsScript&) { n.w.destroy(n.tgt); }},
        {"target destroyed and its place reused",
         [](Net& n, SinapsScript&) {
             n.w.destroy(n.tgt);
             n.w.advance(0.02);
             n.w.instantiate(n.neuronT, {7, 7, 7}, Quat::identity());
         }},
    };
    for (const Case& c : cases) {
        Net net;
        SinapsScript& s = net.drawn(&net.tgt);
        const Vec3 from = s.object().position(), to = net.tgt.position();
        ASSERT_EQ(from, (Vec3{2, 2, 3})) << c.what;
        c.change(net, s);
        net.w.advance(0.02);
        expectEnds(net, s, from, to, c.what);

        // The next draw takes the ends where they are now; a target that is gone leaves its end.
        send(s.object(), "Start");
        Object* t = s.NeironTarget().get();
        expectEnds(net, s, s.object().position(), t ? t->position() : to, c.what);
    }
}

TEST(SynapseLineEnds, AnEndWrittenByHandStaysUntilTheNextDraw) {
    Net net;
    SinapsScript& s = net.drawn(&net.tgt);
    s.setLinePosition(1, {7, 7, 7});
    net.src.setPosition({0, 0, 0});
    net.w.advance(0.02);
    expectEnds(net, s, {2, 2, 3}, {7, 7, 7}, "written");
    s.setLinePosition(0, s.linePosition(1));
    expectEnds(net, s, {7, 7, 7}, {7, 7, 7}, "one end written from the other");
    send(s.object(), "Start");
    expectEnds(net, s, {1, 0, 0}, {4, 6, 3}, "drawn again");
}

TEST(SynapseLineEnds, ACopyKeepsTheEndsTheOriginalShowedWhenItWasMade) {
    Net net;
    SinapsScript& s = net.drawn(&net.tgt);
    net.src.setPosition({0, 0, 0});  // the original's ends are kept from here
    SinapsScript& keptCopy = *net.w.instantiate(s.object()).getComponent<SinapsScript>();
    send(s.object(), "Start");  // drawn from where its ends are again
    SinapsScript& drawnCopy = *net.w.instantiate(s.object()).getComponent<SinapsScript>();
    net.src.setPosition({-3, -3, -3});
    net.tgt.setPosition({8, 8, 8});
    EXPECT_EQ(keptCopy.linePosition(0), (Vec3{2, 2, 3}));
    EXPECT_EQ(keptCopy.linePosition(1), (Vec3{4, 6, 3}));
    EXPECT_EQ(drawnCopy.linePosition(0), (Vec3{1, 0, 0}));
    EXPECT_EQ(drawnCopy.linePosition(1), (Vec3{4, 6, 3}));
    EXPECT_EQ(s.linePosition(0), (Vec3{1, 0, 0}));
    // A copy draws its own line at its start step.
    net.w.advance(0.02);
    expectEnds(net, drawnCopy, drawnCopy.object().position(), {8, 8, 8}, "copy drawn");
}

TEST(SynapseLineEnds, ATargetInAnotherWorldIsNotFollowed) {
    Net net;
    World far;
    Object& there = far.createObject("there");
    there.setPosition({0, 40, 0});
    SinapsScript& s = net.drawn(&there);
    there.setPosition({0, 50, 0});
    EXPECT_EQ(s.linePosition(1), (Vec3{0, 40, 0}));
}

TEST(SynapseLineEnds, LinesKeepTheirEndsThroughNewObjectsMovesAndRedraws) {
    Net net;
    SinapsScript& a = *sim::addSynapse(net.w, net.src, net.synT, &net.tgt, 1, 0).getComponent<SinapsScript>();
    SinapsScript& b = *sim::addSynapse(net.w, net.src, net.synT, &net.other, 1, 0).getComponent<SinapsScript>();
    net.w.advance(0.02);
    // New objects move nothing that was there, even under a line's end.
    net.w.instantiate(net.neuronT, {0, 0, 0}, Quat::identity(), &net.src);
    expectEnds(net, a, {1, 2, 3}, {4, 6, 3}, "a neuron made under the source");
    net.other.setPosition({1, 1, 1});
    expectEnds(net, b, {1, 2, 3}, {-5, 0, 8}, "its target moved");
    send(a.object(), "Start");
    net.tgt.setPosition({2, 2, 2});
    send(a.object(), "Start");
    expectEnds(net, a, {1, 2, 3}, {2, 2, 2}, "drawn twice");
    expectEnds(net, b, {1, 2, 3}, {-5, 0, 8}, "the other line, drawn once");
    // A synapse that goes leaves the other lines as they were.
    a.object().destroyComponent(a);
    net.w.advance(0.02);
    expectEnds(net, b, {1, 2, 3}, {-5, 0, 8}, "after the first one's record went");
}

// Only a line's own draw changes its ends: moving what it ends at, or what an end hangs from,
// leaves them.
TEST(SynapseLineEnds, MovingWhatALineEndsAtLeavesItsEnds) {
    Net net;
    Object& holder = net.w.createObject("holder");
    net.tgt.setParent(&holder);
    Object& camera = net.w.createObject("camera");
    SinapsScript& s = net.drawn(&net.tgt);
    const Vec3 to = net.tgt.position();
    camera.setPosition({0, 0, -10});
    camera.setRotation(eulerDegrees({10, 0, 0}));
    net.other.setPosition({1, 1, 1});
    net.w.destroy(camera);
    holder.setPosition({0, 30, 0});
    EXPECT_EQ(s.linePosition(1), to);
    EXPECT_NE(net.tgt.position(), to);
}

TEST(SynapseLineEnds, SynapsesOfOneNeuronAreHandedTheirOwnEnds) {
    Net net;
    auto add = [&](Vec3 local) -> SinapsScript& {
        auto& s = *sim::addSynapse(net.w, net.src, net.synT, &net.tgt, 1, 0).getComponent<SinapsScript>();
        s.object().setLocalPosition(local);
        return s;
    };
    SinapsScript& a = add({0, 0, 0});
    SinapsScript& b = add({1, 0, 0});
    SinapsScript& c = add({0, 0, 0});
    SinapsScript& d = add({0, 0, 0});
    net.w.advance(0.02);
    EXPECT_EQ(net.handed(a)[0], (Vec3{1, 2, 3}));
    EXPECT_EQ(net.handed(b)[0], (Vec3{2, 2, 3}));
    EXPECT_EQ(net.handed(c)[0], (Vec3{1, 2, 3}));

    // A sink that moves the neuron and draws a later synapse again is handed that one's new end.
    struct Sink final : LineSink {
        Net* net;
        SinapsScript* first;
        SinapsScript* later;
        Vec3 got;
        void line(const Component& owner, const Vec3 (&ends)[2], const LineLook&) override {
            if (&owner == first) {
                net->src.setPosition({0, 0, 0});
                send(later->object(), "Start");
            }
            if (&owner == later) got = ends[0];
        }
    } sink;
    sink.net = &net;
    sink.first = &c;
    sink.later = &d;
    for (LineFeed* feed : net.w.findService<LineFeeds>()->list()) feed->feedLines(sink);
    EXPECT_EQ(sink.got, (Vec3{0, 0, 0}));
    EXPECT_EQ(c.linePosition(0), (Vec3{1, 2, 3}));
}

// Lines drawn together keep their ends, with gaps left by destroyed synapses, and a record's
// place taken again by a new synapse drawn later.
TEST(SynapseLineEnds, LinesDrawnTogetherKeepTheirEndsAndANewOneInAFreedPlaceItsOwn) {
    Net net;
    std::vector<SinapsScript*> made;
    for (int i = 0; i < 30; ++i) {
        Object& target = i % 2 ? net.tgt : net.other;
        made.push_back(sim::addSynapse(net.w, net.src, net.synT, &target, 1, 0).getComponent<SinapsScript>());
    }
    const std::uint32_t gap = made[7]->slot();
    net.w.destroy(made[7]->object());
    net.w.advance(0.02);
    net.handed(*made[0]);
    net.src.setPosition({-9, -9, -9});
    net.tgt.setPosition({9, 9, 9});
    for (int i = 0; i < 30; ++i)
        if (i != 7) expectEnds(net, *made[i], {1, 2, 3}, i % 2 ? Vec3{4, 6, 3} : Vec3{-5, 0, 8}, "kept at the draw");

    // The destroyed one's slot, taken by a new synapse drawn later.
    SinapsScript& again = *sim::addSynapse(net.w, net.src, net.synT, &net.tgt, 1, 0).getComponent<SinapsScript>();
    net.w.advance(0.02);
    EXPECT_EQ(again.slot(), gap);
    EXPECT_EQ(net.handed(again), (std::vector<Vec3>{{-9, -9, -9}, {9, 9, 9}}));
    net.tgt.setPosition({0, 0, 0});
    expectEnds(net, again, {-9, -9, -9}, {9, 9, 9}, "the new one kept at its draw");
}

// Lines that end at the same points keep them apart from each other: writing one line's end,
// copying a line and destroying the original leave every other line's ends as they were.
TEST(SynapseLineEnds, LinesKeptTogetherKeepTheirEndsApartFromEachOther) {
    Net net;
    auto add = [&] { return sim::addSynapse(net.w, net.src, net.synT, &net.tgt, 1, 0).getComponent<SinapsScript>(); };
    SinapsScript& a = *add();
    SinapsScript& b = *add();
    net.w.advance(0.02);
    net.handed(a);
    a.setLinePosition(1, {7, 7, 7});
    expectEnds(net, b, {1, 2, 3}, {4, 6, 3}, "the other line");

    SinapsScript& copy = *net.w.instantiate(b.object()).getComponent<SinapsScript>();
    copy.setLinePosition(0, {-1, -1, -1});
    expectEnds(net, b, {1, 2, 3}, {4, 6, 3}, "the original of a copy");
    EXPECT_EQ(copy.linePosition(1), (Vec3{4, 6, 3}));
    net.w.destroy(b.object());
    net.w.advance(0.02);
    // The copy drew itself at its start step; written again, its ends outlive the original's.
    copy.setLinePosition(0, {-2, -2, -2});
    copy.setLinePosition(1, {-3, -3, -3});
    SinapsScript& later = *add();
    net.w.advance(0.02);
    net.handed(later);
    expectEnds(net, copy, {-2, -2, -2}, {-3, -3, -3}, "the copy, written");
    expectEnds(net, a, {1, 2, 3}, {7, 7, 7}, "the first line, written");
    expectEnds(net, later, {1, 2, 3}, {4, 6, 3}, "a line kept later");
}
