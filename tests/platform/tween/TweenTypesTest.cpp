// The tween enums load from data by name once registered.
#include <gtest/gtest.h>

#include "platform/engine/Reflection.h"
#include "platform/tween/TweenTypes.h"

using namespace engine;

namespace {

// Registers the engine and tween types, then reads enum values from JSON strings into variables
// that start with different values, so that a read without effect would show.
TEST(TweenTypesTest, EnumsReadByName) {
    RegisterEngineTypes();
    RegisterTweenTypes();
    LoadContext ctx;
    Ease ease = Ease::Linear;
    LoopType loop = LoopType::Restart;
    RotateMode mode = RotateMode::Fast;
    EXPECT_TRUE(ReadField(Json("OutBounce"), ease, ctx));
    EXPECT_TRUE(ReadField(Json("Incremental"), loop, ctx));
    EXPECT_TRUE(ReadField(Json("FastBeyond360"), mode, ctx));
    EXPECT_EQ(ease, Ease::OutBounce);
    EXPECT_EQ(loop, LoopType::Incremental);
    EXPECT_EQ(mode, RotateMode::FastBeyond360);

    // An unknown name fails, adds one error listing the valid names, and leaves the value from the
    // earlier read in place.
    EXPECT_FALSE(ReadField(Json("PingPong"), loop, ctx));
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_NE(ctx.errors[0].find("Restart, Yoyo, Incremental"), std::string::npos);
    EXPECT_EQ(loop, LoopType::Incremental);
}

}  // namespace
