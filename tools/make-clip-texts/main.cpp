// make-clip-texts: writes the crowd prototype's clip texts from the battle's
// clips, one text per catalogue animation.
//
//   make-clip-texts --assets DIR --out DIR
//
// Reads DIR/BattleMode/Clips/Attacks and Intros; writes under --out the
// folders Attacks, AttacksIntros (names with "Intro") and AttacksMods (names
// with "Mod"), as the prototype looks them up. The output is the same, byte
// for byte, on every run.
#include "ClipText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kClipSuffix = ".clip.json";

std::string FolderFor(const std::string& name, bool attack) {
    if (attack) return "Attacks";
    return name.find("Intro") != std::string::npos ? "AttacksIntros" : "AttacksMods";
}

bool ConvertFolder(const fs::path& clips, bool attack, const fs::path& out, int& written) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(clips)) {
        if (entry.path().filename().string().ends_with(kClipSuffix)) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string name = file.filename().string();
        name.resize(name.size() - kClipSuffix.size());
        std::ifstream in(file);
        std::string text, error;
        nlohmann::json clip = nlohmann::json::parse(in, nullptr, false);
        if (clip.is_discarded() || !zorbel::tools::ClipToText(clip, text, error)) {
            std::cerr << "make-clip-texts: " << file.string() << ": " << (error.empty() ? "not JSON" : error) << "\n";
            return false;
        }
        const fs::path target = out / FolderFor(name, attack) / (name + ".txt");
        fs::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary | std::ios::trunc) << text;
        ++written;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--assets") assets = argv[i + 1];
        else if (option == "--out") out = argv[i + 1];
    }
    if (assets.empty() || out.empty() || argc % 2 == 0) {
        std::cerr << "usage: make-clip-texts --assets DIR --out DIR\n";
        return 2;
    }
    const fs::path clips = fs::path(assets) / "BattleMode" / "Clips";
    int written = 0;
    if (!ConvertFolder(clips / "Attacks", true, out, written) || !ConvertFolder(clips / "Intros", false, out, written))
        return 1;
    std::cout << "make-clip-texts: " << written << " clips in " << out << "\n";
    return 0;
}
