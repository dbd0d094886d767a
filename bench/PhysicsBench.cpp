// Cost of the physics module over Box2D itself: a level-like scene stepped through the engine's
// frame against the same bodies stepped in a bare b2World (goal: at most 1.10 times), and the cost
// of accepting one more point of a drawn line at 600 points against 50 (goal: at most 2 times).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int HAZARDS = 40;
constexpr int LINE_POINTS = 300;
constexpr float LINE_RADIUS = 0.05f;
constexpr int WARM_STEPS = 25;
constexpr int TIMED_STEPS = 150;

// The shared layout, so both worlds hold the same bodies.
Vector2 HazardPosition(int i) { return {-4.5f + 0.23f * static_cast<float>(i), 1.0f + 0.6f * static_cast<float>(i % 4)}; }
float HazardSpeed(int i) { return (i % 2 ? 1.0f : -1.0f) * (40.0f + static_cast<float>(i)); }
std::vector<Vector2> LinePoints() {
    std::vector<Vector2> pts;
    for (int i = 0; i < LINE_POINTS; ++i) {
        const float t = static_cast<float>(i) / (LINE_POINTS - 1);
        pts.push_back({-5 + 10 * t, 4.0f + 1.2f * std::sin(t * 6 * Mathf::PI)});
    }
    return pts;
}

// Drives its body along x every physics step, as the level's saws do.
class Saw : public Behaviour {
public:
    float speed = 0;
    Rigidbody2D* rb = nullptr;
    void Awake() override { rb = GetComponent<Rigidbody2D>(); }
    void FixedUpdate() override { rb->SetVelocity({speed * Time::deltaTime(), rb->velocity().y}); }
};

struct EngineLevel {
    std::unique_ptr<Engine> eng = std::make_unique<Engine>();
    GameObject* line = nullptr;
    EngineLevel() {
        InstallPhysics(*eng);
        auto wall = [&](Vector2 at, Vector2 size) {
            GameObject* o = eng->CreateGameObject("wall");
            o->transform()->SetPosition(at);
            o->AddComponent<BoxCollider2D>()->SetSize(size);
        };
        wall({0, -0.5f}, {12, 1});
        wall({-6, 5}, {1, 12});
        wall({6, 5}, {1, 12});
        GameObject* hero = eng->CreateGameObject("hero");
        hero->transform()->SetPosition(Vector2(0, 0.5f));
        hero->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
        hero->AddComponent<BoxCollider2D>()->SetSize({0.5f, 1});
        for (int i = 0; i < HAZARDS; ++i) {
            GameObject* h = eng->CreateGameObject("saw");
            h->transform()->SetPosition(HazardPosition(i));
            h->AddComponent<Rigidbody2D>();
            h->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
            h->AddComponent<Saw>()->speed = HazardSpeed(i);
        }
        line = eng->CreateGameObject("line");
        line->AddComponent<Rigidbody2D>();
        auto* edge = line->AddComponent<EdgeCollider2D>();
        edge->SetEdgeRadius(LINE_RADIUS);
        const auto pts = LinePoints();
        edge->SetPoints(pts);
        for (Vector2 p : pts) {
            auto* c = line->AddComponent<CircleCollider2D>();
            c->SetOffset(p);
            c->SetRadius(LINE_RADIUS);
        }
    }
};

