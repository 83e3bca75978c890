// The journal's popup of a pair's full picture, which the journal fills in
// as the picture arrives, and the OK button it holds back until then.
#include "engine/scene/GameObject.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RichText.h"
#include "framework/ColorSchemeControl.h"
#include "framework/PopupController.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"

namespace zorbel {
namespace {

// Opens the journal's picture popup with placeholders and keeps its OK button at half opacity
// while the button is held. The hold is the popup kind stored in okay_held_by_:
// ShowPopupJournalHiRes sets it, OkayRefused reports it and ReleaseOkay ends it. This helper does
// the fading, and does nothing when the button or its CanvasGroup is missing.
void SetOkayOpacity(const engine::Ref<engine::GameObject>& okay, float alpha) {
    if (!okay) return;
    if (auto* group = okay->GetComponent<engine::CanvasGroup>()) group->alpha = alpha;
}

}  // namespace

// A hold counts only while the popup that set it is the current one, so one left behind does not
// block another popup's OK.
bool PopupController::OkayRefused() const { return okay_held_by_ != popup::none && okay_held_by_ == curr_popup; }

// Opacity is restored before the hold is cleared, since OkayRefused would be false afterwards.
void PopupController::ReleaseOkay() {
    if (OkayRefused()) SetOkayOpacity(popup_okay_button, 1);
    okay_held_by_ = popup::none;
}

void PopupController::ShowPopupJournalHiRes(const char* window_name, const std::string& animal_a,
                                            const std::string& animal_b) {
    OpenWindowPopup(popup::journal_hi_res, 1650, window_name);
    ShowOkayButton("OKAY");
    okay_held_by_ = popup::journal_hi_res;
    SetOkayOpacity(popup_okay_button, 0.5f);
    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    ShowHeader(engine::ToUpper(Translated("JOURNAL ENTRY")), scheme.journal_header);
    auto* windows = WindowControl::Instance.get();
    engine::GameObject* window = windows ? windows->GetWindow(window_name).get() : nullptr;
    if (window == nullptr) return;
    if (engine::GameObject* pair = window->Find("a + b")) {
        if (auto* text = pair->GetComponent<engine::Text>()) {
            // The whole line is escaped, so tags in a name show as plain text; Cat and Dog give
            // "Cat + Dog = ".
            text->SetText(engine::EscapeRichText(animal_a + " + " + animal_b + " = "));
            text->color = scheme.popup_body_text;
        }
    }
    if (engine::GameObject* result = window->Find("result")) {
        if (auto* text = result->GetComponent<engine::Text>()) text->SetText("???");
    }
    if (engine::GameObject* bg = window->Find("bg")) {
        if (auto* image = bg->GetComponent<engine::Image>()) image->color = scheme.breed_circle_col;
    }
    if (engine::GameObject* image = window->Find("Image")) image->SetActive(false);
    if (engine::GameObject* spinner = window->Find("Spinner")) spinner->SetActive(true);
}

}  // namespace zorbel
