// The friends match's messages: each built in its entries' order (the order
// of the encoded body), and the friend's fighters as they are read back.
#include "multiplayer/PlayWithFriendsControl.h"

#include "battle/rules/BattleHandOver.h"
#include "battle/rules/BattleShared.h"
#include "core/CreatureRecord.h"
#include "framework/LogError.h"
#include "multiplayer/UdpUtilities.h"

namespace zorbel {
namespace {

PacketCollection Message(const char* type) {
    PacketCollection message;
    message.AddString("type", type);
    return message;
}

// The match's steps go ordered, behind the lobby's "JoinSucceed": each
// arrives after every message sent before it, so the friend's device takes it
// in the step it was sent for. Only "Leave" goes unordered: it ends the match
// in any step and must not wait behind a body still in flight.
void Send(const PacketCollection& message, UdpDelivery delivery = UdpDelivery::ordered) {
    UdpUtilities* channel = UdpUtilities::Instance.get();
    if (channel == nullptr) return;
    if (engine::Status sent = channel->SendData(message, delivery); !sent) {
        LogError("ERROR: could not send " + message.GetString("type") + ": " + sent.error().message);
    }
}

StringDict ToDict(const CreatureStats& stats) {
    StringDict dict;
    for (const auto& [key, value] : stats) dict.Set(key, value);
    return dict;
}

}  // namespace

void PlayWithFriendsControl::SendCombatantsSelectionComplete() { Send(Message("CombatantsSelectionComplete")); }

void PlayWithFriendsControl::StartSendingCreatures(int32_t my_level, std::span<const uint8_t> animal_1_image,
                                                   const CreatureStats& animal_1_stats,
                                                   std::span<const uint8_t> animal_2_image,
                                                   const CreatureStats& animal_2_stats,
                                                   std::span<const uint8_t> animal_3_image,
                                                   const CreatureStats& animal_3_stats) {
    PacketCollection message = Message("SyncCreatures");
    message.AddInt("my_level", my_level);
    const std::pair<std::span<const uint8_t>, const CreatureStats*> fighters[] = {
        {animal_1_image, &animal_1_stats}, {animal_2_image, &animal_2_stats}, {animal_3_image, &animal_3_stats}};
    for (size_t i = 0; i < 3; ++i) {
        const std::string number = std::to_string(i + 1);
        message.AddByteArray("animal_" + number + "_image", ByteArray(fighters[i].first.begin(), fighters[i].first.end()));
        message.AddStringDict("animal_" + number + "_stats", ToDict(*fighters[i].second));
    }
    Send(message);
}

void PlayWithFriendsControl::SendSyncComplete() { Send(Message("SyncComplete")); }

void PlayWithFriendsControl::SendBeginBattle() {
    PacketCollection message = Message("BeginBattle");
    message.AddBool("host_goes_first", host_goes_first);
    message.AddInt("rand_seed", BattleShared::rand_seed);
    message.AddInt("arena_clip_id", arena_clip_id);
    Send(message);
}

void PlayWithFriendsControl::SendMove(int32_t creature_id, int32_t index,
                                      const std::map<std::string, std::string>& targets) {
    PacketCollection message = Message("Move");
    message.AddInt("creature_id", creature_id);
    message.AddInt("index", index);
    StringDict sent_targets;
    for (const auto& [position, slot] : targets) sent_targets.Set(position, slot);
    message.AddStringDict("targets", std::move(sent_targets));
    Send(message);
}

void PlayWithFriendsControl::SendLeave() { Send(Message("Leave"), UdpDelivery::unordered); }

engine::Result<AnimalImageStatsPair> PlayWithFriendsControl::ReceivedFighter(std::span<const uint8_t> picture,
                                                                            CreatureStats stats) {
    ZORBEL_TRY(CheckCreatureForBattle(stats));
    auto sprite = DecodeCreaturePicture(picture);
    // A fighter without its picture still fights.
    if (!sprite) LogError("ERROR: the friend's picture: " + sprite.error().message);
    return AnimalImageStatsPair(sprite ? std::move(*sprite) : nullptr, std::move(stats),
                                std::vector<uint8_t>(picture.begin(), picture.end()), -1);
}

}  // namespace zorbel
