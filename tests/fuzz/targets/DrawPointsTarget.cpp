// --draw lines: the point list, then the drawing finger made from it.
#include "fuzz/Fuzz.h"
#include "platform/input/ScriptedPointerSource.h"

// Parses the input as a point list and builds a pointer source from it, checking the limits on
// points and on frames.
INKWARD_FUZZ_TARGET(draw_points, ::fuzz::Seeds{"-1.3,-4.38 -1.3,-3.2 -0.9,-2.55 0,-2.3 0.9,-2.55", "0,0 1,1",
                                               "1e3,-1e3 -1000,1000", "+0.5,7 3,-2e-1"}) {
    using engine::ScriptedPointerSource;
    std::string error;
    const auto points = ScriptedPointerSource::ParsePoints(std::string(input), error);
    if (!points) return;
    FUZZ_CHECK(points->size() <= ScriptedPointerSource::MAX_DRAW_POINTS, "more points than allowed");
    const auto source = ScriptedPointerSource::FromWorldPoints(*points);
    // back() needs at least one event, so any list the parser accepts must lead to one, even a
    // very short list.
    FUZZ_CHECK(source->events().back().frame <= ScriptedPointerSource::MAX_DRAW_FRAMES,
               "a line drawn too long");
}
