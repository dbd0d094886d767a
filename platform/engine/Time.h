// Frame and physics time as game code reads it. The engine writes it; the clock behind it is
// injected (tests and headless runs advance frames of a chosen length).
#pragma once

namespace engine {

class Time {
public:
    static float deltaTime() { return s_inFixedStep ? s_fixedDeltaTime : s_deltaTime; }
    static float unscaledDeltaTime() { return s_unscaledDeltaTime; }
    static float fixedDeltaTime() { return s_fixedDeltaTime; }
    static float timeScale() { return s_timeScale; }
    static void SetTimeScale(float scale) { s_timeScale = scale < 0 ? 0 : scale; }
    static float time() { return static_cast<float>(s_time); }
    static double timeAsDouble() { return s_time; }
    static float unscaledTime() { return static_cast<float>(s_unscaledTime); }
    static double unscaledTimeAsDouble() { return s_unscaledTime; }
    static float realtimeSinceStartup() { return static_cast<float>(s_realtime); }
    static double realtimeSinceStartupAsDouble() { return s_realtime; }
    static long frameCount() { return s_frameCount; }
    static bool inFixedTimeStep() { return s_inFixedStep; }
    static float fixedTime() { return static_cast<float>(s_fixedTime); }

private:
    friend class Engine;
    static void Reset(float fixedStep);
    static inline float s_deltaTime = 0;
    static inline float s_unscaledDeltaTime = 0;
    static inline float s_fixedDeltaTime = 0.02f;
    static inline float s_timeScale = 1;
    static inline double s_time = 0;
    static inline double s_unscaledTime = 0;
    static inline double s_realtime = 0;
    static inline double s_fixedTime = 0;
    static inline long s_frameCount = 0;
    static inline bool s_inFixedStep = false;
};

}  // namespace engine
