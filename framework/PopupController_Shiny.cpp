// The shiny creature's congratulation.
#include "framework/PopupController.h"

#include "core/MainController.h"
#include "engine/text/Numbers.h"
#include "framework/TranslationControl.h"

namespace zorbel {

namespace {

void ReplaceFirst(std::string& text, std::string_view what, const std::string& with) {
    if (const size_t at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
}

}  // namespace

void PopupController::ShowShinyCongratsPopup(const std::string& shiny_str) {
    auto* translations = TranslationControl::Instance.get();
    const auto shiny = [&](const std::string& english) {
        return translations ? translations->TranslateShiny(english) : english;
    };
    const MainController* hub = MainController::Instance.get();
    const std::string stars = hub ? hub->GetResultData("Stars") : "12";
    const std::string kind = shiny_str == "diamond"      ? "Diamond Animal"
                             : shiny_str == "iridescent" ? "Iridescent Animal"
                                                         : "Golden Animal";
    std::string body = shiny("Congrats, you found a 12-star TYPE! The odds of finding this was ODDS");
    // The star count first: an odds text may hold a "12" of its own.
    ReplaceFirst(body, "12", stars);
    ReplaceFirst(body, "TYPE", "<b>" + shiny(kind) + "</b>");
    ReplaceFirst(body, "ODDS", hub ? hub->GetOddsString(shiny_str, engine::ParseInt32(stars).value_or(0), false) : "???");
    // The picture in its shiny material comes with the menus' own popups; the words are all here.
    ShowPopupOkay(shiny("SPECIAL ANIMAL"), body, popup_color::purple, nullptr, "OKAY");
    curr_popup = popup::shiny_congrats;
}

void PopupController::ShowRarityTablePopup() {}

}  // namespace zorbel
