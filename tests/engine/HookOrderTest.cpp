// Which components get Start, Update and LateUpdate, and in what order, while
// the hooks themselves enable, disable, activate, add, move and destroy
// things. The rule: each pass goes through the components in creation order
// and calls every one that runs (awake, enabled, active in the hierarchy, and
// started, or for Start not yet started and made before the pass) at the
// moment the pass reaches it. A checker plays that walk beside the World.
#include "engine/core/World.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace engine {
namespace {

// Single bits, so that a probe can state all its hooks in one number.
enum Hook : uint32_t { kStart = 1, kFixed = 2, kUpdate = 4, kLate = 8 };

class Probe;

// Runs the expected walk in step with the World. Frame hooks open and close a pass, the probes
// report each call to Visit, and Visit checks that nobody due was passed over before it changes
// the scene at random. The next check therefore has to judge the changed scene.
struct Checker {
    World* world = nullptr;
    std::mt19937 random;
    std::vector<Probe*> probes;  // in creation order; null once freed
    std::vector<Ref<GameObject>> objects;
    Hook pass = kFixed;  // none of the checked passes
    // Index of the last probe called in this pass, -1 before the first; calls may only move it up.
    int cursor = -1;
    // Number of probes when the pass began. Those made later are not owed a Start in this pass.
    size_t limit = 0;
    int visits = 0;
    int budget = 8;  // changes made from hooks in a frame: enough to stir, not to stop everything

    bool Chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; }
    template <class T>
    T* Pick(std::vector<T>& from) {
        if (from.empty()) return nullptr;
        return &from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
    }

    // Works out the answer from each object's own flag up the parent chain, without asking
    // activeInHierarchy, which is the value it is used to check.
    static bool ActiveByWalk(const GameObject& object) {
        for (const GameObject* at = &object; at; at = at->parent()) {
            if (!at->activeSelf()) return false;
        }
        return object.alive();
    }
    bool Due(size_t index, Hook hook) const;
    void Visit(Probe& probe, Hook hook);
    void BeginPass(Hook hook) {
        pass = hook;
        cursor = -1;
        limit = probes.size();
    }
    // Visit checks the gaps between calls; this checks the tail after the last one. If 5 was the
    // last call of a pass begun with 9 probes, then 6, 7 and 8 must not be due.
    void EndPass() {
        for (size_t z = static_cast<size_t>(cursor + 1); z < limit; ++z) {
            EXPECT_FALSE(Due(z, pass)) << "component " << z << " was skipped by pass " << pass;
        }
        pass = kFixed;
    }
    void Mutate();
    void Revive();
    void AddProbe(GameObject& object);
    void CheckActiveFlags() {
        for (const Ref<GameObject>& ref : objects) {
            if (GameObject* object = ref.get()) {
                EXPECT_EQ(object->activeInHierarchy(), ActiveByWalk(*object));
            }
        }
    }
};

// Probes find the checker here from their constructor on, so it must be set before the first one
// is made.
Checker* checker = nullptr;

class Probe : public Component {
    ENGINE_COMPONENT(Probe, Component)
public:
    // The index is the slot the probe is about to take. Slots are emptied but not removed, so the
    // index stays valid and its order is the order of creation.
    Probe() : index(checker->probes.size()) { checker->probes.push_back(this); }
    ~Probe() override { checker->probes[index] = nullptr; }
    // Must name exactly the hooks a class reacts to, its inherited ones included. A missing bit
    // makes a proper call look wrong, and a surplus one makes the probe look skipped.
    virtual uint32_t hooks() const { return kStart; }

    size_t index;
    bool awoken = false;
    bool started = false;

protected:
    void Awake() override { awoken = true; }
    void Start() override { checker->Visit(*this, kStart); }
};

class UpdateProbe : public Probe {
    ENGINE_COMPONENT(UpdateProbe, Probe)
    uint32_t hooks() const override { return kStart | kUpdate; }
    void Update() override { checker->Visit(*this, kUpdate); }
};

