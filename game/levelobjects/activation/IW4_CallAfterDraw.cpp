// The finished line triggers the designer's list; an empty list calls nothing.
#include "game/levelobjects/activation/IW4_CallAfterDraw.h"

void IW4_CallAfterDraw::Start() {
    _lineFinished.Bind(this, &IW4_CallAfterDraw::LetCall);
}

void IW4_CallAfterDraw::OnDestroy() {
    _lineFinished.Unbind();
}

void IW4_CallAfterDraw::LetCall() {
    CallAfter.Invoke();
}
