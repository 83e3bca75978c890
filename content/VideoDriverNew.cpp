/*
 * Runs two video players, each drawing into its own texture, for single videos, the menu's round
 * of clips and the arena background. Init must come first, as it makes the textures and hooks up
 * player 1's end-of-clip notice, which moves the menu on. Single videos and the arena's first clip
 * start through PrepareAndPlay, whose listeners are recorded per player so that a stop or a newer
 * start can cancel them. Player 1 serves all three uses, so file playback on it and the arena
 * background both end the menu sequence first. The arena loop is a routine that fades between the
 * players.
 */
#include "content/VideoDriverNew.h"

#include "content/ContentControl.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/scene/GameObject.h"
#include "framework/ColorUtils.h"
#include "framework/GradientController.h"
#include "framework/LogError.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace zorbel {
namespace {

namespace fs = std::filesystem;

// Set at start-up, before any World runs; only read afterwards.
MenuClipFollower& RegisteredMenuClipFollower() {
    // A local static is built on first use, so a registration made during static initialisation
    // finds it ready whatever order the source files are initialised in.
    static MenuClipFollower follower = nullptr;
    return follower;
}

// Set at start-up, before any World runs; only read afterwards.
SavedClips& RegisteredSavedClips() {
    static SavedClips clips;
    return clips;
}

// The menu's gradient takes the colours of the first clip it shows.
std::optional<std::string> MenuClipColours() {
    VideoDriverNew* videos = VideoDriverNew::Instance.get();
    if (!videos) return std::nullopt;
    // The clips have to be settled before colour 0 means anything. DetermineMenuClips keeps an
    // earlier choice that still holds, so a PlayMenuClips that follows can open with the clip
    // whose colours were given here.
    videos->DetermineMenuClips();
    return videos->GetColorStringAt(0);
}

}  // namespace

bool RegisterSavedClips(SavedClips clips) {
    // The first registration stays. Both functions are required together, because
    // DetermineMenuClips calls colours without a test once videos has returned files.
    if (RegisteredSavedClips().videos || !clips.videos || !clips.colours) return false;
    RegisteredSavedClips() = clips;
    return true;
}

bool RegisterMenuClipFollower(MenuClipFollower follower) {
    if (RegisteredMenuClipFollower()) return false;
    RegisteredMenuClipFollower() = follower;
    return true;
}

void VideoDriverNew::Reflect(engine::TypeBuilder<VideoDriverNew>& type) {
    type.Field("player1", &VideoDriverNew::player1)
        .Field("player2", &VideoDriverNew::player2)
        .Field("default_clips", &VideoDriverNew::default_clips)
        .Field("default_clips_color_strings", &VideoDriverNew::default_clips_color_strings)
        .Field("mat_video_player_1", &VideoDriverNew::mat_video_player_1)
        .Field("mat_video_player_2", &VideoDriverNew::mat_video_player_2);
}

// RGB565 takes two bytes a pixel and has no alpha. Clamping keeps the bilinear filter from mixing
// in the opposite edge at the border.
std::shared_ptr<engine::RenderTexture> VideoDriverNew::CreateRenderTexture() {
    auto texture = std::make_shared<engine::RenderTexture>(render_texture_size, render_texture_size,
                                                           engine::RenderTextureFormat::RGB565);
    texture->filter_mode = engine::FilterMode::Bilinear;
    texture->wrap_mode = engine::TextureWrapMode::Clamp;
    return texture;
}

void VideoDriverNew::Init() {
    rt_1 = CreateRenderTexture();
    rt_2 = CreateRenderTexture();
    // The pictures that show a playing video take these; the scene may give its own.
    if (!mat_video_player_1) mat_video_player_1 = std::make_shared<engine::Material>();
    if (!mat_video_player_2) mat_video_player_2 = std::make_shared<engine::Material>();
    if (player1) player1->targetTexture = rt_1;
    if (player2) player2->targetTexture = rt_2;
    // A new texture has no defined content, so both are made white before a material can show
    // them.
    FillRenderTextureWithWhite(rt_1.get());
    FillRenderTextureWithWhite(rt_2.get());
    mat_video_player_1->SetTexture("_MainTex", rt_1);
    mat_video_player_2->SetTexture("_MainTex", rt_2);
    if (player1) {
        // The listener holds a Ref and tests it, as the player may outlive this component. The id
        // is kept so that OnDestroy can take the listener off again; 0 means none was added.
        engine::Ref<VideoDriverNew> self(this);
        menu_clip_finished_listener_ = player1->loopPointReached.AddListener([self](engine::VideoPlayer&) {
            if (self) self->OnMenuClipFinished();
        });
    }
}

