// Accepting one more point of a line being drawn, at 600 points against 50: the game's line takes
// the point (its circle, the renderer, the edge collider's points) and the physics module steps
// once. Both lines lie in one world and take their points in turn, so the two are measured side by
// side; each point is taken back afterwards, outside the measurement, so every turn measures the
// same lengths.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bench/Goals.h"
#include "bench/LevelPlay.h"
#include "game/core/Line.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"

namespace bench {

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr float LINE_WIDTH = 0.1f;
constexpr int TURNS = 20000;

// A stroke that sweeps back and forth, points 0.1 apart, rows 0.5 apart, starting at `origin`.
std::vector<Vector2> Stroke(int count, Vector2 origin) {
    constexpr int ROW = 40;
    std::vector<Vector2> points;
    for (int i = 0; i < count; ++i) {
        const int row = i / ROW, col = i % ROW;
        const float x = 0.1f * static_cast<float>(row % 2 ? ROW - 1 - col : col);
        points.push_back(origin + Vector2(x, 0.5f * static_cast<float>(row) + 0.05f * std::sin(static_cast<float>(i))));
    }
    return points;
}

// A line of the game, kinematic as while the finger moves, one point short of `count`.
struct DrawnLine {
    GameObject* object = nullptr;
    Line* line = nullptr;
    std::vector<Vector2> stroke;
    DrawnLine(Engine& eng, int count, Vector2 origin) : stroke(Stroke(count, origin)) {
        object = eng.CreateGameObject("Line");
        auto* body = object->AddComponent<Rigidbody2D>();
        body->SetBodyType(RigidbodyType2D::Kinematic);
        auto* edge = object->AddComponent<EdgeCollider2D>();
        auto* renderer = object->AddComponent<LineRenderer>();
        line = object->AddComponent<Line>();
        line->rigidBody = body;
        line->edgeCollider = edge;
        line->lineRenderer = renderer;
        line->SetLineWidth(LINE_WIDTH);
        line->pointsMinDistance = 0.05f;
        for (int i = 0; i + 1 < count; ++i) line->AddPoint(stroke[static_cast<size_t>(i)]);
    }
    void AcceptLast() { line->AddPoint(stroke.back()); }
    // Back to one point short: the circle the point brought goes at the end of the next frame.
    void TakeBack() {
        const auto circles = object->GetComponents<CircleCollider2D>();
        Destroy(circles.back());
        line->points.pop_back();
        --line->pointsCount;
        line->edgeCollider->SetPoints(line->points);
        line->lineRenderer->SetPositionCount(line->pointsCount);
    }
};

double Time(const std::function<void()>& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_AcceptLinePoint600Vs50(benchmark::State& state) {
    PrepareGameProcess();
    for (auto _ : state) {
        auto eng = std::make_unique<Engine>();
        PhysicsWorld* physics = InstallPhysics(*eng);
        GameObject* ground = eng->CreateGameObject("ground");
        ground->transform()->SetPosition(Vector2(0, -0.5f));
        ground->AddComponent<BoxCollider2D>()->SetSize({40, 1});
        DrawnLine at50(*eng, 50, {-9, 1});
        DrawnLine at600(*eng, 600, {1, 1});
        for (int i = 0; i < 40; ++i) eng->Frame(0.02f);
        std::vector<double> short50, long600;
        short50.reserve(TURNS);
        long600.reserve(TURNS);
        for (int turn = 0; turn < TURNS; ++turn) {
            short50.push_back(Time([&] {
                at50.AcceptLast();
                physics->FixedStep(0.02f);
            }));
            long600.push_back(Time([&] {
                at600.AcceptLast();
                physics->FixedStep(0.02f);
            }));
            at50.TakeBack();
            at600.TakeBack();
            eng->Frame(0);
        }
        const double m50 = Median(short50), m600 = Median(long600);
        char note[128];
        std::snprintf(note, sizeof note, "median %.2f us at 600 points, %.2f us at 50 (%d turns)", m600 * 1e6,
                      m50 * 1e6, TURNS);
        Record("G3", "accepting point 600 / point 50 (point plus one step)", Bound::AtMost, 2.0, m600 / m50, note);
        state.counters["ratio"] = m600 / m50;
    }
}
BENCHMARK(BM_AcceptLinePoint600Vs50)->Iterations(1)->Repetitions(Runs(3))->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench
