#pragma once
// The calling thread's World seen as the running app: its device settings,
// folders and the few platform calls the game makes. Off phones the platform
// calls are recorded, not performed, so tests and the terminal front end can
// show them.
#include "engine/core/Device.h"

#include <filesystem>
#include <string>

namespace engine::Application {

PlatformKind platform();
// Never true in a build: the game gates editor-only switches on it.
constexpr bool isEditor() { return false; }
const std::string& systemLanguage();
const std::string& version();
const std::filesystem::path& persistentDataPath();
const std::filesystem::path& temporaryCachePath();
int targetFrameRate();
void SetTargetFrameRate(int fps);

// Recorded in World::openedUrls (and logged).
void OpenURL(std::string url);
void Quit();

// The multicast lock of phones: a recorded no-op here.
void AcquireMulticastLock();
void ReleaseMulticastLock();
bool multicastLockHeld();

}  // namespace engine::Application
