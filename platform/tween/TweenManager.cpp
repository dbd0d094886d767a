/*
 * Runs tweens from a pool of records addressed by index and generation. AdvanceTweens drives the
 * records without a parent; Advance handles delay, start and loops, MoveTo steps across loop
 * boundaries, and the result is either written to a property or, for a sequence, passed on to its
 * children through ApplySequence and GotoChild. User callbacks can run in the middle of this and
 * may start or kill tweens, so the code checks Alive after them and a false result means the
 * record died on the way. Killed records stay intact until the outermost BusyScope closes and
 * Flush returns them to the free list. Sequences are built before they start, and nested tweens
 * are then moved by their parent's playhead alone.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/tween/Easing.h"

namespace engine {

// Records are recycled only when no operation is under way, so a callback that kills tweens (its
// own included) never pulls a record out from under the code that called it.
class TweenManager::BusyScope {
public:
    // Scopes nest, for instance when an onComplete callback kills another tween. The counter makes
    // the outermost one do the flush.
    explicit BusyScope(TweenManager& m) : _m(m) { ++_m._busy; }
    ~BusyScope() {
        if (--_m._busy == 0) _m.Flush();
    }
    // A copy would lower the counter a second time and flush while an operation is still running.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    TweenManager& _m;
};

namespace {

bool IsRotation(const TweenRecord& r) {
    return r.kind == TweenKind::Transform &&
           (r.channel == TransformChannel::Euler || r.channel == TransformChannel::LocalEuler);
}

// A killed record keeps its contents until Flush but already counts as dead here, which is what
// the checks after callbacks rely on.
bool Alive(const TweenRecord& r) {
    return r.state == TweenState::Active;
}

// The coordinate a single-axis move tween reads and writes.
float& Axis(Vector3& p, TransformChannel channel) {
    switch (channel) {
        case TransformChannel::PositionY:
        case TransformChannel::LocalPositionY:
            return p.y;
        case TransformChannel::PositionZ:
            return p.z;
        // Covers the world and local X channels.
        default:
            return p.x;
    }
}

// a + b * scale in the first `count` values (the others stay 0); written out, as every tween of a
// frame comes through here.
TweenValue Add(const TweenValue& a, const TweenValue& b, float scale, int count) {
    // The cases fall through from the highest component down, so a count of 3 fills v[2], v[1] and
    // v[0].
    TweenValue out;
    switch (count) {
        case 4:
            out.v[3] = a.v[3] + b.v[3] * scale;
            [[fallthrough]];
        case 3:
            out.v[2] = a.v[2] + b.v[2] * scale;
            [[fallthrough]];
        case 2:
            out.v[1] = a.v[1] + b.v[1] * scale;
            [[fallthrough]];
        case 1:
            out.v[0] = a.v[0] + b.v[0] * scale;
            break;
        default:
            break;
    }
    return out;
}

}  // namespace

TweenManager::TweenManager() {
    s_current = this;
    // The pool and its lists are made whole here: a level's tweens start while its hazards run,
    // and growing them then would go to the heap. The free list hands out indices in ascending
    // order, as a pool that grows does.
    _records.reserve(RESERVED_RECORDS);
    // Each record is a separate heap object, so a TweenRecord reference stays valid when a
    // callback creates tweens and _records has to grow.
    _free.reserve(RESERVED_RECORDS);
    _pendingFree.reserve(RESERVED_RECORDS);
    _roots.reserve(RESERVED_RECORDS);
    for (uint32_t i = 0; i < RESERVED_RECORDS; ++i) {
        _records.push_back(std::make_unique<TweenRecord>());
        _records.back()->index = i;
    }
    for (uint32_t i = RESERVED_RECORDS; i > 0; --i) _free.push_back(i - 1);
}

TweenManager::~TweenManager() {
    // If a newer manager has taken over as current, destroying this one must not disconnect it.
    if (s_current == this) s_current = nullptr;
}

TweenManager* InstallTweens(Engine& engine) {
    // Calling this again for the same engine returns the manager already there, so running tweens
    // are kept.
    if (auto* existing = engine.GetModule<TweenManager>()) return existing;
    return engine.AddModule(std::make_unique<TweenManager>());
}

// ---- pool ------------------------------------------------------------------------------------

TweenRecord* TweenManager::Resolve(TweenId id) const {
    // The generation tells a handle to an earlier tween from the one now using the same slot: an
    // old handle finds a different number and resolves to nothing.
    if (!id.IsSet() || id.index >= _records.size()) return nullptr;
    TweenRecord* r = _records[id.index].get();
    return r->generation == id.generation && r->state != TweenState::Free ? r : nullptr;
}

TweenRecord* TweenManager::Live(TweenId id) const {
    TweenRecord* r = Resolve(id);
    return r && Alive(*r) ? r : nullptr;
}

// Play state belongs to the outermost tween, so direct control of a nested one is refused with a
// warning. A dead id gives null without a warning, as handles may outlive their tweens.
TweenRecord* TweenManager::LiveRoot(TweenId id, const char* operation) const {
    TweenRecord* r = Live(id);
    if (r && r->parent != NO_TWEEN) {
        Log::Warningf("Tween: {} on a tween inside a sequence is ignored; control the sequence instead",
                      operation);
        return nullptr;
    }
    return r;
}

TweenRecord& TweenManager::Allocate(TweenKind kind, float duration) {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_records.size());
        _records.push_back(std::make_unique<TweenRecord>());
        _records.back()->index = index;
    }
    TweenRecord& r = *_records[index];
    // Skips 0 when the counter wraps around, so no live record carries generation 0.
    if (s_nextGeneration == 0) s_nextGeneration = 1;
    r.generation = s_nextGeneration++;
    r.state = TweenState::Active;
    r.kind = kind;
    // A negative, infinite or NaN duration becomes 0, so the loop arithmetic later divides by a
    // finite positive number or takes the zero-length branch.
    r.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    if (kind == TweenKind::Sequence) r.ease = DEFAULT_SEQUENCE_EASE;
    // Every new tween starts out as a root. If it is put into a sequence, AddEntry marks the list
    // for cleaning and the loops over _roots skip it until then.
    _roots.push_back(index);
    return r;
}

void TweenManager::Flush() {
    // The dead indices must leave _roots before their slots can be handed out again. Otherwise a
    // reused index would be listed twice and its tween would advance twice per frame.
    if (_rootsDirty) {
        std::erase_if(_roots, [this](uint32_t i) { return !Alive(Rec(i)) || Rec(i).parent != NO_TWEEN; });
        _rootsDirty = false;
    }
    for (uint32_t i : _pendingFree) {
        // Clearing destroys the callbacks held by the record, which is why it waits until none of
        // them can still be running.
        Rec(i).Clear();
        _free.push_back(i);
    }
    _pendingFree.clear();
}

// ---- frame -----------------------------------------------------------------------------------

void TweenManager::AdvanceTweens(float dt, float unscaledDt) {
    BusyScope busy(*this);
    // Tweens started by callbacks during this pass begin with the next frame.
    const size_t count = _roots.size();
    // Goes by index because callbacks may append to _roots and move its storage. Nothing is
    // removed from the list during the pass, since Flush waits for the BusyScope.
    for (size_t i = 0; i < count; ++i) {
        TweenRecord& r = Rec(_roots[i]);
        if (!Alive(r) || r.parent != NO_TWEEN) continue;
        Advance(r, r.unscaled ? unscaledDt : dt);
    }
}

// One frame of a root tween: wait out the delay, start, work out the loop and the time within it,
// move there, then finish. The callback order is start, step completes of the loops passed,
// update, the last step complete, complete, kill.
void TweenManager::Advance(TweenRecord& r, double dt) {
    if (r.paused || r.completed) return;
    // A destroyed target ends the tween without onKill, as that callback may well use the object
    // that is gone.
    if (TargetGone(r)) {
        KillRecord(r, false);
        return;
    }
    double step = std::max(0.0, dt);
    if (!r.delayDone) {
        r.delayElapsed += step;
        if (r.delayElapsed + END_EPSILON < r.delay) return;
        // The part of the frame beyond the delay is played at once. With a delay of 0.5, 0.48
        // already waited and a step of 0.05, the tween starts 0.03 in.
        step = std::max(0.0, r.delayElapsed - r.delay);
        r.delayDone = true;
    }
    const bool starting = !r.started;
    if (starting) {
        // Starting after the delay means the start value is the property's value at that moment,
        // not at creation. It is captured before onStart runs, so changes made there do not shift
        // it.
        if (!StartRecord(r)) {
            KillRecord(r, false);
            return;
        }
        if (r.onStart) {
            r.onStart();
            if (!Alive(r)) return;
        }
    }

    const bool forever = r.loops < 0;
    int loop = r.loop;
    // Measured from the start of the current loop, so it may reach past one or several loop ends.
    double time = r.loopTime + step;
    bool finished = false;
    if (r.duration <= 0) {
        // Zero-length loops: all of them at once, or one per frame when they never end.
        loop = forever ? r.loop + (starting ? 0 : 1) : r.loops - 1;
        time = forever ? 0 : r.duration;
        finished = !forever;
    } else if (time + END_EPSILON >= r.duration) {
        // With a duration of 1, loopTime 0.9 and a step of 1.3, time is 2.2: two cycles are done
        // and 0.2 remains. From loop 0 that continues in loop 2 if there are three loops, and
        // finishes if there are two.
        const double cycles = std::floor((time + END_EPSILON) / r.duration);
        // The epsilon can round up to a full cycle slightly early, which would leave a tiny
        // negative time without the lower bound.
        time = std::max(0.0, time - cycles * r.duration);
        const double reached = static_cast<double>(loop) + cycles;
        if (!forever && reached >= r.loops) {
            // Finishing means standing at the end of the last loop, not at the start of one past
            // it; ValueAt then gives the exact end value.
            loop = r.loops - 1;
            time = r.duration;
            finished = true;
        } else {
            // Converting a double outside the range of int is undefined, so the loop number is
            // capped first. Half the maximum leaves room for later increments.
            loop =
                static_cast<int>(std::min(reached, static_cast<double>(std::numeric_limits<int>::max() / 2)));
        }
    }
    if (!MoveTo(r, loop, time, true)) return;
    if (r.onUpdate) {
        r.onUpdate();
        if (!Alive(r)) return;
    }
    if (finished) {
        // MoveTo fires the step callback when it leaves a loop. The last loop is never left, so
        // its step is reported here.
        if (r.onStepComplete) {
            r.onStepComplete();
            if (!Alive(r)) return;
        }
        FinishRecord(r);
    }
}

// Fixes what the tween runs between: start, end and change, or the points and lengths of a path.
// It happens once in a record's life because started stays set through Restart; a second run would
// add a relative offset twice. Returns false if the target is gone.
bool TweenManager::StartRecord(TweenRecord& r) {
    r.started = true;
    switch (r.kind) {
        case TweenKind::Callback:
            return true;
        case TweenKind::Sequence:
            r.sequenceTime = 0;
            // Lets callbacks placed at time 0 fire on the first step, which would otherwise count
            // them as already passed.
            r.cycleFresh = true;
            return true;
        case TweenKind::Path: {
            if (TargetGone(r)) return false;
            const Vector3 origin = r.hasFrom ? r.from.As<Vector3>() : Read(r).As<Vector3>();
            // Slot 0 was reserved by CreatePath. Relative waypoints are all offsets from this
            // origin, not from each other.
            r.path[0] = origin;
            if (r.relative)
                for (size_t i = 1; i < r.path.size(); ++i) r.path[i] += origin;
            r.pathLengths.resize(r.path.size());
            // Running totals: segments 3 and 7 long give 0, 3, 10. PathPoint searches these for
            // constant speed.
            r.pathLengths[0] = 0;
            for (size_t i = 1; i < r.path.size(); ++i)
                r.pathLengths[i] = r.pathLengths[i - 1] + Vector3::Distance(r.path[i - 1], r.path[i]);
            return true;
        }
        case TweenKind::Value:
        case TweenKind::Transform: {
            if (TargetGone(r)) return false;
            // A value given through From wins over the property's current one. A nested tween
            // without it picks up whatever earlier entries left behind.
            r.start = r.hasFrom ? r.from : Read(r);
            if (r.relative) r.end = Add(r.start, r.end, 1, r.valueCount);
            for (int i = 0; i < r.valueCount; ++i) {
                const float s = r.start.v[i], e = r.end.v[i];
                // In Fast mode, going from 350 to 10 is a change of 20 rather than -340, and the
                // end then becomes 370.
                r.change.v[i] =
                    IsRotation(r) && r.rotateMode == RotateMode::Fast ? Mathf::DeltaAngle(s, e) : e - s;
            }
            // Turning the short way may land on another name of the same angle (370 for 10);
            // ending there keeps incremental loops continuous.
            if (IsRotation(r)) r.end = Add(r.start, r.change, 1, r.valueCount);
            return true;
        }
    }
    return true;
}

// Walks from the current loop to `loop` one loop boundary at a time, so sequences pass through
// every callback and loop ends fire their step callbacks, then applies the final position.
bool TweenManager::MoveTo(TweenRecord& r, int loop, double time, bool callbacks) {
    const bool isSequence = r.kind == TweenKind::Sequence;
    if (loop > r.loop || (loop == r.loop && time >= r.loopTime)) {
        // After a very long step just the last MAX_CYCLES_PER_UPDATE loops are walked. Those
        // before them are skipped together with their callbacks, which bounds the work of a single
        // frame.
        if (loop - r.loop > MAX_CYCLES_PER_UPDATE) r.loop = loop - MAX_CYCLES_PER_UPDATE;
        while (r.loop < loop) {
            // Plays the sequence to the end of this loop first, so callbacks and children near its
            // end are not missed.
            if (isSequence && !ApplySequence(r, r.loop, r.duration, callbacks)) return false;
            if (callbacks && r.onStepComplete) {
                r.onStepComplete();
                if (!Alive(r)) return false;
            }
            ++r.loop;
            r.loopTime = 0;
            if (isSequence) BeginSequenceCycle(r);
        }
    } else {
        // Going back happens on Restart and when a parent sequence plays in reverse. Step
        // callbacks do not fire in this direction.
        while (r.loop > loop) {
            if (isSequence && !ApplySequence(r, r.loop, 0, callbacks)) return false;
            --r.loop;
            r.loopTime = r.duration;
            if (isSequence) {
                // Puts the playhead where the previous loop ended: an odd yoyo loop runs backwards
                // and ends at 0, other loops end at the full duration.
                r.sequenceTime = (r.loopType == LoopType::Yoyo && (r.loop & 1)) ? 0 : r.duration;
                r.cycleFresh = false;
            }
        }
    }
    r.loopTime = time;
    return ApplyAt(r, r.loop, time, callbacks);
}

bool TweenManager::ApplyAt(TweenRecord& r, int loop, double time, bool callbacks) {
    switch (r.kind) {
        case TweenKind::Callback:
            return true;
        case TweenKind::Sequence:
            return ApplySequence(r, loop, time, callbacks);
        case TweenKind::Value:
        case TweenKind::Transform:
        case TweenKind::Path:
            Write(r, ValueAt(r, loop, time));
            // The write may run a user's setter, and that may kill this tween.
            return Alive(r);
    }
    return true;
}

TweenValue TweenManager::ValueAt(const TweenRecord& r, int loop, double time) const {
    // A zero-length tween sits at its end, so a single loop writes the end value straight away.
    double u = r.duration > 0 ? time / r.duration : 1.0;
    // Reversing the progress before easing makes an odd yoyo loop retrace the same curve.
    if (r.loopType == LoopType::Yoyo && (loop & 1)) u = 1.0 - u;
    const float eased = Easing::Evaluate(r.ease, static_cast<float>(u));
    const int increments = r.loopType == LoopType::Incremental ? loop : 0;
    if (r.kind == TweenKind::Path) {
        Vector3 p = PathPoint(r, eased);
        if (increments > 0) p += (r.path.back() - r.path.front()) * static_cast<float>(increments);
        return TweenValue::Of(p);
    }
    // Each incremental loop begins where the last one ended: start 0, change 5, loop 2 and eased
    // 0.5 give 0 + 10 + 2.5 = 12.5.
    if (increments > 0)
        return Add(Add(r.start, r.change, static_cast<float>(increments), r.valueCount), r.change, eased,
                   r.valueCount);
    // Returns the stored end itself, since start + change can miss it by a rounding error.
    if (eased == 1.0f) return r.end;
    return Add(r.start, r.change, eased, r.valueCount);
}

Vector3 TweenManager::PathPoint(const TweenRecord& r, float progress) const {
    const size_t segments = r.path.size() - 1;
    // A path made without waypoints holds nothing but its origin.
    if (segments == 0) return r.path[0];
    if (progress >= 1.0f) return r.path.back();
    const float total = r.pathLengths.back();
    size_t seg = 0;
    float frac = 0;
    if (r.pathSpacing == PathSpacing::ConstantSpeed && total > 0) {
        // With running lengths 0, 3, 10 and progress 0.5, the distance is 5: the second segment, 2
        // / 7 of the way along it.
        const float distance = progress * total;
        while (seg + 1 < segments && r.pathLengths[seg + 1] <= distance) ++seg;
        const float length = r.pathLengths[seg + 1] - r.pathLengths[seg];
        frac = length > 0 ? (distance - r.pathLengths[seg]) / length : 0;
    } else {
        // Each segment gets an equal share of the progress: over 4 segments, 0.6 gives 2.4, so
        // segment 2 at 0.4. Paths of zero total length also come here, which avoids dividing by
        // that length.
        const float x = progress * static_cast<float>(segments);
        // An ease that dips below 0 makes x negative. The clamp must come before the cast to an
        // unsigned index; frac then stays negative and extends the first segment backwards.
        seg = static_cast<size_t>(std::clamp(std::floor(x), 0.0f, static_cast<float>(segments - 1)));
        frac = x - static_cast<float>(seg);
    }
    // Eases that overshoot carry on along the first or last segment.
    return Vector3::LerpUnclamped(r.path[seg], r.path[seg + 1], frac);
}

TweenValue TweenManager::Read(const TweenRecord& r) const {
    if (r.kind == TweenKind::Value) return r.get ? r.get() : TweenValue{};
    // The cast relies on transform and path tweens holding a Transform as target; SetTarget
    // refuses to replace it. Path records carry the Position channel, so they are read as a world
    // position.
    auto* t = static_cast<Transform*>(r.target.Get());
    if (!t) return {};
    switch (r.channel) {
        case TransformChannel::Position:
            return TweenValue::Of(t->position());
        case TransformChannel::PositionX:
        case TransformChannel::PositionY:
        case TransformChannel::PositionZ: {
            Vector3 p = t->position();
            return TweenValue::Of(Axis(p, r.channel));
        }
        case TransformChannel::LocalPosition:
            return TweenValue::Of(t->localPosition());
        case TransformChannel::LocalPositionX:
        case TransformChannel::LocalPositionY: {
            Vector3 p = t->localPosition();
            return TweenValue::Of(Axis(p, r.channel));
        }
        case TransformChannel::LocalScale:
            return TweenValue::Of(t->localScale());
        case TransformChannel::Euler:
            return TweenValue::Of(t->eulerAngles());
        case TransformChannel::LocalEuler:
            return TweenValue::Of(t->localEulerAngles());
    }
    return {};
}

void TweenManager::Write(TweenRecord& r, const TweenValue& v) {
    if (r.kind == TweenKind::Value) {
        // The setter may reach into the target, so it must not run once the target is destroyed.
        if (!TargetGone(r) && r.set) r.set(v);
        return;
    }
    // Transform and path tweens always have their transform as target.
    auto* t = static_cast<Transform*>(r.target.Get());
    if (!t) return;
    if (r.kind == TweenKind::Path) {
        t->SetPosition(v.As<Vector3>());
        return;
    }
    switch (r.channel) {
        case TransformChannel::Position:
            t->SetPosition(v.As<Vector3>());
            break;
        case TransformChannel::PositionX:
        case TransformChannel::PositionY:
        case TransformChannel::PositionZ: {
            // Reads the position again on every write and replaces one coordinate, so an X tween
            // and a Y tween can run on the same transform together.
            Vector3 p = t->position();
            Axis(p, r.channel) = v.v[0];
            t->SetPosition(p);
            break;
        }
        case TransformChannel::LocalPosition:
            t->SetLocalPosition(v.As<Vector3>());
            break;
        case TransformChannel::LocalPositionX:
        case TransformChannel::LocalPositionY: {
            Vector3 p = t->localPosition();
            Axis(p, r.channel) = v.v[0];
            t->SetLocalPosition(p);
            break;
        }
        case TransformChannel::LocalScale:
            t->SetLocalScale(v.As<Vector3>());
            break;
        case TransformChannel::Euler:
            t->SetEulerAngles(v.As<Vector3>());
            break;
        case TransformChannel::LocalEuler:
            t->SetLocalEulerAngles(v.As<Vector3>());
            break;
    }
}

// ---- sequences -------------------------------------------------------------------------------

bool TweenManager::ApplySequence(TweenRecord& r, int loop, double time, bool callbacks) {
    const double d = r.duration;
    const bool backwards = r.loopType == LoopType::Yoyo && (loop & 1);
    double local;
    // The linear case stays in double precision instead of passing through the float easing
    // function, and a zero length avoids the division. With a duration of 4, time 1 of a backwards
    // loop is position 3.
    if (r.ease == Ease::Linear || d <= 0) {
        local = backwards ? d - time : time;
    } else {
        const double u = time / d;
        local = d * Easing::Evaluate(r.ease, static_cast<float>(backwards ? 1.0 - u : u));
    }
    // Eases that overshoot are held at the ends, as the timeline has nothing outside them.
    local = std::clamp(local, 0.0, d);
    const double from = r.sequenceTime;
    const bool fresh = r.cycleFresh;
    r.sequenceTime = local;
    r.cycleFresh = false;

    // Entries are visited in the direction of play, so of two tweens on one property the one
    // later on the timeline wins going forward and the earlier one wins going back.
    const size_t n = r.entries.size();
    if (local >= from) {
        for (size_t i = 0; i < n; ++i) {
            SequenceEntry& e = r.entries[i];
            if (e.child == NO_TWEEN) {
                // The starting point is excluded and the new position included, so a step from 0
                // to 1 fires a callback at 1 and the step from 1 to 2 does not fire it again. A
                // fresh cycle includes its starting point too.
                const bool crossed = (e.at > from || (fresh && e.at >= from)) && e.at <= local;
                if (callbacks && crossed && e.callback) {
                    e.callback();
                    if (!Alive(r)) return false;
                }
                continue;
            }
            TweenRecord& child = Rec(e.child);
            // A child that has started is still visited outside its span, so it gets placed
            // exactly on its start or end. A child 3 long placed at 2 stands at position 2 when
            // local is 4, and at 3 from 5 onwards.
            if (local >= e.at || child.started) {
                GotoChild(child, std::clamp(local - e.at, 0.0, FullDuration(child)), callbacks);
                if (!Alive(r)) return false;
            }
        }
    } else {
        for (size_t i = n; i-- > 0;) {
            SequenceEntry& e = r.entries[i];
            if (e.child == NO_TWEEN) {
                // The mirror of the forward rule: going back from 3 to 1 fires a callback at 1 but
                // not the one at 3, which had its turn on the way there.
                if (callbacks && e.callback && e.at >= local && e.at < from) {
                    e.callback();
                    if (!Alive(r)) return false;
                }
                continue;
            }
            TweenRecord& child = Rec(e.child);
            // Children that were never reached have no start values to return to, so they are left
            // alone.
            if (child.started) {
                GotoChild(child, std::clamp(local - e.at, 0.0, FullDuration(child)), callbacks);
                if (!Alive(r)) return false;
            }
        }
    }
    return true;
}

void TweenManager::BeginSequenceCycle(TweenRecord& r) {
    if (r.loopType == LoopType::Yoyo) {
        // The playhead turns where it is; the callbacks there already fired on the way in.
        r.cycleFresh = false;
        return;
    }
    // Restart (incremental sequences restart too): rewind silently, latest entries first so the
    // earliest start values are the ones left in place.
    for (size_t i = r.entries.size(); i-- > 0;) {
        const SequenceEntry& e = r.entries[i];
        if (e.child != NO_TWEEN && Rec(e.child).started) GotoChild(Rec(e.child), 0, false);
    }
    r.sequenceTime = 0;
    // Callbacks at time 0 thus fire again in each restarted loop.
    r.cycleFresh = true;
}

// Places a nested tween at a position counted from its entry time, with its delay included. This
// replaces Advance for children: there is no frame step, and the position may move either way.
// Returns false if the child is dead or dies on the way; the sequence then decides by its own
// state whether to go on.
bool TweenManager::GotoChild(TweenRecord& c, double position, bool callbacks) {
    if (!Alive(c)) return false;
    // A child resting at its end or start writes nothing more, which leaves the property free for
    // other entries.
    if (c.started && position == c.lastPosition) return true;
    if (position < c.delay && !c.started) return true;
    // Direction and previous end state must be taken before they are overwritten below; the
    // completion check needs both.
    const bool forward = position >= c.lastPosition;
    const bool wasAtEnd = c.atEnd;
    c.lastPosition = position;

    // With delay 0.5, duration 1, two loops and position 1.75, q is 1.25: loop 1 at time 0.25.
    const double q = std::max(0.0, position - c.delay);
    int loop = 0;
    double time = 0;
    if (c.duration <= 0) {
        loop = c.loops - 1;
    } else {
        const double cycles = std::floor(q / c.duration);
        if (cycles >= c.loops) {
            loop = c.loops - 1;
            time = c.duration;
        } else {
            loop = static_cast<int>(cycles);
            time = q - cycles * c.duration;
        }
    }
    if (!c.started) {
        c.loop = 0;
        c.loopTime = 0;
        StartRecord(c);  // a nested tween whose target is gone stays in the timeline and writes nothing
        if (callbacks && c.onStart) {
            c.onStart();
            if (!Alive(c)) return false;
        }
    }
    if (!MoveTo(c, loop, time, callbacks)) return false;
    if (callbacks && c.onUpdate) {
        c.onUpdate();
        if (!Alive(c)) return false;
    }
    c.atEnd = position >= FullDuration(c);
    // Completion is reported on arriving at the end while going forward, not while resting there
    // or passing back. The child is not killed, since the sequence may rewind it for another loop.
    if (callbacks && forward && c.atEnd && !wasAtEnd) {
        if (c.onStepComplete) {
            c.onStepComplete();
            if (!Alive(c)) return false;
        }
        if (c.onComplete) {
            c.onComplete();
            if (!Alive(c)) return false;
        }
    }
    return true;
}

double TweenManager::FullDuration(const TweenRecord& r) const {
    // An endless tween counts as one loop. With delay 0.5, duration 1 and two loops the result is
    // 2.5.
    return r.delay + r.duration * std::max(1, r.loops);
}

bool TweenManager::CanBuild(TweenRecord* s) const {
    if (!s) return false;
    if (s->kind != TweenKind::Sequence) {
        Log::Warning("Tween: only a sequence takes appended tweens, intervals and callbacks");
        return false;
    }
    // A parent has already used this sequence's length to lay out its own timeline, and a running
    // one is iterating over its entries; changing it then would upset both.
    if (s->started || s->parent != NO_TWEEN) {
        Log::Warning("Tween: a sequence cannot be changed once it has started or been nested");
        return false;
    }
    return true;
}

TweenRecord* TweenManager::NestableChild(TweenRecord& s, TweenId id) const {
    TweenRecord* c = Live(id);
    if (!c) return nullptr;
    // A sequence put into itself would recurse without end.
    bool loops = c == &s;
    for (uint32_t p = s.parent; p != NO_TWEEN && !loops; p = Rec(p).parent) loops = p == c->index;
    if (loops || c->parent != NO_TWEEN || c->started) {
        Log::Warning("Tween: a tween joins a sequence only once, before it has started, and never its own");
        return nullptr;
    }
    // A sequence needs a finite length for each child in order to place what follows it.
    if (c->loops < 0) {
        Log::Warning("Tween: a tween that loops forever plays its loop once inside a sequence");
        c->loops = 1;
    }
    return c;
}

void TweenManager::AddEntry(TweenRecord& s, double at, TweenRecord* child, std::function<void()> callback) {
    SequenceEntry entry;
    // Entries cannot lie before the start of the timeline; a negative time becomes 0.
    entry.at = std::max(0.0, at);
    if (child) {
        // From here on the parent's playhead moves the child, and its own paused flag is cleared
        // because Play is refused on nested tweens.
        child->parent = s.index;
        child->paused = false;
        entry.child = child->index;
        // The length grows only if the child ends later than everything so far; one that fits
        // inside the timeline leaves it unchanged.
        s.duration = std::max(s.duration, entry.at + FullDuration(*child));
        _rootsDirty = true;
    } else {
        entry.callback = std::move(callback);
        s.duration = std::max(s.duration, entry.at);
    }
    // Join places its tween at this time.
    s.lastStart = entry.at;
    // Finds the place behind entries with the same time, so simultaneous entries keep the order in
    // which they were added. ApplySequence depends on this sorting to decide which of two tweens
    // on one property wins.
    auto pos = std::upper_bound(s.entries.begin(), s.entries.end(), entry.at,
                                [](double t, const SequenceEntry& e) { return t < e.at; });
    s.entries.insert(pos, std::move(entry));
}

void TweenManager::Append(TweenId sequence, TweenId child) {
    TweenRecord* s = Live(sequence);
    if (!CanBuild(s)) return;
    if (TweenRecord* c = NestableChild(*s, child)) AddEntry(*s, s->duration, c, {});
}

void TweenManager::Join(TweenId sequence, TweenId child) {
    TweenRecord* s = Live(sequence);
    if (!CanBuild(s)) return;
    if (TweenRecord* c = NestableChild(*s, child)) AddEntry(*s, s->lastStart, c, {});
}

void TweenManager::Insert(TweenId sequence, float atSeconds, TweenId child) {
    TweenRecord* s = Live(sequence);
    if (!CanBuild(s)) return;
    if (TweenRecord* c = NestableChild(*s, child)) AddEntry(*s, atSeconds, c, {});
}

void TweenManager::Prepend(TweenId sequence, TweenId child) {
    TweenRecord* s = Live(sequence);
    if (!CanBuild(s)) return;
    TweenRecord* c = NestableChild(*s, child);
    if (!c) return;
    const double shift = FullDuration(*c);
    // With entries at 0 and 2, a length of 5 and a new tween 1.5 long, the entries move to 1.5 and
    // 3.5 and the length becomes 6.5.
    for (SequenceEntry& e : s->entries) e.at += shift;
    s->duration += shift;
    AddEntry(*s, 0, c, {});
    // First on the timeline, also ahead of entries that a zero-length tween did not shift.
    auto added = std::find_if(s->entries.begin(), s->entries.end(),
                              [c](const SequenceEntry& e) { return e.child == c->index; });
    // Brings the new entry to the front while the others keep their order.
    std::rotate(s->entries.begin(), added, added + 1);
}

void TweenManager::AppendInterval(TweenId sequence, float seconds) {
    TweenRecord* s = Live(sequence);
    if (!CanBuild(s)) return;
    // An interval has no entry of its own: it is just added length. Recording its start lets a
    // following Join run alongside the pause.
    s->lastStart = s->duration;
    s->duration += std::max(0.0f, seconds);
}

void TweenManager::PrependInterval(TweenId sequence, float seconds) {
    TweenRecord* s = Live(sequence);
    if (!CanBuild(s)) return;
    const double shift = std::max(0.0f, seconds);
    for (SequenceEntry& e : s->entries) e.at += shift;
    s->duration += shift;
    // A Join after this starts together with the new interval at 0.
    s->lastStart = 0;
}

void TweenManager::AppendCallback(TweenId sequence, std::function<void()> callback) {
    TweenRecord* s = Live(sequence);
    if (!CanBuild(s)) return;
    // Takes no time itself, so a tween appended next starts at the same moment.
    AddEntry(*s, s->duration, nullptr, std::move(callback));
}

void TweenManager::InsertCallback(TweenId sequence, float atSeconds, std::function<void()> callback) {
    TweenRecord* s = Live(sequence);
    if (!CanBuild(s)) return;
    // A time past the current end makes the sequence longer.
    AddEntry(*s, atSeconds, nullptr, std::move(callback));
}

// ---- creation --------------------------------------------------------------------------------

TweenId TweenManager::CreateValue(Object* target, int valueCount, TweenValue end, float duration,
                                  TweenGetter get, TweenSetter set) {
    TweenRecord& r = Allocate(TweenKind::Value, duration);
    r.valueCount = std::clamp(valueCount, 1, 4);
    r.end = end;
    r.get = std::move(get);
    r.set = std::move(set);
    // A tween without a target leaves hasTarget false, so KillTarget and IsTweening pass over it.
    if (target) {
        r.target = target;
        r.hasTarget = true;
    }
    return {r.index, r.generation};
}

TweenId TweenManager::CreateTransform(TransformChannel channel, Transform* transform, TweenValue end,
                                      float duration, RotateMode mode) {
    TweenRecord& r = Allocate(TweenKind::Transform, duration);
    r.channel = channel;
    r.rotateMode = mode;
    switch (channel) {
        case TransformChannel::PositionX:
        case TransformChannel::PositionY:
        case TransformChannel::PositionZ:
        case TransformChannel::LocalPositionX:
        case TransformChannel::LocalPositionY:
            // From(value) compares this count with the value it is given, so a single-axis move
            // accepts a float and not a vector.
            r.valueCount = 1;
            break;
        default:
            r.valueCount = 3;
            break;
    }
    r.end = end;
    // A tween made for no transform stops on its first update, like one whose transform went away.
    r.target = transform;
    r.hasTarget = true;
    return {r.index, r.generation};
}

TweenId TweenManager::CreatePath(Transform* transform, const std::vector<Vector3>& waypoints, float duration,
                                 PathSpacing spacing) {
    TweenRecord& r = Allocate(TweenKind::Path, duration);
    r.channel = TransformChannel::Position;
    r.valueCount = 3;
    r.pathSpacing = spacing;
    r.path.reserve(waypoints.size() + 1);
    // Placeholder for the starting point, which is not known until StartRecord reads the position
    // or takes the From value.
    r.path.push_back(Vector3());
    r.path.insert(r.path.end(), waypoints.begin(), waypoints.end());
    r.target = transform;
    r.hasTarget = true;
    return {r.index, r.generation};
}

TweenId TweenManager::CreateSequence() {
    // The length starts at 0 and grows as entries and intervals are added.
    TweenRecord& r = Allocate(TweenKind::Sequence, 0);
    return {r.index, r.generation};
}

TweenId TweenManager::CreateDelayedCall(Object* target, float seconds, std::function<void()> callback,
                                        bool ignoreTimeScale) {
    // The waiting time is the tween's duration, not its delay, so Elapsed shows how long it has
    // been running.
    TweenRecord& r = Allocate(TweenKind::Callback, seconds);
    r.ease = Ease::Linear;
    r.unscaled = ignoreTimeScale;
    // The function is stored as the completion callback. Setting OnComplete on the handle replaces
    // it, and killing with complete set runs it early.
    r.onComplete = std::move(callback);
    if (target) {
        r.target = target;
        r.hasTarget = true;
    }
    return {r.index, r.generation};
}

// ---- options ---------------------------------------------------------------------------------

namespace {
// The parent's layout was computed from the child's delay and loops when it was added, so these
// must not change afterwards.
bool TimingLocked(const TweenRecord& r, const char* option) {
    if (r.parent == NO_TWEEN) return false;
    Log::Warningf("Tween: {} is ignored on a tween already inside a sequence; set it before appending",
                  option);
    return true;
}
}  // namespace

void TweenManager::SetEase(TweenId id, Ease ease) {
    if (TweenRecord* r = Live(id)) r->ease = ease;
}

void TweenManager::SetLoops(TweenId id, int loops, LoopType type) {
    TweenRecord* r = Live(id);
    if (!r || TimingLocked(*r, "SetLoops")) return;
    // Endless loops are stored as -1, and 0 becomes 1, so the rest of the code never meets a loop
    // count of 0.
    r->loops = loops < 0 ? -1 : std::max(1, loops);
    r->loopType = type;
}

void TweenManager::SetDelay(TweenId id, float seconds) {
    TweenRecord* r = Live(id);
    if (!r || TimingLocked(*r, "SetDelay") || r->started) return;
    r->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    // Without a delay, Advance goes straight to starting the tween.
    r->delayDone = r->delay <= 0;
    r->delayElapsed = 0;
}

void TweenManager::SetRelative(TweenId id, bool relative) {
    TweenRecord* r = Live(id);
    // StartRecord has turned the offset into an absolute end by then, so a later change would have
    // no effect.
    if (r && !r->started) r->relative = relative;
}

void TweenManager::SetUpdate(TweenId id, bool ignoreTimeScale) {
    // Read for root tweens alone; nested ones follow the clock of their outermost sequence.
    if (TweenRecord* r = Live(id)) r->unscaled = ignoreTimeScale;
}

void TweenManager::SetTarget(TweenId id, Object* target) {
    TweenRecord* r = Live(id);
    if (!r) return;
    if (r->kind == TweenKind::Transform || r->kind == TweenKind::Path) {
        // Read and Write cast the target of these kinds to Transform, so another object must not
        // take its place.
        Log::Warning("Tween: a transform tween keeps its transform as target");
        return;
    }
    r->target = target;
    r->hasTarget = target != nullptr;
}

void TweenManager::SetAutoKill(TweenId id, bool autoKill) {
    // Takes effect when a root tween finishes; nested tweens stay until their sequence is killed.
    if (TweenRecord* r = Live(id)) r->autoKill = autoKill;
}

void TweenManager::SetCallback(TweenId id, TweenCallback which, std::function<void()> callback) {
    TweenRecord* r = Live(id);
    if (!r) return;
    switch (which) {
        case TweenCallback::Start:
            r->onStart = std::move(callback);
            break;
        case TweenCallback::Update:
            r->onUpdate = std::move(callback);
            break;
        case TweenCallback::StepComplete:
            r->onStepComplete = std::move(callback);
            break;
        case TweenCallback::Complete:
            r->onComplete = std::move(callback);
            break;
        case TweenCallback::Kill:
            r->onKill = std::move(callback);
            break;
    }
}

void TweenManager::From(TweenId id) {
    // Write below may run a user's setter that kills this tween, so the record must not be
    // recycled before the method is done.
    BusyScope busy(*this);
    TweenRecord* r = Live(id);
    if (!r || r->started || TargetGone(*r)) return;
    if (r->kind != TweenKind::Value && r->kind != TweenKind::Transform) {
        Log::Warning("Tween: From() without a value needs a value or transform tween");
        return;
    }
    const TweenValue current = Read(*r);
    // Swaps the two ends: a property at 2 with end 10 jumps to 10 and runs back to 2. If the end
    // was a relative 3, it starts from 5 instead.
    r->from = r->relative ? Add(current, r->end, 1, r->valueCount) : r->end;
    r->end = current;
    // Both ends are absolute now; left set, the flag would make StartRecord add the start to the
    // end again.
    r->relative = false;
    r->hasFrom = true;
    Write(*r, r->from);
}

void TweenManager::From(TweenId id, int valueCount, TweenValue value) {
    BusyScope busy(*this);
    TweenRecord* r = Live(id);
    if (!r || r->started || TargetGone(*r)) return;
    if (valueCount == 1 && r->kind == TweenKind::Transform && r->channel == TransformChannel::LocalScale) {
        // Spreads a single number over all three axes before the counts are compared.
        value = TweenValue::Of(Vector3(value.v[0], value.v[0], value.v[0]));
        valueCount = 3;
    }
    if (r->kind == TweenKind::Callback || r->kind == TweenKind::Sequence || valueCount != r->valueCount) {
        Log::Warning("Tween: From(value) needs a value of the tween's own kind");
        return;
    }
    r->from = value;
    // The end is left as it was, so a relative end now counts from this value.
    r->hasFrom = true;
    Write(*r, value);
}

// ---- control ---------------------------------------------------------------------------------

void TweenManager::Pause(TweenId id) {
    // Time spent paused does not count towards the delay either, as Advance returns before looking
    // at it.
    if (TweenRecord* r = LiveRoot(id, "Pause")) r->paused = true;
}

void TweenManager::Play(TweenId id) {
    if (TweenRecord* r = LiveRoot(id, "Play")) r->paused = false;
}

// Rewinds silently and waits out the delay again. The started flag stays set, so the tween keeps
// its first start values and onStart is not called again.
void TweenManager::Restart(TweenId id) {
    BusyScope busy(*this);
    TweenRecord* r = LiveRoot(id, "Restart");
    if (!r) return;
    if (r->started && !TargetGone(*r)) {
        // Walks back through the earlier loops so that a sequence returns its children to their
        // start values. A setter may kill the tween on the way.
        if (!MoveTo(*r, 0, 0, false)) return;
        if (r->kind == TweenKind::Sequence) {
            r->sequenceTime = 0;
            r->cycleFresh = true;
        }
    }
    r->loop = 0;
    r->loopTime = 0;
    r->completed = false;
    r->paused = false;
    r->delayElapsed = 0;
    r->delayDone = r->delay <= 0;
}

void TweenManager::Complete(TweenId id) {
    BusyScope busy(*this);
    if (TweenRecord* r = LiveRoot(id, "Complete")) CompleteRecord(*r);
}

void TweenManager::Kill(TweenId id, bool complete) {
    BusyScope busy(*this);
    if (TweenRecord* r = LiveRoot(id, "Kill")) KillRoot(*r, complete);
}

// Jumps to the end without the sequence's own callbacks on the way (it fires OnComplete). A tween
// that loops forever ends its current loop.
void TweenManager::CompleteRecord(TweenRecord& r) {
    if (!Alive(r) || r.completed) return;
    if (TargetGone(r)) {
        KillRecord(r, false);
        return;
    }
    r.delayDone = true;
    // A tween completed before its first frame still needs start values, as a yoyo or relative
    // tween ends on a value derived from them.
    if (!r.started) {
        StartRecord(r);
        if (r.onStart) {
            r.onStart();
            if (!Alive(r)) return;
        }
    }
    // An even number of yoyo loops therefore ends on the start value.
    const int last = r.loops < 0 ? r.loop : r.loops - 1;
    if (!MoveTo(r, last, r.duration, false)) return;
    FinishRecord(r);
}

void TweenManager::FinishRecord(TweenRecord& r) {
    // Set before the callback so that a Restart inside it can clear the flag. The check below then
    // sees that the tween is playing again and does not kill it.
    r.completed = true;
    if (r.onComplete) {
        r.onComplete();
        if (!Alive(r)) return;
    }
    if (r.autoKill && r.completed) KillRecord(r, true);
}

void TweenManager::KillRoot(TweenRecord& r, bool complete) {
    if (complete) CompleteRecord(r);
    // Does nothing if completing has already killed the tween, so onKill is called at most once.
    KillRecord(r, true);
}

void TweenManager::KillRecord(TweenRecord& r, bool notify) {
    if (!Alive(r)) return;
    // Marked dead before anything else, so an onKill callback that kills the same tween again
    // finds nothing to do.
    r.state = TweenState::Killed;
    _pendingFree.push_back(r.index);
    _rootsDirty = true;
    // Children die with their sequence but without their own onKill. Their entries are still
    // readable here because Clear waits for Flush.
    for (const SequenceEntry& e : r.entries)
        if (e.child != NO_TWEEN) KillRecord(Rec(e.child), false);
    if (notify && r.onKill && !TargetGone(r)) r.onKill();
}

// ---- queries ---------------------------------------------------------------------------------

bool TweenManager::IsActive(TweenId id) const {
    // A finished tween kept by SetAutoKill(false) still counts as active.
    return Live(id) != nullptr;
}

bool TweenManager::IsPlaying(TweenId id) const {
    const TweenRecord* r = Live(id);
    if (!r) return false;
    while (r->parent != NO_TWEEN) r = &Rec(r->parent);
    // Asks the outermost sequence, whose flags govern everything inside it. A tween waiting out
    // its delay counts as playing.
    return !r->paused && !r->completed;
}

bool TweenManager::IsComplete(TweenId id) const {
    const TweenRecord* r = Live(id);
    // Nested tweens never get the completed flag, so their end state comes from the last position
    // GotoChild gave them.
    return r && (r->completed || (r->parent != NO_TWEEN && r->atEnd));
}

float TweenManager::Elapsed(TweenId id, bool includeLoops) const {
    const TweenRecord* r = Live(id);
    if (!r || !r->started) return 0;
    // Loop 2 of a tween 1.5 long, 0.5 into it, gives 3.5. The delay is not included, and the
    // result is 0 until it is over.
    return static_cast<float>(includeLoops ? r->loop * r->duration + r->loopTime : r->loopTime);
}

float TweenManager::Duration(TweenId id, bool includeLoops) const {
    const TweenRecord* r = Live(id);
    if (!r) return 0;
    if (!includeLoops) return static_cast<float>(r->duration);
    if (r->loops < 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(r->duration * r->loops);
}

int TweenManager::CompletedLoops(TweenId id) const {
    const TweenRecord* r = Live(id);
    if (!r) return 0;
    // A finished tween stays on its last loop, whose index is one less than the number of loops
    // done.
    return r->completed ? std::max(1, r->loops) : r->loop;
}

Object* TweenManager::Target(TweenId id) const {
    const TweenRecord* r = Live(id);
    return r ? r->target.Get() : nullptr;
}

// Matches root tweens only: one inside a sequence is not found by its own target. Returns how many
// were killed.
int TweenManager::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    BusyScope busy(*this);
    int killed = 0;
    // Tweens that callbacks start for the same target lie beyond this count and survive, which
    // also keeps the loop from running on without end.
    const size_t count = _roots.size();
    for (size_t i = 0; i < count; ++i) {
        TweenRecord& r = Rec(_roots[i]);
        if (!Alive(r) || r.parent != NO_TWEEN || !r.hasTarget || r.target.Get() != target) continue;
        ++killed;
        KillRoot(r, complete);
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    BusyScope busy(*this);
    int killed = 0;
    // As in KillTarget, tweens started by callbacks during the pass are left running.
    const size_t count = _roots.size();
    for (size_t i = 0; i < count; ++i) {
        TweenRecord& r = Rec(_roots[i]);
        if (!Alive(r) || r.parent != NO_TWEEN) continue;
        ++killed;
        KillRoot(r, complete);
    }
    return killed;
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    for (uint32_t i : _roots) {
        const TweenRecord& r = Rec(i);
        // Paused and delayed tweens count, but finished ones kept for a restart do not.
        if (Alive(r) && r.parent == NO_TWEEN && !r.completed && r.hasTarget && r.target.Get() == target)
            return true;
    }
    return false;
}

int TweenManager::TotalPlaying() const {
    int n = 0;
    for (uint32_t i : _roots) {
        const TweenRecord& r = Rec(i);
        // A sequence counts as one, however many tweens it holds.
        if (Alive(r) && r.parent == NO_TWEEN && !r.paused && !r.completed) ++n;
    }
    return n;
}

}  // namespace engine
