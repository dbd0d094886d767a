// Level runs in processes of their own. Box2D keeps global counters that every world updates, so
// worlds are simulated side by side in processes, never in threads; and each run starting from a
// fresh copy of one prepared process makes it independent of what ran before it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace levelcheck {

struct ChildOutcome {
    bool ok = false;      // the child ran `work` to its end
    std::string output;   // what `work` returned
    std::string failure;  // why not, when !ok ("killed by signal 6", ...)
};

// Called before every fork: the process's other threads must be made to hold no lock by then, or
// the child, which has only the forking thread, waits forever on a lock that nobody will release.
void SetBeforeFork(std::function<void()> settle);

// Runs `work` in a child forked from this process and hands back what it returned.
ChildOutcome RunInChild(const std::function<std::string()>& work);

// Shares `items` among `workers` processes, each of which calls `setUp` once and then `work` for
// every item it takes. `onResult` runs in this process as results arrive; items whose worker
// died get no call (the caller sees them missing).
void RunWorkers(int workers, const std::vector<int>& items, const std::function<void()>& setUp,
                const std::function<std::string(int item)>& work,
                const std::function<void(int item, const std::string& result)>& onResult);

// Cores this process may use.
int AvailableCores();

}  // namespace levelcheck
