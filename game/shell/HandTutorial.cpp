// The hand's loop is one infinite sequence: jump to the start, slide to the end, rest.
#include "game/shell/HandTutorial.h"

#include "game/core/LinesDrawer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"

void HandTutorial::Start() {
    HandMoveLoop();
    LinesDrawer::onCompleteDrawing.Subscribe(this, &HandTutorial::HideHand);
}

void HandTutorial::HandMoveLoop() {
    if (point.size() < 2 || !point[0] || !point[1]) {
        // A template mistake: without both stroke ends there is nothing to show, but the hand still
        // hides when the line is finished.
        engine::Log::Warningf("HandTutorial on '{}' needs two stroke points; the hand stays still",
                              gameObject()->name);
        return;
    }
    engine::Ref<engine::Transform> start = point[0];
    engine::Ref<engine::Transform> self = transform();
    engine::Tween slide = engine::Tweens::Path(self, {point[0]->position(), point[1]->position()}, timeMove);
    mySequence = engine::Tweens::Sequence();
    // Bound to this component, so the loop can never outlive the hand.
    mySequence.SetTarget(this).SetLoops(-1, engine::LoopType::Restart);
    mySequence.AppendCallback([start, self] {
        if (start && self) self->SetPosition(start->position());
    });
    mySequence.Append(slide);
    mySequence.AppendInterval(REST_SECONDS);
}

void HandTutorial::HideHand() {
    mySequence.Kill(false);
    if (auto* v = visual.Get()) v->SetEnabled(false);
}

void HandTutorial::OnDestroy() {
    LinesDrawer::onCompleteDrawing.Unsubscribe(this, &HandTutorial::HideHand);
    mySequence.Kill(false);
    engine::Tweens::Kill(transform(), true);
    StopAllCoroutines();
}
