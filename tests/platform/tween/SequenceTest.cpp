// Sequences: placement on the timeline (append, join, insert, prepend, intervals, callbacks), loops
// and ease on the whole, ownership of nested tweens, kills from inside and outside, completion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "platform/engine/Log.h"

using namespace engine;

namespace {

class SequenceTest : public tweentest::TweenFixture {
protected:
    std::vector<std::string> marks;
    std::function<void()> Mark(const std::string& name) {
        return [this, name] { marks.push_back(name + "@" + std::to_string(Time::frameCount())); };
    }
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbacksRunInOrderAndOnTime) {
    Transform* a = MakeTransform("a");
    Transform* b = MakeTransform("b");
    Sequence s = Tweens::Sequence()
                     .AppendCallback(Mark("start"))
                     .Append(Tweens::MoveX(a, 1, 1).SetEase(Ease::Linear))
                     .Join(Tweens::MoveX(b, 2, 0.5f).SetEase(Ease::Linear))
                     .AppendInterval(0.5f)
                     .AppendCallback(Mark("mid"))
                     .Append(Tweens::MoveX(a, 0, 1).SetEase(Ease::Linear))
                     .OnComplete(Mark("done"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    EXPECT_EQ(Tweens::TotalPlaying(), 1);  // the nested tweens are the sequence's

    Frames(4);  // 0.5 s
    EXPECT_FLOAT_EQ(a->position().x, 0.5f);
    EXPECT_EQ(b->position().x, 2);
    Frames(8);  // 1.5 s: through the interval; the second move on `a` starts from where the first ended
    EXPECT_EQ(a->position().x, 1);
    EXPECT_EQ(marks, (std::vector<std::string>{"start@1", "mid@12"}));
    Frames(4);
    EXPECT_FLOAT_EQ(a->position().x, 0.5f);
    Frames(4);
    EXPECT_EQ(a->position().x, 0);
    EXPECT_EQ(marks, (std::vector<std::string>{"start@1", "mid@12", "done@20"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, InsertPrependAndNestedSequencesPlaceTweensOnTheTimeline) {
    Transform* a = MakeTransform("a");
    Transform* b = MakeTransform("b");
    Sequence inner = Tweens::Sequence().Append(Tweens::MoveX(b, 1, 0.5f).SetEase(Ease::Linear)).SetLoops(2);
    Sequence s = Tweens::Sequence()
                     .Append(Tweens::MoveX(a, 1, 1).SetEase(Ease::Linear))
                     .Prepend(Tweens::MoveY(a, 1, 0.5f).SetEase(Ease::Linear))
                     .Insert(1, Tweens::Scale(a, 2.0f, 0.5f).SetEase(Ease::Linear))
                     .Append(inner);
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Frames(4);  // 0.5 s: the prepended move is done, the appended one starts
    EXPECT_EQ(a->position(), Vector3(0, 1, 0));
    Frames(4);  // 1 s
    EXPECT_EQ(a->position(), Vector3(0.5f, 1, 0));
    EXPECT_EQ(a->localScale(), Vector3(1, 1, 1));
    Frames(4);  // 1.5 s
    EXPECT_EQ(a->position(), Vector3(1, 1, 0));
    EXPECT_EQ(a->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(b->position().x, 0);
    Frames(3);  // 1.875 s: the inner sequence's first loop
    EXPECT_FLOAT_EQ(b->position().x, 0.75f);
    Frames(2);  // 2.125 s: its second loop restarted
    EXPECT_FLOAT_EQ(b->position().x, 0.25f);
    Frames(3);
    EXPECT_EQ(b->position().x, 1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

// A hand that jumps to its start point, slides along a path and rests, forever.
TEST_F(SequenceTest, RestartLoopsReplayCallbacksAndRewindTweens) {
    Transform* hand = MakeTransform("hand", {9, 9, 0});
    const Vector3 p0(0, 0, 0), p1(4, 0, 0);
    Tween slide = Tweens::Path(hand, {p0, p1}, 1).SetEase(Ease::Linear);
    int jumps = 0, loopsDone = 0;
    Sequence loop = Tweens::Sequence()
                        .SetLoops(-1, LoopType::Restart)
                        .AppendCallback([&] {
                            hand->SetPosition(p0);
                            ++jumps;
                        })
                        .Append(slide)
                        .AppendInterval(0.25f)
                        .OnStepComplete([&] { ++loopsDone; });
    Frames(1);
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(hand->position(), Vector3(0.5f, 0, 0));
    Frames(7);
    EXPECT_EQ(hand->position(), p1);
    Frames(1);  // resting
    EXPECT_EQ(hand->position(), p1);
    Frames(1);  // 1.25 s: next cycle, back at the start
    EXPECT_EQ(jumps, 2);
    EXPECT_EQ(loopsDone, 1);
    EXPECT_EQ(hand->position(), p0);
    Frames(11);  // 2.625 s: third cycle, 0.125 s in
    EXPECT_EQ(jumps, 3);
    EXPECT_EQ(hand->position(), Vector3(0.5f, 0, 0));

    // Killed without completing mid-slide: the hand stays where it is.
    Frames(1);
    loop.Kill();
    EXPECT_EQ(hand->position(), Vector3(1, 0, 0));
    EXPECT_FALSE(slide.IsActive());
    Frames(4);
    EXPECT_EQ(hand->position(), Vector3(1, 0, 0));
    EXPECT_EQ(jumps, 3);

    // A timeline of callbacks only, looping forever, plays once per frame.
    int ticks = 0;
    Sequence ticker = Tweens::Sequence().AppendCallback([&] { ++ticks; }).SetLoops(-1);
    Frames(3);
    EXPECT_EQ(ticks, 3);
    ticker.Kill();

    // Two moves of one property in a row: the next cycle starts from the first one's start value.
    Transform* chain = MakeTransform("chain");
    Tweens::Sequence()
        .Append(Tweens::MoveX(chain, 1, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::MoveX(chain, 2, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2);
    Frames(7);
    EXPECT_FLOAT_EQ(chain->position().x, 1.75f);
    Frames(1);
    EXPECT_EQ(chain->position().x, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(chain->position().x, 0.25f);
}

TEST_F(SequenceTest, YoyoLoopsAndAnEaseOnTheWholeSequence) {
    Transform* t = MakeTransform("t");
    int callbacks = 0;
    Sequence yoyo = Tweens::Sequence()
                        .Append(Tweens::MoveX(t, 1, 1).SetEase(Ease::Linear))
                        .AppendCallback([&] { ++callbacks; })
                        .SetLoops(3, LoopType::Yoyo);
    Frames(12);  // 1.5 s: on the way back
    EXPECT_FLOAT_EQ(t->position().x, 0.5f);
    EXPECT_EQ(callbacks, 1);  // fired at the turn, once
    Frames(12);
    EXPECT_EQ(t->position().x, 1);
    EXPECT_EQ(callbacks, 2);
    EXPECT_FALSE(yoyo.IsActive());

    // The sequence's own ease bends its timeline; each element keeps its own ease inside.
    Transform* e0 = MakeTransform("e0");
    Transform* e1 = MakeTransform("e1");
    Tweens::Sequence()
        .Append(Tweens::Scale(e0, 1.0f, 0.5f).From(0.0f).SetEase(Ease::Linear))
        .Append(Tweens::Scale(e1, 1.0f, 0.5f).From(0.0f).SetEase(Ease::Linear))
        .SetEase(Ease::InQuad);
    Frames(4);  // half the time, a quarter of the timeline
    EXPECT_FLOAT_EQ(e0->localScale().x, 0.5f);
    EXPECT_EQ(e1->localScale().x, 0);
    Frames(2);
    EXPECT_EQ(e0->localScale().x, 1);
    EXPECT_FLOAT_EQ(e1->localScale().x, 0.125f);
    Frames(2);
    EXPECT_EQ(e1->localScale(), Vector3(1, 1, 1));
}

// Pop-in of a panel: every element is set to scale 0 at once, then they grow one after another.
TEST_F(SequenceTest, StartValuesOfNestedTweensAreSetWhenTheSequenceIsBuilt) {
    std::vector<Transform*> elements;
    Sequence s = Tweens::Sequence();
    for (int i = 0; i < 3; ++i) {
        elements.push_back(MakeTransform("e" + std::to_string(i)));
        s.Append(
            Tweens::Scale(elements.back(), Vector3(1, 1, 1), 0.5f).From(Vector3()).SetEase(Ease::OutBounce));
    }
    for (Transform* e : elements) EXPECT_EQ(e->localScale(), Vector3());
    Frames(4);
    EXPECT_EQ(elements[0]->localScale().x, 1);
    EXPECT_EQ(elements[1]->localScale().x, 0);
    // A finished element is left alone: rewriting it every frame would mark it as moved by code.
    const uint32_t settled = elements[0]->changeStamp();
    Frames(2);
    EXPECT_FLOAT_EQ(elements[1]->localScale().x, 0.765625f);
    EXPECT_EQ(elements[2]->localScale().x, 0);
    EXPECT_EQ(elements[0]->changeStamp(), settled);
    Frames(6);
    for (Transform* e : elements) EXPECT_EQ(e->localScale(), Vector3(1, 1, 1));
}

TEST_F(SequenceTest, NestedTweensBelongToTheSequence) {
    LogCapture log;
    Transform* t = MakeTransform("t");
    GameObject* owner = eng.CreateGameObject("owner");
    Tween inner = Tweens::MoveX(t, 1, 1).SetEase(Ease::Linear);
    Sequence s = Tweens::Sequence().Append(inner).SetTarget(owner);

    EXPECT_EQ(Tweens::Kill(t), 0);  // a nested tween goes with its sequence, not its transform
    inner.Kill();
    EXPECT_TRUE(log.Contains("inside a sequence", LogLevel::Warning));
    EXPECT_TRUE(inner.IsActive());
    Frames(4);
    EXPECT_FLOAT_EQ(t->position().x, 0.5f);
    EXPECT_TRUE(Tweens::IsTweening(owner));
    EXPECT_FALSE(Tweens::IsTweening(t));

    EXPECT_EQ(Tweens::Kill(owner), 1);
    EXPECT_FALSE(inner.IsActive());
    EXPECT_FALSE(s.IsActive());
    Frames(4);
    EXPECT_FLOAT_EQ(t->position().x, 0.5f);

    // A started sequence takes nothing more; a tween joins one sequence only.
    Tween again = Tweens::MoveY(t, 1, 1);
    Sequence running = Tweens::Sequence().Append(again);
    Frames(1);
    Tween late = Tweens::MoveX(t, 2, 1);
    running.Append(late);
    Tweens::Sequence().Append(again);
    EXPECT_TRUE(log.Contains("once it has started", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("only once", LogLevel::Warning));
    EXPECT_TRUE(Tweens::IsTweening(t));  // `late` stayed standalone
}

TEST_F(SequenceTest, CompleteJumpsToTheEndWithoutInternalCallbacks) {
    Transform* a = MakeTransform("a");
    int internal = 0, done = 0;
    Sequence s = Tweens::Sequence()
                     .Append(Tweens::MoveX(a, 1, 1))
                     .AppendCallback([&] { ++internal; })
                     .Append(Tweens::MoveY(a, 2, 1))
                     .OnComplete([&] { ++done; });
    Frames(2);
    s.Complete();
    EXPECT_EQ(a->position(), Vector3(1, 2, 0));
    EXPECT_EQ(internal, 0);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbacksMayKillTheirOwnSequence) {
    Transform* t = MakeTransform("t");
    int later = 0;
    Sequence s = Tweens::Sequence();
    s.AppendCallback([&] { s.Kill(true); })
        .AppendCallback([&] { ++later; })
        .Append(Tweens::MoveX(t, 1, 1))
        .SetLoops(-1);
    Sequence all = Tweens::Sequence().AppendInterval(0.25f).AppendCallback([] { Tweens::KillAll(); });
    Tween bystander = Tweens::MoveY(t, 1, 1);
    Frames(4);
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(all.IsActive());
    EXPECT_FALSE(bystander.IsActive());
    EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

TEST_F(SequenceTest, DestroyedTargetsInsideAndOfASequence) {
    GameObject* doomed = eng.CreateGameObject("doomed");
    Transform* other = MakeTransform("other");
    int after = 0;
    Tweens::Sequence()
        .Append(Tweens::Move(doomed->transform(), {5, 0, 0}, 1))
        .Join(Tweens::MoveX(other, 1, 1).SetEase(Ease::Linear))
        .AppendCallback([&] { ++after; });
    // A sequence bound to an object is dropped with it.
    GameObject* owner = eng.CreateGameObject("owner");
    int ownerCalls = 0;
    Tweens::Sequence().AppendInterval(0.5f).AppendCallback([&] { ++ownerCalls; }).SetTarget(owner);
    Frames(2);
    engine::Destroy(doomed);
    engine::Destroy(owner);
    Frames(8);
    EXPECT_EQ(other->position().x, 1);  // the rest of the sequence carried on
    EXPECT_EQ(after, 1);
    EXPECT_EQ(ownerCalls, 0);
}

}  // namespace
