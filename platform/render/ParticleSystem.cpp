// Emission, simulation and drawing of particles.
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace engine {

// Keeps a pool of particles that Emit fills, Simulate ages and moves, and Draw paints as discs or
// sprites. Play reseeds the generator, starts a cycle and fires the first burst; Update then steps
// the simulation with scaled or unscaled time. Emitting and playing are separate states: after
// emission ends, the system plays on until its last particle dies, and then Finish applies the
// stop action.
Gradient ParticleSystem::FadeOut() {
    Gradient g;
    g.alphaKeys = {{0.0f, 1.0f}, {0.7f, 0.8f}, {1.0f, 0.0f}};
    return g;
}

float ParticleSystem::Random01() {
    // xorshift32: small, fast and the same everywhere.
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(_rng >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Reseed() {
    uint32_t s =
        seed != 0 ? static_cast<uint32_t>(seed) : static_cast<uint32_t>(creationSerial()) * 2654435761u;
    // A zero state would make xorshift return zero forever.
    _rng = s != 0 ? s : 0x12345678u;
    for (int i = 0; i < 4; ++i) Random01();
}

void ParticleSystem::Awake() {
    // A negative limit would become a huge size in the cast below.
    maxParticles = std::max(0, maxParticles);
    _particles.reserve(static_cast<size_t>(maxParticles));
}

void ParticleSystem::Start() {
    _started = true;
    // A Play called before Start is left running, not restarted.
    if (playOnAwake && !_playing) Play();
}

void ParticleSystem::OnRendererEnabled() {
    // Enabling before Start is ignored, leaving the first play to Start.
    if (_started && playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Reseeding comes before the burst, so with unchanged settings each play draws the same random
    // sequence. Particles still in flight are kept and count towards the limit.
    Reseed();
    _playing = true;
    _emitting = true;
    _time = 0;
    _emitCarry = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    _emitting = false;
    if (clear) Clear();
    // With nothing in flight the system stops here without Finish, so stopAction doesn't run.
    if (_particles.empty()) _playing = false;
}

void ParticleSystem::Clear() {
    _particles.clear();
}

void ParticleSystem::Emit(int count) {
    const Transform* t = transform();
    const float rot = t->eulerAngles().z;
    const Vector2 origin =
        simulationSpace == ParticleSimulationSpace::World ? Vector2(t->position()) : Vector2();
    // Particles beyond maxParticles are dropped, not queued. The order of random draws in this
    // loop is part of the effect: adding or moving one changes what a given seed plays.
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
        Particle p;
        const float ringAngle = Random01() * 2.0f * Mathf::PI;
        // The square root spreads particles evenly over the disc's area; without it they would
        // crowd the centre. A draw of 0.25 lands at half the radius.
        const float ring = shapeRadius * std::sqrt(Random01());
        Vector2 offset(std::cos(ringAngle) * ring, std::sin(ringAngle) * ring);
        float angle = direction + (Random01() - 0.5f) * spread;
        if (simulationSpace == ParticleSimulationSpace::World) {
            angle += rot;
            offset = engine::Rotate(offset, rot);
        }
        const float speed = Range(startSpeed);
        p.position = origin + offset;
        p.velocity = Vector2(std::cos(angle * Mathf::Deg2Rad), std::sin(angle * Mathf::Deg2Rad)) * speed;
        // Draw divides by the lifetime, so it must stay above zero.
        p.lifetime = std::max(0.01f, Range(startLifetime));
        p.size = std::max(0.0f, Range(startSize));
        p.rotation = Range(startRotation);
        p.spin = Range(rotationSpeed);
        p.color = Color::Lerp(startColor, startColor2, Random01());
        _particles.push_back(p);
    }
    // Lets Simulate run particles emitted while stopped; emission stays off, so the system
    // finishes when they die.
    if (!_particles.empty() && !_playing) _playing = true;
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (!_playing || dt <= 0) return;
    const Vector2 gravity = ProjectSettings::Get().gravity * gravityModifier;
    // Drag 5 over a 0.3 s step would give -0.5 and reverse the velocity; the clamp stops it at 0.
    const float damping = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so that one is still stepped this
            // time.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.velocity *= damping;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
    if (_emitting) {
        _time += dt;
        if (rateOverTime > 0) {
            // The fraction carries over: at 30 per second and 0.02 s steps, the first step adds
            // 0.6 and emits none, the second reaches 1.2, emits one and keeps 0.2.
            _emitCarry += rateOverTime * dt;
            const int n = static_cast<int>(_emitCarry);
            _emitCarry -= static_cast<float>(n);
            Emit(n);
        }
        if (_time >= duration) {
            if (looping && duration > 0) {
                // Keeps the overshoot so cycles don't drift: 1.05 s of a 1 s cycle restarts at
                // 0.05. A step spanning several cycles still fires one burst.
                _time = std::fmod(_time, duration);
                Emit(burstCount);
            } else {
                _emitting = false;
            }
        }
    }
    if (!_emitting && _particles.empty()) Finish();
}

void ParticleSystem::Finish() {
    _playing = false;
    if (stopAction == ParticleStopAction::Disable) {
        gameObject()->SetActive(false);
    } else if (stopAction == ParticleStopAction::Destroy && Engine::Exists()) {
        Engine::Current().Destroy(gameObject());
    }
}

// An index names a slot, not a particle, since Simulate moves the last one into a dead one's
// place.
Vector2 ParticleSystem::ParticlePosition(int index) const {
    if (index < 0 || index >= particleCount()) return {};
    const Vector2 p = _particles[static_cast<size_t>(index)].position;
    return simulationSpace == ParticleSimulationSpace::World ? p : Vector2(transform()->TransformPoint(p));
}

void ParticleSystem::Draw(RenderContext& context) {
    if (_particles.empty()) return;
    const Color tint = MaterialTint();
    if (tint.a <= 0) return;
    const VectorSprite* s = sprite.Get();
    const Affine2 space =
        simulationSpace == ParticleSimulationSpace::World
            ? context.worldToScreen
            : context.worldToScreen * Affine2::TRS(transform()->position(), transform()->eulerAngles().z,
                                                   transform()->lossyScale());
    const float scale = space.MeanScale();
    for (const Particle& p : _particles) {
        const float u = p.age / p.lifetime;
        const Color c = p.color * colorOverLifetime.Evaluate(u) * tint;
        if (c.a <= 0) continue;
        const float size = p.size * Mathf::LerpUnclamped(1.0f, endSize, u);
        if (s) {
            // Fits the sprite's longer side to the particle's size: a 2 by 1 sprite at size 0.5
            // gets k = 0.25. The floor avoids dividing by zero.
            const float k = size / std::max(1e-4f, std::max(s->size().x, s->size().y));
            context.painter.DrawMesh(s->mesh(), space * Affine2::TRS(p.position, p.rotation, {k, k}), c);
        } else {
            // FillCircle works in screen pixels, so the diameter is halved and scaled here.
            context.painter.FillCircle(space.Apply(p.position), 0.5f * size * scale, c);
        }
    }
}

}  // namespace engine
