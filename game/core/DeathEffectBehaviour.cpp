// The effect instance is made at creation so that showing it at the moment of death costs no load.
#include "game/core/DeathEffectBehaviour.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

void DeathEffectBehaviour::Awake() {
    // A missing template is a content error that Resources has already logged; the death then
    // simply shows no effect.
    auto templ = engine::Resources::Load(DEATH_EFFECT_PATH);
    if (!templ) return;
    engine::GameObject* effect = engine::Instantiate(*templ);
    if (!effect) return;
    effect->SetActive(false);
    desVfx = effect;
}

void DeathEffectBehaviour::ShowDeathEffect() {
    engine::GameObject* effect = desVfx.Get();
    if (!effect) return;
    engine::Transform* self = transform();
    effect->transform()->SetPosition(self->position());
    effect->transform()->SetEulerAngles(self->eulerAngles());
    effect->SetActive(true);
}

void DeathEffectBehaviour::DieHere() {
    ShowDeathEffect();
    engine::Destroy(gameObject());
}
