// Scene files, built as a scene load builds them (detached, validated, then dropped).
#include "fuzz/Fuzz.h"
#include "fuzz/FuzzGame.h"
#include "platform/engine/DataLoading.h"
#include "platform/engine/JsonText.h"

INKWARD_FUZZ_TARGET(scene_file, ::fuzz::FilesUnder("assets/scenes", ".json")) {
    fuzz::GameWorld();
    std::string error;
    const auto doc = engine::ParseJsonText(input, error);
    if (!doc) return;
    engine::SceneFiles::BuildJson(*doc, "fuzz-scene.json");
}
