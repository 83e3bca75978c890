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
#include "menus/JournalControl.h"

namespace zorbel {
namespace {

engine::GameObject* HiResWindow() {
    auto* windows = WindowControl::Instance.get();
    return windows ? windows->GetWindow(JournalControl::hi_res_window).get() : nullptr;
}

}  // namespace

bool PopupController::OkayRefused() const {
    if (curr_popup != popup::journal_hi_res) return false;
    const JournalControl* journal = JournalControl::Instance.get();
    return journal && !journal->allow_exit_hi_res;
}

void PopupController::ShowPopupJournalHiRes(const std::string& animal_a, const std::string& animal_b,
                                            const std::string& result_name, int32_t n_stars) {
    OpenWindowPopup(popup::journal_hi_res, 1650, JournalControl::hi_res_window);
    ShowOkayButton("OKAY");
    if (popup_okay_button) {
        if (auto* group = popup_okay_button->GetComponent<engine::CanvasGroup>()) group->alpha = 0.5f;
    }
    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    ShowHeader(engine::ToUpper(Translated("JOURNAL ENTRY")), scheme.journal_header);
    if (JournalControl* journal = JournalControl::Instance.get()) {
        journal->hi_res_name = engine::ToUpper(result_name);
        journal->hi_res_stars = n_stars;
    }
    engine::GameObject* window = HiResWindow();
    if (window == nullptr) return;
    if (engine::GameObject* pair = window->Find("a + b")) {
        if (auto* text = pair->GetComponent<engine::Text>()) {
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
