#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/core/world.h"
#include "host/gui/gui_recorder.h"
#include "host/platform/log.h"

using namespace host;

namespace {

struct Counter final : Behaviour<Counter> {
    int fixed = 0, updates = 0, starts = 0, awakes = 0;
    float got = 0;
    std::vector<double> marks;
    Ref<Object> other;
    std::vector<Ref<Object>> list;
    void awake() override { ++awakes; }
    void start() override { ++starts; }
    void fixedUpdate() { ++fixed; }
    void update() { ++updates; }
    void Add(float v) { got += v; }
    void Ping() { got += 1; }
    Routine Steps() {
        marks.push_back(world().time());
        co_await Wait{0.05f};
        marks.push_back(world().time());
        co_await Wait{0};
        marks.push_back(world().time());
    }
    template <class V>
    void refs(V& v) {
        v(other);
        v(list);
    }
    static constexpr auto messages =
        host::messages(on("Add", &Counter::Add), on("Ping", &Counter::Ping), on("Steps", &Counter::Steps));
};

}  // namespace

TEST(World, RefsReadAsNoneAfterDestroy) {
    World w;
    Object& a = w.createObject("A");
    Ref<Object> r = a;
    Ref<Counter> rc = a.addComponent<Counter>();
    EXPECT_TRUE(r);
    EXPECT_TRUE(rc);
    w.destroy(a);
    EXPECT_FALSE(r);
    EXPECT_FALSE(rc);
    w.advance(0.02);
    Object& b = w.createObject("B");  // reuses the slot; the old handle stays none
    EXPECT_FALSE(r);
    EXPECT_TRUE(Ref<Object>(b));
    // Ids resolve alike, through a death and a second reuse of the slot.
    const ObjectId ida = r.id(), idb = b.id();
    EXPECT_EQ(ida.index, idb.index);
    EXPECT_EQ(w.resolve(ida), nullptr);
    EXPECT_EQ(w.resolve(idb), &b);
    w.destroy(b);
    EXPECT_EQ(w.resolve(idb), nullptr);
    w.advance(0.02);
    Object& c = w.createObject("C");
    EXPECT_EQ(c.id().index, idb.index);
    EXPECT_EQ(w.resolve(ida), nullptr);
    EXPECT_EQ(w.resolve(idb), nullptr);
    EXPECT_EQ(w.resolve(c.id()), &c);
}

TEST(World, FrameOrderAndFixedStep) {
    World w;
    Object& a = w.createObject("A");
    auto& c = a.addComponent<Counter>();
    EXPECT_EQ(c.awakes, 1);
    EXPECT_EQ(c.starts, 0);
    w.advance(0.02);
    EXPECT_EQ(c.starts, 1);
    EXPECT_EQ(c.fixed, 1);
    EXPECT_EQ(c.updates, 1);
    for (int i = 0; i < 49; ++i) w.advance(0.02);
    EXPECT_EQ(c.fixed, 50);
    w.advance(0.05);  // 2 steps, remainder carried
    EXPECT_EQ(c.fixed, 52);
    w.advance(0.01);
    EXPECT_EQ(c.fixed, 53);
    w.advance(5.0);  // catch-up is capped
    EXPECT_LE(c.fixed, 53 + 17);
}

TEST(World, MessagesAndMissingReceiverLogs) {
    World w;
    Object& a = w.createObject("A");
    auto& c = a.addComponent<Counter>();
    send(a, "Add", 2.5f);
    send(a, "Add", 1);  // an int argument converts
    EXPECT_FLOAT_EQ(c.got, 3.5f);
    log::clearCapture();
    EXPECT_FALSE(send(a, "Nothing"));
    EXPECT_TRUE(log::capturedContains("\"Nothing\""));
}

