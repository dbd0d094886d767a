// A UI label in DejaVu Sans: placed in its rectangle by alignment, wrapped at the rectangle's
// width, shrunk to fit when it would overflow, with an optional outline and drop shadow. The
// texture is rendered once per text and size and reused every frame; colour changes only tint it.
#pragma once

#include <string>
#include <string_view>

#include "platform/render/TextCache.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    std::string text;
    // Canvas units (pixels on the reference screen).
    int fontSize = 48;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    // Breaks lines at the rectangle's width (lines also break at '\n').
    bool wrap = true;
    // Scales the text down to fit its rectangle instead of spilling out of it.
    bool shrinkToFit = true;
    Color outlineColor = Color::clear();
    // Canvas units.
    float outlineWidth = 0.0f;
    Color shadowColor = Color::clear();
    Vector2 shadowOffset{0.0f, -4.0f};

    const std::string& GetText() const { return text; }
    void SetText(std::string_view value) { text.assign(value); }
    // For editor events, which pass their argument as a string.
    void SetTextValue(std::string value) { text = std::move(value); }

    void DrawGraphic(const GraphicContext& context) override;

private:
    TextCache::Handle _handle;
    TextCache::Handle _outlineHandle;
};

}  // namespace engine
