// Small effects: a burst and/or a steady emission of particles that fly out from the object,
// fall with gravity, slow with drag, shrink and fade over their life. Random values come from a
// seeded generator, so the same run plays the same effect. Particles are discs, or a vector
// sprite when one is set; their pool is sized once.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/SpriteRef.h"

namespace engine {

enum class ParticleSimulationSpace { World, Local };
enum class ParticleStopAction { None, Disable, Destroy };

class ParticleSystem : public Renderer {
public:
    // Seconds of one emission cycle.
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    // Ranges [min, max]: each particle draws its own value.
    Vector2 startLifetime{0.6f, 1.0f};
    Vector2 startSpeed{2.0f, 4.0f};
    // Diameter in world units.
    Vector2 startSize{0.12f, 0.22f};
    Vector2 startRotation{0.0f, 360.0f};
    Vector2 rotationSpeed{0.0f, 0.0f};
    // Each particle's colour is picked between the two, then multiplied over its life.
    Color startColor = Color::white();
    Color startColor2 = Color::white();
    Gradient colorOverLifetime = FadeOut();
    // Size at the end of a particle's life, as a factor of its start size.
    float endSize = 0.3f;
    // Multiplies the project's gravity.
    float gravityModifier = 0.0f;
    float drag = 0.0f;
    // Particles per second while emitting, and particles at the start of every cycle.
    float rateOverTime = 0.0f;
    int burstCount = 20;
    int maxParticles = 200;
    // Particles start within this radius of the object, flying along `direction` (degrees, in the
    // object's space, 90 = up) give or take half of `spread`.
    float shapeRadius = 0.1f;
    float direction = 90.0f;
    float spread = 360.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
    SpriteRef sprite;
    // 0 derives the seed from the system's creation order.
    int seed = 0;
    bool useUnscaledTime = false;
    // What happens to the object once a non-looping system has finished and its particles are gone.
    ParticleStopAction stopAction = ParticleStopAction::None;

    void Play();
    // Stops emitting; particles in flight live out their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Emits `count` particles at once, playing or not.
    void Emit(int count);
    void Simulate(float dt);

    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    bool isStopped() const { return !_playing && _particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    // World position of a live particle (for checks and effects that follow them).
    Vector2 ParticlePosition(int index) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Draw(RenderContext& context) override;

protected:
    // Shown again after being hidden: plays again when it plays on awake.
    void OnRendererEnabled() override;

private:
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0.1f;
        float rotation = 0;
        float spin = 0;
        Color color;
    };
    static Gradient FadeOut();
    float Random01();
    float Range(Vector2 r) { return r.x + (r.y - r.x) * Random01(); }
    void Reseed();
    void Finish();

    // Pooled: an effect is made for a hit while hazards run, and its buffer comes with it.
    PooledVector<Particle> _particles;
    uint32_t _rng = 1;
    float _time = 0;
    float _emitCarry = 0;
    bool _playing = false;
    bool _emitting = false;
    bool _started = false;
};

}  // namespace engine