TEST(World, RoutineRunsToFirstWaitAndWaitsAtLeastAFrame) {
    World w;
    Object& a = w.createObject("A");
    auto& c = a.addComponent<Counter>();
    c.startRoutine("Steps");
    ASSERT_EQ(c.marks.size(), 1u);
    w.advance(0.02);
    w.advance(0.02);
    EXPECT_EQ(c.marks.size(), 1u);
    w.advance(0.02);  // 0.06 >= 0.05
    ASSERT_EQ(c.marks.size(), 2u);
    w.advance(0.02);  // a zero wait still lasts a frame
    EXPECT_EQ(c.marks.size(), 3u);
    EXPECT_EQ(w.routineCount(), 0u);
}

TEST(World, StopByNameStopAllAndDestroyEndRoutines) {
    World w;
    Object& a = w.createObject("A");
    auto& c = a.addComponent<Counter>();
    c.startRoutine("Steps");
    c.startRoutine("Steps");
    EXPECT_EQ(c.runningRoutines("Steps"), 2);
    c.stopRoutine("Steps");
    EXPECT_EQ(c.runningRoutines("Steps"), 0);
    c.startRoutine("Steps");
    w.destroy(a);
    EXPECT_EQ(w.routineCount(), 0u);
    for (int i = 0; i < 5; ++i) w.advance(0.02);
}

TEST(World, TimedCall) {
    World w;
    Object& a = w.createObject("A");
    auto& c = a.addComponent<Counter>();
    c.invoke("Ping", 0.1f);
    for (int i = 0; i < 4; ++i) w.advance(0.02);
    EXPECT_EQ(c.got, 0);
    w.advance(0.03);
    EXPECT_EQ(c.got, 1);
}

TEST(World, SearchesByNameAndTagSkipTemplates) {
    World w;
    Object& t = w.createTemplate("N");
    t.setTag("Neiron");
    Object& a = w.createObject("N");
    a.setTag("Neiron");
    Object& b = w.createObject("M");
    b.setTag("Neiron");
    EXPECT_EQ(w.find("N"), &a);
    EXPECT_EQ(w.findAllWithTag("Neiron").size(), 2u);
    b.setTag("SelectSinaps");
    EXPECT_EQ(w.findAllWithTag("Neiron").size(), 1u);
    EXPECT_EQ(w.findWithTag("SelectSinaps"), &b);
    b.setName("Q");
    EXPECT_EQ(w.find("M"), nullptr);
    EXPECT_EQ(w.find("Q"), &b);
}

// The searches stay exact through renames back and forth, slots used again under the same
// name, many objects made and destroyed, and objects that keep the first tag.
TEST(World, SearchesHoldThroughRenamesReusedSlotsAndChurn) {
    World w;
    Object& a = w.createObject("N");
    a.setTag("Neiron");
    a.setName("M");
    a.setName("N");  // back under its first name
    a.setTag("Area");
    a.setTag("Neiron");
    EXPECT_EQ(w.find("N"), &a);
    EXPECT_EQ(w.find("M"), nullptr);
    EXPECT_EQ(w.findAllWithTag("Neiron"), (std::vector<Object*>{&a}));
    EXPECT_EQ(w.countWithTag("Neiron"), 1u);

    // A destroyed object's slot taken by a new one of the same name and tag.
    Object& gone = w.createObject("N");
    gone.setTag("Neiron");
    w.destroy(gone);
    w.advance(0.02);
    Object& again = w.createObject("N");
    again.setTag("Neiron");
    EXPECT_EQ(w.findAllWithTag("Neiron"), (std::vector<Object*>{&a, &again}));
    EXPECT_EQ(w.countWithTag("Neiron"), 2u);

    // Many made and destroyed under one name: the oldest live one is found, the count holds.
    std::vector<Object*> made;
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 100; ++i) {
            made.push_back(&w.createObject("C"));
            made.back()->setTag("Area");
        }
        for (int i = 0; i < 90; ++i) {
            w.destroy(*made.front());
            made.erase(made.begin());
        }
        w.advance(0.02);
    }
    EXPECT_EQ(w.find("C"), made.front());
    EXPECT_EQ(w.findAllWithTag("Area"), made);
    EXPECT_EQ(w.countWithTag("Area"), made.size());

    // The first tag: found across all objects, templates left out.
    w.createTemplate("T");
    Object& plain = w.createObject("P");
    EXPECT_EQ(w.countWithTag("Untagged"), 1u);
    EXPECT_EQ(w.findWithTag("Untagged"), &plain);
    again.setTag("Untagged");
    EXPECT_EQ(w.findAllWithTag("Untagged"), (std::vector<Object*>{&again, &plain}));
    EXPECT_EQ(w.countWithTag("Untagged"), 2u);
    w.destroy(plain);
    EXPECT_EQ(w.findAllWithTag("Untagged"), (std::vector<Object*>{&again}));
    EXPECT_EQ(w.countWithTag("Untagged"), 1u);
}

