/*
 * Fills one cell of the journal's grid from sorted_entries, at the index held by the NibGeneric on
 * the same object. OnJournalIndexChanged shows the names at once and marks the thumbnail as due;
 * Update keeps asking until the journal grants a decode, and ShowThumbnail then puts up the
 * picture or a placeholder. A tap passes the pair to the popup and the journal, and
 * PlayIntroAnimation keeps the cell unseen until its clip starts.
 */
#include "menus/JournalNib.h"

#include "core/NoAnimalPicture.h"
#include "engine/animation/Animation.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture2D.h"
#include "engine/io/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RichText.h"
#include "framework/AudioControl.h"
#include "framework/LogError.h"
#include "framework/NibGeneric.h"
#include "framework/PopupController.h"
#include "menus/JournalControl.h"

#include <algorithm>

namespace zorbel {
namespace {

// A cell's background: white, barely there.
constexpr engine::Color kCellBackground{1, 1, 1, 18.0f / 255};

engine::Result<std::shared_ptr<engine::Texture2D>> ReadThumbnail(const JournalEntry& entry) {
    const JournalControl* journal = JournalControl::Instance.get();
    if (journal == nullptr) return engine::Error{"the journal is not bound"};
    ZORBEL_TRY_ASSIGN(auto path, JournalThumbnailPath(journal->journal_folder, entry.animal_a, entry.animal_b));
    ZORBEL_TRY_ASSIGN(auto file, engine::ReadAllBytes(path));
    // The picture's bytes are a view into `file`, which therefore has to stay alive until
    // LoadImage has returned.
    ZORBEL_TRY_ASSIGN(auto picture_bytes, JournalThumbnailPicture(file));
    auto picture = std::make_shared<engine::Texture2D>(2, 2);
    ZORBEL_TRY(picture->LoadImage(picture_bytes, JournalControl::thumbnail_max_side));
    return picture;
}

}  // namespace

void JournalNib::Reflect(engine::TypeBuilder<JournalNib>& type) {
    type.Field("bg", &JournalNib::bg)
        .Field("animal_img", &JournalNib::animal_img)
        .Field("text", &JournalNib::text)
        .Method("OnJournalIndexChanged", &JournalNib::OnJournalIndexChanged)
        .Method("OnClickSucceed", &JournalNib::OnClickSucceed)
        .Method("RedrawAsInvisible", &JournalNib::RedrawAsInvisible);
}

int32_t JournalNib::Index() const {
    const NibGeneric* nib = gameObject().GetComponent<NibGeneric>();
    // A cell without a NibGeneric gets -1, which Entry turns into no entry.
    return nib ? nib->index : -1;
}

const JournalEntry* JournalNib::Entry() const {
    const JournalControl* journal = JournalControl::Instance.get();
    const int32_t index = Index();
    if (journal == nullptr || index < 0 || static_cast<size_t>(index) >= journal->sorted_entries.size()) return nullptr;
    // The pointer goes straight into the journal's list and holds only until that list changes, so
    // callers use it at once or copy the entry.
    return &journal->sorted_entries[static_cast<size_t>(index)];
}

void JournalNib::SetAlpha(float alpha) {
    if (auto* group = gameObject().GetComponent<engine::CanvasGroup>()) group->alpha = alpha;
}

void JournalNib::ResetBackground() {
    if (auto* image = bg ? bg->GetComponent<engine::Image>() : nullptr) image->color = kCellBackground;
}

void JournalNib::StopClip() {
    if (auto* clips = gameObject().GetComponent<engine::Animation>()) clips->Stop();
}

void JournalNib::RedrawAsInvisible() {
    // Stopped first, so that a running clip cannot go on changing the cell after the values below
    // are set.
    StopClip();
    SetAlpha(0);
    ResetBackground();
    if (bg) bg->SetActive(false);
    if (animal_img) animal_img->gameObject().SetActive(false);
    if (text) text->gameObject().SetActive(false);
    // Left set, the next Update would take one of the journal's decodes for a cell that has
    // nothing to show.
    thumbnail_due = false;
}

void JournalNib::OnJournalIndexChanged() {
    const JournalEntry* entry = Entry();
    if (entry == nullptr) {
        RedrawAsInvisible();
        return;
    }
    StopClip();
    SetAlpha(1);
    ResetBackground();
    if (bg) bg->SetActive(true);
    if (animal_img) animal_img->gameObject().SetActive(true);
    if (text) {
        text->gameObject().SetActive(true);
        // The names come from the journal's index on disk: shown as they are, never as markup.
        text->SetText(engine::EscapeRichText(entry->animal_a_translated + " + " + entry->animal_b_translated));
    }
    // The last entry's picture never shows under this one's names.
    DropThumbnail();
    thumbnail_due = true;
    // Tried right away, so the picture comes with the names when a decode is free; otherwise
    // Update carries on.
    ShowDueThumbnail();
}

void JournalNib::Update() {
    if (thumbnail_due) ShowDueThumbnail();
}

void JournalNib::DropThumbnail() {
    // The shared placeholder stays up here, since can_delete_spr is false while it is shown.
    if (animal_img == nullptr || !can_delete_spr) return;
    animal_img->sprite = nullptr;
    can_delete_spr = false;
}

void JournalNib::ShowDueThumbnail() {
    JournalControl* journal = JournalControl::Instance.get();
    // A refusal leaves thumbnail_due set, so the next Update asks again.
    if (journal && !journal->TakeThumbnailDecode()) return;
    // Cleared before the read, so a file that cannot be shown is tried and logged once, not on
    // every frame.
    thumbnail_due = false;
    if (const JournalEntry* entry = Entry()) ShowThumbnail(*entry);
}

// Read from disk on every redraw: only the cells on screen hold a picture.
void JournalNib::ShowThumbnail(const JournalEntry& entry) {
    if (animal_img == nullptr) return;
    DropThumbnail();
    auto thumbnail = ReadThumbnail(entry);
    if (!thumbnail) {
        // can_delete_spr is false by now, as DropThumbnail has cleared it, so the shared sprite is
        // not taken for the cell's own.
        animal_img->sprite = NoAnimalPicture();
        LogError("ERROR: the journal's thumbnail of " + entry.animal_a + " + " + entry.animal_b +
                 " cannot be shown: " + thumbnail.error().message);
        return;
    }
    animal_img->sprite = engine::Sprite::Create(*thumbnail);
    can_delete_spr = true;
}

void JournalNib::OnClickSucceed() {
    const JournalEntry* entry = Entry();
    if (entry == nullptr) return;
    // Copied: the popup's opening may start a new filtering pass.
    const JournalEntry picked = *entry;
    if (auto* popups = PopupController::Instance.get()) {
        // The popup gets the translated names, while the request below uses the names as the index
        // has them.
        popups->ShowPopupJournalHiRes(JournalControl::hi_res_window, picked.animal_a_translated, picked.animal_b_translated);
    }
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxPopup();
    if (auto* journal = JournalControl::Instance.get()) {
        // The index keeps result names in lower case, so the name is raised for display. Name and
        // stars are in place before the request goes out.
        journal->hi_res_name = engine::ToUpper(picked.result_name);
        journal->hi_res_stars = picked.stars;
        journal->RequestHiRes(picked.animal_a, picked.animal_b);
    }
}

void JournalNib::PlayIntroAnimation(float delay) {
    const JournalControl* journal = JournalControl::Instance.get();
    const int32_t index = Index();
    // A cell without an entry starts no intro and stays as RedrawAsInvisible left it.
    if (journal == nullptr || index < 0 || static_cast<size_t>(index) >= journal->sorted_entries.size()) return;
    // An earlier wait is ended first, or it would start the clip in the middle of the new one's
    // delay.
    StopRoutine(delayed_animation);
    delayed_animation = StartRoutine(DelayedAnimation(delay));
}

// A cell waits unseen for its turn in the grid's intro.
engine::Routine JournalNib::DelayedAnimation(float delay) {
    StopClip();
    SetAlpha(0);
    ResetBackground();
    co_await engine::Wait(delay);
    // Nothing here raises the alpha again after the wait, so the clip has to do it.
    if (auto* clips = gameObject().GetComponent<engine::Animation>()) clips->Play();
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::JournalNib);
