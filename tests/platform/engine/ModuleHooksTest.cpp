// Engine modules get each frame hook their class overrides, once per frame (per fixed step for
// FixedStep), in the order the modules were added, interleaved with the behaviours' callbacks as
// the frame runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

class InputOnly : public EngineModule {
public:
    void SampleInput() override { g_calls.push_back("input.SampleInput"); }
};

// Every hook, written by the module's own class.
class AllHooks : public EngineModule {
public:
    explicit AllHooks(std::string id) : _id(std::move(id)) {}
    void SampleInput() override { g_calls.push_back(_id + ".SampleInput"); }
    void FixedStep(float) override { g_calls.push_back(_id + ".FixedStep"); }
    void AdvanceTweens(float, float) override { g_calls.push_back(_id + ".AdvanceTweens"); }
    void Render(float) override { g_calls.push_back(_id + ".Render"); }
    void EndOfFrame() override { g_calls.push_back(_id + ".EndOfFrame"); }

private:
    std::string _id;
};

// Hooks reached through a base class that overrides them, one of them overridden again.
class RenderBase : public EngineModule {
public:
    void Render(float) override { g_calls.push_back("derived.Render(base)"); }
    void EndOfFrame() override { g_calls.push_back("derived.EndOfFrame(base)"); }
};
class Derived : public RenderBase {
public:
    void EndOfFrame() override { g_calls.push_back("derived.EndOfFrame"); }
};

class Stepper : public Behaviour {
public:
    void FixedUpdate() override { g_calls.push_back("behaviour.FixedUpdate"); }
    void Update() override { g_calls.push_back("behaviour.Update"); }
    void LateUpdate() override { g_calls.push_back("behaviour.LateUpdate"); }
};

TEST(ModuleHooksTest, EachModuleGetsTheHooksItsClassOverridesInTheOrderModulesWereAdded) {
    Engine engine(EngineConfig{"", 0.02f, 5});
    engine.AddModule(std::make_unique<AllHooks>("first"));
    engine.AddModule(std::make_unique<EngineModule>());  // overrides nothing
    engine.AddModule(std::make_unique<Derived>());
    engine.AddModule(std::make_unique<InputOnly>());
    engine.AddModule(std::make_unique<AllHooks>("last"));
    engine.CreateGameObject("b")->AddComponent<Stepper>();
    engine.Frame(0.02f);  // Start runs in this frame
    g_calls.clear();

    engine.Frame(0.04f);  // two fixed steps
    const std::vector<std::string> expected = {
        "first.SampleInput",     "input.SampleInput", "last.SampleInput",
        "behaviour.FixedUpdate", "first.FixedStep",   "last.FixedStep",
        "behaviour.FixedUpdate", "first.FixedStep",   "last.FixedStep",
        "behaviour.Update",      "first.AdvanceTweens", "last.AdvanceTweens",
        "behaviour.LateUpdate",  "first.Render",      "derived.Render(base)", "last.Render",
        "first.EndOfFrame",      "derived.EndOfFrame", "last.EndOfFrame",
    };
    EXPECT_EQ(g_calls, expected);
    g_calls.clear();
}

}  // namespace