TEST(World, InstantiateRemapsInTreeRefs) {
    World w;
    Object& outside = w.createObject("Outside");
    Object& t = w.createTemplate("T");
    Object& kid = w.createObject("Kid", &t);
    auto& tc = t.addComponent<Counter>();
    EXPECT_EQ(tc.awakes, 0);  // templates never wake
    tc.other = t;             // points at itself
    tc.list = {Ref<Object>(kid), Ref<Object>(outside)};
    Object& copy = w.instantiate(t, {1, 2, 3}, Quat::identity());
    auto* cc = copy.getComponent<Counter>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->awakes, 1);
    EXPECT_EQ(cc->other.get(), &copy);
    EXPECT_EQ(cc->list[0].get(), copy.child(0));
    EXPECT_EQ(cc->list[1].get(), &outside);
    EXPECT_EQ(copy.position(), (Vec3{1, 2, 3}));
    EXPECT_FALSE(copy.isTemplate());
    EXPECT_TRUE(copy.child(0)->activeInHierarchy());
    w.advance(0.02);
    EXPECT_EQ(tc.fixed, 0);
    EXPECT_EQ(cc->fixed, 1);
}

// A run of copies under one parent is what as many single copies make: the same poses,
// references, names, children order, wakes and start steps.
TEST(World, ARunOfCopiesMatchesSingleCopies) {
    World w;
    Object& outside = w.createObject("Outside");
    Object& t = w.createTemplate("T");
    t.setTag("Tagged");
    auto& tc = t.addComponent<Counter>();
    tc.other = t;
    tc.list = {Ref<Object>(outside)};
    Object& parent = w.createObject("P");
    parent.setPosition({5, 0, 0});
    parent.setRotation(eulerDegrees({0, 90, 0}));
    Object& single = w.createObject("Single");
    single.setPosition({5, 0, 0});
    single.setRotation(eulerDegrees({0, 90, 0}));
    std::vector<Object*> run;
    w.instantiateRun(t, {1, 2, 3}, eulerDegrees({10, 0, 0}), parent, 3, run);
    for (int i = 0; i < 3; ++i) w.instantiate(t, {1, 2, 3}, eulerDegrees({10, 0, 0}), &single);
    ASSERT_EQ(run.size(), 3u);
    ASSERT_EQ(parent.childCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        Object& a = *run[i];
        Object& b = *single.child(i);
        EXPECT_EQ(parent.child(i), &a);
        EXPECT_EQ(a.localPosition(), b.localPosition());
        EXPECT_EQ(a.localRotation(), b.localRotation());
        EXPECT_EQ(a.name(), "T");
        EXPECT_TRUE(a.compareTag("Tagged"));
        auto& c = *a.getComponent<Counter>();
        EXPECT_EQ(c.awakes, 1);
        EXPECT_EQ(c.other.get(), &a);
        EXPECT_EQ(c.list[0].get(), &outside);
    }
    EXPECT_EQ(w.findAllWithTag("Tagged").size(), 6u);
    EXPECT_EQ(w.find("T"), run[0]);
    w.advance(0.02);
    for (Object* o : run) EXPECT_EQ(o->getComponent<Counter>()->starts, 1);
}