void VideoDriverNew::OnDestroy() {
    if (player1 && menu_clip_finished_listener_ != 0) player1->loopPointReached.RemoveListener(menu_clip_finished_listener_);
}

void VideoDriverNew::FillRenderTextureWithWhite(engine::RenderTexture* rt) {
    if (rt == nullptr) return;
    // The active target is shared by whatever is drawing, so the earlier one is put back after the
    // clear.
    engine::RenderTexture* previous = engine::RenderTexture::GetActive();
    engine::RenderTexture::SetActive(rt);
    rt->Clear(engine::Color::white());
    engine::RenderTexture::SetActive(previous);
}

// ---------------------------------------------------------------- starting a video

VideoDriverNew::PendingStart& VideoDriverNew::PendingOf(const engine::VideoPlayer& player) {
    return &player == player2.get() ? pending_2_ : pending_1_;
}

// Cancels a start that has not shown its first frame yet; its onPlayBegin will then not be called.
// An id of 0 means no listener, and the record is reset at the end, so calling this twice does no
// harm.
void VideoDriverNew::ForgetPendingStart(engine::VideoPlayer& player) {
    PendingStart& pending = PendingOf(player);
    if (pending.prepared != 0) player.prepareCompleted.RemoveListener(pending.prepared);
    if (pending.frame_ready != 0) player.frameReady.RemoveListener(pending.frame_ready);
    if (pending.error != 0) player.errorReceived.RemoveListener(pending.error);
    pending = {};
}

// Works in three steps: Prepare, then Play once prepareCompleted arrives, then onPlayBegin at the
// first frameReady. The callback therefore comes when there is a picture to show, not when
// playback was merely asked for.
void VideoDriverNew::PrepareAndPlay(engine::VideoPlayer& player, Callback onPlayBegin) {
    // A start still waiting on this player belongs to the video it replaces.
    ForgetPendingStart(player);
    player.sendFrameReadyEvents = true;
    engine::Ref<VideoDriverNew> self(this);
    engine::Ref<engine::VideoPlayer> target(player);
    PendingOf(player).prepared = player.prepareCompleted.AddListener([self, target, onPlayBegin](engine::VideoPlayer&) {
        if (!self || !target) return;
        PendingStart& pending = self->PendingOf(*target);
        target->prepareCompleted.RemoveListener(pending.prepared);
        target->errorReceived.RemoveListener(pending.error);
        // Zeroed so that a later ForgetPendingStart does not try to remove these two again.
        pending.prepared = pending.error = 0;
        // Added before Play so that the first frame cannot slip by. It takes itself off at once,
        // since frameReady would go on reporting later frames and onPlayBegin must run once per
        // start.
        pending.frame_ready = target->frameReady.AddListener([self, target, onPlayBegin](engine::VideoPlayer&, int64_t) {
            if (!self || !target) return;
            PendingStart& started = self->PendingOf(*target);
            target->frameReady.RemoveListener(started.frame_ready);
            started.frame_ready = 0;
            if (onPlayBegin) onPlayBegin();
        });
        target->Play();
    });
    // A file that cannot be played never has a frame: the screen waiting for it
    // goes on, showing the blank target, rather than waiting for ever.
    PendingOf(player).error = player.errorReceived.AddListener([self, target, onPlayBegin](engine::VideoPlayer&,
                                                                                          const std::string&) {
        if (!self || !target) return;
        // Cleared before the callback runs: onPlayBegin may start another video on this same
        // player, and clearing afterwards would throw away the new start's listeners.
        self->ForgetPendingStart(*target);
        if (onPlayBegin) onPlayBegin();
    });
    // Comes last, so both listeners are in place however quickly the player reports back.
    player.Prepare();
}

void VideoDriverNew::PlayFile(const engine::Ref<engine::VideoPlayer>& player, const std::string& url, Callback onPlayBegin) {
    if (!player) return;
    // Only player 1 carries the menu sequence; a start on player 2 leaves it running.
    if (player == player1) EndMenuSequence();
    player->source = engine::VideoSource::Url;
    player->url = url;
    player->isLooping = true;
    PrepareAndPlay(*player, std::move(onPlayBegin));
}

