// Canvas groups announce themselves to their rect transform so the canvas walk finds them at once.
#include "platform/ui/CanvasGroup.h"

#include "platform/ui/RectTransform.h"

namespace engine {

CanvasGroup::~CanvasGroup() {
    OnDestroy();
}

void CanvasGroup::Awake() {
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) rt->_group = this;
}

void CanvasGroup::OnDestroy() {
    if (!gameObject()) return;
    if (auto* rt = dynamic_cast<RectTransform*>(transform()); rt && rt->_group == this) rt->_group = nullptr;
}

}  // namespace engine
