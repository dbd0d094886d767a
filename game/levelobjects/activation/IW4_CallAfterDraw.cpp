// The finished line triggers the designer's list; an empty list calls nothing.
#include "game/levelobjects/activation/IW4_CallAfterDraw.h"

void IW4_CallAfterDraw::LetCall() {
    CallAfter.Invoke();
}
