/*
 * Drives the asset store from files on disk to typed assets. The fixture writes a pack, installs a
 * store for the world and keeps a pointer to it; the tests then load by key, either blocking or
 * through handles that complete when the world steps. They follow one load from request through
 * callbacks to release, the errors of bad keys, the list of names that were asked for in vain, and
 * a window template from its JSON to a tapped button.
 */
#include "engine/assets/AssetStore.h"

#include "engine/animation/Animation.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/MissingNames.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/UiFixture.h"

#include <gmock/gmock.h>

#include <fstream>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Records the calls it receives, so a test can tell which copy of a template a button reached.
// Reflect registers Greet under its name, which is how the template's onClickCalls entry refers to
// it.
class Greeter : public Component {
    ENGINE_COMPONENT(Greeter, Component)
public:
    std::vector<std::string> said;
    void Greet(const std::string& name) { said.push_back(name); }
    static void Reflect(TypeBuilder<Greeter>& type) { type.Method("Greet", &Greeter::Greet); }
};
ENGINE_REGISTER_COMPONENT(Greeter);

class AssetStoreTest : public UiFixture {
protected:
    // Every file must be written before Install at the end, because the catalogue does not pick up
    // files added later.
    void SetUp() override {
        Write("pack/TextFiles/all_animals.txt", "cat\r\ndog\n");
        // The clip's name and length come from this JSON; broken.mp3 has no such text and so
        // exists in the catalogue but fails to load.
        Write("pack/SFX_loadable/Whoosh 13.mp3", R"({"name": "Whoosh 13", "length": 0.8})");
        Write("pack/SFX_loadable/broken.mp3", "ID3 real bytes");
        Write("secret.txt", "outside the pack");
        // The OK button's target refers to the root object by its name, "Popup", and its call
        // passes "ok" to Greet on that object's Greeter.
        Write("pack/WindowTemplates/Popup.template", R"({
            "name": "Popup", "rect": {"sizeDelta": [800, 400]},
            "components": [{"type": "CanvasGroup", "alpha": 0.5}, {"type": "Greeter"}],
            "children": [
              {"name": "body", "rect": {}, "components": [{"type": "Text", "text": "Saved!", "fontSize": 50}]},
              {"name": "OK", "rect": {"anchoredPosition": [0, -150]},
               "components": [{"type": "Image"}, {"type": "Button", "onClickTargets": [{"object": "Popup"}],
                               "onClickCalls": [{"method": "Greet", "argument": "ok"}]}],
               "children": [{"name": "Label", "rect": {}, "components": [{"type": "Text", "text": "OK"}]}]}]})");
        // Width and height differ and one off-centre pixel is red, so swapped axes or a flipped
        // image would show up after decoding.
        Texture2D picture(2, 3);
        picture.SetPixel(1, 2, Color(1, 0, 0, 1));
        auto png = picture.EncodeToPNG();
        ASSERT_TRUE(png);
        Write("pack/Images/RewardIcons/cat.png", std::string(png->begin(), png->end()));
        // Forty bytes cover the PNG signature (8) and the header chunk (25) but end 7 bytes into
        // the next chunk, so the file starts like a real picture and has no complete image data.
        Write("pack/Images/RewardIcons/dog.png", std::string(png->begin(), png->begin() + 40));  // cut short
        ASSERT_TRUE(AssetStore::Install(world_, folder_.path() / "pack"));
        store_ = AssetStore::Current();
    }
    // Binary mode keeps line ends and PNG bytes exactly as given on any platform.
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((folder_.path() / name).parent_path());
        std::ofstream(folder_.path() / name, std::ios::binary) << text;
    }
    AssetStore* store_ = nullptr;
};

