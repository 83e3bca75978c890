/*
 * Writes each combination the player makes to disk and rations how many thumbnails may be decoded
 * in a frame. A result enters through RecordInJournal, passes to AttemptSaveMiniImage and is
 * stored by WriteMiniImage; errors travel back as a Status and end as one log line. The thumbnail
 * is written before the index, so a new line is added only once its picture is on disk. The files
 * share journal_folder, which Init sets and WriteMiniImage fills in by calling Init if it is still
 * empty.
 */
#include "menus/JournalControl.h"

#include "content/CrossOrder.h"
#include "core/ResultEvents.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/graphics/Texture2D.h"
#include "framework/LogError.h"
#include "framework/ScrollRegion.h"
#include "framework/TextureScaling.h"
#include "framework/WindowControl.h"

#include <utility>

namespace zorbel {

void JournalControl::Reflect(engine::TypeBuilder<JournalControl>& type) {
    type.Method("SearchChanged", &JournalControl::SearchChanged)
        .Method("ExitJournalScreen", &JournalControl::ExitJournalScreen)
        .Method("DelayedGotoJournalScreen", &JournalControl::DelayedGotoJournalScreen);
}

void JournalControl::Init() {
    // Set even if the folder cannot be made, so later saves do not call Init again; they fail with
    // an error of their own.
    journal_folder = engine::Application::persistentDataPath() / "Journal";
    if (engine::Status made = engine::CreateDirectories(journal_folder); !made) {
        LogError("ERROR: cannot make the journal's folder: " + made.error().message);
    }
}

// ------------------------------------------------------------ recording

void JournalControl::AttemptSaveMiniImage(const std::string& animal_a, const std::string& animal_b,
                                          const std::string& result_name, int32_t n_stars,
                                          std::shared_ptr<engine::Texture2D> full_tex) {
    // A missing picture is turned into an error like the others, so that both cases share the log
    // line below.
    const engine::Status written = full_tex ? WriteMiniImage(animal_a, animal_b, result_name, n_stars, *full_tex)
                                            : engine::Status(engine::Error{"the result has no picture"});
    if (!written) {
        LogError(std::string("ERROR: the journal could not record ") + animal_a + " + " + animal_b + ": " +
                 written.error().message);
    }
}

namespace {

engine::Error Failed(const std::string& what, const engine::Error& error) { return {what + ": " + error.message}; }

// The pair in the order every list of the game names it.
std::pair<std::string, std::string> CrossOrder(const std::string& animal_a, const std::string& animal_b) {
    // The copies start in the given order, and GetCrosses is handed them to fill with the game's
    // order.
    std::pair<std::string, std::string> order{animal_a, animal_b};
    GetCrosses(animal_a, animal_b, order.first, order.second);
    return order;
}

}  // namespace

// Whether the pair is new is read from the index itself, not from the
// thumbnail files: a thumbnail written just before a crash then never hides
// the pair's line. The thumbnail is named as the index line names the pair,
// and both files are replaced whole.
engine::Status JournalControl::WriteMiniImage(const std::string& animal_a, const std::string& animal_b,
                                              const std::string& result_name, int32_t n_stars,
                                              const engine::Texture2D& full_tex) {
    if (journal_folder.empty()) Init();
    const std::filesystem::path index_path = journal_folder / journal_index_file;
    std::vector<std::string> lines;
    if (engine::FileExists(index_path)) {
        auto read = engine::ReadAllLines(index_path);
        // An index that cannot be read must not be replaced by one that lost its lines.
        if (!read) return Failed("cannot read the journal's index", read.error());
        lines = std::move(*read);
    }
    // A known pair keeps the order its index line already has. Naming the thumbnail by a different
    // order would leave the line pointing at the old file.
    const auto known = FindPairInIndex(lines, animal_a, animal_b);
    const auto [first, second] = known ? *known : CrossOrder(animal_a, animal_b);

    ZORBEL_TRY_ASSIGN(const std::shared_ptr<engine::Texture2D> thumbnail,
                      TextureScaling::ResizeTexture2D(full_tex, journal_thumbnail_side, journal_thumbnail_side));
    auto png = thumbnail->EncodeToPNG();
    if (!png) return Failed("cannot encode the thumbnail", png.error());
    // Both the length and the bytes are drawn anew for each save.
    std::vector<uint8_t> filler(static_cast<size_t>(engine::Random::Range(3, 15)));
    for (uint8_t& byte : filler) byte = static_cast<uint8_t>(engine::Random::Range(0, 250));
    const auto path = JournalThumbnailPath(journal_folder, first, second);
    if (!path) return Failed("cannot name the thumbnail", path.error());
    if (engine::Status written = engine::WriteFileAtomic(*path, MakeJournalThumbnail(filler, *png)); !written) {
        return Failed("cannot write the thumbnail", written.error());
    }
    // A pair made again gets a fresh thumbnail but keeps its line: if it was recorded with 2 stars
    // and now has 4, the index still says 2.
    if (known) return {};

    // The new line goes on top: with B and A in the index, adding C writes C, B, A.
    std::string index = JournalLine(first, second, result_name, n_stars) + "\n";
    for (const std::string& line : lines) index += line + "\n";
    if (engine::Status written = engine::WriteFileAtomic(index_path, index); !written) {
        return Failed("cannot write the journal's index", written.error());
    }
    return {};
}

// ------------------------------------------------------------ scaling

bool JournalControl::TakeThumbnailDecode() {
    // The count belongs to a single frame. With 8 allowed, the ninth call in frame 100 gets false,
    // and the first call in frame 101 starts again from 0. The starting value of -1 matches no
    // frame, so the first call resets too.
    const int64_t frame = engine::Time::frameCount();
    if (frame != thumbnail_frame_) {
        thumbnail_frame_ = frame;
        thumbnails_this_frame_ = 0;
    }
    if (thumbnails_this_frame_ >= thumbnails_per_frame) return false;
    ++thumbnails_this_frame_;
    return true;
}

namespace {

void RecordInJournal(const std::string& dad, const std::string& mom, const std::string& name, int32_t stars,
                     std::shared_ptr<engine::Texture2D> picture) {
    // Without a journal the result is dropped and nothing is logged.
    if (auto* journal = JournalControl::Instance.get()) journal->AttemptSaveMiniImage(dad, mom, name, stars, std::move(picture));
}

}  // namespace

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::JournalControl);
ZORBEL_CALLABLE_CONTROLLER(zorbel::JournalControl);
// RecordInJournal is local to this source file, so it has to be registered here.
ZORBEL_KEEPS_RESULTS(&zorbel::RecordInJournal);
