// The game's sound clips, each rendered and mastered from a fixed seed.
#pragma once

#include "SampleBuffer.h"

namespace audiogen {

// Twelve bars at 126 BPM that loop seamlessly: the sample count is a whole number of bars
// and every tail that outlasts the end is already folded into the opening bar.
SampleBuffer RenderMusic();
SampleBuffer RenderWin();
SampleBuffer RenderLose();
SampleBuffer RenderClick();
SampleBuffer RenderBomb();
SampleBuffer RenderShot();
SampleBuffer RenderDeath();
SampleBuffer RenderDraw();

} // namespace audiogen