// Result, saved and dad videos share player 1, so starting one replaces another. Mom videos use
// player 2 and can run beside them.
void VideoDriverNew::PlayVideoResultAnimal(Callback onPlayBegin) {
    const ContentControl* content = ContentControl::Instance.get();
    PlayFile(player1, content ? content->temp_result_video_path.string() : "", std::move(onPlayBegin));
}

void VideoDriverNew::PlayVideoSavedAnimal(const std::string& url, Callback onPlayBegin) {
    PlayFile(player1, url, std::move(onPlayBegin));
}

void VideoDriverNew::PlayVideoDadAnimal(const std::string& url, Callback onPlayBegin) {
    PlayFile(player1, url, std::move(onPlayBegin));
}

void VideoDriverNew::PlayVideoMomAnimal(const std::string& url, Callback onPlayBegin) {
    PlayFile(player2, url, std::move(onPlayBegin));
}

void VideoDriverNew::Stop(const engine::Ref<engine::VideoPlayer>& player, bool fill_white_texture) {
    if (!player) return;
    // The listeners go before the player is stopped, so nothing the stop sets off can reach the
    // abandoned start's callback.
    ForgetPendingStart(*player);
    // Also a video still preparing: it must not start once it was stopped.
    player->Stop();
    if (fill_white_texture) FillRenderTextureWithWhite(player->targetTexture.get());
}

void VideoDriverNew::StopResultVideo() { Stop(player1, true); }
void VideoDriverNew::StopSavedAnimalVideo(bool fill_white_texture) { Stop(player1, fill_white_texture); }
// Acts on the player, not on a particular video: whatever player 1 shows at that moment is
// stopped, a saved or result video included.
void VideoDriverNew::StopDadAnimalVideo(bool fill_white_texture) { Stop(player1, fill_white_texture); }
void VideoDriverNew::StopMomAnimalVideo(bool fill_white_texture) { Stop(player2, fill_white_texture); }

// ---------------------------------------------------------------- the menu's clips

size_t VideoDriverNew::MenuClipCount() const {
    // Has to count the same list PlayCurrentMenuClip reads from, because the clip index is wrapped
    // by this number.
    return useCustomClips ? selectedCustomClips.size() : default_clips.size();
}

void VideoDriverNew::PlayMenuClips() {
    // Must precede the count below, as it may switch between saved and default clips.
    DetermineMenuClips();
    mid_transition = false;
    currentMenuClipIndex = 0;
    // With no clip at all there is nothing to go round.
    showing_looping_menu_videos = MenuClipCount() > 0;
    if (showing_looping_menu_videos) PlayCurrentMenuClip();
}

std::vector<std::string> VideoDriverNew::SavedVideos() const {
    const SavedClips& saved = RegisteredSavedClips();
    // With nothing registered the list is empty, which sends DetermineMenuClips to the default
    // clips.
    return saved.videos ? saved.videos() : std::vector<std::string>{};
}

// Keeps earlier choices that are still in the folder, in their order and without repeats, then
// fills up at random to saved_clips_shown. With A and B chosen before and A, C and D in the
// folder, A stays first, B goes, and C and D are the ones to draw from.
void VideoDriverNew::ChooseSavedVideos(const std::vector<std::string>& folder_files) {
    std::vector<std::string> chosen;
    for (const std::string& earlier : selectedCustomClips) {
        const bool present = std::find(folder_files.begin(), folder_files.end(), earlier) != folder_files.end();
        if (present && std::find(chosen.begin(), chosen.end(), earlier) == chosen.end()) chosen.push_back(earlier);
    }
    std::vector<std::string> remaining;
    for (const std::string& file : folder_files) {
        if (std::find(chosen.begin(), chosen.end(), file) == chosen.end()) remaining.push_back(file);
    }
    while (chosen.size() < saved_clips_shown && !remaining.empty()) {
        // Relies on Range leaving out its upper bound: three remaining files give 0, 1 or 2. The
        // drawn file is erased so that it cannot come up twice.
        const int drawn = engine::Random::Range(0, static_cast<int>(remaining.size()));
        chosen.push_back(remaining[static_cast<size_t>(drawn)]);
        remaining.erase(remaining.begin() + drawn);
    }
    selectedCustomClips = std::move(chosen);
}

