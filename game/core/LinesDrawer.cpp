// Per frame: begin on press, extend while a line exists, end on release, in that order, so a press
// both begins the line and offers its first point in the same frame.
#include "game/core/LinesDrawer.h"

#include "game/core/Line.h"
#include "game/core/UITest.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"

namespace {

// With a zero direction the cast tests the circle where it stands.
constexpr float FORBIDDEN_CAST_DISTANCE = 1.0f;

}  // namespace

void LinesDrawer::Start() {
    const int layer = engine::LayerMask::NameToLayer(LINE_DRAWN_LAYER);
    if (layer < 0)
        engine::Log::Errorf("LinesDrawer: the project has no layer named \"{}\"", LINE_DRAWN_LAYER);
    lineDrawn = layer < 0 ? 0 : layer;
    cam = engine::Camera::main();
}

void LinesDrawer::Update() {
    if (!canDraw) return;
    if (engine::Input::GetMouseButtonDown(0)) BeginLine();
    if (Line* line = currentLine.Get()) ExtendLine(*line);
    if (engine::Input::GetMouseButtonUp(0)) EndLine();
}

void LinesDrawer::BeginLine() {
    engine::GameObject* object = lineTemplate.Instantiate(transform());
    if (!object) return;
    Line* line = object->GetComponent<Line>();
    if (!line) {
        engine::Log::Errorf("LinesDrawer: the line template \"{}\" has no Line on its root",
                            lineTemplate.path());
        engine::Destroy(object);
        return;
    }
    currentLine = line;
    line->UsePhysics(false);
    line->SetLineColor(lineColor);
    line->SetPointsMinDistance(linePointsMinDistance);
    line->SetLineWidth(lineWidth);
}

void LinesDrawer::ExtendLine(Line& line) {
    if (auto* ui = UITest::Instance.Get(); ui && ui->IsPointerOverUIElement()) return;
    engine::Camera* camera = cam.Get();
    if (!camera) return;
    const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Input::mousePosition());
    const engine::Vector2 point{world.x, world.y};
    if (engine::Physics2D::CircleCast(point, lineWidth / 3.0f, engine::Vector2::zero(),
                                      FORBIDDEN_CAST_DISTANCE, cantDrawOverLayer))
        return;
    // The line checks its path up to the pointer through the main camera: usually this one, and
    // then the point is that position.
    if (camera == engine::Camera::main()) line.AddPoint(point, point);
    else line.AddPoint(point);
}

void LinesDrawer::EndLine() {
    Line* line = currentLine.Get();
    if (!line) return;
    if (line->pointsCount < 2) {
        // A tap or a press that never found room: thrown away, and drawing stays possible.
        engine::Destroy(line->gameObject());
        currentLine.Reset();
        return;
    }
    line->DisableLineFalse();
    line->gameObject()->SetLayer(lineDrawn);
    line->UsePhysics(true);
    currentLine.Reset();
    canDraw = false;
    if (onCompleteDrawing.HasSubscribers()) onCompleteDrawing.Invoke();
}
