// The fade runs on the material, so every renderer sharing it fades together.
#include "game/levelobjects/creatures/Monkey48.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/tween/Tweens.h"

using engine::Material;

void Monkey48::Awake() {
    // Materials are shared by name across levels: a replayed level finds the last fade on it.
    if (m_monkey48) m_monkey48->SetFloat(Material::FADE_PROPERTY, VISIBLE_FADE);
}

void Monkey48::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!canFaded || !collision.collider || !collision.collider->gameObject()->CompareTag(ARROW_TAG)) return;
    if (m_monkey48) {
        Material* material = m_monkey48.get();
        const int fade = Material::PropertyToID(Material::FADE_PROPERTY);
        material->EnableKeyword(Material::FADE_KEYWORD);
        // The material is the target: the tween ends with it and never touches a freed one.
        engine::Tweens::To<float>(
            material, [material, fade] { return material->GetFloat(fade); },
            [material, fade](float v) { material->SetFloat(fade, v); }, FADED, FADE_SECONDS);
    }
    canFaded = false;
}
