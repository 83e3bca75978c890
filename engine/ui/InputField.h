#pragma once
// A one-line text entry. A tap focuses it; typing (from the front end or a
// test) edits it and raises onValueChanged; losing focus or submitting raises
// onEndEdit. The text shows in its text component, the placeholder only
// while the text is empty. Like a button's press, each of the two may also
// run persistent calls stored with the scene or template (after the run-time
// listeners): the i-th target receives the i-th call.
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Signal.h"

#include <string>
#include <vector>

namespace engine {

class Graphic;
class Text;

class InputField : public Component, public IPointerClickHandler {
    ENGINE_COMPONENT(InputField, Component)
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    Readable<bool> interactable = true;
    // Most UTF-16 code units the text may hold; 0: no limit.
    int characterLimit = 0;

    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;
    std::vector<Ref<GameObject>> onValueChangedTargets;
    std::vector<ButtonCall> onValueChangedCalls;
    std::vector<Ref<GameObject>> onEndEditTargets;
    std::vector<ButtonCall> onEndEditCalls;

    const std::string& text() const { return text_; }
    // Sets the text, raising onValueChanged when it changes.
    void SetText(std::string text);
    // Sets the text without raising anything (restoring a field quietly).
    void SetTextWithoutNotify(std::string text);

    bool isFocused() const;
    void ActivateInputField();
    // Ends editing: raises onEndEdit when the field was focused.
    void DeactivateInputField();
    // Typed characters land at the end, as a soft keyboard's do.
    void Type(const std::string& characters);
    // Backspace pressed `presses` times: each takes the last character (not
    // byte) away and raises onValueChanged, until the text is empty.
    void Backspace(size_t presses);
    // What the screen reader shows: the text, or the placeholder's while empty.
    std::string shownText() const;

    void OnPointerClick(PointerEventData& event) override;
    // Called by the UI system when another press takes the focus away.
    void OnFocusLost();

    static void Reflect(TypeBuilder<InputField>& type);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    std::string Limited(std::string text) const;
    void Show();

    std::string text_;
};

}  // namespace engine