// A system that follows only copies of objects whose tag is "Followed".
struct CopyWatcher : System {
    std::vector<std::string> seen;
    bool followsCopiesOf(const Object& original) override { return original.compareTag("Followed"); }
    void onActiveChanged(Object& o) override { seen.push_back("active " + o.name()); }
    void onMoved(Object& o) override { seen.push_back("moved " + o.name()); }
};

TEST(World, ARunTellsOnlyTheSystemsThatFollowItsCopies) {
    World w;
    CopyWatcher watcher;
    Object& parent = w.createObject("P");
    Object& followed = w.createTemplate("F");
    followed.setTag("Followed");
    Object& other = w.createTemplate("O");
    w.addSystem(&watcher);
    std::vector<Object*> run;
    w.instantiateRun(other, {}, {}, parent, 2, run);
    EXPECT_TRUE(watcher.seen.empty());
    w.instantiateRun(followed, {}, {}, parent, 2, run);
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"active F", "active F", "moved F", "moved F"}));
    // A single copy tells every system, as before.
    watcher.seen.clear();
    w.instantiate(other, {}, {}, &parent);
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"active O", "moved O"}));
    w.removeSystem(&watcher);
}

TEST(World, InstantiateCopiesFromAnotherWorldThatHasNoSuchComponentYet) {
    World from;
    from.createObject("U");  // names are numbered per world: "T" has another number there
    Object& t = from.createTemplate("T");
    t.addComponent<Counter>().got = 2.5f;
    World to;
    Object& copy = to.instantiate(t);
    EXPECT_EQ(copy.name(), "T");
    EXPECT_EQ(to.find("T"), &copy);
    EXPECT_EQ(to.find("U"), nullptr);
    auto* cc = copy.getComponent<Counter>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->got, 2.5f);
    EXPECT_EQ(&cc->world(), &to);
    to.advance(0.02);
    EXPECT_EQ(cc->fixed, 1);  // swept by the new world's pool
}

TEST(World, InstantiateFromAnotherWorldCopiesTheChildrenOfThatWorld) {
    // The children's slots are the source world's: here the same slots hold other objects.
    World from;
    Object& t = from.createTemplate("T");
    from.createObject("Kid", &t);
    World to;
    to.createObject("Here");
    Object& copy = to.instantiate(t);
    ASSERT_EQ(copy.childCount(), 1u);
    EXPECT_EQ(copy.child(0)->name(), "Kid");
    EXPECT_EQ(to.objectCount(), 3u);
}

TEST(World, AWorldBeyondTheNumberedOnesIsRefused) {
    std::vector<std::unique_ptr<World>> worlds;
    EXPECT_THROW(
        for (int i = 0; i < 256; ++i) worlds.push_back(std::make_unique<World>()), std::runtime_error);
    EXPECT_LE(worlds.size(), 255u);
    worlds.clear();
    World w;  // numbers come back as worlds go
    EXPECT_EQ(&w.createObject("o").addComponent<Counter>().world(), &w);
}

TEST(World, SceneChangeKeepsPersistentObjects) {
    World w;
    int built = 0;
    w.registerScene(0, [&](World& ww) {
        ++built;
        ww.createObject("Scene0");
    });
    w.registerScene(1, [&](World& ww) { ww.createObject("Scene1"); });
    w.loadScene(0);
    w.advance(0.02);
    Object& keep = w.createObject("Keep");
    w.dontDestroyOnLoad(keep);
    w.loadScene(1);
    EXPECT_NE(w.find("Scene0"), nullptr);  // changes at the start of the next frame
    w.advance(0.02);
    EXPECT_EQ(w.find("Scene0"), nullptr);
    EXPECT_NE(w.find("Scene1"), nullptr);
    EXPECT_NE(w.find("Keep"), nullptr);
    EXPECT_EQ(built, 1);
}