void VideoDriverNew::DetermineMenuClips() {
    const std::vector<std::string> files = SavedVideos();
    if (files.size() > fewest_saved_videos) {
        const bool still_there = std::all_of(selectedCustomClips.begin(), selectedCustomClips.end(),
                                             [&](const std::string& file) { return engine::FileExists(file); });
        // The earlier choice stands while saved clips are in use, enough of them are left and
        // their files exist. New files in the folder alone do not change it, so the menu keeps its
        // clips from one visit to the next.
        if (!(useCustomClips && selectedCustomClips.size() > fewest_saved_videos && still_there)) ChooseSavedVideos(files);
        useCustomClips = true;
    } else {
        useCustomClips = false;
        selectedCustomClips.clear();
    }

    // Read again even when the choice was kept, so that the colours always belong to the list as
    // it is now.
    selectedCustomClips_color_strings.clear();
    if (!useCustomClips) return;
    // One colour text per clip: a creature that cannot be read leaves the sequence with its colour.
    std::vector<std::string> readable;
    for (const std::string& file : selectedCustomClips) {
        engine::Result<std::string> colors = RegisteredSavedClips().colours(file);
        if (!colors) {
            LogError("ERROR: the menu leaves out the saved video " + fs::path(file).filename().string() + ": " +
                     colors.error().message);
            continue;
        }
        // Both lists grow in the same step, so one index finds a clip and its colours.
        readable.push_back(file);
        selectedCustomClips_color_strings.push_back(*colors);
    }
    selectedCustomClips = std::move(readable);
    // If no saved clip could be read, the default clips take over and MenuClipCount counts those.
    if (selectedCustomClips.empty()) useCustomClips = false;
}

std::string VideoDriverNew::GetColorStringAt(int32_t id) const {
    const auto& colors = useCustomClips ? selectedCustomClips_color_strings : default_clips_color_strings;
    // An index without a colour text gives "", which RecolorFor takes as leaving the colours
    // alone. The default colours are a list of their own and may be shorter than the clips.
    if (id < 0 || static_cast<size_t>(id) >= colors.size()) return "";
    return colors[static_cast<size_t>(id)];
}

void VideoDriverNew::PlayCurrentMenuClip() {
    if (!player1 || MenuClipCount() == 0) return;
    int32_t color_index = currentMenuClipIndex;
    if (useCustomClips) {
        player1->source = engine::VideoSource::Url;
        player1->url = selectedCustomClips[static_cast<size_t>(currentMenuClipIndex) % selectedCustomClips.size()];
    } else {
        color_index = currentMenuClipIndex % static_cast<int32_t>(default_clips.size());
        player1->source = engine::VideoSource::VideoClip;
        player1->clip = default_clips[static_cast<size_t>(color_index)];
    }
    if (!mid_transition) RecolorFor(GetColorStringAt(color_index));
    // The clip must not loop: its end is what makes OnMenuClipFinished pick the next one. A
    // sequence of one clip is simply started again that way.
    player1->isLooping = false;
    player1->Play();
}

void VideoDriverNew::RecolorFor(const std::string& color_string) {
    if (color_string.empty()) return;
    engine::Color a, b;
    // Colours that cannot be read are logged and the old ones stay; the clip itself still plays.
    if (engine::Status loaded = ColorUtils::LoadTwoColors(color_string, a, b); !loaded) {
        LogError("ERROR: a menu clip's colours: " + loaded.error().message);
        return;
    }
    if (auto* gradient = GradientController::Instance.get()) {
        gradient->SetTargetGradient(GradientController::GetGradientFromColors(a, b), menu_recolor_seconds, true);
    }
    // Told even when there is no gradient controller, and given the same two colours.
    if (const MenuClipFollower follower = RegisteredMenuClipFollower()) follower(a, b);
}

void VideoDriverNew::OnMenuClipFinished() {
    // Looping videos end a loop here too: only the menu's sequence moves on.
    if (!showing_looping_menu_videos) return;
    const size_t count = MenuClipCount();
    // Guards the remainder below against division by zero.
    if (count == 0) return;
    // Wraps with the present count, so a list that became shorter in between is no trouble: index
    // 5 with 3 clips left goes to 0.
    currentMenuClipIndex = static_cast<int32_t>((static_cast<size_t>(currentMenuClipIndex) + 1) % count);
    PlayCurrentMenuClip();
}

void VideoDriverNew::EndMenuSequence() {
    // Player 1's end-of-clip notice also comes at every loop of what plays next:
    // the sequence must not take it for the end of a menu clip.
    showing_looping_menu_videos = false;
}

