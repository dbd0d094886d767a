// What runs while a level's hazards run must not go to the heap: shots made from a template fall
// onto the ground, hit it, are tweened, re-parented and destroyed; the memory kept for them is in
// hand after a scene load; and the ad networks, offline, keep asking for ads and answering on
// their own threads. This binary counts the heap allocations of each thread and of the process.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ObjectMemory.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/ServicesTestFolder.h"
#include "platform/tween/Tweens.h"
#include "support/CountedAllocations.h"
#include "support/TempDir.h"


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
// Named like the game's templates, longer than a string holds in itself.
constexpr const char* SHOT_NAME = "shotFromTheLongBarrel";
constexpr const char* SHOT = R"({"name": "shotFromTheLongBarrel", "root": {"name": "shotFromTheLongBarrel",
  "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.2}, {"type": "Shot"}],
  "children": [{"name": "glowOfTheLongBarrelShot"}]}})";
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
    const std::uint64_t before = testsupport::ThreadAllocations();
    Volley();
    Volley();
    EXPECT_EQ(testsupport::ThreadAllocations() - before, 0u);
    // The volleys did what hazards do: every shot landed and faded, and all of them are gone.
    EXPECT_EQ(Shot::s_landed, 3 * SHOTS);
    EXPECT_EQ(Shot::s_faded, 3 * SHOTS);
    EXPECT_EQ(holder->childCount(), 0);
    EXPECT_EQ(GameObject::Find(SHOT_NAME), nullptr);
}

// After a level held many blocks of one size at once, a scene load keeps twice that many in hand:
// what the next level draws and makes on top of that comes without the heap. Each case runs on a
// thread of its own, so that no other test's memory is in its lists.
TEST(ObjectMemoryStockTest, ASceneLoadKeepsInHandTwiceTheMostHeldAtOnce) {
    enum class Kind { Block, Frame, Name };
    struct Case {
        const char* what;
        Kind kind;
        std::size_t size;
        int held;
    };
    const Case cases[] = {{"a collider's list of pairs", Kind::Block, 16, 200},
                          {"a component", Kind::Block, 192, 150},
                          {"a particle buffer", Kind::Block, 16384, 20},
                          {"a routine's frame", Kind::Frame, 96, 300},
                          {"an object's name", Kind::Name, 0, 40}};
    for (const Case& c : cases) {
        std::uint64_t made = 0;
        std::thread([&] {
            std::vector<void*> blocks;
            std::vector<std::string> names;
            blocks.reserve(2 * c.held);
            names.reserve(2 * c.held);
            names.resize(c.held);
            const auto make = [&](int i) {
                if (c.kind == Kind::Block) blocks.push_back(ObjectMemory::Allocate(c.size));
                if (c.kind == Kind::Frame) blocks.push_back(ObjectMemory::AllocateFrame(c.size));
                if (c.kind == Kind::Name) ObjectMemory::AssignText(names[i], "glowOfTheLongBarrelShot");
            };
            const auto freeBlocks = [&] {
                for (void* p : blocks) {
                    if (c.kind == Kind::Frame)
                        ObjectMemory::FreeFrame(p, c.size);
                    else
                        ObjectMemory::Free(p, c.size);
                }
                blocks.clear();
            };
            for (int i = 0; i < c.held; ++i) make(i);
            freeBlocks();
            for (std::string& name : names) ObjectMemory::KeepText(name);
            ObjectMemory::Stock();
            const std::uint64_t before = testsupport::ThreadAllocations();
            names.resize(2 * c.held);
            for (int i = 0; i < 2 * c.held; ++i) make(i);
            made = testsupport::ThreadAllocations() - before;
            freeBlocks();
        }).join();
        EXPECT_EQ(made, 0u) << c.what;
    }
}

// The ad networks offline, as a level's frames meet them: the full-screen loads of the SDK fail
// and are asked for again a moment later from the network's thread, the primary network retries
// its rewarded video by itself, and a banner's failed load is answered. After a first round, none
// of it goes to the heap on any thread, and every answer still says what failed.
class OfflineAdAnswersTest : public services_test::ServicesTest {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    OfflineAdAnswersTest() {
        SetOnline(false);
        eng = std::make_unique<Engine>(EngineConfig{INKWARD_SOURCE_DIR "/assets"});
        AdNetworkService::Attach();
    }
    ~OfflineAdAnswersTest() override {
        AdNetworkService::WaitIdle();
        eng.reset();
    }

    // Loads until the test ends: each answer asks again a second later.
    struct Retrier {
        AdNetworkService* network;
        AdFormat format;
        std::string adUnit;
        std::atomic<int> answers{0};
        std::atomic<int> explained{0};
        void Load() {
            network->Load(format, adUnit, [this](const AdLoadResult& result) {
                ++answers;
                if (!result.ok() && result.error.kind == "network_error" &&
                    result.error.message == "the load ended without an ad (network_error)")
                    ++explained;
                AdNetworkService::RunAfter(1.0, [this] { Load(); });
            });
        }
    };

    // Frames of the game's length; the networks' threads finish what each frame handed them. Waiting
    // on a thread allocates nothing.
    void Frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / FRAME); ++i) {
            eng->Frame(FRAME);
            for (const char* name : {"admob", "ironSource"}) AdNetworkService::Get(name).Thread().WaitIdle();
        }
    }

    std::unique_ptr<Engine> eng;
    Retrier interstitial{&AdNetworkService::Get("admob"), AdFormat::Interstitial, "inkward-interstitial-unit"};
    Retrier rewarded{&AdNetworkService::Get("admob"), AdFormat::Rewarded, "inkward-rewarded-unit"};
    std::atomic<int> rewardedUnavailable{0};
    std::atomic<int> bannerFailures{0};
};

TEST_F(OfflineAdAnswersTest, RetriedLoadsAndTheirAnswersAllocateNothingOnAnyThread) {
    auto listener = std::make_shared<MediationNetworkService::Listener>();
    listener->onRewardedUnavailable = [this] { ++rewardedUnavailable; };
    MediationNetworkService::Instance().SetListener(listener);
    MediationNetworkService::Instance().Init("inkward-app-key", {"rewarded_video"});
    interstitial.Load();
    rewarded.Load();
    Frames(6);

    // A banner asked for just before the count starts is answered within it.
    AdNetworkService& admob = AdNetworkService::Get("admob");
    BannerViewOptions options;
    options.adUnit = "inkward-banner-unit";
    const AdNetworkService::AdId banner = admob.CreateBannerView(options);
    BannerViewCallbacks callbacks;
    callbacks.onLoadFailed = [this](const AdError& error) {
        if (error.message == "the banner load ended without an ad (network_error)") ++bannerFailures;
    };
    admob.LoadBannerView(banner, {}, std::move(callbacks));

    const int answersBefore = interstitial.answers + rewarded.answers;
    const int unavailableBefore = rewardedUnavailable;
    const std::uint64_t before = testsupport::ProcessAllocations();
    Frames(30);
    const std::uint64_t made = testsupport::ProcessAllocations() - before;

    EXPECT_EQ(made, 0u);
    EXPECT_GE(interstitial.answers + rewarded.answers - answersBefore, 20) << "the loads went on being answered";
    EXPECT_EQ(interstitial.explained, interstitial.answers);
    EXPECT_EQ(rewarded.explained, rewarded.answers);
    EXPECT_GE(rewardedUnavailable - unavailableBefore, 3) << "the primary network kept retrying";
    EXPECT_EQ(bannerFailures, 1);
}

}  // namespace