TEST_F(AssetStoreTest, AsynchronousLoadsCompleteOnALaterFrameAndShareOneLoad) {
    // Both requests are made before the world steps, so the second meets a load still in progress.
    // Each handle counts as one hold on the key, which gives the count of 2 below.
    auto first = store_->LoadAssetAsync<TextAsset>("Assets/TextFiles/all_animals.txt");
    auto second = store_->LoadAssetAsync<TextAsset>("Assets/TextFiles/all_animals.txt");
    std::vector<std::string> completed;
    first.OnCompleted([&](const AssetLoad& load) { completed.push_back("first " + load.key()); });
    second.OnCompleted([&](const AssetLoad&) { completed.push_back("second"); });
    EXPECT_FALSE(first.isDone());
    EXPECT_EQ(store_->HoldCount("Assets/TextFiles/all_animals.txt"), 2);
    // The step finishes the load and runs the callbacks, in the order in which they were requested
    // here.
    world_.Step();
    ASSERT_TRUE(first.isDone());
    EXPECT_THAT(completed, ElementsAre("first Assets/TextFiles/all_animals.txt", "second"));
    // Equal pointers, not just equal text: both handles share one asset.
    EXPECT_EQ(first.Result(), second.Result());
    EXPECT_EQ(first.Result()->text, "cat\r\ndog\n");

    // Released by both, the store lets it go, but a holder of the asset keeps it.
    std::shared_ptr<const TextAsset> kept = first.Result();
    store_->Release(first);
    store_->Release(second);
    EXPECT_EQ(store_->HoldCount("Assets/TextFiles/all_animals.txt"), 0);
    EXPECT_EQ(kept->text, "cat\r\ndog\n");

    auto sprite = store_->LoadNow<Sprite>("Assets/Images/RewardIcons/cat.png");
    ASSERT_TRUE(sprite) << sprite.error().message;
    // The sprite is named after the file without folder and extension, and its rect spans the
    // whole 2 by 3 texture.
    EXPECT_EQ((*sprite)->name, "cat");
    EXPECT_EQ((*sprite)->rect(), (Rect{0, 0, 2, 3}));
    EXPECT_EQ((*sprite)->texture()->GetPixel(1, 2), Color(1, 0, 0, 1));

    // Unlike the asynchronous form, this handle is complete on return, with no step of the world
    // in between.
    auto clip = store_->LoadAsset<AudioClip>("Assets/SFX_loadable/Whoosh 13.mp3");
    ASSERT_TRUE(clip.isDone());  // blocking
    EXPECT_EQ(clip.Result()->name, "Whoosh 13");
    EXPECT_FLOAT_EQ(clip.Result()->length, 0.8f);
}

TEST_F(AssetStoreTest, MissingRefusedAndBrokenKeysFail) {
    struct Case {
        std::string key;
        std::string error;
    };
    const Case cases[] = {
        {"Assets/../secret.txt", "refused"},
        {"Assets/TextFiles/../../secret.txt", "refused"},
        {(folder_.path() / "secret.txt").string(), "refused"},
        {"Assets\\TextFiles\\all_animals.txt", "refused"},
        {"Assets/TextFiles/missing.txt", "no asset"},
        {"Assets/SFX_loadable/broken.mp3", "audio clip"},
        {"Assets/Images/RewardIcons/dog.png", "PNG"},
    };
    for (const Case& c : cases) {
        // The type follows the extension, so the .txt keys are asked for as audio clips. They
        // still fail with "refused" or "no asset", which shows that the key is checked before the
        // content is read.
        auto result = c.key.ends_with(".png") ? store_->LoadNow(c.key, typeid(Sprite)) : store_->LoadNow(c.key, typeid(AudioClip));
        ASSERT_FALSE(result) << c.key;
        EXPECT_THAT(result.error().message, ::testing::HasSubstr(c.error)) << c.key;
        // A failed load must leave no hold behind, or the key would stay counted with nobody able
        // to release it.
        EXPECT_EQ(store_->HoldCount(c.key), 0);
    }
    // A failed asynchronous load is not kept: asking again tries again.
    auto missing = store_->LoadAssetAsync<TextAsset>("Assets/TextFiles/later.txt");
    world_.Step();
    EXPECT_EQ(missing.status(), AssetStatus::Failed);
    // The file appears after the first store built its catalogue, hence the second Install. The
    // store is then fetched again through Current(), since store_ points at the earlier one.
    Write("pack/TextFiles/later.txt", "here");
    ASSERT_TRUE(AssetStore::Install(world_, folder_.path() / "pack"));  // a new catalogue sees the file
    EXPECT_EQ(AssetStore::Current()->LoadNow<TextAsset>("Assets/TextFiles/later.txt").value()->text, "here");
}

