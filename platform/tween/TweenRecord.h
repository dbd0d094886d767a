// The pooled state of one tween, sequence or delayed call. Only the tween manager reads or writes
// it; game code holds ids (Tween, Sequence handles), never records.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/InlineFunction.h"
#include "platform/engine/Object.h"
#include "platform/tween/TweenTypes.h"
#include "platform/tween/TweenValue.h"

namespace engine {

enum class TweenKind : uint8_t { Callback, Value, Transform, Path, Sequence };

// Which property of a transform a transform tween writes.
enum class TransformChannel : uint8_t {
    Position,
    PositionX,
    PositionY,
    PositionZ,
    LocalPosition,
    LocalPositionX,
    LocalPositionY,
    LocalScale,
    Euler,
    LocalEuler,
};

enum class TweenState : uint8_t { Free, Active, Killed };

inline constexpr uint32_t NO_TWEEN = UINT32_MAX;

// A value tween's access to its property, kept in the record: tweens start while hazards run, and
// the typed accessor each wraps (a std::function) would not fit std::function's own buffer.
using TweenGetter = InlineFunction<TweenValue(), 48>;
using TweenSetter = InlineFunction<void(const TweenValue&), 48>;

// A sequence's timeline entry: a nested tween or a callback, at a time from the sequence's start.
struct SequenceEntry {
    double at = 0;
    uint32_t child = NO_TWEEN;
    std::function<void()> callback;
};

struct TweenRecord {
    uint32_t index = 0;
    uint32_t generation = 0;
    TweenState state = TweenState::Free;
    TweenKind kind = TweenKind::Callback;
    TransformChannel channel = TransformChannel::Position;
    uint32_t parent = NO_TWEEN;

    Ref<Object> target;
    bool hasTarget = false;

    // Options.
    double duration = 0;
    double delay = 0;
    int loops = 1;  // -1: forever
    LoopType loopType = DEFAULT_LOOP_TYPE;
    Ease ease = DEFAULT_EASE;
    RotateMode rotateMode = RotateMode::Fast;
    PathSpacing pathSpacing = PathSpacing::ConstantSpeed;
    bool unscaled = false;
    bool autoKill = true;
    bool relative = false;
    bool paused = false;

    // Progress.
    bool delayDone = true;
    bool started = false;
    bool completed = false;
    double delayElapsed = 0;
    int loop = 0;
    double loopTime = 0;
    // Inside a sequence: the last position the parent gave, and whether that was the end.
    double lastPosition = -1;
    bool atEnd = false;

    // Values: `end` is the requested end until the start value is known.
    int valueCount = 0;
    TweenValue start, end, change, from;
    bool hasFrom = false;
    TweenGetter get;
    TweenSetter set;

    // Path: point 0 is the start position, then the waypoints; lengths are cumulative.
    std::vector<Vector3> path;
    std::vector<float> pathLengths;

    // Sequence timeline, sorted by time (stable), and where its playhead was last.
    std::vector<SequenceEntry> entries;
    double lastStart = 0;
    double sequenceTime = 0;
    bool cycleFresh = true;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // Back to defaults for reuse; vectors keep their capacity so a reused slot allocates nothing.
    void Clear() {
        std::vector<Vector3> keptPath = std::move(path);
        std::vector<float> keptLengths = std::move(pathLengths);
        std::vector<SequenceEntry> keptEntries = std::move(entries);
        keptPath.clear();
        keptLengths.clear();
        keptEntries.clear();
        const uint32_t keptIndex = index, keptGeneration = generation;
        *this = TweenRecord{};
        index = keptIndex;
        generation = keptGeneration;
        path = std::move(keptPath);
        pathLengths = std::move(keptLengths);
        entries = std::move(keptEntries);
    }
};

}  // namespace engine
