// --script timelines, read and then replayed for a few hundred frames.
#include "fuzz/Fuzz.h"
#include "platform/engine/JsonText.h"
#include "platform/input/ScriptedPointerSource.h"

// Turns a JSON timeline into a pointer source and replays it. The one check is that a refused
// script comes with an error text; the replay only has to run through.
INKWARD_FUZZ_TARGET(
    script,
    ::fuzz::Seeds{
        R"({"space": "world", "events": [{"t": 0, "type": "down", "x": -1, "y": 2}, {"t": 0.1, "type": "move", "x": 0, "y": 2.5}, {"t": 0.2, "type": "up"}]})",
        R"({"events": [{"frame": 0, "type": "down", "x": 540, "y": 900}, {"frame": 3, "type": "move", "x": 600, "y": 950}, {"frame": 5, "type": "up", "x": 610, "y": 950}]})",
        R"({"space": "screen", "events": [{"t": 0.5, "type": "down", "x": 0, "y": 0}, {"t": 0.5, "type": "up"}, {"t": 1, "type": "down", "x": 1080, "y": 1920}, {"t": 2, "type": "up"}]})"}) {
    std::string error;
    const auto doc = engine::ParseJsonText(input, error);
    if (!doc) return;
    auto source = engine::ScriptedPointerSource::FromJson(*doc, "fuzz-script.json", error);
    if (!source) {
        FUZZ_CHECK(!error.empty(), "a refused script says why");
        return;
    }
    // Set before the first Sample, so that world positions can be converted without a camera: (-1,
    // 2) becomes (-100, 200).
    source->SetWorldToScreen([](engine::Vector2 p) { return p * 100.0f; });
    engine::PointerState state;
    // At most 300 frames of 1/60 second, 5 seconds in all, so an event at a huge time cannot hold
    // up the run.
    for (int i = 0; i < 300 && !source->finished(); ++i) source->Sample(state, 1.0f / 60.0f);
}
