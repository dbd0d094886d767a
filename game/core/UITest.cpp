// Any element under the pointer on the UI layer counts, topmost or not.
#include "game/core/UITest.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

// Awake publishes the component through Instance and keeps its object across scene loads; Start
// looks up the layer number. LinesDrawer then queries it before offering each point. Without an
// event system the answer is false, so drawing goes on.
void UITest::Awake() {
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void UITest::Start() {
    UILayer = engine::LayerMask::NameToLayer(UI_LAYER_NAME);
}

bool UITest::IsPointerOverUIElement() const {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    engine::PointerEventData pointer;
    const engine::Vector3 position = engine::Input::mousePosition();
    pointer.position = {position.x, position.y};
    events->RaycastAll(pointer, _results);
    // Each hit is judged by its own object's layer; a parent's layer is not consulted.
    for (const engine::RaycastResult& result : _results)
        if (result.gameObject && result.gameObject->layer() == UILayer) return true;
    return false;
}