TEST(World, ParentTransform) {
    World w;
    Object& p = w.createObject("P");
    p.setPosition({10, 0, 0});
    p.setLocalScale({2, 2, 2});
    Object& c = w.createObject("C", &p);
    c.setLocalPosition({1, 0, 0});
    EXPECT_EQ(c.position(), (Vec3{12, 0, 0}));
    c.setParent(nullptr);
    EXPECT_EQ(c.position(), (Vec3{12, 0, 0}));
    c.setParent(&p);
    EXPECT_EQ(c.localPosition(), (Vec3{1, 0, 0}));
    w.destroy(p);
    EXPECT_TRUE(c.dead());
}

TEST(World, EachObjectKeepsItsOwnScale) {
    // Scales other than (1, 1, 1) are kept apart from the objects; each must still read back
    // exactly, through copies, reparenting, going back to one and objects coming and going.
    World w;
    Object& a = w.createObject("A");
    Object& b = w.createObject("B");
    a.setLocalScale({2, 3, 4});
    b.setLocalScale({0.5f, 0.5f, 0.5f});
    Object& copy = w.instantiate(a);
    EXPECT_EQ(copy.localScale(), (Vec3{2, 3, 4}));
    copy.setLocalScale({7, 7, 7});
    EXPECT_EQ(a.localScale(), (Vec3{2, 3, 4}));
    Object& kid = w.createObject("Kid", &a);
    EXPECT_EQ(kid.localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(kid.lossyScale(), (Vec3{2, 3, 4}));
    kid.setParent(nullptr);  // keeps its world scale
    EXPECT_EQ(kid.localScale(), (Vec3{2, 3, 4}));
    kid.setParent(&a);
    EXPECT_EQ(kid.localScale(), (Vec3{1, 1, 1}));
    b.setLocalScale({1, 1, 1});
    EXPECT_EQ(b.localScale(), (Vec3{1, 1, 1}));
    // A destroyed object's scale goes with it: the objects made after it read their own.
    w.destroy(copy);
    w.advance(0.02);
    Object& fresh = w.createObject("Fresh");
    EXPECT_EQ(fresh.localScale(), (Vec3{1, 1, 1}));
    fresh.setLocalScale({9, 8, 7});
    b.setLocalScale({3, 3, 3});
    EXPECT_EQ(fresh.localScale(), (Vec3{9, 8, 7}));
    EXPECT_EQ(b.localScale(), (Vec3{3, 3, 3}));
    EXPECT_EQ(a.localScale(), (Vec3{2, 3, 4}));
}

namespace {
// Exact reads: -0.0 and 0.0 compare equal as floats but are different values to keep.
template <class T>
auto bitsOf(T v) {
    return std::bit_cast<std::array<std::uint32_t, sizeof(T) / sizeof(std::uint32_t)>>(v);
}
void expectPose(const Object& o, Vec3 p, Quat r, Vec3 s) {
    EXPECT_EQ(bitsOf(o.localPosition()), bitsOf(p));
    EXPECT_EQ(bitsOf(o.localRotation()), bitsOf(r));
    EXPECT_EQ(bitsOf(o.localScale()), bitsOf(s));
}
const Quat kTurn{0, 0.6f, 0, 0.8f};
}  // namespace

TEST(World, LocalPosesReadBackBitForBit) {
    // Each pose is written, taken back to the default one part at a time, and written again.
    struct Case {
        const char* what;
        Vec3 p;
        Quat r;
        Vec3 s;
    };
    const Case cases[] = {
        {"negative zero position", {0, -0.0f, 0}, Quat::identity(), Vec3::one()},
        {"negative zero rotation", {}, {0, 0, -0.0f, 1}, Vec3::one()},
        {"negative zero scale", {}, Quat::identity(), {1, -0.0f, 1}},
        {"the same turn written the other way", {}, {0, 0, 0, -1}, Vec3::one()},
        {"all three", {1, 2, 3}, kTurn, {2, 3, 4}},
    };
    World w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object& o = w.createObject("O");
        o.setLocalPosition(c.p);
        o.setLocalRotation(c.r);
        o.setLocalScale(c.s);
        expectPose(o, c.p, c.r, c.s);
        o.setLocalPosition({});
        expectPose(o, {}, c.r, c.s);
        o.setLocalRotation(Quat::identity());
        o.setLocalScale(Vec3::one());
        expectPose(o, {}, Quat::identity(), Vec3::one());
        o.setLocalScale(c.s);
        o.setLocalPosition(c.p);
        expectPose(o, c.p, Quat::identity(), c.s);
    }
}

