/*
 * Holds the text of an entry field, edits it while the field has the focus, and tells listeners
 * about changes. Type and Backspace ask for the focus first and then go through SetText, which
 * limits the text, shows it and raises the change; SetTextWithoutNotify stops after showing. The
 * focus itself is kept by the UiSystem, and the field only compares itself with focused().
 * Listeners can run any code, so the field checks that it is still alive before it touches its
 * members again.
 */
#include "engine/ui/InputField.h"

#include "engine/core/ReadableChanges.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Utf16.h"
#include "engine/text/Utf8.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/ServiceHost.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(InputField);

void InputField::Reflect(TypeBuilder<InputField>& type) {
    type.Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("interactable", &InputField::interactable)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("onValueChangedTargets", &InputField::onValueChangedTargets)
        .Field("onValueChangedCalls", &InputField::onValueChangedCalls)
        .Field("onEndEditTargets", &InputField::onEndEditTargets)
        .Field("onEndEditCalls", &InputField::onEndEditCalls)
        .Property("text", &InputField::text, &InputField::SetTextWithoutNotify)
        .Method("SetText", &InputField::SetText)
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField);
}

void InputField::Awake() {
    gameObject().UseRectTransform();
    Show();
}

// A field switched off while focused gives the focus up.
void InputField::OnDisable() { DeactivateInputField(); }

std::string InputField::Limited(std::string text) const {
    if (characterLimit <= 0) return text;
    auto wide = ToUtf16(text);
    // Text that ToUtf16 can't convert can't be measured, so it is returned uncut.
    if (!wide || wide->size() <= static_cast<size_t>(characterLimit)) return text;
    // With a limit of 3, "ab" plus an emoji is four units; the third is a high surrogate, so two
    // are kept and "ab" remains.
    size_t keep = static_cast<size_t>(characterLimit);
    // Never keep half of a surrogate pair.
    if (keep > 0 && (*wide)[keep - 1] >= 0xD800 && (*wide)[keep - 1] <= 0xDBFF) --keep;
    return FromUtf16(wide->substr(0, keep)).value_or(std::string());
}

void InputField::SetTextWithoutNotify(std::string text) {
    text_ = Limited(std::move(text));
    Show();
}

void InputField::SetText(std::string text) {
    std::string limited = Limited(std::move(text));
    // Compared after limiting, so typing into a full field raises nothing.
    if (limited == text_) return;
    text_ = std::move(limited);
    Show();
    // A run-time listener may destroy the field, and name() and the persistent lists are members
    // of it.
    const Ref<InputField> self(this);
    onValueChanged.Invoke(text_);
    if (self.alive()) RunPersistentCalls("InputField \"" + name() + "\"", onValueChangedTargets, onValueChangedCalls);
}

void InputField::Show() {
    // text_ is a plain string, so its change is counted by hand; results kept against
    // ReadableChanges::Count() would otherwise go stale.
    ReadableChanges::Note();
    if (Text* shown = textComponent.get()) shown->SetText(text_);
    if (Graphic* hint = placeholder.get()) hint->gameObject().SetActive(text_.empty());
}

bool InputField::isFocused() const {
    World* world = World::TryCurrent();
    UiSystem* ui = world ? ServiceHost::Find<UiSystem>(*world) : nullptr;
    return ui && ui->focused() == this;
}

void InputField::ActivateInputField() {
    // The field's own flag, its enabled state and the groups above must all agree; if one refuses,
    // the focus stays where it was.
    if (!interactable || !isActiveAndEnabled() || !CanvasGroup::IsInteractable(gameObject())) return;
    UiSystem::Current().Focus(this);
}

void InputField::DeactivateInputField() {
    // Without this check, ending one field's edit would take the focus from another.
    if (isFocused()) UiSystem::Current().Focus(nullptr);
}

void InputField::OnFocusLost() {
    const Ref<InputField> self(this);
    onEndEdit.Invoke(text_);
    if (self.alive()) RunPersistentCalls("InputField \"" + name() + "\"", onEndEditTargets, onEndEditCalls);
}

void InputField::Type(const std::string& characters) {
    ActivateInputField();
    // The request for focus may have been refused, and then the characters are dropped.
    if (!isFocused()) return;
    SetText(text_ + characters);
}

namespace {

// Where the last character starts; a broken sequence's bytes are characters of their own.
size_t LastCharacterStart(std::string_view text) {
    size_t last = 0;
    // Decodes forward from the start and remembers each character's first byte. "aé" has three
    // bytes and starts at 0 and 1, so the result is 1. Each decoded length must be at least 1 or
    // the loop wouldn't end.
    for (size_t at = 0; at < text.size(); at += DecodeUtf8(text, at).length) last = at;
    return last;
}

}  // namespace

void InputField::Backspace(size_t presses) {
    ActivateInputField();
    const Ref<InputField> self(this);
    // A listener may take the focus away or destroy the field between two presses.
    for (size_t i = 0; i < presses && self.alive() && isFocused() && !text_.empty(); ++i) {
        SetText(text_.substr(0, LastCharacterStart(text_)));
    }
}

std::string InputField::shownText() const {
    if (!text_.empty()) return text_;
    // The placeholder may be any Graphic, but only a Text has words to give.
    if (auto* hint = dynamic_cast<Text*>(placeholder.get())) return hint->GetParsedText();
    return {};
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

}  // namespace engine
