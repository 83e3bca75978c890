// Game objects, the hierarchy, handles, Instantiate and scenes.
#include "engine/core/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace engine {
namespace {

// A component with a field of each kind that copying must handle: plain values, a handle to an
// object, a handle to another component and a list of handles. It also records what it could see
// when Awake ran.
class Label : public Component {
    ENGINE_COMPONENT(Label, Component)
    std::string text;
    float alpha = 1;
    Ref<GameObject> target;
    Ref<Label> partner;
    std::vector<Ref<GameObject>> extras;
    // Not listed in Reflect, so in a copy it shows what the copy's own Awake saw and not what the
    // original had recorded.
    std::string seen_in_awake;
    int destroyed = 0;

    void Awake() override { seen_in_awake = text + (target ? "->" + target->name() : ""); }

    // Instantiate is expected to carry over the fields named here, and to redirect the handles
    // among them that point inside the copied tree.
    static void Reflect(TypeBuilder<Label>& type) {
        type.Field("text", &Label::text)
            .Field("alpha", &Label::alpha)
            .Field("target", &Label::target)
            .Field("partner", &Label::partner)
            .Field("extras", &Label::extras);
    }
};

using ObjectsTest = testing::WorldTest;

TEST_F(ObjectsTest, HandlesDieAtOnceForTheWholeSubtreeAndASecondDestroyIsHarmless) {
    GameObject& window = GameObject::Create("Popup");
    GameObject& body = GameObject::Create("body", &window);
    Label& label = body.AddComponent<Label>();
    Ref<GameObject> window_ref(window), body_ref(body);
    Ref<Label> label_ref(label);
    Ref<Component> as_component = label_ref;

    // Destroying the root ends the handles to its child and to the child's component too, before a
    // frame has passed.
    Destroy(window);
    EXPECT_FALSE(window_ref.alive());
    EXPECT_FALSE(body_ref.alive());
    EXPECT_FALSE(label_ref);
    EXPECT_TRUE(as_component == nullptr);
    EXPECT_EQ(label_ref.get(), nullptr);
    // A dead handle gives null from get(), but following it with the arrow throws instead of
    // reading the old object.
    EXPECT_THROW((void)label_ref->text, DeadReferenceError);
    EXPECT_TRUE(world.scenes().activeScene().rootObjects().empty());

    // A successor made in the same frame is a different object under the same name.
    GameObject& successor = GameObject::Create("Popup");
    EXPECT_NE(Ref<GameObject>(successor), window_ref);
    // The plain reference may still be used here because the object's memory stays until the frame
    // ends. After the Step below, only a handle can name the old window.
    Destroy(window);
    world.Step();
    Destroy(window_ref);  // after the memory went: still harmless through a handle
    EXPECT_TRUE(Ref<GameObject>(successor).alive());
}

TEST_F(ObjectsTest, FindsChildrenByNameAndPathAndKeepsSiblingOrder) {
    GameObject& root = GameObject::Create("Window");
    GameObject& button = GameObject::Create("Update Button", &root);
    GameObject& text = GameObject::Create("Text", &button);
    GameObject& other = GameObject::Create("Other", &root);

    struct Case {
        const char* path;
        GameObject* expected;
    };
    // A name without a slash is sought among direct children, so Text, a grandchild, is found by
    // its path and not by its name. An empty path finds nothing, not the root itself.
    for (Case c : {Case{"Update Button", &button}, Case{"Update Button/Text", &text}, Case{"Other", &other},
                   Case{"Text", nullptr}, Case{"Update Button/Missing", nullptr}, Case{"", nullptr}}) {
        EXPECT_EQ(root.Find(c.path), c.expected) << c.path;
    }

    GameObject& popup = GameObject::Create("Popup", &root);
    GameObject& before_popup = GameObject::Create("Window 2", &root);
    // The children stand as button 0, other 1, popup 2, Window 2 at 3. Moving the last to 2 pushes
    // the popup to 3.
    before_popup.SetSiblingIndex(popup.GetSiblingIndex());
    EXPECT_EQ(before_popup.GetSiblingIndex(), 2);
    EXPECT_EQ(popup.GetSiblingIndex(), 3);
    EXPECT_EQ(&root.GetChild(0), &button);
    // Only a move that changes the order is a change of the hierarchy (what is
    // kept from it, the screen reader's reading among them, stays).
    const uint64_t version = world.hierarchyVersion();
    before_popup.SetSiblingIndex(2);
    // An index past the end means the last place, where the popup already is. Like the move to 2
    // above, this leaves the version as it was.
    popup.SetSiblingIndex(99);
    EXPECT_EQ(world.hierarchyVersion(), version);
    popup.SetSiblingIndex(0);
    EXPECT_NE(world.hierarchyVersion(), version);
    EXPECT_EQ(&root.GetChild(0), &popup);
    popup.SetSiblingIndex(3);

    Destroy(button);
    EXPECT_EQ(root.Find("Update Button"), nullptr);
    // The destroyed button leaves the list at once and the indices close up: other goes from 1 to
    // 0.
    EXPECT_EQ(other.GetSiblingIndex(), 0);
}

TEST_F(ObjectsTest, ActiveInHierarchyFollowsEveryAncestor) {
    GameObject& root = GameObject::Create("root");
    GameObject& child = GameObject::Create("child", &root);
    GameObject& grandchild = GameObject::Create("grandchild", &child);
    root.SetActive(false);
    EXPECT_TRUE(grandchild.activeSelf());
    EXPECT_FALSE(grandchild.activeInHierarchy());
    Label& label = grandchild.AddComponent<Label>();
    // The search passes over inactive objects unless its argument is true.
    EXPECT_EQ(root.GetComponentInChildren<Label>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Label>(true), &label);
    EXPECT_EQ(label.seen_in_awake, "");  // no Awake on an inactive object
    // Awake is put off until the object becomes active, so it sees the text set here and not the
    // text at the time of AddComponent.
    label.text = "late";
    root.SetActive(true);
    EXPECT_EQ(label.seen_in_awake, "late");
    EXPECT_EQ(root.GetComponentInChildren<Label>(), &label);
}

TEST_F(ObjectsTest, WorldPoseComposesAlongTheParentChain) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    GameObject& child = GameObject::Create("child", &parent);
    child.transform().SetLocalPosition({1, 0, 0});
    // The child's (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees about z to (0, 2, 0),
    // then moved to (10, 2, 0).
    const glm::vec3 world = child.transform().position();
    EXPECT_NEAR(world.x, 10, 1e-5);
    EXPECT_NEAR(world.y, 2, 1e-5);

