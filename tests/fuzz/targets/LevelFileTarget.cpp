// Level and object templates, as --level-file and Resources read them, then played for a moment in
// the game scene with the line finished, so hazards, bodies and shapes from the data all run.
#include "fuzz/Fuzz.h"
#include "fuzz/FuzzGame.h"
#include "game/core/LinesDrawer.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Resources.h"

INKWARD_FUZZ_TARGET(level_file, ::fuzz::FilesUnder("assets/resources", ".json")) {
    engine::Engine& world = fuzz::GameWorld();
    std::string error;
    const auto doc = engine::ParseJsonText(input, error);
    if (!doc) return;
    const auto templ = engine::Resources::FromJson(*doc, "fuzz-level.json");
    if (!templ) return;
    engine::Ref<engine::GameObject> root = engine::Instantiate(*templ);
    FUZZ_CHECK(root, "a template that loaded did not instantiate");
    for (int i = 0; i < 10; ++i) world.Frame(fuzz::FRAME);
    LinesDrawer::onCompleteDrawing.Invoke();
    for (int i = 0; i < 30; ++i) world.Frame(fuzz::FRAME);
    if (root) engine::Destroy(root.Get());
    world.Frame(fuzz::FRAME);
}
