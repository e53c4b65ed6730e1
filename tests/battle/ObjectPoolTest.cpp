/*
 * Checks which object the pool hands back, with what parent and position, and when effect
 * components give their object up. Setting an object inactive is what returns it to the pool, so a
 * test frees one with SetActive(false) and then asks again to see whether the same address comes
 * back. Each test builds a HeadlessEngine first and lets time pass through its frames() or
 * seconds().
 */
#include "battle/ObjectPool.h"
#include "battle/DamageText.h"
#include "battle/InvisibleDestory.h"
#include "tests/platform/HeadlessEngine.h"
#include <gtest/gtest.h>

namespace {
// Notes the position the object has at the moment it is enabled. The vector is borrowed, so it
// must still exist whenever an object carrying this component is activated.
struct EnableLog : Component {
    std::vector<Vector3>* seen;
    explicit EnableLog(std::vector<Vector3>* s) : seen(s) {}
    void OnEnable() override { seen->push_back(transform().position()); }
};
} // namespace

TEST(ObjectPool, ReusesTheFirstFreeObjectAndKeepsItsFirstParent) {
    HeadlessEngine h;
    std::vector<Vector3> enabledAt;
    Template spark("Spark", [&](GameObject& root) { root.AddComponent<EnableLog>(&enabledAt); });
    auto& layer = h.scene().CreateObject("DamageObj");
    auto& other = h.scene().CreateObject("Other");
    auto& pool = ObjectPool::instance();
    EXPECT_EQ(&pool, &ObjectPool::instance());
    EXPECT_EQ(pool.gameObject().name, "ObjectPool");

    GameObject& a = pool.GetSceneObject(spark, {1, 2, 0}, Quaternion::identity(), &layer);
    GameObject& b = pool.GetSceneObject(spark, {3, 4, 0}, Quaternion::identity(), nullptr);
    EXPECT_NE(&a, &b); // the first is still in use
    EXPECT_EQ(a.parent(), &layer);
    EXPECT_EQ(b.parent(), &pool.gameObject());
    EXPECT_EQ(b.transform().position(), (Vector3{3, 4, 0}));

    // Released in the reverse of the order they were made, so getting a back shows that the choice
    // follows creation and not release.
    b.SetActive(false);
    a.SetActive(false);
    GameObject& c = pool.GetSceneObject(spark, {7, 8, 0}, Quaternion::identity(), &other);
    EXPECT_EQ(&c, &a);             // the first made comes back first
    EXPECT_EQ(c.parent(), &layer); // with the parent it was made under
    EXPECT_EQ(c.transform().position(), (Vector3{7, 8, 0}));
    EXPECT_EQ(enabledAt.back(), (Vector3{7, 8, 0})); // placed before its activation ran
    EXPECT_EQ(pool.countFor(spark), 2u);

    // An object under an inactive parent counts as free.
    c.SetActive(true);
    // The object's own flag stays on and b is free as well, so a pool that looked at the own flag
    // alone would return b here.
    layer.SetActive(false);
    EXPECT_EQ(&pool.GetSceneObject(spark, {}, Quaternion::identity(), nullptr), &a);
}

TEST(ObjectPool, ADestroyedEntryIsSkippedAndResetForgetsEverything) {
    HeadlessEngine h;
    Template t("Thing", [](GameObject&) {});
    auto& pool = ObjectPool::instance();
    GameObject& a = pool.GetSceneObject(t, {}, Quaternion::identity(), nullptr);
    a.SetActive(false);
    h.scene().Destroy(&a);
    h.frames(1);
    GameObject& b = pool.GetSceneObject(t, {}, Quaternion::identity(), nullptr);
    EXPECT_TRUE(b.alive());
    // The destroyed entry still counts: one dead plus one new gives 2, until the reset brings it
    // to 0.
    EXPECT_EQ(pool.countFor(t), 2u);
    pool.ResetSceneObjects();
    h.frames(1);
    EXPECT_EQ(pool.countFor(t), 0u);
    EXPECT_EQ(pool.gameObject().childCount(), 0);
}

TEST(DamageText, RisesFiftyInASecondThenGoesBackToThePool) {
    HeadlessEngine h;
    Template number("Number", [](GameObject& root) { root.AddComponent<DamageText>(); });
    auto& pool = ObjectPool::instance();
    GameObject& n = pool.GetSceneObject(number, {0, 100, 0}, Quaternion::identity(), nullptr);
    h.frames(30);
    EXPECT_GT(n.transform().position().y, 100);
    EXPECT_TRUE(n.activeSelf());
    // 30 + 31 = 61 frames, by which time the rise from 100 to 150 is over and the object has
    // switched itself off.
    h.frames(31);
    EXPECT_NEAR(n.transform().position().y, 150, 1e-3);
    EXPECT_FALSE(n.activeSelf());
    EXPECT_EQ(&pool.GetSceneObject(number, {0, 0, 0}, Quaternion::identity(), nullptr), &n);
}

TEST(InvisibleDestory, DestroysItsObjectAfterTwoSeconds) {
    HeadlessEngine h;
    auto& shard = h.scene().CreateObject("shard");
    shard.AddComponent<InvisibleDestory>();
    // The Ref turns false once the object is destroyed, so it can be asked at a time when the
    // plain reference would dangle.
    Ref<GameObject> r(shard);
    h.seconds(1.9f);
    EXPECT_TRUE(r);
    h.seconds(0.2f);
    EXPECT_FALSE(r);
}