class LateProbe : public Probe {
    ENGINE_COMPONENT(LateProbe, Probe)
    uint32_t hooks() const override { return kStart | kLate; }
    void LateUpdate() override { checker->Visit(*this, kLate); }
};

// Update comes from UpdateProbe and Start from Probe; both report to the checker just like the
// hooks added here.
class EveryHookProbe : public UpdateProbe {
    ENGINE_COMPONENT(EveryHookProbe, UpdateProbe)
    uint32_t hooks() const override { return kStart | kFixed | kUpdate | kLate; }
    void FixedUpdate() override { checker->Visit(*this, kFixed); }
    void LateUpdate() override { checker->Visit(*this, kLate); }
};

// The rule itself, judged at the moment of asking. A destroyed probe may still have its slot
// filled until it is freed, hence the check for alive besides the one for null.
bool Checker::Due(size_t index, Hook hook) const {
    const Probe* probe = probes[index];
    if (!probe || !probe->alive() || !(probe->hooks() & hook)) return false;
    if (!probe->awoken || !probe->enabled() || !ActiveByWalk(probe->gameObject())) return false;
    return hook == kStart ? !probe->started && index < limit : probe->started;
}

void Checker::Visit(Probe& probe, Hook hook) {
    ++visits;
    // Fixed steps are not checked for order, but they still stir the scene below.
    if (hook != kFixed) {
        ASSERT_EQ(hook, pass) << "a hook outside its pass";
        ASSERT_GT(static_cast<int>(probe.index), cursor) << "out of creation order";
        // Everyone between the last call and this one must have had a reason to be left out, as
        // the scene stands now. After calls to 2 and then 6, the probes 3, 4 and 5 are examined.
        for (size_t z = static_cast<size_t>(cursor + 1); z < probe.index; ++z) {
            EXPECT_FALSE(Due(z, hook)) << "component " << z << " was skipped by pass " << hook;
        }
        EXPECT_TRUE(Due(probe.index, hook)) << "component " << probe.index << " should not run in pass " << hook;
        cursor = static_cast<int>(probe.index);
    }
    // Set after the check above, since Due would refuse Start to a probe already marked as
    // started.
    if (hook == kStart) probe.started = true;
    // Comes last, so the checks saw the scene as the World did when it made the call.
    Mutate();
}

void Checker::AddProbe(GameObject& object) {
    switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0: object.AddComponent<Probe>(); break;
        case 1: object.AddComponent<UpdateProbe>(); break;
        case 2: object.AddComponent<LateProbe>(); break;
        default: object.AddComponent<EveryHookProbe>(); break;
    }
}

void Checker::Revive() {
    // Dead references go first, so that the picks below find living objects.
    std::erase_if(objects, [](const Ref<GameObject>& ref) { return !ref.alive(); });
    while (objects.size() < 16) {
        GameObject& made = GameObject::Create("made", Chance(50) ? nullptr : Pick(objects)->get());
        objects.emplace_back(&made);
        AddProbe(made);
    }
    for (const Ref<GameObject>& ref : objects) {
        if (GameObject* object = ref.get(); object && !object->activeSelf() && Chance(30)) object->SetActive(true);
    }
    for (Probe* probe : probes) {
        if (probe && probe->alive() && !probe->enabled() && Chance(30)) probe->SetEnabled(true);
    }
    CheckActiveFlags();
}

