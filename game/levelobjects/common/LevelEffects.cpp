// The hidden copies live at the scene root, so they go with the level and outlive the object
// that showed them.
#include "game/levelobjects/common/LevelEffects.h"

#include "platform/engine/Engine.h"

engine::Ref<engine::GameObject> LevelEffects::PrepareHidden(const char* resourcePath) {
    auto templ = engine::Resources::Load(resourcePath);
    if (!templ) return {};
    engine::GameObject* effect = engine::Instantiate(*templ);
    if (!effect) return {};
    effect->SetActive(false);
    return effect;
}

void LevelEffects::Show(engine::GameObject* effect, engine::Vector3 position, engine::Vector3 eulerAngles) {
    if (!effect) return;
    effect->transform()->SetPosition(position);
    effect->transform()->SetEulerAngles(eulerAngles);
    effect->SetActive(true);
}

engine::GameObject* LevelEffects::SpawnAt(const engine::TemplateRef& effect, engine::Vector3 position) {
    if (!effect.IsSet()) return nullptr;
    return effect.Instantiate(position, engine::Vector3::zero());
}
