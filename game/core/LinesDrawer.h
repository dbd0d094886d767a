// Turns the pointer into the level's one line: a press starts a line object, dragging offers points
// to it, and the release either throws a too-short line away or makes it a falling body on the
// layer "LineDrawn" and tells the level through onCompleteDrawing.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/engine/Resources.h"

namespace engine {
class Camera;
}

class Line;

class LinesDrawer : public engine::Behaviour {
public:
    static constexpr const char* LINE_DRAWN_LAYER = "LineDrawn";

    engine::TemplateRef lineTemplate;
    engine::LayerMask cantDrawOverLayer;
    engine::Layer lineDrawn;
    engine::Gradient lineColor;
    float linePointsMinDistance = 0;
    float lineWidth = 0;
    engine::Ref<Line> currentLine;
    engine::Ref<engine::Camera> cam;
    bool canDraw = true;

    // Raised once per level when the line is finished. It outlives scenes: subscribers unsubscribe
    // when they are destroyed.
    static inline engine::Event<> onCompleteDrawing;

    void Start() override;
    void Update() override;

private:
    void BeginLine();
    void ExtendLine(Line& line);
    void EndLine();
};
