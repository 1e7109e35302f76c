// The scoreboard sort of the game's game state: rows ordered by kill/death ratio, rows without deaths first,
// every row kept whole and the caller's array left alone.
#include "KestovarGameStateBase.h"

#include "GameFramework/PlayerState.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace
{

using FCounts = std::pair<int32, int32>;

std::vector<FCounts> CountsOf(const TArray<FScoreboardEntry>& Board)
{
    std::vector<FCounts> Result;
    for (const FScoreboardEntry& Entry : Board)
    {
        Result.emplace_back(Entry.Kills, Entry.Deaths);
    }
    return Result;
}

class ScoreboardTest : public testing::Test
{
protected:
    void SetUp() override { ProcessNewlyLoadedUObjects(); }

    // The sort reads nothing of the object, so the class defaults serve.
    static AKestovarGameStateBase* State() { return GetMutableDefault<AKestovarGameStateBase>(); }

    static TArray<FScoreboardEntry> Board(const std::vector<FCounts>& Counts)
    {
        TArray<FScoreboardEntry> Result;
        int32 Index = 0;
        for (const FCounts& Count : Counts)
        {
            FScoreboardEntry Entry;
            Entry.Name = FString(TEXT("P")) + FString::FromInt(Index++);
            Entry.Kills = Count.first;
            Entry.Deaths = Count.second;
            Result.Add(Entry);
        }
        return Result;
    }
};

TEST_F(ScoreboardTest, ADefaultEntryIsEmpty)
{
    const FScoreboardEntry Entry;
    EXPECT_EQ(Entry.Player, nullptr);
    EXPECT_TRUE(Entry.Name.IsEmpty());
    EXPECT_EQ(Entry.Kills, 0);
    EXPECT_EQ(Entry.Deaths, 0);
}

struct FOrderCase
{
    const char* Name;
    std::vector<FCounts> Input;
    // Rows whose relative order is defined, in the order they must come out.
    std::vector<FCounts> Expected;
};

class ScoreboardOrderTest : public ScoreboardTest, public testing::WithParamInterface<FOrderCase>
{
};

TEST_P(ScoreboardOrderTest, RowsComeOutByKillDeathRatio)
{
    const FOrderCase& Case = GetParam();
    EXPECT_EQ(CountsOf(State()->SortScoreboardByKillDeathRatio(Board(Case.Input))), Case.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreboardOrderTest,
    testing::Values(
        FOrderCase{"Empty", {}, {}}, FOrderCase{"OneRow", {{3, 4}}, {{3, 4}}},
        FOrderCase{"MixedGroups", {{5, 0}, {10, 2}, {3, 0}, {1, 1}}, {{5, 0}, {3, 0}, {10, 2}, {1, 1}}},
        FOrderCase{"NoDeathsBeatsAnyRatio", {{7, 1}, {0, 0}}, {{0, 0}, {7, 1}}},
        FOrderCase{"AllWithoutDeathsByKills", {{1, 0}, {9, 0}, {4, 0}, {0, 0}}, {{9, 0}, {4, 0}, {1, 0}, {0, 0}}},
        FOrderCase{"RatiosNotKills", {{10, 10}, {3, 1}, {5, 2}, {1, 3}}, {{3, 1}, {5, 2}, {10, 10}, {1, 3}}},
        FOrderCase{"NegativeKillsAfterZeroRatio", {{-2, 1}, {0, 5}, {1, 1}}, {{1, 1}, {0, 5}, {-2, 1}}},
        FOrderCase{"NegativeKillsWithoutDeathsStayFirst", {{3, 1}, {-1, 0}, {2, 0}}, {{2, 0}, {-1, 0}, {3, 1}}},
        // Products beyond 32 bits still compare right: 46341 / 46340 is above 46340 / 46341.
        FOrderCase{"LargeCounts",
                   {{46340, 46341}, {46341, 46340}, {INT_MAX, 1}},
                   {{INT_MAX, 1}, {46341, 46340}, {46340, 46341}}},
        // A death count below zero is no real count: such rows go last, most kills first.
        FOrderCase{"NegativeDeathsLast", {{1, -1}, {0, 3}, {5, -2}, {2, 0}}, {{2, 0}, {0, 3}, {5, -2}, {1, -1}}}),
    [](const testing::TestParamInfo<FOrderCase>& Info) { return std::string(Info.param.Name); });

struct FTieCase
{
    const char* Name;
    std::vector<FCounts> Input;
};

class ScoreboardTieTest : public ScoreboardTest, public testing::WithParamInterface<FTieCase>
{
};

// Rows that rank the same may come out in any order; each still comes out exactly once.
TEST_P(ScoreboardTieTest, EqualRowsAreAllKept)
{
    const FTieCase& Case = GetParam();
    const TArray<FScoreboardEntry> Sorted = State()->SortScoreboardByKillDeathRatio(Board(Case.Input));
    std::vector<FCounts> Actual = CountsOf(Sorted);
    std::vector<FCounts> Expected = Case.Input;
    std::sort(Actual.begin(), Actual.end());
    std::sort(Expected.begin(), Expected.end());
    EXPECT_EQ(Actual, Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreboardTieTest,
                         testing::Values(FTieCase{"EqualRatios", {{4, 2}, {2, 1}, {8, 4}}},
                                         FTieCase{"NoDeathsEqualKills", {{3, 0}, {3, 0}, {3, 0}}},
                                         FTieCase{"NoKillsSomeDeaths", {{0, 1}, {0, 7}, {0, 2}, {0, 40}}}),
                         [](const testing::TestParamInfo<FTieCase>& Info) { return std::string(Info.param.Name); });

// More rows than the sort handles by insertion, with many ties and extreme counts, so the partitioning and
// heap paths run: the result must be ordered and hold every row, with its player and name, exactly once.
TEST_F(ScoreboardTest, ALargeBoardKeepsEveryRowWholeAndTheCallersArrayUnchanged)
{
    APlayerState* const Player = GetMutableDefault<APlayerState>();
    std::vector<FCounts> Counts;
    const int32 Values[] = {0, 1, 2, 3, -1, 7, 46341, INT_MAX, INT_MIN};
    for (int32 Kills : Values)
    {
        for (int32 Deaths : Values)
        {
            Counts.emplace_back(Kills, Deaths);
        }
    }
    TArray<FScoreboardEntry> Input = Board(Counts);
    Input[0].Player = Player;
    const TArray<FScoreboardEntry> Copy = Input;

    const TArray<FScoreboardEntry> Sorted = State()->SortScoreboardByKillDeathRatio(Input);

    ASSERT_EQ(Input.Num(), Copy.Num());
    for (int32 Index = 0; Index < Input.Num(); ++Index)
    {
        EXPECT_EQ(Input[Index].Name, Copy[Index].Name);
        EXPECT_EQ(Input[Index].Kills, Copy[Index].Kills);
        EXPECT_EQ(Input[Index].Deaths, Copy[Index].Deaths);
    }
    ASSERT_EQ(Sorted.Num(), Input.Num());
    std::vector<std::string> Names;
    for (const FScoreboardEntry& Entry : Sorted)
    {
        // The name tells which input row this is; its counts and player travel with it.
        const int32 Row = std::stoi(Entry.Name.ToUtf8().substr(1));
        ASSERT_GE(Row, 0);
        ASSERT_LT(Row, Input.Num());
        EXPECT_EQ(Entry.Kills, Input[Row].Kills);
        EXPECT_EQ(Entry.Deaths, Input[Row].Deaths);
        EXPECT_EQ(Entry.Player, Row == 0 ? Player : nullptr);
        Names.push_back(Entry.Name.ToUtf8());
    }
    std::sort(Names.begin(), Names.end());
    EXPECT_EQ(std::adjacent_find(Names.begin(), Names.end()), Names.end());
    // Groups in order: no deaths, then deaths, then negative deaths.
    auto Group = [](const FScoreboardEntry& Entry) { return Entry.Deaths == 0 ? 0 : (Entry.Deaths > 0 ? 1 : 2); };
    for (int32 Index = 1; Index < Sorted.Num(); ++Index)
    {
        EXPECT_LE(Group(Sorted[Index - 1]), Group(Sorted[Index])) << Index;
    }
}

} // namespace
