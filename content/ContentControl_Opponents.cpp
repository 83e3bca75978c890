// The downloads of pair content outside the combining flow: the arena's three
// opponent slots, one implementation for all three, and the journal's full
// picture of a pair. Each collects its files and calls its screen once the
// last has come, whatever their order; the screen checks them.
#include "content/ContentControl.h"

#include "content/CrossOrder.h"
#include "content/DownloadReceivers.h"
#include "content/StatsText.h"
#include "framework/LogError.h"

#include <algorithm>

namespace zorbel {
namespace {

// A receiver never lets an error escape into the queue: it is logged, and the
// file counts as arrived, so the screen's check (not a wait) decides.
template <class Fn>
void Guarded(Fn&& receive) {
    try {
        receive();
    } catch (const std::exception& error) {
        LogError(error.what());
    }
}

// The arena's slot the files go to; none without the arena.
std::optional<CreatureFiles> OpponentFiles(int32_t slot) {
    const auto files = DownloadReceivers::Registered().opponent_files;
    return files ? files(slot) : std::nullopt;
}

}  // namespace

int32_t ContentControl::EnemySlotOf(request_type t) {
    for (int32_t slot = 0; slot < 3; ++slot) {
        const enemy_request_kinds& kinds = enemy_kinds[slot];
        if (t == kinds.sprite || t == kinds.text_translated || t == kinds.text_SHARED) return slot;
    }
    return -1;
}

bool ContentControl::EnemySlotAwaiting(int32_t slot) const {
    const enemy_request_kinds& kinds = enemy_kinds.at(slot);
    return IsStillAwaiting(kinds.sprite) || IsStillAwaiting(kinds.text_translated) ||
           IsStillAwaiting(kinds.text_SHARED);
}

void ContentControl::DownloadEnemy(int32_t slot, const std::string& attempt_animal_a,
                                   const std::string& attempt_animal_b) {
    const std::optional<CreatureFiles> files = OpponentFiles(slot);
    if (!files) return;
    std::string a, b;
    GetCrosses(attempt_animal_a, attempt_animal_b, a, b);
    const enemy_request_kinds& kinds = enemy_kinds.at(slot);
    for (request_type kind : {kinds.sprite, kinds.text_translated, kinds.text_SHARED}) *AwaitedFlag(kind) = true;
    CreatureStats stats;
    stats.Set("animal_a", a);
    stats.Set("animal_b", b);
    files->stats = std::move(stats);
    DownloadEnemyGeneric(a, b, kinds.sprite, kinds.text_translated, kinds.text_SHARED);
}

void ContentControl::DownloadEnemyGeneric(const std::string& animalA, const std::string& animalB,
                                          request_type image_type, request_type text_translated_type,
                                          request_type text_SHARED_type) {
    RequestFile(image_type, animalA, animalB);
    DownloadTranslatedText(animalA, animalB, text_translated_type);
    RequestFile(text_SHARED_type, animalA, animalB);
}

namespace {

// Tells the arena once none of the slot's three files is awaited any more.
void CompleteIfLast(ContentControl& content, int32_t slot) {
    if (content.EnemySlotAwaiting(slot)) return;
    if (const auto received = DownloadReceivers::Registered().opponent_received) Guarded([&] { received(slot); });
}

}  // namespace

void ContentControl::ReceiveEnemySprite(int32_t slot, std::shared_ptr<engine::Sprite> sprite,
                                        const engine::Bytes& bytes) {
    *AwaitedFlag(enemy_kinds.at(slot).sprite) = false;
    if (const std::optional<CreatureFiles> files = OpponentFiles(slot)) {
        files->picture = std::move(sprite);
        files->picture_bytes = bytes;
    }
    CompleteIfLast(*this, slot);
}

void ContentControl::ReceiveEnemyTranslated(int32_t slot, const std::string& text) {
    *AwaitedFlag(enemy_kinds.at(slot).text_translated) = false;
    if (const std::optional<CreatureFiles> files = OpponentFiles(slot)) {
        Guarded([&] { ParseAndInjectStatsString(files->stats, text); });
        files->translated_text = text;
    }
    CompleteIfLast(*this, slot);
}

void ContentControl::ReceiveEnemyShared(int32_t slot, const std::string& text) {
    *AwaitedFlag(enemy_kinds.at(slot).text_SHARED) = false;
    if (const std::optional<CreatureFiles> files = OpponentFiles(slot)) {
        Guarded([&] { ParseAndInjectStatsString(files->stats, text); });
    }
    CompleteIfLast(*this, slot);
}

void ContentControl::CancelEnemyDownloads() {
    for (const enemy_request_kinds& kinds : enemy_kinds) {
        for (request_type kind : {kinds.sprite, kinds.text_translated, kinds.text_SHARED}) {
            *AwaitedFlag(kind) = false;
            std::erase_if(downloadQueue, [kind](const queued_download& item) { return item.type == kind; });
        }
    }
}

// ---- The journal's full picture ----------------------------------------------

void ContentControl::RequestHiResJournalEntry(const std::string& animalA, const std::string& animalB) {
    std::string a, b;
    GetCrosses(animalA, animalB, a, b);
    awaiting_journal_image = true;
    awaiting_journal_SHARED = true;
    RequestFile(request_type::journal_image, a, b);
    RequestFile(request_type::journal_SHARED, a, b);
}

void ContentControl::CancelJournalDownloads() {
    awaiting_journal_image = false;
    awaiting_journal_SHARED = false;
    std::erase_if(downloadQueue, [](const queued_download& item) {
        return item.type == request_type::journal_image || item.type == request_type::journal_SHARED;
    });
}

namespace {

void JournalIfLast(ContentControl& content) {
    if (content.awaiting_journal_image || content.awaiting_journal_SHARED) return;
    if (const auto journal = DownloadReceivers::Registered().journal_picture) {
        Guarded([&] { journal(content.journal_spr, content.journal_spr_bytes, content.journal_SHARED); });
    }
}

}  // namespace

void ContentControl::ReceiveJournalImage(std::shared_ptr<engine::Sprite> sprite, const engine::Bytes& bytes) {
    journal_spr = std::move(sprite);
    journal_spr_bytes = bytes;
    awaiting_journal_image = false;
    JournalIfLast(*this);
}

void ContentControl::ReceiveJournalShared(const std::string& text) {
    journal_SHARED = text;
    awaiting_journal_SHARED = false;
    JournalIfLast(*this);
}

}  // namespace zorbel
