// The ray is cast from inside the source's own collider, which the physics queries do not report,
// so a beam never stops on its source.
#include "game/levelobjects/beams/BeamStrike.h"

#include "game/core/DangerContact.h"
#include "game/levelobjects/common/LevelEffects.h"
#include "game/levelobjects/common/LevelSounds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

// Resolves a beam as a single raycast whose hit decides the drawn end point, the body pushed and
// the object handed back. Strike comes first; KillCharacter, or a caller with a target of its own,
// then uses Redraw to cast again. Nothing is kept between calls, so both casts need the same
// source and direction to agree.
engine::RaycastHit2D Cast(const engine::Component& source, engine::Vector2 direction) {
    const engine::Vector3 from = source.transform()->position();
    return engine::Physics2D::Raycast({from.x, from.y}, direction, BeamStrike::MAX_DISTANCE,
                                      engine::Physics2D::DefaultRaycastLayers());
}

// A 2D hit has no depth, so the far end lies at z 0 while the near end keeps the z it was given.
engine::Vector3 OnPlane(engine::Vector2 point) {
    return {point.x, point.y, 0};
}

}  // namespace

engine::GameObject* BeamStrike::Strike(const engine::Component& source, engine::LineRenderer* beam,
                                       const engine::Gradient& color, engine::Vector2 direction,
                                       engine::Vector3 beamStart, std::optional<engine::Vector2> push) {
    const engine::RaycastHit2D hit = Cast(source, direction);
    engine::GameObject* met = hit ? hit.collider->gameObject() : nullptr;
    if (beam) {
        beam->SetPositionCount(2);
        beam->SetPosition(0, beamStart);
        if (met) beam->SetPosition(1, OnPlane(hit.point));
    }
    if (met && push) {
        // A struck object without a body still ends the beam and is still returned; only the push
        // is skipped.
        if (auto* body = met->GetComponent<engine::Rigidbody2D>())
            body->AddForce(*push, engine::ForceMode2D::Impulse);
    }
    if (beam) beam->SetColorGradient(color);
    return met;
}

void BeamStrike::Redraw(const engine::Component& source, engine::LineRenderer* beam,
                        engine::Vector2 direction) {
    if (!beam) return;
    const engine::RaycastHit2D hit = Cast(source, direction);
    beam->SetPositionCount(2);
    // The near end moves to the source here, even if Strike drew it from another beamStart.
    beam->SetPosition(0, source.transform()->position());
    if (hit) beam->SetPosition(1, OnPlane(hit.point));
}

void BeamStrike::KillCharacter(const engine::Component& source, engine::LineRenderer* beam,
                               engine::Vector2 direction, engine::GameObject* deathEffect,
                               engine::GameObject& victim, bool deathSound) {
    // The pose is read while the victim is still there, before its removal is requested.
    LevelEffects::Show(deathEffect, victim.transform()->position(), victim.transform()->eulerAngles());
    engine::Destroy(&victim);
    Redraw(source, beam, direction);
    if (deathSound) LevelSounds::PlayStickmanDie();
    DangerContact::LoseLevel();
}