    // The camera's way of facing a point: forward along the line, up kept upright.
    for (glm::vec3 target : {glm::vec3(20, 2, 0), glm::vec3(10, 2, -5), glm::vec3(10, 7, 5)}) {
        // Seen from the child at (10, 2, 0), the targets lie along x, along negative z, and
        // upwards at a slant.
        child.transform().LookAt(target);
        const glm::vec3 expected = glm::normalize(target - child.transform().position());
        EXPECT_NEAR(glm::length(child.transform().forward() - expected), 0, 1e-5);
        EXPECT_GT(child.transform().up().y, 0);
    }
    // glm takes w first, so this is the identity. It clears the turn left by LookAt before the
    // child changes parent.
    child.transform().SetRotation(glm::quat(1, 0, 0, 0));

    child.SetParent(nullptr, true);  // keeps the world pose
    EXPECT_NEAR(child.transform().localPosition().y, 2, 1e-5);
    EXPECT_NEAR(child.transform().localScale().x, 2, 1e-5);
}

TEST_F(ObjectsTest, RectOffsetsAnchoredPositionAndLocalPositionAgree) {
    GameObject& canvas = GameObject::CreateUI("Canvas");
    canvas.rectTransform()->SetSizeDelta({1000, 2000});
    GameObject& panel = GameObject::CreateUI("Panel", &canvas);
    RectTransform& rect = *panel.rectTransform();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetSizeDelta({-100, 300});
    rect.SetAnchoredPosition({0, 50});
    // The anchors span the full width, so sizeDelta is added to it: 1000 - 100 = 900. The offsets
    // are measured from the anchors: half of -100 moves each side in by 50, and the height of 300
    // rises from y 50 to 350.
    EXPECT_FLOAT_EQ(rect.rect().width, 900);
    EXPECT_EQ(rect.offsetMin(), glm::vec2(50, 50));
    EXPECT_EQ(rect.offsetMax(), glm::vec2(-50, 350));
    // Bottom-centre of a 1000 x 2000 rect whose pivot is its centre.
    EXPECT_EQ(rect.localPosition(), glm::vec3(0, -950, 0));

    // Moving the top edge keeps the bottom one: the height becomes 500 - 50 = 450.
    rect.SetOffsetMax({-50, 500});
    EXPECT_EQ(rect.sizeDelta(), glm::vec2(-100, 450));
    EXPECT_EQ(rect.offsetMin(), glm::vec2(50, 50));
    // The bottom edge is at y -1000 in the canvas, so the anchored y is 0. The depth of 3 has no
    // part in the anchored position.
    rect.SetLocalPosition({20, -1000, 3});
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(20, 0));

    // A plain object turned into a UI one keeps its pose; a reference to the
    // old Transform stays readable memory until the frame ends (ASan checks).
    GameObject& plain = GameObject::Create("Plain");
    Transform& before = plain.transform();
    Ref<Transform> before_ref(before);
    before.SetLocalPosition({1, 2, 3});
    before.SetLocalScale({2, 2, 2});
    RectTransform& converted = plain.UseRectTransform();
    // The handle dies with the conversion, while the plain reference can be read until the Step at
    // the end, so the reads through it must come first.
    EXPECT_FALSE(before_ref.alive());
    EXPECT_EQ(before.localScale(), glm::vec3(2, 2, 2));
    EXPECT_EQ(converted.localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(converted.localScale(), glm::vec3(2, 2, 2));
    EXPECT_EQ(plain.GetComponent<Transform>(), &converted);
    world.Step();
}

