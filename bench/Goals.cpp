/*
 * Keeps benchmark results in one list shared by the whole process, guarded by a mutex in both
 * Record and PrintGoals. Each Record call appends a value, so repeated runs pile up under the same
 * id and label until PrintGoals judges their median. The statistics functions take their vectors
 * by value and sort the copy, so the stored values stay in run order.
 */
#include "bench/Goals.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace bench {

namespace {

std::mutex g_mutex;
std::vector<Goal> g_goals;

}  // namespace

void Record(const std::string& id, const std::string& label, Bound bound, double limit, double value,
            const std::string& note) {
    std::lock_guard lock(g_mutex);
    auto it = std::find_if(g_goals.begin(), g_goals.end(),
                           [&](const Goal& g) { return g.id == id && g.label == label; });
    // The first call fixes bound and limit; later calls with the same id and label add only a
    // value and perhaps a note.
    if (it == g_goals.end()) {
        g_goals.push_back({id, label, bound, limit, {}, {}});
        it = g_goals.end() - 1;
    }
    it->values.push_back(value);
    if (!note.empty()) it->note = note;
}

void PrintGoals(std::FILE* out, std::FILE* details) {
    std::lock_guard lock(g_mutex);
    std::vector<const Goal*> order;
    for (const Goal& g : g_goals) order.push_back(&g);
    // Stable, so goals sharing an id keep the order they were first recorded in. Ids compare as
    // text: "G10" would precede "G2".
    std::stable_sort(order.begin(), order.end(), [](const Goal* a, const Goal* b) { return a->id < b->id; });
    for (const Goal* g : order) {
        const double median = Median(g->values);
        const double low = *std::min_element(g->values.begin(), g->values.end());
        const double high = *std::max_element(g->values.begin(), g->values.end());
        const bool holds = g->bound == Bound::AtMost ? median <= g->limit : median >= g->limit;
        std::fprintf(out, "%-3s %-66s %.3f (min %.3f, max %.3f, %zu run%s)  goal %s %g  %s\n", g->id.c_str(),
                     g->label.c_str(), median, low, high, g->values.size(), g->values.size() == 1 ? "" : "s",
                     g->bound == Bound::AtMost ? "<=" : ">=", g->limit, holds ? "holds" : "misses");
        if (!g->note.empty()) std::fprintf(details, "%s %s: %s\n", g->id.c_str(), g->label.c_str(), g->note.c_str());
    }
    std::fflush(details);
    std::fflush(out);
}

int Runs(int fallback) {
    if (const char* text = std::getenv("INKWARD_BENCH_RUNS")) {
        // Text that isn't a number gives 0 and so falls back too.
        const int runs = std::atoi(text);
        if (runs > 0) return runs;
    }
    return fallback;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(p / 100.0 * static_cast<double>(values.size()));
    // For 150 values and p = 99 the rank is ceil(148.5) = 149, index 148. The clamp keeps p = 0
    // from wrapping below index 0.
    const auto index = static_cast<std::size_t>(std::clamp(rank, 1.0, static_cast<double>(values.size()))) - 1;
    return values[index];
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace bench
