// The slot through which the level reaches what the screens provide: it never hands out a provider
// that is gone, and a copy going away does not take the one in use with it.
#include "game/core/Provided.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Object.h"

namespace {

class Chime : public Provided<Chime> {
public:
    virtual int Ring() = 0;

protected:
    ~Chime() = default;
};

class Bell : public engine::Object, public Chime {
public:
    int Ring() override { return ++rings; }
    int rings = 0;
};

class ProvidedTest : public ::testing::Test {
protected:
    ~ProvidedTest() override { Chime::Withdraw(Chime::Current()); }
};

TEST_F(ProvidedTest, ReadsAsNoneOnceTheProviderIsGone) {
    EXPECT_EQ(Chime::Current(), nullptr);
    auto bell = std::make_unique<Bell>();
    Chime::Provide(bell.get(), *bell);
    ASSERT_EQ(Chime::Current(), bell.get());
    Chime::Current()->Ring();
    EXPECT_EQ(bell->rings, 1);
    bell.reset();
    EXPECT_EQ(Chime::Current(), nullptr);
}

TEST_F(ProvidedTest, OnlyTheCurrentProviderWithdraws) {
    Bell first, copy;
    Chime::Provide(&first, first);
    Chime::Withdraw(&copy);
    EXPECT_EQ(Chime::Current(), &first);
    Chime::Withdraw(&first);
    EXPECT_EQ(Chime::Current(), nullptr);
}

}  // namespace
