// Routine frames: kept apart from other objects' memory, each on whole cache lines, and handed out
// lowest in memory first, so that frames made together lie side by side in the order they were
// made, whatever came and went before. Each case runs on a thread of its own, so that no other
// test's frames are in its slabs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/engine/ObjectMemory.h"

namespace {

using engine::ObjectMemory;

std::uintptr_t Address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

TEST(ObjectMemoryFrameTest, FramesMadeTogetherLieSideBySideWhateverCameAndWentBefore) {
    struct Case {
        std::size_t size;
        std::size_t block;  // whole cache lines
    };
    const Case cases[] = {{64, 64}, {100, 128}, {1000, 1024}};
    // More than a slab holds of the largest frames.
    constexpr int FRAMES = 20;
    for (const Case& c : cases) {
        std::vector<void*> first, again;
        std::thread([&] {
            // Each frame made with an object of the same size beside it, as a routine is started
            // for a component just made.
            std::vector<void*> objects;
            for (int i = 0; i < FRAMES; ++i) {
                first.push_back(ObjectMemory::AllocateFrame(c.size));
                objects.push_back(ObjectMemory::Allocate(c.size));
            }
            // All but the first two end, in no order, while objects come and go.
            for (int i : {7, 3, 11, 17, 2, 9, 5, 19, 10, 4, 15, 8, 6, 16, 12, 18, 14, 13}) {
                ObjectMemory::FreeFrame(first[i], c.size);
                ObjectMemory::Free(objects[i], c.size);
                objects[i] = ObjectMemory::Allocate(c.size);
            }
            for (int i = 2; i < FRAMES; ++i) {
                again.push_back(ObjectMemory::AllocateFrame(c.size));
                objects.push_back(ObjectMemory::Allocate(c.size));
            }
            for (void* p : again) ObjectMemory::FreeFrame(p, c.size);
            for (int i = 0; i < 2; ++i) ObjectMemory::FreeFrame(first[i], c.size);
            for (void* p : objects) ObjectMemory::Free(p, c.size);
        }).join();
        EXPECT_EQ(Address(first[0]) % 64, 0u) << c.size;
        for (int i = 1; i < 12; ++i) EXPECT_EQ(Address(first[i]) - Address(first[i - 1]), c.block) << c.size;
        // The ones made next take the places left, lowest in memory first.
        std::vector<void*> left(first.begin() + 2, first.end());
        std::sort(left.begin(), left.end(), [](void* a, void* b) { return Address(a) < Address(b); });
        EXPECT_EQ(again, left) << c.size;
    }
}

// A frame held by something that dies after its thread's lists (a static, a thread's own object
// made before them) still goes back, and the slab it was in with it: neither the frame's memory
// nor the slab's is touched after it has gone (the sanitizers' build sees both).
TEST(ObjectMemoryFrameTest, AFrameThatOutlivesItsThreadsListsStillGoesBack) {
    struct Holder {
        void* frame = nullptr;
        ~Holder() { ObjectMemory::FreeFrame(frame, 64); }
    };
    std::thread([] {
        thread_local Holder holder;  // made before the lists, so it dies after them
        holder.frame = ObjectMemory::AllocateFrame(64);
        ObjectMemory::FreeFrame(ObjectMemory::AllocateFrame(64), 64);
    }).join();
}

}  // namespace
