// The guide line is laid out by its child points; filling the renderer at validation keeps the
// designed points and the drawn guide in step without any per-frame work.
#include "game/core/IW_GameHint.h"

#include "platform/engine/GameObject.h"
#include "platform/render/LineRenderer.h"

void IW_GameHint::OnValidate() {
    if (!lineHint) lineHint = GetComponent<engine::LineRenderer>();
    hintPoint.clear();
    for (engine::Transform* t : GetComponentsInChildren<engine::Transform>(true))
        if (t != transform()) hintPoint.emplace_back(t);
    engine::LineRenderer* renderer = lineHint.Get();
    if (!renderer) return;
    renderer->SetPositionCount(static_cast<int>(hintPoint.size()));
    for (size_t i = 0; i < hintPoint.size(); ++i)
        renderer->SetPosition(static_cast<int>(i), hintPoint[i]->position());
}
