// Cannons and gun sounds: what each fires, flashes and plays when the line is finished, and the
// delayed cannon's real-time wait.
#include <gtest/gtest.h>

#include "game/levelobjects/common/HazardScene.h"
#include "game/levelobjects/projectiles/BulletAddFx.h"

namespace hazardtest {
namespace {

// Builds cannons from data and gives them a small bullet template of the test's own, so that what
// is fired has known properties.
class ShooterTest : public HazardScene {
protected:
    ShooterTest() {
        // The bullet starts kinematic and weightless, so the dynamic body and the velocity that
        // ExpectLaunched looks for must come from the shot. Cannons name this file as "fx/Bullet",
        // without the resources folder and the extension.
        assets.Write("resources/fx/Bullet.json",
                     Json{{"name", "Bullet"},
                          {"root",
                           {{"name", "Bullet"},
                            {"components",
                             {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}, {"gravityScale", 0}},
                              {{"type", "CircleCollider2D"}, {"radius", 0.1f}}}}}}}
                         .dump());
    }
    // A cannon of `type` at the origin with its muzzle at (1, 0.5) turned 30 degrees and its flash
    // point at (0.5, 0.5) turned 45 degrees.
    GameObject* Cannon(const std::string& type, Json extra = Json::object()) {
        // The force {3, 1} turns up unchanged as the bullet's velocity in ExpectLaunched; change
        // the two together.
        Json cannon = {{"type", type},
                       {"bulletPrefap", "fx/Bullet"},
                       {"shootStart", {{"ref", "Cannon/Muzzle"}}},
                       {"forceBullet", {3, 1}}};
        // Extra fields are merged last, so they add to the defaults above or replace those with
        // the same key.
        cannon.update(extra);
        return FromData({{"name", "Cannon"},
                         {"components", {cannon}},
                         {"children",
                          {{{"name", "Muzzle"}, {"position", {1, 0.5f}}, {"rotation", 30}},
                           {{"name", "FlashPoint"}, {"position", {0.5f, 0.5f}}, {"rotation", 45}}}}});
    }
    // A failed ASSERT leaves only this helper: a null object is reported without being
    // dereferenced, and the calling test carries on.
    static void ExpectAt(GameObject* o, Vector2 position, float rotation) {
        ASSERT_NE(o, nullptr);
        EXPECT_NEAR(o->transform()->position().x, position.x, 1e-4);
        EXPECT_NEAR(o->transform()->position().y, position.y, 1e-4);
        EXPECT_NEAR(o->transform()->eulerAngles().z, rotation, 1e-3);
    }
    static void ExpectLaunched(GameObject* bullet) {
        ASSERT_NE(bullet, nullptr);
        auto* rb = bullet->GetComponent<Rigidbody2D>();
        EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
        EXPECT_NEAR(rb->velocity().x, 3, 1e-3);
        EXPECT_NEAR(rb->velocity().y, 1, 1e-3);
    }
};

TEST_F(ShooterTest, CannonFiresOneBulletFromItsMuzzleSilently) {
    Cannon("CanonShootBullet");
    Frames(2);
    EXPECT_EQ(Count("Bullet"), 0);
    FinishLine();
    // Checked before another frame runs, while the new bullet has not yet moved from the muzzle.
    ExpectAt(Find("Bullet"), {1, 0.5f}, 30);
    Frames(1);
    EXPECT_EQ(Count("Bullet"), 1);
    ExpectLaunched(Find("Bullet"));
    EXPECT_EQ(Plays("shot"), 0);
    EXPECT_EQ(Count(SHOT_FX), 0);
}

TEST_F(ShooterTest, DelayedCannonWaitsInRealTimeThenFiresWithFlashAndSound) {
    Cannon("IW2_DelayShoot", {{"delayShoot", 0.5f}, {"fxPos", {{"ref", "Cannon/FlashPoint"}}}});
    GameObject* flash = Find(SHOT_FX);
    ASSERT_NE(flash, nullptr) << "made when the cannon is created";
    EXPECT_FALSE(flash->activeSelf());
    Frames(1);
    // With scaled time stopped, only a wait in real time can end. The checks fall at 0.4 s and 0.6
    // s, on either side of the 0.5 s delay.
    Time::SetTimeScale(0);
    FinishLine();
    Seconds(0.4f);
    EXPECT_EQ(Count("Bullet"), 0);
    EXPECT_FALSE(flash->activeSelf());

    Seconds(0.2f);
    // Scaled time is still stopped, so the bullet is found exactly at the muzzle although frames
    // have passed since the shot.
    ExpectAt(Find("Bullet"), {1, 0.5f}, 30);
    ExpectLaunched(Find("Bullet"));
    EXPECT_TRUE(flash->activeSelf());
    ExpectAt(flash, {0.5f, 0.5f}, 45);
    EXPECT_EQ(Plays("shot"), 1);
}

TEST_F(ShooterTest, DelayedCannonRemovedDuringTheWaitFiresNothing) {
    GameObject* cannon =
        Cannon("IW2_DelayShoot", {{"delayShoot", 0.5f}, {"fxPos", {{"ref", "Cannon/FlashPoint"}}}});
    Frames(1);
    FinishLine();
    Seconds(0.2f);
    // Removed 0.2 s into the 0.5 s delay; the second that follows runs well past the moment of the
    // shot.
    Destroy(cannon);
    Seconds(1);
    EXPECT_EQ(Count("Bullet"), 0);
    EXPECT_EQ(Plays("shot"), 0);
}

TEST_F(ShooterTest, MuzzleFlashShowsAtItsObjectWithTheShotSoundAndFiresNothing) {
    GameObject* gun = FromData({{"name", "Gun"},
                                {"position", {3, 2}},
                                {"rotation", 90},
                                {"components", {{{"type", "BulletAddFx"}}}}});
    FromData({{"name", "OtherGun"}, {"components", {{{"type", "BulletAddFx"}}}}});
    EXPECT_EQ(Count(SHOT_FX), 2) << "each owns its flash";
    Frames(1);
    FinishLine();
    // Taken from the gun's own field, because both flashes have the same name and a search could
    // return the other gun's.
    GameObject* flash = gun->GetComponent<BulletAddFx>()->bulletShotFx.Get();
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->activeSelf());
    ExpectAt(flash, {3, 2}, 90);
    // Both guns hear the same finished line, so each adds one shot sound.
    EXPECT_EQ(Plays("shot"), 2);
    EXPECT_EQ(Count("Bullet"), 0);
}

TEST_F(ShooterTest, GunSoundPlaysTheShotOnce) {
    FromData({{"name", "Gun"}, {"components", {{{"type", "GunSoundOneShot"}}}}});
    Frames(1);
    EXPECT_EQ(Plays("shot"), 0);
    FinishLine();
    // The extra frame would show a sound that repeats.
    Frames(1);
    EXPECT_EQ(Plays("shot"), 1);
}

}  // namespace
}  // namespace hazardtest