// The same bodies built on Box2D directly: a copy of the engine's world made in the order the
// engine made it (bodies, then fixtures collider by collider as the engine queued them), so the
// broadphase, the contacts and with them the whole simulation come out identical. The saws are
// driven the same way; there is no listener, no filter and no transform.
struct BareLevel {
    b2World world{b2Vec2(0, -9.81f)};
    std::vector<std::pair<b2Body*, float>> saws;
    BareLevel(b2World& source, const Engine& eng) {
        std::vector<b2Body*> bodies;
        for (b2Body* b = source.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
        std::map<const b2Body*, b2Body*> copyOf;
        std::map<const Collider2D*, std::vector<const b2Fixture*>> fixturesOf;
        for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
            b2Body* from = *it;
            b2BodyDef def;
            def.type = from->GetType();
            def.position = from->GetPosition();
            def.angle = from->GetAngle();
            def.linearVelocity = from->GetLinearVelocity();
            def.angularVelocity = from->GetAngularVelocity();
            def.linearDamping = from->GetLinearDamping();
            def.angularDamping = from->GetAngularDamping();
            def.gravityScale = from->GetGravityScale();
            def.fixedRotation = from->IsFixedRotation();
            def.bullet = from->IsBullet();
            b2Body* to = world.CreateBody(&def);
            copyOf[from] = to;
            std::vector<const b2Fixture*> fixtures;
            for (b2Fixture* f = from->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
            for (auto ft = fixtures.rbegin(); ft != fixtures.rend(); ++ft)
                fixturesOf[reinterpret_cast<const Collider2D*>(const_cast<b2Fixture*>(*ft)->GetUserData().pointer)].push_back(*ft);
            if (const auto* rb = reinterpret_cast<const Rigidbody2D*>(from->GetUserData().pointer))
                if (const Saw* saw = rb->GetComponent<Saw>()) saws.push_back({to, saw->speed});
        }
        for (auto& o : eng.Objects())
            for (auto& c : o->components())
                if (auto* col = dynamic_cast<const Collider2D*>(c.get()))
                    for (const b2Fixture* f : fixturesOf[col]) {
                        b2FixtureDef fd;
                        fd.shape = f->GetShape();
                        fd.friction = f->GetFriction();
                        fd.restitution = f->GetRestitution();
                        fd.isSensor = f->IsSensor();
                        fd.density = 0;
                        copyOf[f->GetBody()]->CreateFixture(&fd);
                    }
        for (b2Body* from : bodies) {
            b2MassData md;
            from->GetMassData(&md);
            copyOf[from]->SetMassData(&md);
        }
    }
    void Step() {
        // Behaviours start after the fixed steps of their first frame, so the engine's saws are
        // first driven in the second step.
        if (_steps++ > 0)
            for (auto& [body, speed] : saws) body->SetLinearVelocity(b2Vec2(speed * 0.02f, body->GetLinearVelocity().y));
        world.Step(0.02f, 8, 3);
    }

private:
    int _steps = 0;
};

template <typename F>
double SecondsFor(F&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One iteration: a fresh level in each world, warmed up, then TIMED_STEPS steps of each.
void BM_LevelStepEngineVsBareBox2D(benchmark::State& state) {
    double engineTotal = 0, bareTotal = 0;
    for (auto _ : state) {
        EngineLevel level;
        PhysicsWorld::Current()->Flush();
        BareLevel bare(PhysicsWorld::Current()->world(), *level.eng);
        for (int i = 0; i < WARM_STEPS; ++i) level.eng->Frame(0.02f);
        const double engineSeconds = SecondsFor([&] {
            for (int i = 0; i < TIMED_STEPS; ++i) level.eng->Frame(0.02f);
        });
        for (int i = 0; i < WARM_STEPS; ++i) bare.Step();
        const double bareSeconds = SecondsFor([&] {
            for (int i = 0; i < TIMED_STEPS; ++i) bare.Step();
        });
        engineTotal += engineSeconds;
        bareTotal += bareSeconds;
        state.SetIterationTime(engineSeconds / TIMED_STEPS);
    }
    const double n = static_cast<double>(state.iterations()) * TIMED_STEPS;
    state.counters["engine_us_per_step"] = engineTotal / n * 1e6;
    state.counters["bare_us_per_step"] = bareTotal / n * 1e6;
    state.counters["ratio"] = engineTotal / bareTotal;
    std::printf("level step: engine %.1f us, bare Box2D %.1f us, ratio %.3f (goal <= 1.10)\n", engineTotal / n * 1e6,
                bareTotal / n * 1e6, engineTotal / bareTotal);
}
BENCHMARK(BM_LevelStepEngineVsBareBox2D)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

// A line being drawn (kinematic, as while the finger moves) with `count` - 1 points: a stroke that
// sweeps back and forth across a level, points 0.1 m apart, rows 0.5 m apart.
struct DrawnLine {
    std::unique_ptr<Engine> eng = std::make_unique<Engine>();
    PhysicsWorld* physics = nullptr;
    GameObject* line = nullptr;
    EdgeCollider2D* edge = nullptr;
    std::vector<Vector2> points;
    std::vector<Vector2> shorter;
    explicit DrawnLine(int count) {
        physics = InstallPhysics(*eng);
        GameObject* ground = eng->CreateGameObject("ground");
        ground->transform()->SetPosition(Vector2(0, -0.5f));
        ground->AddComponent<BoxCollider2D>()->SetSize({40, 1});
        line = eng->CreateGameObject("line");
        line->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        edge = line->AddComponent<EdgeCollider2D>();
        edge->SetEdgeRadius(LINE_RADIUS);
        constexpr int ROW = 90;
        for (int i = 0; i < count; ++i) {
            const int row = i / ROW, col = i % ROW;
            const float x = -4.5f + 0.1f * static_cast<float>(row % 2 ? ROW - 1 - col : col);
            points.push_back({x, 1.0f + 0.5f * static_cast<float>(row) + 0.05f * std::sin(static_cast<float>(i))});
        }
        shorter.assign(points.begin(), points.end() - 1);
        for (Vector2 p : shorter) AddCircle(p);
        edge->SetPoints(shorter);
        for (int i = 0; i < 40; ++i) eng->Frame(0.02f);
    }
    CircleCollider2D* AddCircle(Vector2 p) {
        auto* c = line->AddComponent<CircleCollider2D>();
        c->SetOffset(p);
        c->SetRadius(LINE_RADIUS);
        return c;
    }
    // Back to one point short, outside the measurement.
    void Undo(CircleCollider2D* added) {
        edge->SetPoints(shorter);
        edge->shapeCount();
        Destroy(added);
        eng->Frame(0);
    }
};

// Mean cost at 50 points, kept so the run at 600 can report the ratio.
double g_at50[2] = {0, 0};

void ReportRatio(benchmark::State& state, int kind, double total, const char* what) {
    const double mean = total / static_cast<double>(state.iterations());
    if (state.range(0) == 50) g_at50[kind] = mean;
    if (state.range(0) != 600 || g_at50[kind] <= 0) return;
    state.counters["ratio_to_50"] = mean / g_at50[kind];
    std::printf("%s: point 600 %.2f us, point 50 %.2f us, ratio %.2f (goal <= 2)\n", what, mean * 1e6, g_at50[kind] * 1e6,
                mean / g_at50[kind]);
}

// Accepting one point: the new circle and points, then `step`; the point is taken back afterwards
// so every iteration measures the same line length.
template <typename Step>
void AcceptLinePoint(benchmark::State& state, int kind, const char* what, Step step) {
    DrawnLine d(static_cast<int>(state.range(0)));
    double total = 0;
    for (auto _ : state) {
        CircleCollider2D* added = nullptr;
        const double seconds = SecondsFor([&] {
            added = d.AddCircle(d.points.back());
            d.edge->SetPoints(d.points);
            step(d);
        });
        state.SetIterationTime(seconds);
        total += seconds;
        d.Undo(added);
    }
    ReportRatio(state, kind, total, what);
}

// The physics part: one physics step (push, Box2D, pull, contacts).
void BM_AcceptLinePoint(benchmark::State& state) {
    AcceptLinePoint(state, 0, "accept line point, physics step", [](DrawnLine& d) { d.physics->FixedStep(0.02f); });
}
BENCHMARK(BM_AcceptLinePoint)->Arg(50)->Arg(600)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The same through a whole engine frame, which must not walk the line's colliders.
void BM_AcceptLinePointWholeFrame(benchmark::State& state) {
    AcceptLinePoint(state, 1, "accept line point, whole frame", [](DrawnLine& d) { d.eng->Frame(0.02f); });
}
BENCHMARK(BM_AcceptLinePointWholeFrame)->Arg(50)->Arg(600)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