TEST(World, APoseGivenBackIsNotSharedWithTheNextOneToNeedAPlace) {
    World w;
    Object& a = w.createObject("A");
    Object& b = w.createObject("B");
    a.setLocalPosition({1, 2, 3});
    a.setLocalPosition({});  // the default again: its place is free
    b.setLocalRotation(kTurn);
    a.setLocalScale({2, 2, 2});
    expectPose(a, {}, Quat::identity(), {2, 2, 2});
    expectPose(b, {}, kTurn, Vec3::one());

    // A destroyed object's place goes back once its slot is reclaimed, and only once.
    Object& gone = w.createObject("Gone");
    gone.setLocalPosition({5, 5, 5});
    w.destroy(gone);
    w.advance(0.02);
    Object& plain = w.createObject("Plain");  // takes the freed slot
    expectPose(plain, {}, Quat::identity(), Vec3::one());
    Object& c = w.createObject("C");
    Object& d = w.createObject("D");
    c.setLocalPosition({7, 0, 0});
    d.setLocalPosition({0, 8, 0});
    plain.setLocalPosition({0, 0, 9});
    expectPose(c, {7, 0, 0}, Quat::identity(), Vec3::one());
    expectPose(d, {0, 8, 0}, Quat::identity(), Vec3::one());
    expectPose(plain, {0, 0, 9}, Quat::identity(), Vec3::one());
    expectPose(a, {}, Quat::identity(), {2, 2, 2});
    expectPose(b, {}, kTurn, Vec3::one());
}

TEST(World, CopiesTakeTheirPosesFromTheSourcesWorld) {
    World from;
    Object& t = from.createTemplate("T");
    t.setLocalScale({2, 3, 4});
    from.createObject("Posed", &t).setLocalPosition({-0.0f, 1, 2});
    from.createObject("Plain", &t);
    World to;
    to.createObject("First").setLocalPosition({9, 9, 9});  // the first place there is taken
    for (World* w : {&from, &to}) {
        SCOPED_TRACE(w == &from ? "same world" : "other world");
        Object& copy = w->instantiate(t, {1, 2, 3}, kTurn);
        expectPose(copy, {1, 2, 3}, kTurn, {2, 3, 4});
        expectPose(*copy.child(0), {-0.0f, 1, 2}, Quat::identity(), Vec3::one());
        expectPose(*copy.child(1), {}, Quat::identity(), Vec3::one());
        copy.child(0)->setLocalPosition({6, 6, 6});
        copy.child(1)->setLocalPosition({5, 5, 5});
        expectPose(*t.child(0), {-0.0f, 1, 2}, Quat::identity(), Vec3::one());
        expectPose(*t.child(1), {}, Quat::identity(), Vec3::one());
        expectPose(t, {}, Quat::identity(), {2, 3, 4});
    }
    expectPose(*to.find("First"), {9, 9, 9}, Quat::identity(), Vec3::one());
}

