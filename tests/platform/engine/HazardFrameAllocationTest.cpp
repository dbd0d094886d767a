// What the hazards of a level do every second: shots made from a template fall onto the ground,
// hit it, are tweened, re-parented and destroyed. Once that has happened once (the pools and lists
// have grown to the level's size), doing it again must not go to the heap on the frame's thread.
// This binary counts the heap allocations of each thread. Object names here fit a string's own
// buffer: a longer name is still copied to the heap when its object is built.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/Tweens.h"
#include "support/TempDir.h"

namespace {
thread_local std::uint64_t t_allocations = 0;
}  // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Under a sanitizer its allocator tells of every heap block (operator new and malloc alike), so the
// binary keeps the sanitizer's own operator new and its checks of mismatched deletes.
// (GCC ships no header for it; the sanitizer runtime has it under this name.)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {
void CountAllocation(const volatile void*, std::size_t) { ++t_allocations; }
void IgnoreFree(const volatile void*) {}
const int s_hooks = __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree);
}  // namespace
#else
namespace {

void* Allocate(std::size_t size) {
    ++t_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    ++t_allocations;
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (std::max<std::size_t>(size, 1) + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
#endif

namespace {

using namespace engine;

// A shot: counts its hits, and on the first one fades a value and shrinks away.
class Shot : public Behaviour {
public:
    static inline int s_landed = 0;
    static inline int s_faded = 0;
    float glow = 1;
    int hits = 0;
    void OnCollisionEnter2D(const Collision2D&) override {
        if (hits++ > 0) return;
        ++s_landed;
        Tweens::To<float>(
            this, [this] { return glow; },
            [this](float v) {
                glow = v;
                if (v == 0) ++s_faded;
            },
            0.0f, 0.1f);
        Tweens::Scale(transform(), 0.5f, 0.1f);
    }
};

constexpr const char* PROJECT = R"({"tags": ["Untagged"], "layers": ["Default"], "gravity": [0, -9.81]})";
constexpr const char* SHOT = R"({"name": "shot", "root": {"name": "shot",
  "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.2}, {"type": "Shot"}],
  "children": [{"name": "glow"}]}})";
constexpr int SHOTS = 24;
constexpr float FRAME = 1.0f / 60.0f;

class HazardFrameAllocationTest : public ::testing::Test {
protected:
    HazardFrameAllocationTest() {
        dir.Write("settings/project.json", PROJECT);
        dir.Write("resources/hazards/shot.json", SHOT);
        eng = std::make_unique<Engine>(EngineConfig{dir.path()});
        RegisterEngineTypes();
        RegisterPhysicsTypes();
        Register<Shot>("Shot");
        InstallPhysics(*eng);
        InstallTweens(*eng);
        GameObject* ground = eng->CreateGameObject("ground");
        ground->transform()->SetPosition({0, -1, 0});
        ground->AddComponent<BoxCollider2D>()->SetSize({40, 1});
        holder = eng->CreateGameObject("holder")->transform();
        shot = TemplateRef("hazards/shot");
    }

    // Shots fall onto the ground and hit it; their glow moves under another object; they go.
    void Volley() {
        std::vector<GameObject*>& made = volley;
        made.clear();
        for (int i = 0; i < SHOTS; ++i)
            made.push_back(shot.Instantiate(Vector3(static_cast<float>(i) - SHOTS / 2.0f, 0.5f, 0), {}));
        for (int f = 0; f < 40; ++f) eng->Frame(FRAME);
        for (GameObject* s : made) s->transform()->GetChild(0)->SetParent(holder);
        for (GameObject* s : made) Destroy(s);
        for (int i = 0; i < holder->childCount(); ++i) Destroy(holder->GetChild(i)->gameObject());
        Tweens::DelayedCall(0.05f, [] {});
        for (int f = 0; f < 10; ++f) eng->Frame(FRAME);
    }

    testsupport::TempDir dir;
    std::unique_ptr<Engine> eng;
    Transform* holder = nullptr;
    TemplateRef shot;
    std::vector<GameObject*> volley;
};

TEST_F(HazardFrameAllocationTest, AVolleyAfterTheFirstAllocatesNothingOnTheFramesThread) {
    volley.reserve(SHOTS);
    Shot::s_landed = Shot::s_faded = 0;
    Volley();
    const std::uint64_t before = t_allocations;
    Volley();
    Volley();
    EXPECT_EQ(t_allocations - before, 0u);
    // The volleys did what hazards do: every shot landed and faded, and all of them are gone.
    EXPECT_EQ(Shot::s_landed, 3 * SHOTS);
    EXPECT_EQ(Shot::s_faded, 3 * SHOTS);
    EXPECT_EQ(holder->childCount(), 0);
    EXPECT_EQ(GameObject::Find("shot"), nullptr);
}

}  // namespace
