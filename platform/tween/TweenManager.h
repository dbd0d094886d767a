// The engine module that owns every tween, sequence and delayed call and advances them in the
// tween slot of the frame (scaled or unscaled time, as each was created). Game code reaches it
// through the Tweens facade and the Tween/Sequence handles; other modules use it the same way.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenRecord.h"
#include "platform/tween/TweenTypes.h"
#include "platform/tween/TweenValue.h"

namespace engine {

enum class TweenCallback { Start, Update, StepComplete, Complete, Kill };

class TweenManager : public EngineModule {
public:
    // Times within this margin of a tween's end count as the end, so float frame lengths that add
    // up to a hair under the duration (50 frames of 0.02 s) still finish on the expected frame.
    static constexpr double END_EPSILON = 1e-5;
    // A tween whose loops are far shorter than a frame skips ahead instead of replaying each loop.
    static constexpr int MAX_CYCLES_PER_UPDATE = 1000;
    // Records made up front; the pool grows past them only when more tweens live at once.
    static constexpr uint32_t RESERVED_RECORDS = 256;

    TweenManager();
    ~TweenManager() override;

    // The installed manager, or null when none is.
    static TweenManager* Current() { return s_current; }

    void AdvanceTweens(float dt, float unscaledDt) override;

    // Creation. A target, when given, is held weakly: once it is destroyed the tween stops silently
    // and its getter, setter and callbacks are never called again.
    TweenId CreateValue(Object* target, int valueCount, TweenValue end, float duration, TweenGetter get,
                        TweenSetter set);
    TweenId CreateTransform(TransformChannel channel, Transform* transform, TweenValue end, float duration,
                            RotateMode mode = RotateMode::Fast);
    TweenId CreatePath(Transform* transform, const std::vector<Vector3>& waypoints, float duration,
                       PathSpacing spacing);
    TweenId CreateSequence();
    TweenId CreateDelayedCall(Object* target, float seconds, std::function<void()> callback,
                              bool ignoreTimeScale);

    // Options; ignored on stale ids. Timing options of a tween already nested in a sequence are
    // refused (the sequence laid out its timeline with the old ones).
    void SetEase(TweenId id, Ease ease);
    void SetLoops(TweenId id, int loops, LoopType type);
    void SetDelay(TweenId id, float seconds);
    void SetRelative(TweenId id, bool relative);
    void SetUpdate(TweenId id, bool ignoreTimeScale);
    void SetTarget(TweenId id, Object* target);
    void SetAutoKill(TweenId id, bool autoKill);
    void SetCallback(TweenId id, TweenCallback which, std::function<void()> callback);
    // Makes the tween run from its end value to the property's current value; sets it at once.
    void From(TweenId id);
    // Makes the tween start from `value` (of the tween's own value kind); sets it at once.
    void From(TweenId id, int valueCount, TweenValue value);

    // Sequence building, only before the sequence first updates.
    void Append(TweenId sequence, TweenId child);
    void Join(TweenId sequence, TweenId child);
    void Insert(TweenId sequence, float atSeconds, TweenId child);
    void Prepend(TweenId sequence, TweenId child);
    void AppendInterval(TweenId sequence, float seconds);
    void PrependInterval(TweenId sequence, float seconds);
    void AppendCallback(TweenId sequence, std::function<void()> callback);
    void InsertCallback(TweenId sequence, float atSeconds, std::function<void()> callback);

    // Control of a standalone tween or sequence (nested tweens follow their sequence).
    void Pause(TweenId id);
    void Play(TweenId id);
    void Restart(TweenId id);
    void Complete(TweenId id);
    void Kill(TweenId id, bool complete);

    bool IsActive(TweenId id) const;
    bool IsPlaying(TweenId id) const;
    bool IsComplete(TweenId id) const;
    float Elapsed(TweenId id, bool includeLoops) const;
    float Duration(TweenId id, bool includeLoops) const;
    int CompletedLoops(TweenId id) const;
    Object* Target(TweenId id) const;

    // Standalone tweens and sequences whose own target is `target`; tweens nested in a sequence
    // go with their sequence. Returns how many were killed.
    int KillTarget(const Object* target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object* target) const;
    // Standalone tweens, sequences and delayed calls that are neither paused nor complete.
    int TotalPlaying() const;

private:
    class BusyScope;

    TweenRecord* Resolve(TweenId id) const;
    TweenRecord* Live(TweenId id) const;
    TweenRecord* LiveRoot(TweenId id, const char* operation) const;
    TweenRecord& Rec(uint32_t index) const { return *_records[index]; }
    TweenRecord& Allocate(TweenKind kind, float duration);
    void Flush();

    void Advance(TweenRecord& r, double dt);
    bool StartRecord(TweenRecord& r);
    bool MoveTo(TweenRecord& r, int loop, double time, bool callbacks);
    bool ApplyAt(TweenRecord& r, int loop, double time, bool callbacks);
    bool ApplySequence(TweenRecord& r, int loop, double time, bool callbacks);
    void BeginSequenceCycle(TweenRecord& r);
    bool GotoChild(TweenRecord& child, double position, bool callbacks);
    void CompleteRecord(TweenRecord& r);
    void FinishRecord(TweenRecord& r);
    void KillRecord(TweenRecord& r, bool notify);
    void KillRoot(TweenRecord& r, bool complete);

    bool TargetGone(const TweenRecord& r) const { return r.hasTarget && !r.target; }
    TweenValue Read(const TweenRecord& r) const;
    void Write(TweenRecord& r, const TweenValue& value);
    TweenValue ValueAt(const TweenRecord& r, int loop, double time) const;
    Vector3 PathPoint(const TweenRecord& r, float progress) const;
    double FullDuration(const TweenRecord& r) const;
    bool CanBuild(TweenRecord* sequence) const;
    void AddEntry(TweenRecord& sequence, double at, TweenRecord* child, std::function<void()> callback);
    TweenRecord* NestableChild(TweenRecord& sequence, TweenId child) const;

    static inline TweenManager* s_current = nullptr;
    static inline uint32_t s_nextGeneration = 1;

    std::vector<std::unique_ptr<TweenRecord>> _records;
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _pendingFree;
    // Standalone tweens in creation order; entries of killed or nested tweens are dropped at the
    // next flush.
    std::vector<uint32_t> _roots;
    bool _rootsDirty = false;
    int _busy = 0;
};

// Installs the tween service into the engine (once; later calls return the same module).
TweenManager* InstallTweens(Engine& engine);

}  // namespace engine