void VideoDriverNew::StopMenuVideo() {
    // Cleared before the stop, so an end-of-clip notice that still arrives cannot start the next
    // clip.
    showing_looping_menu_videos = false;
    Stop(player1, true);
}

// ---------------------------------------------------------------- the arena's background

void VideoDriverNew::SetBackgroundLerp(float blend) {
    // 0 shows player 1 and 1 shows player 2. The target may be unset, since StopVideoArenaBg calls
    // this even before a background has played.
    if (arena_blend_) arena_blend_(blend);
}

void VideoDriverNew::PlayVideoArenaBg(std::shared_ptr<const engine::VideoClip> clip, BlendTarget blend,
                                      Callback onPlayBegin) {
    // Runs while arena_blend_ is still the old target, so that one is set back to 0 before it is
    // replaced. It also comes before the test below: a call without a clip still ends the running
    // background.
    StopVideoArenaBg();
    if (!clip || !player1 || !player2) {
        LogError("ERROR: no arena background clip to play");
        return;
    }
    arena_blend_ = std::move(blend);
    EndMenuSequence();
    arenaBgClip = std::move(clip);
    // Both players get the same clip without looping; the loop is made by fading from the end of
    // one into the start of the other.
    for (const auto& player : {player1, player2}) {
        player->source = engine::VideoSource::VideoClip;
        player->clip = arenaBgClip;
        player->isLooping = false;
    }
    isArenaBgPlaying = true;
    engine::Ref<VideoDriverNew> self(this);
    PrepareAndPlay(*player1, [self, onPlayBegin] {
        if (!self) return;
        if (onPlayBegin) onPlayBegin();
        self->SetBackgroundLerp(0);
        // Tested again because onPlayBegin may itself have stopped the background.
        if (self->isArenaBgPlaying) self->arena_loop_ = self->StartRoutine(self->ArenaBackgroundLoop());
    });
}

// Each round plays one player until arena_fade_seconds before the clip's end, starts the other
// from the beginning, fades across and swaps the two. The flag is read again after each wait,
// since the background may be stopped between frames.
engine::Routine VideoDriverNew::ArenaBackgroundLoop() {
    engine::VideoPlayer* current = player1.get();
    engine::VideoPlayer* next = player2.get();
    while (isArenaBgPlaying && current && next) {
        // A clip no longer than the fade, or a player that stopped, still waits a
        // frame each time round: the loop never spins within one frame.
        const double fade_from = std::max(0.0, arenaBgClip->length - arena_fade_seconds);
        while (current->isPlaying() && current->time() < fade_from) {
            co_await engine::NextFrame();
            if (!isArenaBgPlaying) co_return;
        }
        next->set_time(0);
        next->Play();
        // Fixed before the fade, as the direction alternates: a blend of 0.25 is sent as 0.25 when
        // leaving player 1 and as 0.75 when leaving player 2.
        const bool from_first = current == player1.get();
        double timer = 0;
        while (timer < arena_fade_seconds) {
            timer += engine::Time::deltaTime();
            const float blend = static_cast<float>(std::clamp(timer, 0.0, 1.0));
            SetBackgroundLerp(from_first ? blend : 1 - blend);
            co_await engine::NextFrame();
            if (!isArenaBgPlaying) co_return;
        }
        SetBackgroundLerp(from_first ? 1.0f : 0.0f);
        // Stopped only once the blend is wholly on the other player, so the halt is not seen. That
        // player, already playing since the fade began, becomes the current one.
        current->Stop();
        std::swap(current, next);
    }
}

// Can be called when no background runs. It clears both players whatever they were showing,
// cancels their waiting starts and leaves the blend on player 1.
void VideoDriverNew::StopVideoArenaBg() {
    isArenaBgPlaying = false;
    if (arena_loop_.running()) StopRoutine(arena_loop_);
    arena_loop_ = {};
    for (const auto& player : {player1, player2}) {
        if (!player) continue;
        ForgetPendingStart(*player);
        if (player->isPlaying()) player->Stop();
        FillRenderTextureWithWhite(player->targetTexture.get());
    }
    SetBackgroundLerp(0);
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::VideoDriverNew);
// MenuClipColours is local to this source file, so its address is handed out here.
ZORBEL_GIVES_MENU_COLOURS(&zorbel::MenuClipColours);