TEST(World, ComponentsKeepTheirOrderAsTheyComeAndGo) {
    World w;
    Object& o = w.createObject("O");
    std::vector<Component*> want;
    for (int i = 0; i < 9; ++i) want.push_back(&o.addComponent<Counter>());
    EXPECT_EQ(std::vector<Component*>(o.components()), want);
    const ComponentList nine = o.components();
    // The first, one in the middle and the last.
    for (std::size_t at : {0u, 3u, 6u}) {
        o.destroyComponent(*want[at]);
        want.erase(want.begin() + static_cast<std::ptrdiff_t>(at));
        EXPECT_EQ(std::vector<Component*>(o.components()), want);
    }
    EXPECT_EQ(o.getComponent<Counter>(), want.front());
    EXPECT_EQ(nine.size(), 9u);  // a copy is its own

    ComponentList list = nine;
    while (o.components().size() > 1) {
        o.destroyComponent(*o.components()[1]);
        want.erase(want.begin() + 1);
    }
    EXPECT_EQ(std::vector<Component*>(o.components()), want);
    const ComponentList one = o.components();
    list = one;
    EXPECT_EQ(std::vector<Component*>(list), want);
    list = nine;
    EXPECT_EQ(list.size(), 9u);
    o.destroyComponent(*want.front());
    EXPECT_TRUE(o.components().empty());
    EXPECT_EQ(o.components().begin(), o.components().end());
    EXPECT_EQ(o.getComponent<Counter>(), nullptr);
    list = o.components();
    EXPECT_TRUE(list.empty());
    Counter& again = o.addComponent<Counter>();
    EXPECT_EQ(std::vector<Component*>(o.components()), std::vector<Component*>{&again});
    EXPECT_EQ(std::vector<Component*>(one), std::vector<Component*>{want.front()});
}

TEST(ChildList, GrowsAndShrinksInOrder) {
    ChildList list;
    std::vector<std::uint32_t> want;
    for (std::uint32_t i = 0; i < 40; ++i) {
        list.push_back(i * 3);
        want.push_back(i * 3);
        ASSERT_EQ(list.copy(), want) << "after " << i + 1;
    }
    const ChildList forty = list;
    // The first, one in the middle, the last and one that is not there.
    for (std::uint32_t v : {0u, 60u, 117u, 1u}) {
        list.remove(v);
        std::erase(want, v);
        EXPECT_EQ(list.copy(), want) << "without " << v;
    }
    EXPECT_EQ(forty.size(), 40u);
    while (!list.empty()) {
        std::uint32_t v = list[list.size() / 2];
        list.remove(v);
        std::erase(want, v);
        ASSERT_EQ(list.copy(), want);
    }
    list.push_back(7);
    list.push_back(7);
    list.remove(7);  // only the first of equal entries
    EXPECT_EQ(list.copy(), std::vector<std::uint32_t>{7});
    ChildList copy = forty;
    copy = list;
    EXPECT_EQ(copy.copy(), list.copy());
    copy = ChildList{};
    EXPECT_EQ(copy.begin(), copy.end());
    EXPECT_EQ(forty.copy().back(), 117u);
}

namespace {
struct Waiter final : Behaviour<Waiter> {
    int done = 0;
    Routine Tenth() {
        co_await Wait{0.1f};
        ++done;
    }
    static constexpr auto messages = host::messages(on("Tenth", &Waiter::Tenth));
};
}  // namespace

TEST(World, FloatWaitsEndOnTheFrameTheirSecondsAddUpTo) {
    // 0.1f is slightly more than 0.1; five frames of 0.02 still end the wait.
    World w;
    auto& c = w.createObject("A").addComponent<Waiter>();
    c.startRoutine("Tenth");
    for (int i = 0; i < 4; ++i) w.advance(0.02);
    EXPECT_EQ(c.done, 0);
    w.advance(0.02);
    EXPECT_EQ(c.done, 1);
}

