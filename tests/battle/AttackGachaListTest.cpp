#include "battle/AttackGachaList.h"
#include <gtest/gtest.h>
#include <vector>

using AT = Game_Parameter::AttackType;

// Weights set in any order come out in type order, as a sorted map gives them; clearing and setting
// again (each new monster) gives the same table.
TEST(AttackGachaList, KeepsTypeOrderAndFindsWhatWasSet) {
    AttackGachaList list;
    list[Game_Parameter::heal] = 5;
    list[Game_Parameter::normal] = 100;
    list[Game_Parameter::debuff] = 2;
    list[Game_Parameter::normal] += 1; // an existing type keeps its place
    std::vector<std::pair<AT, float>> seen(list.begin(), list.end());
    EXPECT_EQ(seen,
              (std::vector<std::pair<AT, float>>{
                  {Game_Parameter::normal, 101}, {Game_Parameter::heal, 5}, {Game_Parameter::debuff, 2}}));
    EXPECT_EQ(list.find(Game_Parameter::skill), list.end());
    EXPECT_EQ(list.count(Game_Parameter::heal), 1u);
    EXPECT_TRUE(list.erase(Game_Parameter::heal));
    EXPECT_FALSE(list.erase(Game_Parameter::heal));
    EXPECT_EQ(list.size(), 2u);

    list.clear();
    EXPECT_TRUE(list.empty());
    list[Game_Parameter::normal] = 100;
    ASSERT_NE(list.find(Game_Parameter::normal), list.end());
    EXPECT_EQ(list.find(Game_Parameter::normal)->second, 100);
    EXPECT_EQ(list.find(Game_Parameter::debuff), list.end());

    for (int t = 0; t < Game_Parameter::kAttackTypeCount; ++t)
        list[AT(t)] = float(t);
    EXPECT_EQ(list.size(), size_t(Game_Parameter::kAttackTypeCount));
}