TEST_F(ObjectsTest, InstantiateRemapsInnerReferencesAndKeepsOuterOnes) {
    GameObject& outside = GameObject::Create("Hub");
    GameObject& original = GameObject::CreateTemplate("Cell");
    GameObject& icon = GameObject::Create("Icon", &original);
    Label& root_label = original.AddComponent<Label>();
    Label& icon_label = icon.AddComponent<Label>();
    root_label.text = "cell";
    root_label.alpha = 0.5f;
    root_label.target = Ref<GameObject>(icon);
    root_label.partner = Ref<Label>(icon_label);
    // One handle points outside the template and one at the template itself. The first must stay
    // as it is in the copy, and the second must become the copy.
    root_label.extras = {Ref<GameObject>(outside), Ref<GameObject>(original)};
    icon.SetActive(false);
    EXPECT_EQ(root_label.seen_in_awake, "");  // templates never run

    GameObject& parent = GameObject::Create("List");
    // The copy of a template does run: its Awake comes once the fields are filled and the handles
    // redirected, hence the text cell->Icon.
    GameObject& copy = Instantiate(original, &parent);
    Label& copied = *copy.GetComponent<Label>();
    GameObject& copied_icon = *copy.Find("Icon");
    EXPECT_EQ(copy.parent(), &parent);
    EXPECT_EQ(copied.text, "cell");
    EXPECT_EQ(copied.alpha, 0.5f);
    EXPECT_EQ(copied.target.get(), &copied_icon);
    EXPECT_EQ(copied.partner.get(), copied_icon.GetComponent<Label>());
    EXPECT_EQ(copied.extras[0].get(), &outside);
    EXPECT_EQ(copied.extras[1].get(), &copy);
    EXPECT_FALSE(copied_icon.activeSelf());
    EXPECT_EQ(copied.seen_in_awake, "cell->Icon");  // Awake after the fields are in

    // Copying a component copies the object it sits on and returns the matching component there.
    // The name stays Icon, with nothing added to it.
    Label& single = Instantiate(icon_label, nullptr);
    EXPECT_EQ(single.gameObject().name(), "Icon");
    EXPECT_NE(&single, &icon_label);
}

TEST_F(ObjectsTest, SceneLoadsReplaceTheSceneButKeepPersistentObjects) {
    // Counts runs of the builder, which tells a scene built again from one left in place.
    int built = 0;
    world.scenes().RegisterScene("Game", [&]() -> Status {
        ++built;
        GameObject::Create("Hub").AddComponent<Label>().text = "hub";
        return {};
    });
    ASSERT_TRUE(world.scenes().LoadScene("Game"));
    Ref<GameObject> hub(world.scenes().activeScene().rootObjects().at(0));
    GameObject& services = GameObject::Create("Services");
    // This takes the object out of the active scene's care: after the reload it is alive, yet the
    // root list holds the new Hub alone.
    DontDestroyOnLoad(services);
    Ref<GameObject> services_ref(services);

    ASSERT_TRUE(world.scenes().ReloadScene());
    EXPECT_FALSE(hub.alive());
    EXPECT_TRUE(services_ref.alive());
    EXPECT_EQ(built, 2);
    ASSERT_EQ(world.scenes().activeScene().rootObjects().size(), 1u);
    EXPECT_EQ(world.scenes().activeScene().rootObjects()[0]->name(), "Hub");
    EXPECT_EQ(world.scenes().activeScene().name(), "Game");

    // A load that fails leaves the current scene active, so the caller gets an error and not an
    // empty World.
    Status unknown = world.scenes().LoadScene("Nowhere");
    EXPECT_FALSE(unknown.ok());
    EXPECT_EQ(world.scenes().activeScene().name(), "Game");

    // Names the scene list does not hold go to the source (the asset catalogue's JSON scenes).
    world.scenes().SetSource([](std::string_view name) -> Status {
        if (name != "Boot") return Error{"no scene description"};
        GameObject::Create("Boot Loader");
        return {};
    });
    ASSERT_TRUE(world.scenes().LoadScene("Boot"));
    EXPECT_EQ(world.scenes().activeScene().rootObjects().at(0)->name(), "Boot Loader");
    EXPECT_TRUE(services_ref.alive());

    // The call only queues the load. The builder runs in the next Step, so the count stays at 2
    // until then.
    auto load = world.scenes().LoadSceneAsync("Game");
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(built, 2);
    world.Step();
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(built, 3);
    world.Step();
}

}  // namespace
}  // namespace engine