namespace {
// Starts a zero wait from its physics step, so the wait begins in the same frame as the pass
// that ends others.
struct ZeroWaiter final : Behaviour<ZeroWaiter> {
    int armAt = -1, steps = 0, done = 0;
    void fixedUpdate() {
        if (++steps == armAt) startRoutine("Zero");
    }
    Routine Zero() {
        co_await Wait{0};
        ++done;
    }
    static constexpr auto messages = host::messages(on("Zero", &ZeroWaiter::Zero));
};
}  // namespace

TEST(World, AWaitBegunThisFrameDoesNotHoldBackOneThatEndsNow) {
    World w;
    auto& c = w.createObject("A").addComponent<Waiter>();
    auto& z = w.createObject("B").addComponent<ZeroWaiter>();
    z.armAt = 5;
    c.startRoutine("Tenth");
    for (int i = 0; i < 4; ++i) w.advance(0.02);
    w.advance(0.02);
    EXPECT_EQ(c.done, 1);  // ends on its fifth frame, as without the zero wait
    EXPECT_EQ(z.done, 0);  // a wait lasts at least a frame
    w.advance(0.02);
    EXPECT_EQ(z.done, 1);
}

namespace {

std::vector<int> startLog;

struct Logged final : Behaviour<Logged> {
    int id = 0;
    enum { None, Same, Other } spawns = None;  // what its start step makes
    void start() override;
};
struct OtherLogged final : Behaviour<OtherLogged> {
    int id = 0;
    void start() override { startLog.push_back(id); }
};

void Logged::start() {
    startLog.push_back(id);
    if (spawns == Same) object().addComponent<Logged>().id = 100 + id;
    if (spawns == Other) object().addComponent<OtherLogged>().id = 100 + id;
}

}  // namespace

// Start steps run in the order the components came, across types and runs of one pool, with
// the gaps that destroyed or disabled components leave; components made by a start step
// start in the same pass, and a component enabled later starts then.
TEST(World, StartStepsRunInTheOrderComponentsCame) {
    World w;
    startLog.clear();
    std::vector<Logged*> made;
    for (int i = 1; i <= 6; ++i) {
        made.push_back(&w.createObject("a").addComponent<Logged>());
        made.back()->id = i;
    }
    w.createObject("b").addComponent<OtherLogged>().id = 7;
    for (int i = 8; i <= 9; ++i) w.createObject("a").addComponent<Logged>().id = i;
    made[1]->setEnabled(false);                // 2 waits
    w.destroy(made[3]->object());            // 4 never starts
    made[4]->spawns = Logged::Other;         // 5 makes 105 of the other type
    Logged& last = w.createObject("a").addComponent<Logged>();
    last.id = 10;
    last.spawns = Logged::Same;              // the last one makes 110 right after itself
    w.advance(0.02);
    EXPECT_EQ(startLog, (std::vector<int>{1, 3, 5, 6, 7, 8, 9, 10, 105, 110}));
    made[1]->setEnabled(true);
    w.advance(0.02);
    w.advance(0.02);
    EXPECT_EQ(startLog, (std::vector<int>{1, 3, 5, 6, 7, 8, 9, 10, 105, 110, 2}));
}

namespace {
std::vector<std::string> guiOrder;
struct GivesWay final : Behaviour<GivesWay> {
    static constexpr bool drawsGuiLast = true;
    void onGui() { guiOrder.push_back("gives way"); }
};
struct Panel final : Behaviour<Panel> {
    void onGui() { guiOrder.push_back("panel"); }
};
}  // namespace

TEST(World, ATypeThatDrawsItsGuiLastIsSweptAfterTheOthers) {
    World w;
    GuiRecorder gui;
    w.setGui(&gui);
    w.createObject("A").addComponent<GivesWay>();
    w.createObject("B").addComponent<Panel>();
    guiOrder.clear();
    w.advance(0.02);
    EXPECT_EQ(guiOrder, (std::vector<std::string>{"panel", "gives way"}));
}
