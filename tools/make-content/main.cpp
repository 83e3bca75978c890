// make-content: writes the sample content tree for the shipped catalogue.
//
//   make-content --assets DIR --out DIR
//
// DIR of --assets is the asset pack (assets/); the lists are read from its
// TextFiles folder. The output is the same, byte for byte, on every run.
#include "ContentTree.h"

#include <iostream>
#include <string_view>

int main(int argc, char** argv) {
    std::string assets, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--assets") assets = argv[i + 1];
        else if (option == "--out") out = argv[i + 1];
    }
    if (assets.empty() || out.empty() || argc % 2 == 0) {
        std::cerr << "usage: make-content --assets DIR --out DIR\n";
        return 2;
    }
    zorbel::tools::Catalogue catalogue;
    std::string error;
    if (!zorbel::tools::ReadCatalogue(std::filesystem::path(assets) / "TextFiles", catalogue, error) ||
        !zorbel::tools::WriteContentTree(catalogue, out, error)) {
        std::cerr << "make-content: " << error << "\n";
        return 1;
    }
    std::cout << "make-content: " << catalogue.pairs.size() << " pairs and " << catalogue.animals.size()
              << " animals in " << out << "\n";
    return 0;
}
