/*
 * Checks the hash containers TMap and TSet: lookup, replacement, removal, ordering and set
 * algebra. The map tests return to one rule from several sides: pairs keep their insertion order,
 * and removing or sorting them must leave key lookup consistent with their new positions. They
 * therefore inspect both the visiting order and lookups afterwards.
 */
#include "Containers/Map.h"
#include "Containers/Set.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

#include <gtest/gtest.h>

namespace
{
TEST(Map, AddFindAndReplace)
{
    TMap<FName, int32> Map;
    EXPECT_EQ(Map.Add(FName(TEXT("Fire")), 1), 1);
    Map.Add(FName(TEXT("Jump")), 2);
    // ASSERT rather than EXPECT, because the next line dereferences the result of a lookup.
    ASSERT_NE(Map.Find(FName(TEXT("fire"))), nullptr) << "name keys ignore case";
    EXPECT_EQ(*Map.Find(FName(TEXT("Fire"))), 1);
    Map.Add(FName(TEXT("Fire")), 10);
    EXPECT_EQ(Map.Num(), 2) << "adding an existing key replaces its value";
    EXPECT_EQ(Map.FindRef(FName(TEXT("Fire"))), 10);
    // A missing key yields a default value and adds nothing; the count of 3 further down confirms
    // this, since the one new key there comes from FindOrAdd.
    EXPECT_EQ(Map.FindRef(FName(TEXT("Missing"))), 0);
    EXPECT_EQ(Map.Find(FName(TEXT("Missing"))), nullptr);
    EXPECT_FALSE(Map.Contains(FName(TEXT("Missing"))));
    EXPECT_EQ(Map.FindOrAdd(FName(TEXT("Reload"))), 0);
    EXPECT_EQ(Map.Num(), 3);
    EXPECT_EQ(Map[FName(TEXT("Jump"))], 2);
    // Searches by value and returns the key, the reverse of Find.
    ASSERT_NE(Map.FindKey(2), nullptr);
    EXPECT_EQ(*Map.FindKey(2), FName(TEXT("Jump")));
}

TEST(Map, IterationFollowsInsertionOrderAcrossRemovals)
{
    TMap<int32, FString> Map;
    for (int32 Key : {5, 1, 9, 3, 7})
    {
        Map.Add(Key, FString::FromInt(Key));
    }
    EXPECT_EQ(Map.Remove(9), 1);
    EXPECT_EQ(Map.Remove(9), 0);
    // The new pair goes to the end and does not reuse the place 9 left, giving 5, 1, 3, 7, 4.
    Map.Add(4, TEXT("4"));
    TArray<int32> Keys;
    for (const auto& Pair : Map)
    {
        Keys.Add(Pair.Key);
        EXPECT_EQ(Pair.Value, FString::FromInt(Pair.Key));
    }
    EXPECT_EQ(Keys, (TArray<int32>{5, 1, 3, 7, 4}));
    for (int32 Key : Keys)
    {
        EXPECT_TRUE(Map.Contains(Key)) << "removal reindexes the pairs after it";
    }
}

TEST(Map, IteratorRemovesWhileWalking)
{
    TMap<int32, int32> Map;
    for (int32 Key = 0; Key < 10; ++Key)
    {
        Map.Add(Key, Key * Key);
    }
    for (auto It = Map.CreateIterator(); It; ++It)
    {
        if (It.Key() % 3 == 0)
        {
            // After a removal the loop's ++It must land on the pair that followed the removed one.
            // Removing 0 covers the first pair and 9 the last, where the walk has to end cleanly.
            It.RemoveCurrent();
        }
    }
    TArray<int32> Keys;
    Map.GetKeys(Keys);
    EXPECT_EQ(Keys, (TArray<int32>{1, 2, 4, 5, 7, 8}));
    // Key 8 moved forward by three places as 0, 3 and 6 went, yet must still be found.
    EXPECT_EQ(Map.FindRef(8), 64);
}

TEST(Map, RemoveAndCopyValueAndSorting)
{
    TMap<FString, int32> Map;
    Map.Add(TEXT("b"), 2);
    Map.Add(TEXT("a"), 3);
    Map.Add(TEXT("c"), 1);
    int32 Value = 0;
    EXPECT_TRUE(Map.RemoveAndCopyValue(TEXT("b"), Value));
    EXPECT_EQ(Value, 2);
    EXPECT_FALSE(Map.RemoveAndCopyValue(TEXT("b"), Value));
    Map.Add(TEXT("b"), 0);
    Map.KeySort([](const FString& A, const FString& B) { return A < B; });
    TArray<FString> Keys;
    Map.GetKeys(Keys);
    EXPECT_EQ(Keys, (TArray<FString>{TEXT("a"), TEXT("b"), TEXT("c")}));
    // Reorders the pairs from a, b, c with values 3, 0, 1 to b, c, a with values 0, 1, 3.
    Map.ValueSort([](int32 A, int32 B) { return A < B; });
    TArray<int32> Values;
    Map.GenerateValueArray(Values);
    EXPECT_EQ(Values, (TArray<int32>{0, 1, 3}));
    EXPECT_EQ(Map.FindRef(TEXT("a")), 3) << "sorting keeps the index consistent";
}

TEST(Map, CompareIgnoresOrder)
{
    TMap<int32, int32> A = {{1, 10}, {2, 20}};
    TMap<int32, int32> B = {{2, 20}, {1, 10}};
    EXPECT_TRUE(A.OrderIndependentCompareEqual(B));
    // Key 1 exists already, so this changes its value and leaves the count equal; the comparison
    // must look at values too.
    B.Add(1, 11);
    EXPECT_FALSE(A.OrderIndependentCompareEqual(B));
}

TEST(MapDeathTest, MissingKeyThroughIndexingStops)
{
    TMap<int32, int32> Map;
    EXPECT_DEATH((void)Map[3], "Map key not found");
}

TEST(Set, AddContainsRemove)
{
    TSet<FString> Set;
    // Starts true, so the first Add has to write false for the check to pass.
    bool bAlready = true;
    Set.Add(TEXT("Red1"), &bAlready);
    EXPECT_FALSE(bAlready);
    Set.Add(TEXT("Red1"), &bAlready);
    EXPECT_TRUE(bAlready);
    Set.Add(TEXT("Blue2"));
    Set.Add(TEXT("Green3"));
    EXPECT_EQ(Set.Num(), 3);
    EXPECT_TRUE(Set.Contains(TEXT("Blue2")));
    EXPECT_EQ(Set.Remove(TEXT("Red1")), 1);
    EXPECT_EQ(Set.Remove(TEXT("Red1")), 0);
    EXPECT_EQ(Set.Array(), (TArray<FString>{TEXT("Blue2"), TEXT("Green3")}));
    ASSERT_NE(Set.Find(TEXT("Green3")), nullptr);
    EXPECT_EQ(*Set.Find(TEXT("Green3")), TEXT("Green3"));
}

TEST(Set, Algebra)
{
    const TSet<int32> A = {1, 2, 3};
    const TSet<int32> B = {2, 3, 4};
    EXPECT_EQ(A.Intersect(B), (TSet<int32>{2, 3}));
    EXPECT_EQ(A.Union(B), (TSet<int32>{1, 2, 3, 4}));
    EXPECT_EQ(A.Difference(B), (TSet<int32>{1}));
    EXPECT_TRUE(A.Includes(TSet<int32>{1, 3}));
    // Sharing 2 and 3 is not enough: 4 is missing from A.
    EXPECT_FALSE(A.Includes(B));
}

TEST(Set, PointerKeys)
{
    int32 First = 0;
    int32 Second = 0;
    // Both integers hold 0, so a count of 2 shows that pointers are compared by address, not by
    // what they point to.
    TSet<int32*> Set = {&First, &Second, &First};
    EXPECT_EQ(Set.Num(), 2);
    EXPECT_TRUE(Set.Contains(&Second));
}
} // namespace
