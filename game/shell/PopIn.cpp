/*
 * Builds one tween sequence that grows the elements in list order, skipping references that are
 * gone.
 */
#include "game/shell/PopIn.h"

#include "platform/tween/Tweens.h"

engine::Sequence PopIn(engine::Object* owner, const std::vector<engine::Ref<engine::RectTransform>>& elements,
                       float secondsEach, PopInEase ease) {
    if (elements.empty()) return {};
    engine::Sequence sequence = engine::Tweens::Sequence();
    sequence.SetTarget(owner);
    for (const auto& element : elements) {
        engine::RectTransform* rect = element.Get();
        if (!rect) continue;
        // Every element collapses while the sequence is being built, so later ones stay hidden
        // until their turn; four at 0.25 seconds take 1 second in all.
        rect->SetLocalScale({0, 0, rect->localScale().z});
        engine::Tween grow = engine::Tweens::Scale(rect, {1, 1, rect->localScale().z}, secondsEach);
        if (ease == PopInEase::EachElement) grow.SetEase(engine::Ease::OutBounce);
        sequence.Append(grow);
    }
    if (ease == PopInEase::WholeSequence) sequence.SetEase(engine::Ease::OutBounce);
    return sequence;
}
