// The pick screen: the local offer of up to three saved creatures, the
// previews each side sends of its offer, finalising and withdrawing.
#include "multiplayer/TradeControl.h"

#include "core/BreedControl.h"
#include "core/MenuNavigation.h"
#include "core/OfferSlotGraphics.h"
#include "framework/LogError.h"
#include "core/RestartClip.h"
#include "core/SavedCreaturePicks.h"
#include "core/SavedGridControl.h"
#include "framework/AssetContract.h"
#include "engine/core/Log.h"
#include "engine/graphics/Png.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Numbers.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/AnimatedSparkle.h"
#include "framework/AudioControl.h"
#include "framework/ColorSchemeControl.h"
#include "framework/DebugCanvasLines.h"
#include "framework/PopupController.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "framework/ScrollRegion.h"
#include "framework/TextureScaling.h"
#include "multiplayer/ArenaControl.h"
#include "multiplayer/LobbyControl.h"

namespace zorbel {
namespace {

// A preview is 128 by 128; a larger one is not decoded.
constexpr int kMaxPreviewSide = 2 * TradeControl::preview_side;
// The picture area's clip that takes the creature on show away as the pick closes.
constexpr const char* kExitPick = "Animal Graphics - Exit Fighter Select";

// Does nothing for a null object or one without a CanvasGroup, so callers can pass the result of a
// lookup unchecked.
void SetOpacity(engine::GameObject* object, float alpha) {
    if (!object) return;
    if (auto* group = object->GetComponent<engine::CanvasGroup>()) group->alpha = alpha;
}

// The child is looked up by path below `object`; a null object, a missing child or a child without
// a Text leaves the screen as it is.
void SetLabel(engine::GameObject* object, const char* path, const std::string& text) {
    engine::GameObject* child = object ? object->Find(path) : nullptr;
    if (auto* label = child ? child->GetComponent<engine::Text>() : nullptr) label->SetText(text);
}

// Stats are stored as text. A missing key and text that does not parse as a 32-bit integer both
// give `fallback`, so callers can't tell the two apart.
int32_t StatOr(const CreatureStats& stats, const char* key, int32_t fallback) {
    const std::string* text = stats.Find(key);
    if (!text) return fallback;
    return engine::ParseInt32(*text).value_or(fallback);
}

// Looked up by name at each use instead of kept, because the pick and waiting windows are
// destroyed and created again as the player finalises and withdraws. Null is a normal result that
// callers must handle.
engine::GameObject* Window(const char* name) {
    auto* windows = WindowControl::Instance.get();
    return windows ? windows->GetWindow(name).get() : nullptr;
}

// ReShowButtons sets the same two numbers before it arranges the breeder buttons, so a change to
// one pair belongs in the other too.
void ArrangePickButtons() {
    if (auto* lines = DebugCanvasLines::Instance.get()) {
        lines->OverwriteTopPositionAndMiddleHeight(47.5f, 6.25f);
        lines->ReArrange("ReArrangeTradePickAnimals");
    }
}

}  // namespace

// The range check comes first because `index` is used directly on the table of slot names. Null
// also means that the window isn't open or has no such child, which callers treat as nothing to
// draw.
engine::GameObject* TradeControl::OfferSlot(bool self, int32_t index) const {
    if (index < 0 || index >= slots) return nullptr;
    engine::GameObject* window = Window(pick_graphics_window);
    if (!window) return nullptr;
    return window->Find(std::string("anm_scale/") + (self ? "self/" : "other/") + kOfferSlotNames[index]);
}

// The local offer is emptied before the checks, so it is gone even when the grid can't be opened.
// The callback finds the trade through Instance when it runs, after the delay, and does nothing if
// none is bound by then.
void TradeControl::DelayedShowPickAnimals(float delay) {
    added_animals = {-1, -1, -1};
    BreedControl* breed = BreedControl::Instance.get();
    MenuNavigation* menu = Menu();
    if (!breed || !menu) return;
    // The grid creates the offer graphics in its trade state, then hands over to the buttons.
    menu->ShowSavedCreatures(
        delay, GetNoneSelectedStr(), [] { if (TradeControl* trade = Instance.get()) trade->ShowCompanionSelectButtons(); },
        breeder_state_t::trade_animals, breed->GetHeaderCol(header_text_col_t::dark_header_text));
}

// Runs once the grid has handed over. The button window has to be created first:
// RedrawBottomButtons finds it by name and returns without drawing if it isn't there.
void TradeControl::ShowCompanionSelectButtons() {
    if (auto* windows = WindowControl::Instance.get()) {
        windows->CreateWindow(pick_buttons_window, WindowControl::window_positioning::right_before_popup);
    }
    RedrawBottomButtons();
    ArrangePickButtons();
    engine::GameObject* graphics = Window(pick_graphics_window);
    SetLabel(graphics, "anm_scale/self/offer", TranslatedTrade("Your Offer:"));
    SetLabel(graphics, "anm_scale/other/offer", TranslatedTrade("Their Offer:"));
    // A preview the friend sent while this grid was still opening stays on show.
    for (int32_t index = 0; index < slots; ++index) {
        if (engine::GameObject* slot = OfferSlot(true, index)) MakeOfferSlotEmpty(*slot, true);
        if (engine::GameObject* slot = OfferSlot(false, index); slot && !other_showing_animal[index]) {
            MakeOfferSlotEmpty(*slot, true);
        }
    }
    ShowSortButton();
}

void TradeControl::ShowSortButton() {
    if (MenuNavigation* menu = Menu()) {
        menu->ShowSortButton(MenuNavigation::sort_coloring::trade);
        menu->RecolorSortAndSearchButtons();
    }
}

// Derives the whole state of the three buttons from the offer and the creature selected in the
// grid, and keeps nothing of its own. It therefore has to be called after a change to either one.
void TradeControl::RedrawBottomButtons() {
    engine::GameObject* window = Window(pick_buttons_window);
    if (!window) return;
    engine::GameObject* add = window->Find("Add Offer");
    engine::GameObject* remove = window->Find("Remove Offer");
    engine::GameObject* finalize = window->Find("Finalize");
    SetLabel(add, "Text", TranslatedTrade("ADD TO OFFER"));
    SetLabel(remove, "Text", TranslatedTrade("REMOVE FROM OFFER"));
    SetLabel(finalize, "Text", TranslatedTrade("FINALIZE YOUR OFFER"));
    SetOpacity(finalize, NumAddedAnimals() == 0 ? 0.4f : 1);
    const BreedControl* breed = BreedControl::Instance.get();
    const std::string selected = breed ? breed->prev_clicked_breeder_animal : "";
    const auto id = engine::ParseInt32(selected);
    // Exactly one of the two buttons is active. With the offer 12, 30 and an empty slot, selecting
    // 30 shows Remove and selecting 45 shows Add; with nothing selected, Add is shown dimmed.
    const bool in_offer = id && AddedAnimalsContains(*id);
    if (add) add->SetActive(!in_offer);
    if (remove) remove->SetActive(in_offer);
    // Dimmed buttons still take their press: it says why nothing happens.
    SetOpacity(add, selected.empty() || NumAddedAnimals() == slots ? 0.4f : 1);
}

void TradeControl::RedrawAnimalSelectHeader() {
    BreedControl* breed = BreedControl::Instance.get();
    if (!breed) return;
    const engine::Color dark = breed->GetHeaderCol(header_text_col_t::dark_header_text);
    breed->SetOverheadText(GetHeaderString(NumAddedAnimals()), dark);
    breed->SetOverheadSubtext("", dark);
}

// Clears only what is drawn: the offer's ids stay, no message goes to the friend and the round
// doesn't move.
void TradeControl::RedrawAfterSort() {
    RedrawBottomButtons();
    RedrawAnimalSelectHeader();
    for (int32_t index = 0; index < slots; ++index) {
        // A slot without an offered creature may still show one that was selected but not added,
        // so it is emptied. Slots with an offered creature keep their picture.
        engine::GameObject* slot = added_animals[index] == -1 ? OfferSlot(true, index) : nullptr;
        if (slot) MakeOfferSlotEmpty(*slot, true);
    }
}

std::string TradeControl::GetNoneSelectedStr() { return TranslatedTrade("PICK ANIMALS TO TRADE"); }

std::string TradeControl::GetCreaturesFullStr() { return TranslatedTrade("REMOVE ANIMALS, OR FINALIZE"); }

// The cases follow the fixed size of the offer: 0 to 3 are the values NumAddedAnimals can give
// with three slots. A different slot count needs this switch changed as well.
std::string TradeControl::GetHeaderString(int32_t num_animals) {
    switch (num_animals) {
        case 0: return GetNoneSelectedStr();
        case 1:
        case 2: return TranslatedTrade("PICK MORE, OR FINALIZE");
        case 3: return GetCreaturesFullStr();
        default: return "";
    }
}

// Toggles the creature selected in the grid: one already in the offer leaves it, another one takes
// a free slot. Either change goes through a send that starts a new round, which undoes a final
// offer or an acceptance on both devices. The early returns leave offer, round and selection
// untouched.
void TradeControl::PressAddRemoveOnPickAnimals() {
    BreedControl* breed = BreedControl::Instance.get();
    if (!breed || breed->prev_clicked_breeder_animal.empty()) {
        engine::Debug::Log("NONE SELECTED");
        return;
    }
    const auto id = engine::ParseInt32(breed->prev_clicked_breeder_animal);
    if (!id) return;
    // Counted before the change, so the sounds below depend on the old size: adding to an empty
    // offer uses 0.85, to one of two 0.95, and removing from a full offer 2.0.
    const int32_t n = NumAddedAnimals();
    auto* audio = AudioControl::Instance.get();
    // Because an offered id always takes this branch, the same creature can't fill two slots.
    if (AddedAnimalsContains(*id)) {
        if (audio) audio->PlaySFX("pick_companion", 1.7f + 0.1f * static_cast<float>(n), 0.75f, 0);
        const auto slot = std::find(added_animals.begin(), added_animals.end(), *id) - added_animals.begin();
        RemoveFromOffer(static_cast<int32_t>(slot));
        RestartClip(OfferSlot(true, static_cast<int32_t>(slot)), "Animal Graphic - Show");
    } else {
        // Checked only on the adding side, so a full offer can still be reduced. It also
        // guarantees that the search for an empty slot below finds one.
        if (n == slots) {
            engine::Debug::Log("CANNOT ADD MORE");
            return;
        }
        // A creature whose files cannot be read could not be sent: the player hears now.
        if (auto offered = LoadOffered(*id); !offered) {
            LogError("ERROR: saved creature " + std::to_string(*id) + " cannot be traded: " + offered.error().message);
            if (auto* popups = PopupController::Instance.get()) {
                popups->ShowPopupOkay(TranslatedTrade("CANNOT TRADE"),
                                      TranslatedTrade("This creature cannot be traded: its files cannot be read."),
                                      PopupController::popup_color::lt_grey, {}, "OKAY");
            }
            return;
        }
        if (audio) audio->PlaySFX("pick_companion", 0.85f + 0.05f * static_cast<float>(n), 1, 0);
        // Takes the lowest free slot and never moves the others: with 12, empty, 30 the new
        // creature goes to slot 1. Both devices name a creature's place by this index, so closing
        // gaps would put the friend's previews out of step.
        const auto slot = static_cast<int32_t>(std::find(added_animals.begin(), added_animals.end(), -1) - added_animals.begin());
        // Must be stored before the preview is sent, because TrySendUpdateCreatureGraphic reads
        // the id from the slot and returns without sending when it finds -1.
        added_animals[slot] = *id;
        RestartClip(OfferSlot(true, slot), "Animal Graphic - Show");
        TrySendUpdateCreatureGraphic(slot);
    }
    RedrawAnimalSelectHeader();
    // Deselecting redraws the cell, picked or no longer.
    breed->DeselectCurrButton();
    // Comes after the deselection so that the buttons are drawn from the offer and selection as
    // they now stand.
    RedrawBottomButtons();
}

// Removing from an already empty slot returns early, so it sends nothing and doesn't start a
// needless round.
void TradeControl::RemoveFromOffer(int32_t slot) {
    if (slot < 0 || slot >= slots || added_animals[slot] == -1) return;
    added_animals[slot] = -1;
    if (engine::GameObject* graphic = OfferSlot(true, slot)) MakeOfferSlotEmpty(*graphic, true);
    SendClearCreatureGraphic(slot);
}

// ---------------------------------------------------------------- previews sent

void TradeControl::TrySendUpdateCreatureGraphic(int32_t index) {
    SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    if (!saved_grid || index < 0 || index >= slots || added_animals[index] == -1) return;
    const AnimalImageStatsPair creature = saved_grid->LoadSavedAnimal(std::to_string(added_animals[index]));
    PacketCollection message;
    message.AddString("type", "UpdateCreatureGraphic");
    message.AddInt("index", index);
    ByteArray mini_sprite;
    // A creature without a picture, or one whose picture can't be resized or encoded, is still
    // announced, with an empty `mini_sprite`. The friend then draws the slot without a picture,
    // and both devices still move to the new round.
    if (creature.image_sprite && creature.image_sprite->texture()) {
        const auto small = TextureScaling::ResizeTexture2D(*creature.image_sprite->texture(), preview_side, preview_side);
        // An error from the resize is carried into the same result as one from the encoding, so a
        // single branch logs both.
        if (auto png = small ? (*small)->EncodeToPNG() : engine::Result<std::vector<uint8_t>>(small.error())) {
            mini_sprite = std::move(*png);
        } else {
            LogError("ERROR: the trade preview cannot be made: " + png.error().message);
        }
    }
    message.AddByteArray("mini_sprite", std::move(mini_sprite));
    // The friend's side shows the level bar from level 2 up, so a record without a readable level
    // goes out as 1 and appears without a bar.
    message.AddInt("level", StatOr(creature.stats, "level", 1));
    message.AddInt("curr_exp", StatOr(creature.stats, "curr_exp", 0));
    message.AddInt("next_level_exp", StatOr(creature.stats, "next_exp", 5));
    message.AddInt("stars", StatOr(creature.stats, "Stars", 3));
    message.AddString("shiny_str", creature.stats.Get("Shiny"));
    // Changing an offer starts a round, which clears this side's final and accepted flags and the
    // transfer. The message carries no round number: the friend counts up by one on receiving it,
    // so two devices on round 4 both reach 5.
    StartRoundHere();
    Send(std::move(message));
}

// Carries only the slot, which the friend empties on its side. Like a new preview it starts a
// round, so an earlier finalise or acceptance no longer counts.
void TradeControl::SendClearCreatureGraphic(int32_t index) {
    PacketCollection message;
    message.AddString("type", "ClearCreatureGraphic");
    message.AddInt("index", index);
    StartRoundHere();
    Send(std::move(message));
}

// Answers the current round instead of starting one. If the friend has moved on to round 6 when a
// finalise of round 5 arrives, AnswersThisRound rejects it.
void TradeControl::SendAnimalSelectionComplete() { Send(RoundMessage("AnimalSelectionComplete")); }

// Withdrawing starts a new round although the offer itself is unchanged. On receipt the friend's
// StartRoundFromFriend clears its note that this side was final.
void TradeControl::SendCancelAnimalSelection() {
    PacketCollection message;
    message.AddString("type", "CancelAnimalSelection");
    StartRoundHere();
    Send(std::move(message));
}

// ---------------------------------------------------------------- previews received

void TradeControl::ShowOtherCreatureGraphic(const PacketCollection& collection) {
    const int32_t index = collection.GetInt("index");
    // The index comes from the friend's message, and indexing the array below does no checking of
    // its own.
    if (index < 0 || index >= slots) return;
    // Recorded before the slot is looked up, since the friend may be ahead and the window not open
    // yet. ShowCompanionSelectButtons reads this flag to decide which of the friend's slots to
    // leave alone.
    other_showing_animal[index] = true;
    engine::GameObject* slot = OfferSlot(false, index);
    if (!slot) return;
    OfferSlotLook look;
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    // The limit is 2 x 128 = 256 pixels. When the picture can't be loaded only `look.picture`
    // stays unset; the level, experience and stars are still drawn.
    if (engine::Status loaded = texture->LoadImage(collection.GetByteArray("mini_sprite"), kMaxPreviewSide); loaded) {
        look.picture = engine::Sprite::Create(texture);
    } else {
        LogError("ERROR: the friend's preview of slot " + std::to_string(index) + " cannot be read: " +
                 loaded.error().message);
    }
    look.shiny_str = collection.GetString("shiny_str");
    look.level = collection.GetInt("level");
    look.curr_exp = collection.GetInt("curr_exp");
    look.next_level_exp = collection.GetInt("next_level_exp");
    look.show_level_bar = look.level >= 2;
    look.stars = collection.GetInt("stars");
    DrawOfferSlot(*slot, look);
    RestartClip(slot, "Animal Graphic - Show");
}

void TradeControl::ClearOtherCreatureGraphic(int32_t index) {
    if (index < 0 || index >= slots) return;
    // Cleared even when the slot isn't on screen, so that the pick screen empties it when it
    // opens.
    other_showing_animal[index] = false;
    engine::GameObject* slot = OfferSlot(false, index);
    if (!slot) return;
    RestartClip(slot, "Animal Graphic - Show");
    MakeOfferSlotEmpty(*slot, true);
}

// Clears the pictures of both sides but only the friend's flags. The ids in `added_animals` stay,
// so a caller that wants the local offer gone must reset them itself.
void TradeControl::ResetAllAnimalGraphics() {
    other_showing_animal = {};
    for (bool self : {true, false}) {
        for (int32_t index = 0; index < slots; ++index) {
            if (engine::GameObject* slot = OfferSlot(self, index)) MakeOfferSlotEmpty(*slot, true);
        }
    }
}

// Empties the local slots that hold no offered creature, so that a creature merely selected in the
// grid doesn't look like part of the final offer.
void TradeControl::HidePartiallySelectedAnimals() {
    for (int32_t index = 0; index < slots; ++index) {
        if (added_animals[index] != -1) continue;
        engine::GameObject* slot = OfferSlot(true, index);
        if (!slot) continue;
        MakeOfferSlotEmpty(*slot, true);
        RestartClip(slot, "Animal Graphic - Show");
    }
}

// ---------------------------------------------------------------- finalise and withdraw

void TradeControl::PressFinalizeOffer() {
    // An empty offer can't be made final, so each player gives at least one creature. A second
    // press is ignored while this side is already final.
    if (NumAddedAnimals() == 0 || i_have_picked_my_creatures) return;
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySFX("trade_finalize_offer", 1, 1, 0);
    HidePartiallySelectedAnimals();
    BeginHideAnimalPickElementsAnimation(false, false);
    SendAnimalSelectionComplete();
    // The send above starts no round, so the friend's flag is still valid here. If the friend was
    // final first, this press opens the confirmation; otherwise ProcessReceiveData opens it when
    // the friend's message arrives and finds this side final.
    const bool friend_was_final = opponent_has_picked_creatures;
    i_have_picked_my_creatures = true;
    if (friend_was_final) {
        ShowConfirmationScreen();
    } else {
        // Stops a wait left from an earlier finalise, so that two routines can't both open the
        // waiting window.
        EndDelayedShowWaitingForSelection();
        delayed_show_waiting_for_selection = StartRoutine(DelayedShowWaitingForSelection());
    }
}

engine::Routine TradeControl::DelayedShowWaitingForSelection() {
    // The windows are looked up after the pause because they may have changed meanwhile. A
    // withdrawal within this second stops the routine through Unfinalize, so the window doesn't
    // appear over the pick screen.
    co_await engine::Wait(1);
    auto* windows = WindowControl::Instance.get();
    if (!windows) co_return;
    windows->CreateWindow(waiting_window, WindowControl::window_positioning::right_before_popup);
    engine::GameObject* window = windows->GetWindow(waiting_window).get();
    if (!window) co_return;
    if (engine::GameObject* cancel = window->Find("Cancel")) {
        SetLabel(cancel, "Text", Translated("CANCEL"));
        cancel->SetActive(true);
    }
    const LobbyControl* lobby = LobbyControl::Instance.get();
    SetLabel(window, "Text",
             PopupController::InsertOutsideText(TranslatedTrade("Waiting for PLAYER_NAME to finalize their offer"),
                                                "PLAYER_NAME", lobby ? lobby->other_player_name : ""));
    if (engine::GameObject* text = window->Find("Text")) {
        if (auto* label = text->GetComponent<engine::Text>()) label->color = ColorSchemeControl::Current().trade_waiting_for_other_text;
    }
    const ArenaControl* arena = ArenaControl::Instance.get();
    const std::pair<const char*, int32_t> sparkles[] = {{"SparkleL", 4}, {"SparkleM", 2}, {"SparkleR", 0}};
    for (const auto& [name, frame] : sparkles) {
        engine::GameObject* object = window->Find(name);
        auto* sparkle = object ? object->GetComponent<AnimatedSparkle>() : nullptr;
        if (!sparkle) continue;
        sparkle->override_frame = frame;
        // `front()` needs a non-empty list, hence the check. Without an arena or a colour the
        // sparkles keep the colour they have.
        if (arena && !arena->search_sparkle_cols.empty() && sparkle->img) sparkle->img->color = arena->search_sparkle_cols.front();
    }
}

// Also called when no wait is running. The handle is emptied so that it doesn't go on naming a
// stopped routine.
void TradeControl::EndDelayedShowWaitingForSelection() {
    StopRoutine(delayed_show_waiting_for_selection);
    delayed_show_waiting_for_selection = {};
}

void TradeControl::PressCancelOnWaitingForOpponentSelection() {
    // Withdrawing is possible only between finalising and the confirmation screen; from there a
    // refusal goes through PressNoOnConfirmationWindow.
    if (!i_have_picked_my_creatures || in_confirmation_screen) return;
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySFX("trade_cancel", 1, 1, 0);
    Unfinalize();
    SendCancelAnimalSelection();
}

// Serves both the player's own withdrawal and a change by the friend, so it neither sends anything
// nor moves the round; the callers do that. The window is destroyed and the routine stopped
// because the wait may be on either side of its one-second pause. The offered creatures stay in
// their slots.
void TradeControl::Unfinalize() {
    if (auto* windows = WindowControl::Instance.get()) windows->DestroyWindow(waiting_window);
    EndDelayedShowWaitingForSelection();
    i_have_picked_my_creatures = false;
    ReShowButtons(false);
}

// Finalising passes false for `hide_upper_graphics`, which closes the grid and buttons but leaves
// both offers in view. With true the picture area and the offer graphics are animated away as
// well.
void TradeControl::BeginHideAnimalPickElementsAnimation(bool hide_upper_graphics, bool pop_sfx) {
    if (auto* windows = WindowControl::Instance.get()) windows->DestroyWindow(pick_buttons_window);
    if (MenuNavigation* menu = Menu()) menu->GenericCloseSavedAnimals(pop_sfx);
    if (!hide_upper_graphics) return;
    if (BreedControl* breed = BreedControl::Instance.get(); breed && breed->switch_breed_states_animation) {
        breed->switch_breed_states_animation->Stop();
        breed->switch_breed_states_animation->Play(kExitPick);
    }
    RestartClip(Window(pick_graphics_window), "Trade Graphics Shrink");
}

// Brings back what BeginHideAnimalPickElementsAnimation closed while the upper graphics stayed.
// The breeder buttons are arranged first; the pick window must then exist before its buttons are
// drawn and arranged.
void TradeControl::ReShowButtons(bool reset_breed_buttons) {
    if (BreedControl* breed = BreedControl::Instance.get()) {
        if (breed->breed_buttons_parent) breed->breed_buttons_parent->SetActive(true);
        if (ScrollRegion* grid = breed->breed_scroll_region.get()) grid->set_scroll_enabled(true);
        if (reset_breed_buttons) breed->ResetBreedButtons();
        breed->BlobbleAllButtons();
    }
    if (auto* lines = DebugCanvasLines::Instance.get()) {
        lines->OverwriteTopPositionAndMiddleHeight(47.5f, 6.25f);
        lines->ReArrange("ReArrangeBreederButtons");
    }
    if (auto* windows = WindowControl::Instance.get()) {
        windows->CreateWindow(pick_buttons_window, WindowControl::window_positioning::right_before_popup);
    }
    RedrawBottomButtons();
    ArrangePickButtons();
    ShowSortButton();
    // The offer survives a withdrawal, so the header counts it: with two creatures still offered
    // it reads "PICK MORE, OR FINALIZE".
    if (BreedControl* breed = BreedControl::Instance.get()) breed->FullShowHeader(GetHeaderString(NumAddedAnimals()), "");
}

// Names the objects, components, clips and sounds that the pick and waiting screens look up by
// string. Most of those lookups skip a missing object silently, so a renamed path or clip has to
// be changed both here and where it is used.
ZORBEL_ASSET_CONTRACT(TradePickScreen) {
    AssetContract::Lookups graphics{.clips = {"Trade Graphics Shrink"}};
    const BreedControl& breed = *BreedControl::Instance;
    contract.Object("the picture area",
                    breed.switch_breed_states_animation ? &breed.switch_breed_states_animation->gameObject() : nullptr,
                    {.clips = {kExitPick}});
    for (const char* side : {"self", "other"}) {
        const std::string root = std::string("anm_scale/") + side + "/";
        graphics.children.push_back({root + "offer", "Text"});
        for (const char* slot : kOfferSlotNames) {
            // Must match the path that OfferSlot builds from the same side and slot names.
            const std::string path = root + slot;
            graphics.children.push_back({path, "Animation"});
            graphics.children.push_back({path + "/Animate/Animal_Img", "Image"});
            graphics.children.push_back({path + "/Level Bar/Text", "Text"});
            graphics.children.push_back({path + "/Level Bar/xp bar", "AnimatedXPBar"});
            graphics.children.push_back({path + "/Star/Text", "Text"});
        }
    }
    contract.Window(TradeControl::pick_graphics_window, graphics);
    contract.Window(TradeControl::pick_buttons_window,
                    {.children = {{"Home", "Button"}, {"Add Offer", "CanvasGroup"}, {"Add Offer/Text", "Text"}, {"Remove Offer", "Button"},
                                  {"Remove Offer/Text", "Text"}, {"Finalize", "CanvasGroup"}, {"Finalize/Text", "Text"}}});
    contract.Window(TradeControl::waiting_window,
                    {.children = {{"Text", "Text"}, {"Cancel", "Button"}, {"Cancel/Text", "Text"},
                                  {"SparkleL", "AnimatedSparkle"}, {"SparkleM", "AnimatedSparkle"},
                                  {"SparkleR", "AnimatedSparkle"}}});
    for (const char* sound : {"pick_companion", "trade_finalize_offer", "trade_cancel"}) {
        contract.Asset(std::string("Assets/SFX_loadable/") + sound + ".mp3");
    }
}

namespace {

// A new order redraws the offer's buttons, header and empty slots around the rebuilt grid.
void RedrawOfferAfterSort() {
    const BreedControl* breed = BreedControl::Instance.get();
    // The grid serves other screens too, so a new order touches the offer only while the grid is
    // in its trade state.
    if (!breed || breed->breeder_state != breeder_state_t::trade_animals) return;
    if (TradeControl* trade = TradeControl::Instance.get()) trade->RedrawAfterSort();
}

// The offer's three on the grid, all empty while no trade is bound.
std::array<int32_t, TradeControl::slots> OfferedCreatures() {
    // Returns a copy, so the grid can't change the offer through it. Empty slots are passed on as
    // -1.
    const TradeControl* trade = TradeControl::Instance.get();
    return trade ? trade->added_animals : std::array<int32_t, TradeControl::slots>{-1, -1, -1};
}

void RedrawOfferButtons() {
    if (TradeControl* trade = TradeControl::Instance.get()) trade->RedrawBottomButtons();
}

}  // namespace

}  // namespace zorbel

// The hooks are plain functions that find the trade through Instance at each call, so they can be
// registered before a TradeControl exists and do nothing harmful without one.
ZORBEL_FOLLOWS_SORT_ORDER(around_the_grid, &zorbel::RedrawOfferAfterSort);
ZORBEL_PICKS_SAVED_CREATURES(trade_animals, &zorbel::OfferedCreatures, &zorbel::RedrawOfferButtons,
                             &zorbel::TradeControl::GetCreaturesFullStr);
