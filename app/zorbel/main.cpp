// The game's entry point. For now it starts nothing more than the platform layer.
#include <cstdio>

int main() {
    std::puts("zorbel: no game yet");
    return 0;
}
