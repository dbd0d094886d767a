// Every creature that waits for the line subscribes before its first frame and is gone from the
// event once its object is destroyed, so a level that has been left is never called.
#include <functional>
#include <string>

#include "game/levelobjects/common/CreatureScene.h"
#include "game/levelobjects/creatures/BeeControl98.h"
#include "game/levelobjects/creatures/Lava91.h"
#include "game/levelobjects/creatures/Mermaid63.h"
#include "game/levelobjects/creatures/NewCloud.h"
#include "game/levelobjects/creatures/NewRain.h"
#include "game/levelobjects/creatures/Nose74.h"
#include "game/levelobjects/creatures/Snow35.h"
#include "game/levelobjects/creatures/Tazan90.h"

namespace creaturestest {
namespace {

using CreaturesActivationTest = CreatureScene;

// Pairs a name for the failure trace with a function that adds the component, so that creatures of
// different types fit in one table and go through the same steps.
struct Waiter {
    const char* name;
    std::function<void(GameObject&)> add;
};

template <typename T>
Waiter Of(const char* name) {
    return {name, [](GameObject& o) { o.AddComponent<T>(); }};
}

TEST_F(CreaturesActivationTest, SubscribedBeforeTheFirstFrameAndNeverCalledOnceTheLevelIsLeft) {
    WriteTemplate("rain/drop", R"({"name": "drop", "root": {"name": "drop"}})");
    const Waiter waiters[] = {
        Of<BeeControl98>("BeeControl98"), Of<Nose74>("Nose74"), Of<Mermaid63>("Mermaid63"),
        Of<Tazan90>("Tazan90"),           Of<Snow35>("Snow35"), Of<NewRain>("NewRain"),
        Of<NewCloud>("NewCloud"),         Of<Lava91>("Lava91"),
    };
    for (const Waiter& w : waiters) {
        SCOPED_TRACE(w.name);
        // Compared as a difference, so the check holds whatever number of subscribers the event
        // already has.
        const int before = LinesDrawer::onCompleteDrawing.Count();
        GameObject* level = Make("level");
        // The creature is a child of the level, and only the level is destroyed below, so
        // unsubscribing must also work when a parent takes the creature with it.
        GameObject* o = eng.CreateGameObject("creature", level->transform());
        // The body comes first because a creature may pick it up as it is added, as Lava91 does
        // with its rb.
        Body(o, RigidbodyType2D::Kinematic);
        w.add(*o);
        // With a template set, a rain that was still subscribed could make drops, and the count at
        // the end would show them.
        if (auto* rain = o->GetComponent<NewRain>()) rain->rainDropPrefaps = TemplateRef("rain/drop");
        if (auto* cloud = o->GetComponent<NewCloud>()) cloud->target = level->transform();
        Frames(1);
        EXPECT_EQ(LinesDrawer::onCompleteDrawing.Count(), before + 1);

        Destroy(level);
        Frames(1);
        EXPECT_EQ(LinesDrawer::onCompleteDrawing.Count(), before);
        FinishLine();
        // Four seconds outlast a whole shower, so a late drop would be seen too.
        eng.RunFor(4, FRAME);
        EXPECT_EQ(Count("drop"), 0);
    }
}

}  // namespace
}  // namespace creaturestest
