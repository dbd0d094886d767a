// One subscription per object for its whole life; the event skips objects that are gone, and the
// destructor takes the entry out so the list does not grow with every level played.
#include "game/levelobjects/common/LineFinishedBehaviour.h"

#include "game/core/LinesDrawer.h"

void LineFinishedBehaviour::Start() {
    LinesDrawer::onCompleteDrawing.Subscribe(this, &LineFinishedBehaviour::OnLineFinished);
    OnStart();
}

LineFinishedBehaviour::~LineFinishedBehaviour() {
    LinesDrawer::onCompleteDrawing.Unsubscribe(this, &LineFinishedBehaviour::OnLineFinished);
}
