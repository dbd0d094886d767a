// The goals the benchmarks measure, and the one line each gets at the end of a run: the values
// measured in the runs (median, min, max), its limit and whether the median holds it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

enum class Bound { AtMost, AtLeast };

struct Goal {
    std::string id;     // "G1", "G2", ...
    std::string label;  // what is measured, as the line says it
    Bound bound = Bound::AtMost;
    double limit = 0;
    std::vector<double> values;  // one per run
    std::string note;            // the latest run's details (times, counts)
};

// Adds one run's value to the goal named by id and label (created on first use).
void Record(const std::string& id, const std::string& label, Bound bound, double limit, double value,
            const std::string& note = {});
// One line per goal on `out`, by goal id: the median of the runs (with their min and max), the
// limit and whether the median holds it; the latest run's details go to `details`.
void PrintGoals(std::FILE* out, std::FILE* details);

// Runs asked for each measurement (INKWARD_BENCH_RUNS, default `fallback`).
int Runs(int fallback);

// Allocations made through operator new in this process so far (the bench binary replaces it).
std::uint64_t Allocations();
// Those made by the calling thread.
std::uint64_t ThreadAllocations();
// While on, allocations are also noted per call site (INKWARD_BENCH_ALLOCATION_SITES=1 prints
// the sites seen while a level's hazards run); on marks the calling thread as the frame's.
void TraceAllocationSites(bool on);
// Stops tracing and keeps the sites noted since it started only if the frame counts.
void EndTracedFrame(bool counted);
void PrintAllocationSites(std::FILE* out, int top);

// Percentile `p` (0..100) of the values, nearest rank.
double Percentile(std::vector<double> values, double p);
double Median(std::vector<double> values);

}  // namespace bench