// What a shipped game asked for and the pack lacks, by kind: keys by their
// folder and extension, clips by the object whose animation was told to play
// or asked for them. A file that is there but does not load is no missing name.
TEST_F(AssetStoreTest, NamesThePackLacksAreListedWithTheirKind) {
    // All are requested as TextAsset, yet the list below gives them different kinds: the kind
    // comes from the key, not from the requested type.
    for (const char* key : {"Assets/WindowTemplates/Gone.template", "Assets/SFX_loadable/gone.mp3",
                            "Assets/Images/gone.png", "Assets/Animations/gone.clip.json", "Assets/TextFiles/gone.txt",
                            "Assets/../secret.txt"}) {
        (void)store_->LoadNow<TextAsset>(key);
    }
    (void)store_->LoadNow<AudioClip>("Assets/SFX_loadable/broken.mp3");
    // The object's name becomes the third field of the entries for clips, which tells apart equal
    // clip names asked for by different objects.
    GameObject& picture = GameObject::Create("Picture");
    Animation& animation = picture.AddComponent<Animation>();
    EXPECT_FALSE(animation.Play("Appear"));
    EXPECT_EQ(animation.GetClip("Vanish"), nullptr);
    using K = MissingKind;
    // The matcher accepts no extra entries, so it also proves that broken.mp3 is left out. A
    // refused key is listed like a missing one, under the general kind.
    EXPECT_THAT(MissingNames::Of(world_),
                ::testing::UnorderedElementsAre(MissingName{K::window, "Assets/WindowTemplates/Gone.template", ""},
                                                MissingName{K::sound, "Assets/SFX_loadable/gone.mp3", ""},
                                                MissingName{K::sprite, "Assets/Images/gone.png", ""},
                                                MissingName{K::clip, "Assets/Animations/gone.clip.json", ""},
                                                MissingName{K::asset, "Assets/TextFiles/gone.txt", ""},
                                                MissingName{K::asset, "Assets/../secret.txt", ""},
                                                MissingName{K::clip, "Appear", "Picture"},
                                                MissingName{K::clip, "Vanish", "Picture"}));
}

TEST_F(AssetStoreTest, ATemplateIsInstantiatedWithItsFieldValues) {
    Build(R"({"objects": [{"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}]}]})");
    auto popup = store_->LoadNow<ObjectTemplate>("Assets/WindowTemplates/Popup.template");
    ASSERT_TRUE(popup) << popup.error().message;
    // Two copies come from the same loaded template, so anything they wrongly shared would show in
    // the Greeter checks at the end.
    GameObject& window = Instantiate(*(*popup)->root(), &Find("Canvas"));
    GameObject& second = Instantiate(*(*popup)->root(), &Find("Canvas"));
    // Switched off before the step, the second copy adds nothing to the screen, and TapItem("OK")
    // has a single button to find.
    second.SetActive(false);
    world_.Step();

    EXPECT_EQ(window.name(), "Popup");
    EXPECT_EQ(window.rectTransform()->sizeDelta(), glm::vec2(800, 400));
    EXPECT_FLOAT_EQ(window.GetComponent<CanvasGroup>()->alpha, 0.5f);
    EXPECT_FLOAT_EQ(window.Find("body")->GetComponent<Text>()->fontSize(), 50);
    EXPECT_EQ(Screen(), "Saved!\n[1] OK\n");
    // The OK button's call points at the copy it came with, not the template.
    TapItem("OK");
    EXPECT_THAT(window.GetComponent<Greeter>()->said, ElementsAre("ok"));
    EXPECT_TRUE(second.GetComponent<Greeter>()->said.empty());
    EXPECT_TRUE((*popup)->root()->GetComponent<Greeter>()->said.empty());
}

}  // namespace
}  // namespace engine::testing
