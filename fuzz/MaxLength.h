#pragma once
// The longest input a target is given, taken from the bound the game itself
// puts on that input, so that the fuzzer reaches the bound and the code just
// past it: libFuzzer's own default of 4096 bytes never tries a large input.
// Written once in a target, outside any namespace:
//   ZORBEL_FUZZ_MAX_LENGTH(zorbel::AgeGate::largest_reply + 1024)
// A -max_len given on the command line wins.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zorbel::fuzz {

// argv with "-max_len=<bytes>" added unless it holds a -max_len already.
inline void AddMaxLength(int* argc, char*** argv, size_t bytes) {
    static std::vector<char*> arguments;
    static std::string flag;
    for (int i = 0; i < *argc; ++i) {
        if (std::string_view((*argv)[i]).starts_with("-max_len=")) return;
    }
    flag = "-max_len=" + std::to_string(bytes);
    arguments.assign(*argv, *argv + *argc);
    arguments.push_back(flag.data());
    arguments.push_back(nullptr);
    *argv = arguments.data();
    *argc += 1;
}

}  // namespace zorbel::fuzz

// libFuzzer calls LLVMFuzzerInitialize before it reads its flags.
#define ZORBEL_FUZZ_MAX_LENGTH(bytes)                                       \
    extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {          \
        zorbel::fuzz::AddMaxLength(argc, argv, static_cast<size_t>(bytes)); \
        return 0;                                                           \
    }