void Checker::Mutate() {
    // The budget is refilled after each frame, so at most eight changes are made from hooks in one
    // frame.
    if (budget == 0 || !Chance(40)) return;
    --budget;
    // The probe list also holds empty slots and probes that are destroyed but not yet freed, so
    // the choice is made from a filtered copy.
    std::vector<Probe*> live;
    for (Probe* probe : probes) {
        if (probe && probe->alive()) live.push_back(probe);
    }
    std::erase_if(objects, [](const Ref<GameObject>& ref) { return !ref.alive(); });
    GameObject* object = objects.empty() ? nullptr : Pick(objects)->get();
    Probe** probe = Pick(live);
    switch (std::uniform_int_distribution<int>(0, 7)(random)) {
        case 0:
        case 1:
            if (probe) (*probe)->SetEnabled(!(*probe)->enabled());
            break;
        case 2:
        case 3:
            if (object) object->SetActive(!object->activeSelf());
            break;
        case 4:
            // The limit counts the slots of freed probes as well, so it bounds how many are made
            // in the whole run, not how many are alive.
            if (object && probes.size() < 400) AddProbe(*object);
            break;
        case 5:
            if (object && probes.size() < 400) {
                GameObject& made = GameObject::Create("made", object);
                objects.emplace_back(&made);
                AddProbe(made);
            }
            break;
        case 6:
            // Half the time a component goes. Otherwise an object may go, with a chance of 30 in
            // 100 and only while more than eight are left, so the scene is not emptied.
            if (probe && Chance(50)) Destroy(**probe);
            else if (object && objects.size() > 8 && Chance(30)) Destroy(*object);
            break;
        default: {
            GameObject* parent = Chance(20) ? nullptr : Pick(objects)->get();
            // Refuses to put an object below its own descendant; that would close a ring, and the
            // walk up the parents would not end.
            if (object && (!parent || !parent->IsChildOf(*object))) object->SetParent(parent);
            break;
        }
    }
    CheckActiveFlags();
}

// The parameter is the random seed, so a failing run can be repeated from its number.
class HookOrderTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(HookOrderTest, EachPassCallsWhatAWalkInCreationOrderWouldFindRunning) {
    // The checker outlives the World, whose shutdown frees the probes.
    Checker check;
    testing::TempFolder folder;
    World world(testing::TestWorldOptions(folder.path()));
    check.world = &world;
    check.random.seed(GetParam());
    checker = &check;

    // A pass is opened by the hook of its own phase and closed by that of a later one. This
    // depends on a phase's frame hooks running before its component calls, and on the phases
    // following each other as listed.
    const auto hooks = {
        world.AddFrameHook(FramePhase::Start, [&] { check.BeginPass(kStart); }),
        world.AddFrameHook(FramePhase::FixedUpdate, [&] { check.EndPass(); }),
        world.AddFrameHook(FramePhase::Update, [&] { check.BeginPass(kUpdate); }),
        world.AddFrameHook(FramePhase::Routines, [&] { check.EndPass(); }),
        world.AddFrameHook(FramePhase::LateUpdate, [&] { check.BeginPass(kLate); }),
        world.AddFrameHook(FramePhase::Animation, [&] { check.EndPass(); }),
    };
    for (int i = 0; i < 24; ++i) {
        // The first four objects are roots and the rest hang below an earlier one, which gives a
        // tree where one switch can affect many. With three probes each, the run starts with 72.
        GameObject* parent = i < 4 ? nullptr : check.Pick(check.objects)->get();
        GameObject& object = GameObject::Create("object", parent);
        check.objects.emplace_back(&object);
        for (int n = 0; n < 3; ++n) check.AddProbe(object);
    }
    for (int frame = 0; frame < 300; ++frame) {
        check.Revive();  // between frames, so that the scene keeps running
        world.Step();
        // Stops at the first bad frame, since the checker and the World may disagree from there on
        // and repeat the same failure.
        if (::testing::Test::HasFailure()) break;
        check.budget = 8;
    }
    // Over 300 frames this asks for more than ten calls per frame on average.
    EXPECT_GT(check.visits, 3000);  // the walk was exercised, not starved
    // The hooks refer to the local checker, so they are removed while it still exists.
    for (auto hook : hooks) world.RemoveFrameHook(hook);
}

INSTANTIATE_TEST_SUITE_P(Seeds, HookOrderTest, ::testing::Values(1u, 2u, 3u, 4u, 5u));

}  // namespace
}  // namespace engine
