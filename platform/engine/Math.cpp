/*
 * Samples a gradient at one time and compares two gradients key by key. Colour and alpha are
 * searched for separately in their own key lists, and the alpha found replaces the one carried by
 * the colour keys. Both searches rely on keys in ascending time order.
 */
#include "platform/engine/Math.h"

namespace engine {

Color Gradient::Evaluate(float t) const {
    t = Mathf::Clamp01(t);
    Color c = Color::white();
    if (!colorKeys.empty()) {
        c = colorKeys.front().color;
        if (t >= colorKeys.back().time) {
            c = colorKeys.back().color;
        } else {
            // The first key at or after `t` closes the segment. With keys at 0, 0.5 and 1, t =
            // 0.75 stops at i = 2 and blends (0.75 - 0.5) / 0.5 = 0.5 of the way.
            for (size_t i = 1; i < colorKeys.size(); ++i) {
                if (t <= colorKeys[i].time) {
                    const auto& a = colorKeys[i - 1];
                    const auto& b = colorKeys[i];
                    float span = b.time - a.time;
                    c = span > 0 ? Color::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
                    break;
                }
            }
        }
    }
    float alpha = 1.0f;
    if (!alphaKeys.empty()) {
        alpha = alphaKeys.front().alpha;
        if (t >= alphaKeys.back().time) {
            alpha = alphaKeys.back().alpha;
        } else {
            for (size_t i = 1; i < alphaKeys.size(); ++i) {
                if (t <= alphaKeys[i].time) {
                    const auto& a = alphaKeys[i - 1];
                    const auto& b = alphaKeys[i];
                    // Keys sharing one time leave no span to divide by, so the later one wins.
                    float span = b.time - a.time;
                    alpha = span > 0 ? Mathf::LerpUnclamped(a.alpha, b.alpha, (t - a.time) / span) : b.alpha;
                    break;
                }
            }
        }
    }
    c.a = alpha;
    return c;
}

bool Gradient::operator==(const Gradient& o) const {
    // Equal sizes let the loops index both lists with one counter.
    if (colorKeys.size() != o.colorKeys.size() || alphaKeys.size() != o.alphaKeys.size()) return false;
    for (size_t i = 0; i < colorKeys.size(); ++i)
        if (colorKeys[i].time != o.colorKeys[i].time || !(colorKeys[i].color == o.colorKeys[i].color)) return false;
    for (size_t i = 0; i < alphaKeys.size(); ++i)
        if (alphaKeys[i].time != o.alphaKeys[i].time || alphaKeys[i].alpha != o.alphaKeys[i].alpha) return false;
    return true;
}

}  // namespace engine
