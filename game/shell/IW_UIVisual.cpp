/*
 * Runs the shared pop-in once at start, without keeping its handle.
 */
#include "game/shell/IW_UIVisual.h"

#include "game/shell/PopIn.h"

void IW_UIVisual::Start() {
    PopIn(this, buttonElements, SECONDS_EACH, PopInEase::WholeSequence);
}
