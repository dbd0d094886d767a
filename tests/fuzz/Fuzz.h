// The fuzzing harness: every parser of outside input is a target that takes one text, with seeds
// from the real files the parser reads. The driver (FuzzMain.cpp) mutates the seeds and runs each
// target under the sanitizers; a crash, a hang, an uncaught exception, a failed FUZZ_CHECK or an
// overlong log line ends the run with the input saved for replaying.
//
// A target is one file in tests/fuzz/targets/ and its name on one line of tests/fuzz/targets.cmake:
//
//     INKWARD_FUZZ_TARGET(house_ads, ::fuzz::FilesUnder("tools/devserver", ".json")) {
//         const auto ads = ParseHouseAds(input);
//         if (ads) FUZZ_CHECK(ads->size() < input.size(), "more ads than characters");
//     }
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

using Seeds = std::vector<std::string>;

struct Target {
    const char* name;
    Seeds (*seeds)();
    void (*run)(std::string_view input);
};

std::vector<Target>& Targets();

struct Registrar {
    Registrar(const char* name, Seeds (*seeds)(), void (*run)(std::string_view input));
};

// Ends the run as a failure: the message and where it came from are printed, and the input is
// saved for replaying.
[[noreturn]] void Fail(const char* file, int line, const std::string& message);

// The contents of every file under a folder of the source tree whose name ends with `extension`.
Seeds FilesUnder(const std::string& folder, const std::string& extension);
// One file of the source tree.
std::string SourceFile(const std::string& path);
// A folder of this run's own (settings store, caches); the targets that need one share it.
const std::string& DataFolder();
// Several seed lists as one.
Seeds Join(std::vector<Seeds> lists);
// Runs when the driver is done, before static objects go (a game world must end before the
// engine's registries do).
void AtEndOfRun(void (*cleanUp)());
void RunEndOfRun();

}  // namespace fuzz

#define FUZZ_CHECK(condition, message)                                 \
    do {                                                               \
        if (!(condition)) ::fuzz::Fail(__FILE__, __LINE__, (message)); \
    } while (0)

// The seeds are any expression that converts to fuzz::Seeds.
#define INKWARD_FUZZ_TARGET(NAME, ...)                                      \
    static void NAME##_FuzzRun(std::string_view input);                     \
    static const ::fuzz::Registrar NAME##_fuzzRegistrar(                    \
        #NAME, [] { return ::fuzz::Seeds(__VA_ARGS__); }, &NAME##_FuzzRun); \
    static void NAME##_FuzzRun([[maybe_unused]] std::string_view input)
