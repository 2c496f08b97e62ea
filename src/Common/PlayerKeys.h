#pragma once
// The player's profile keys, one row each, in the order of cPlayer's accessors:
//     X(accessor name, key text, table type, index shape, initial value, reset)
// The index shape names the indices and the range that initialisation covers (Plain has none). The
// initial value is Absent (initialisation leaves the key alone, so it reads as zero until written),
// Zero (0 or false) or StartColours (false, but true for the three colours a new player starts with at
// item level 0). Reset rows are set again by cPlayer::reset; every reset row is an initialised row.
// The accessors, profileInitFunc, reset and the tests are all derived from this one list.
#define SUNSTONES_PLAYER_KEYS(X)                                                                        \
    X(Scores, "pi_Scores", ULong, Plain, Zero, false)                                                   \
    X(LastScores, "pi_LastScores", ULong, Plain, Zero, false)                                           \
    X(Coins, "pi_Coins", ULong, Plain, Zero, false)                                                     \
    X(LastCoins, "pi_LastCoins", ULong, Plain, Absent, false)                                           \
    X(Stars, "pi_Stars", ULong, Plain, Zero, true)                                                      \
    X(LastStars, "pi_LastStars", ULong, Plain, Zero, true)                                              \
    X(TimePacks, "pi_TimePacks", ULong, Plain, Zero, true)                                              \
    X(Difficulty, "pi_Difficulty", ULong, Plain, Zero, true)                                            \
    X(MinDifficulty, "pi_MinDifficulty", ULong, Plain, Zero, true)                                      \
    X(RateAppOff, "pi_RateAppOff", Bool, Plain, Absent, false)                                          \
    X(FreeFbPost, "mo_FreeFbPost", Bool, Plain, Zero, false)                                            \
    X(FreeTweet, "mo_FreeTweet", Bool, Plain, Zero, false)                                              \
    X(FreeSubscription, "mo_FreeSubscription", Bool, Plain, Zero, false)                                \
    X(FreeTellAFriend, "mo_FreeTellAFriend", Bool, Plain, Zero, false)                                  \
    X(LevelsComplete, "gp_LevelsComplete", UInt, Plain, Absent, false)                                  \
    X(MaxLevelsComplete, "gp_MaxLevelsComplete", UInt, Plain, Absent, false)                            \
    X(HeartsCount, "gp_HeartsCount", UInt, Plain, Zero, true)                                           \
    X(HeartsLastLifeTime, "gp_HeartsLastLifeTime", Float, Plain, Zero, true)                            \
    X(HeartsProgressValue, "gp_HeartsProgressValue", Float, Plain, Zero, true)                          \
    X(LastRandomStage, "gp_LastRandomStage", Int, Plain, Zero, true)                                    \
    X(LastBackIndex, "gp_LastBackIndex", UInt, Plain, Absent, false)                                    \
    X(StoryComplete, "gp_StoryComplete", Bool, Plain, Zero, true)                                       \
    X(ActComplete, "gp_ActComplete", Bool, Act, Zero, true)                                             \
    X(CurrentAct, "gp_CurrentAct", UInt, Plain, Zero, true)                                             \
    X(CurrentStage, "gp_CurrentStage", UInt, Plain, Zero, true)                                         \
    X(LastPyramidStage, "gp_LastPyramidStage", UInt, Plain, Zero, true)                                 \
    X(ComicsState, "gp_ComicsState", UInt, Plain, Zero, true)                                           \
    X(EarnedStars, "gp_EarnedStars", ULong, Plain, Zero, true)                                          \
    X(LastEarnedStars, "gp_LastEarnedStars", ULong, Plain, Zero, true)                                  \
    X(HouseBuilded, "gp_HouseBuilded", Bool, House, Zero, true)                                         \
    X(HouseGrupped, "gp_HouseGrupped", Bool, House, Zero, true)                                         \
    X(HouseGruppedCount, "gp_HouseGruppedCount", UInt, Plain, Zero, true)                               \
    X(BlitzOpened, "gp_BlitzOpened", Bool, Plain, Zero, true)                                           \
    X(BlitzFriendsCount, "gp_BlitzFriendsCount", UInt, Plain, Absent, false)                            \
    X(BlitzWeekWin, "gp_BlitzWeekWin", Bool, Plain, Absent, false)                                      \
    X(ItemAvailable, "iu_ItemAvailable", Bool, ColourLevel, StartColours, true)                         \
    X(ItemUpgrade, "iu_ItemUpgrade", UInt, ColourLevel, Zero, true)                                     \
    X(ItemUpgraded, "iu_ItemUpgraded", Bool, ColourLevel, StartColours, true)                           \
    X(AllItemsUpgraded, "iu_AllItemsUpgraded", Bool, Plain, Zero, true)                                 \
    X(AchieveTaked, "ach_AchieveTaked", Bool, Achievement, Zero, false)                                 \
    X(AchievePostedFB, "ach_AchievePostedFB", Bool, Achievement, Zero, false)                           \
    X(AchievePostedTwitter, "ach_AchievePostedTwitter", Bool, Achievement, Zero, false)                 \
    X(UnlockedItemsCount, "ach_UnlockedItemsCount", UInt, Plain, Zero, true)                            \
    X(GoldGamesCount, "ach_GoldGamesCount", UInt, Plain, Zero, true)                                    \
    X(SilverGamesCount, "ach_SilverGamesCount", UInt, Plain, Zero, true)                                \
    X(BronzeGamesCount, "ach_BronzeGamesCount", UInt, Plain, Zero, true)                                \
    X(MaxMatchLength, "ach_MaxMatchLength", UInt, Plain, Zero, true)                                    \
    X(MaxComboLength, "ach_MaxComboLength", UInt, Plain, Absent, false)                                 \
    X(FacebookPosted, "ach_FacebookPosted", Bool, Plain, Zero, true)                                    \
    X(TwitterPosted, "ach_TwitterPosted", Bool, Plain, Zero, true)                                      \
    X(FreeCatchedWithOneMove, "ach_FreeCatchedWithOneMove", Bool, Plain, Zero, true)                    \
    X(MakeAllTopItemsPerGame, "ach_MakeAllTopItemsPerGame", Bool, Plain, Zero, true)                    \
    X(MaxUsesOfOneFrog, "ach_MaxUsesOfOneFrog", UInt, Plain, Zero, true)                                \
    X(MaxUnformalsDestroyedByOneBomb, "ach_MaxUnformalsDestroyedByOneBomb", UInt, Plain, Zero, true)    \
    X(MaxMatchLengthByOneSnake, "ach_MaxMatchLengthByOneSnake", UInt, Plain, Zero, true)                \
    X(TutorialShowed, "tut_TutorialShowed", Bool, Tip, Zero, true)                                      \
    X(NibiruClickCount, "Nibiru_click_count", UInt, Plain, Absent, false)                               \
    X(FirstPurchase, "firstPurchase", Bool, Plain, Absent, false)                                       \
    X(PurchasesCount, "purchasesCount", UInt, Plain, Absent, false)
