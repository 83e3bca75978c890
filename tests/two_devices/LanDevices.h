#pragma once
// Games that meet on the local network inside one test process: each device
// is the whole game in a World of its own thread, bound to a loopback address
// of its own (127.X.Y.2, .3, ...: X.Y from the process id, so that test
// programs running side by side never share one) with the game's ports, and
// sending its presence to every device of the test. Nothing leaves loopback.
#include "engine/assets/PackSettings.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/net/UdpSocket.h"
#include "engine/ui/Text.h"
#include "framework/PopupController.h"
#include "tests/support/GameWorld.h"
#include "tests/support/LoopbackAddresses.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zorbel::testing {

// The body of the popup on show, on the device whose thread asks.
inline std::string PopupBody() { return PopupController::Instance->popup_body_text->text(); }

inline uint32_t LoopbackAddressValue(int host) { return *engine::Ipv4Endpoint::ParseAddress(LoopbackAddress(host)); }

// Every device of a test (hosts 2 to 5) hears every other, and itself, on the discovery port.
inline std::string PresenceTargets() {
    std::string targets;
    for (int host = 2; host <= 5; ++host) {
        if (!targets.empty()) targets += ",";
        targets += LoopbackAddress(host) + ":10663";
    }
    return targets;
}

struct LanDevice {
    LanDevice(std::string name, int host)
        : username(std::move(name)),
          address(LoopbackAddress(host)),
          game([](engine::WorldOptions& options) { options.thread = engine::WorldThread::Own; }) {
        world().Invoke([&] {
            engine::PackSettings& pack = engine::PackSettings::Of(world());
            pack.Override("lan_bind_address", address);
            pack.Override("lan_own_address", address);
            pack.Override("lan_presence_targets", PresenceTargets());
            game.prefs().SetString("username", username);
        });
    }
    engine::World& world() { return game.world(); }
    template <class F>
    auto Do(F&& f) {
        return world().Invoke(std::forward<F>(f));
    }

    std::string username;
    std::string address;
    GameWorld game;
};

// A device that is only a socket on the test's thread, for texts a game would never send.
struct RawDevice {
    explicit RawDevice(int host, uint16_t port = 0) {
        auto opened = engine::UdpSocket::Open({.bind = {LoopbackAddressValue(host), port}});
        EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error().message);
        if (opened.ok()) socket = std::move(opened).value();
    }
    void SendTo(const std::vector<uint8_t>& datagram, int host, uint16_t port) {
        ASSERT_TRUE(socket->SendTo(datagram, {LoopbackAddressValue(host), port}).ok());
    }
    std::vector<engine::ReceivedDatagram> ReceiveAll() {
        std::vector<engine::ReceivedDatagram> all;
        while (true) {
            auto received = socket->Receive();
            if (!received.ok() || !received->has_value()) return all;
            all.push_back(std::move(**received));
        }
    }
    std::unique_ptr<engine::UdpSocket> socket;
};

// Devices stepped together: each runs frame n before any runs frame n + 1.
class LanDevices {
public:
    void Add(LanDevice& device) { devices_.push_back(&device); }

    void StartUp() {
        for (LanDevice* device : devices_) device->game.LoadGame();
        ASSERT_TRUE(StepUntil([] { return GameWorld::StartUpComplete(); }, 30));
    }
    void Step(int frames = 1) {
        for (int frame = 0; frame < frames; ++frame) {
            std::vector<std::future<void>> stepping;
            for (LanDevice* device : devices_) stepping.push_back(device->world().StepAsync(1));
            for (auto& step : stepping) step.get();
        }
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
    // `done` runs on every device's thread; all must hold.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (int frame = 0; frame <= static_cast<int>(seconds * 60); ++frame) {
            bool all = true;
            for (LanDevice* device : devices_) all = device->world().Invoke(done) && all;
            if (all) return true;
            Step();
        }
        return false;
    }

private:
    std::vector<LanDevice*> devices_;
};

}  // namespace zorbel::testing
