/*
 * Checks TArray's contents, indices, addresses, capacity and object lifetimes, largely with an
 * element type that counts its live instances. Tests on the ArrayTest fixture build arrays through
 * Make, change them, and flatten them through ValuesOf to compare with plain vectors. The static
 * counter is shared state: SetUp zeroes it and TearDown requires zero again, which works because
 * the locals of a test body are destroyed before TearDown runs. The death tests stand outside the
 * fixture and use plain integers.
 */
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Templates/UniquePtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

namespace
{
// Counts live instances, so tests can see leaks and double destruction.
struct FTracked
{
    static inline int32 Live = 0;
    int32 Value = 0;
    std::string Payload;

    FTracked() { ++Live; }
    // The text length follows from the value, so a lost or moved-from payload shows up by its
    // size: 7 gives 7 % 50 + 20 = 27 characters. InValue % 50 must not fall below -20, or the
    // unsigned sum wraps to a huge length.
    explicit FTracked(int32 InValue) : Value(InValue), Payload(static_cast<size_t>(InValue % 50) + 20, 'p') { ++Live; }
    FTracked(const FTracked& Other) : Value(Other.Value), Payload(Other.Payload) { ++Live; }
    // The moved-from object still counts as live until its own destructor runs, so an array that
    // relocates elements must also destroy the old ones to keep the count right.
    FTracked(FTracked&& Other) noexcept : Value(Other.Value), Payload(std::move(Other.Payload)) { ++Live; }
    // Assignment neither creates nor ends an object, so both assignment operators can stay
    // defaulted and leave Live alone.
    FTracked& operator=(const FTracked&) = default;
    FTracked& operator=(FTracked&&) noexcept = default;
    ~FTracked() { --Live; }
    // Payload takes no part in comparisons; a test that cares about it has to check its size
    // itself.
    bool operator==(const FTracked& Other) const { return Value == Other.Value; }
    bool operator<(const FTracked& Other) const { return Value < Other.Value; }
};

class ArrayTest : public testing::Test
{
protected:
    void SetUp() override { FTracked::Live = 0; }
    // Above zero means leaked elements, below zero means a destructor ran more often than a
    // constructor.
    void TearDown() override { EXPECT_EQ(FTracked::Live, 0) << "every element constructed was destroyed once"; }

    static TArray<FTracked> Make(std::initializer_list<int32> Values)
    {
        TArray<FTracked> Result;
        for (const int32 Value : Values)
        {
            Result.Emplace(Value);
        }
        return Result;
    }

    // Walks the array through its own iterators, so a match also confirms the element order and
    // the range that begin() and end() span.
    static std::vector<int32> ValuesOf(const TArray<FTracked>& Array)
    {
        std::vector<int32> Values;
        for (const FTracked& Item : Array)
        {
            Values.push_back(Item.Value);
        }
        return Values;
    }
};

TEST_F(ArrayTest, AddReturnsIndexAndGrowsContiguously)
{
    TArray<FTracked> Array;
    for (int32 Index = 0; Index < 100; ++Index)
    {
        EXPECT_EQ(Array.Emplace(Index), Index);
    }
    ASSERT_EQ(Array.Num(), 100);
    // The iterator distance and the address of element 57 together show one contiguous block.
    EXPECT_EQ(Array.end() - Array.begin(), 100);
    EXPECT_EQ(Array.GetData() + 57, &Array[57]);
    EXPECT_EQ(Array[57].Value, 57);
    // Growth along the way moved elements to new blocks; exactly 100 shows that the old copies
    // were destroyed.
    EXPECT_EQ(FTracked::Live, 100);
}

TEST_F(ArrayTest, AddingAnElementOfTheSameArraySurvivesReallocation)
{
    TArray<FTracked> Array = Make({7});
    for (int32 Round = 0; Round < 40; ++Round)
    {
        // The argument refers to the array's own storage. When the add has to grow, the element
        // must be copied before the old block goes away, or the source would dangle.
        Array.Add(Array[0]);
        Array.Add(Array.Last());
    }
    // One initial element plus 40 rounds of two adds gives 81.
    EXPECT_EQ(Array.Num(), 81);
    EXPECT_TRUE(std::all_of(Array.begin(), Array.end(),
                            [](const FTracked& Item) { return Item.Value == 7 && Item.Payload.size() == 27; }));
    // Here the source sits inside the range that shifts right to open slot 0, so it moves while it
    // is being inserted.
    Array.Insert(Array[40], 0);
    EXPECT_EQ(Array[0].Payload.size(), 27u);
    // The source's count grows with the destination, so it must be read once up front: 82 elements
    // become 164.
    Array.Append(Array);
    EXPECT_EQ(Array.Num(), 164);
}

TEST_F(ArrayTest, GetRefAddsReferToTheGrownStorage)
{
    // Each add below reallocates; the reference must name the new element, not the old storage.
    TArray<FTracked> Array;
    for (int32 Index = 0; Index < 40; ++Index)
    {
        // The four branches take turns, ten elements each, and all yield an lvalue, so Added binds
        // to the element itself and not to a temporary. The zeroed and defaulted forms must also
        // construct their elements, as the final live count would otherwise be off.
        FTracked& Added = (Index % 4 == 0)   ? Array.Emplace_GetRef(Index)
                          : (Index % 4 == 1) ? Array.Add_GetRef(FTracked(Index))
                          : (Index % 4 == 2) ? Array.AddDefaulted_GetRef()
                                             : Array.AddZeroed_GetRef();
        EXPECT_EQ(&Added, &Array.Last());
        Added.Value = Index;
    }
    // Reading back after the last growth confirms that the writes through Added reached the array.
    for (int32 Index = 0; Index < 40; ++Index)
    {
        EXPECT_EQ(Array[Index].Value, Index);
    }
}

TEST_F(ArrayTest, SortsWithTheStandardLibrary)
{
    TArray<FTracked> Array = Make({5, 3, 9, 1, 7, 3});
    // Needs random access iterators and swappable elements; the default order comes from
    // FTracked's operator<.
    std::sort(Array.begin(), Array.end());
    EXPECT_EQ(ValuesOf(Array), (std::vector<int32>{1, 3, 3, 5, 7, 9}));
    Array.Sort([](const FTracked& A, const FTracked& B) { return A.Value > B.Value; });
    EXPECT_EQ(ValuesOf(Array), (std::vector<int32>{9, 7, 5, 3, 3, 1}));
    Array.StableSort();
    EXPECT_EQ(ValuesOf(Array), (std::vector<int32>{1, 3, 3, 5, 7, 9}));
}

TEST_F(ArrayTest, InsertAtEveryPosition)
{
    // The upper bound is included: position 3 equals the element count and inserts at the end.
    for (int32 Position = 0; Position <= 3; ++Position)
    {
        TArray<FTracked> Array = Make({0, 1, 2});
        EXPECT_EQ(Array.Insert(FTracked(99), Position), Position);
        std::vector<int32> Expected = {0, 1, 2};
        Expected.insert(Expected.begin() + Position, 99);
        EXPECT_EQ(ValuesOf(Array), Expected) << "position " << Position;
    }
    TArray<FTracked> Array = Make({0, 3});
    // Inserting a whole array keeps its inner order: {1, 2} placed at 1 in {0, 3} gives {0, 1, 2,
    // 3}.
    Array.Insert(Make({1, 2}), 1);
    EXPECT_EQ(ValuesOf(Array), (std::vector<int32>{0, 1, 2, 3}));
}

// One row drives both removal forms. For "Several", removing 2 from {2, 1, 2, 2, 3, 2} drops four
// elements and leaves {1, 3}, while the single form drops the first match and leaves {1, 2, 2, 3,
// 2}.
struct FRemoveCase
{
    const char* Name;
    std::vector<int32> Start;
    int32 Item;
    int32 ExpectedRemove;
    std::vector<int32> AfterRemove;
    std::vector<int32> AfterRemoveSingle;
};

TEST_F(ArrayTest, RemoveTable)
{
    const FRemoveCase Cases[] = {
        {"None", {1, 2, 3}, 9, 0, {1, 2, 3}, {1, 2, 3}},
        {"One", {1, 2, 3}, 2, 1, {1, 3}, {1, 3}},
        {"Several", {2, 1, 2, 2, 3, 2}, 2, 4, {1, 3}, {1, 2, 2, 3, 2}},
        {"All", {4, 4}, 4, 2, {}, {4}},
        {"Empty", {}, 4, 0, {}, {}},
    };
    for (const FRemoveCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        TArray<int32> Array(Case.Start.data(), static_cast<int32>(Case.Start.size()));
        // Copied before the first removal, so both forms start from the same contents; it also
        // shows that the copy has storage of its own.
        TArray<int32> Single = Array;
        EXPECT_EQ(Array.Remove(Case.Item), Case.ExpectedRemove);
        EXPECT_EQ(std::vector<int32>(Array.begin(), Array.end()), Case.AfterRemove);
        EXPECT_EQ(Single.RemoveSingle(Case.Item), Case.ExpectedRemove > 0 ? 1 : 0);
        EXPECT_EQ(std::vector<int32>(Single.begin(), Single.end()), Case.AfterRemoveSingle);
    }
}

TEST_F(ArrayTest, RemoveGivenAnElementOfTheArrayRemovesEveryCopy)
{
    TArray<FTracked> Array = Make({4, 1, 4, 4});
    // The argument lives in slot 0, which the removal itself overwrites or destroys. Comparing
    // later elements against that slot could miss the remaining 4s, so the value has to outlive
    // the compaction.
    EXPECT_EQ(Array.Remove(Array[0]), 3);
    EXPECT_EQ(ValuesOf(Array), (std::vector<int32>{1}));
}

TEST_F(ArrayTest, RemoveAtAndRemoveAllKeepOrder)
{
    TArray<FTracked> Array = Make({0, 1, 2, 3, 4, 5, 6});
    Array.RemoveAt(1);
    // Indices refer to the array after the previous call: {0, 2, 3, 4, 5, 6} loses 3 and 4 here.
    Array.RemoveAt(2, 2);
    EXPECT_EQ(ValuesOf(Array), (std::vector<int32>{0, 2, 5, 6}));
    EXPECT_EQ(Array.RemoveAll([](const FTracked& Item) { return Item.Value % 2 == 0; }), 3);
    EXPECT_EQ(ValuesOf(Array), (std::vector<int32>{5}));
    TArray<FTracked> Swapped = Make({0, 1, 2, 3});
    // The last element fills the gap instead of the tail shifting down, so order is given up: 3
    // lands in slot 0.
    Swapped.RemoveAtSwap(0);
    EXPECT_EQ(ValuesOf(Swapped), (std::vector<int32>{3, 1, 2}));
}

TEST_F(ArrayTest, SearchFamily)
{
    // Being const, the array also shows that the whole search family is callable without write
    // access. The value 20 occurs twice to tell first from last.
    const TArray<FTracked> Array = Make({10, 20, 30, 20});
    EXPECT_EQ(Array.Find(FTracked(20)), 1);
    EXPECT_EQ(Array.FindLast(FTracked(20)), 3);
    EXPECT_EQ(Array.Find(FTracked(99)), INDEX_NONE);
    int32 Index = 0;
    EXPECT_TRUE(Array.Find(FTracked(30), Index));
    EXPECT_EQ(Index, 2);
    EXPECT_EQ(Array.IndexOfByKey(FTracked(10)), 0);
    EXPECT_EQ(Array.IndexOfByPredicate([](const FTracked& Item) { return Item.Value > 15; }), 1);
    const FTracked* Found = Array.FindByPredicate([](const FTracked& Item) { return Item.Value == 30; });
    ASSERT_NE(Found, nullptr);
    // The result points into the array's storage, not at a copy.
    EXPECT_EQ(Found, &Array[2]);
    EXPECT_EQ(Array.FindByPredicate([](const FTracked&) { return false; }), nullptr);
    EXPECT_TRUE(Array.Contains(FTracked(10)));
    EXPECT_TRUE(Array.ContainsByPredicate([](const FTracked& Item) { return Item.Value == 20; }));
    EXPECT_FALSE(Array.ContainsByPredicate([](const FTracked& Item) { return Item.Value == 21; }));
    EXPECT_EQ(Array.FilterByPredicate([](const FTracked& Item) { return Item.Value == 20; }).Num(), 2);
}

TEST_F(ArrayTest, AddUniqueReturnsTheExistingIndex)
{
    TArray<FString> Names;
    EXPECT_EQ(Names.AddUnique(TEXT("a")), 0);
    EXPECT_EQ(Names.AddUnique(TEXT("b")), 1);
    EXPECT_EQ(Names.AddUnique(TEXT("a")), 0);
    EXPECT_EQ(Names.Num(), 2);
}

TEST_F(ArrayTest, SizingOperations)
{
    TArray<int32> Array;
    // Returns the index of the first new element, not the new count; the same holds for
    // AddDefaulted below, which returns 3.
    EXPECT_EQ(Array.AddZeroed(3), 0);
    EXPECT_EQ(Array, (TArray<int32>{0, 0, 0}));
    EXPECT_EQ(Array.AddDefaulted(2), 3);
    EXPECT_EQ(Array.Num(), 5);
    EXPECT_EQ(Array[4], 0) << "defaulted scalars are value-initialised";
    Array.SetNum(2);
    EXPECT_EQ(Array.Num(), 2);
    Array.SetNumZeroed(4);
    EXPECT_EQ(Array, (TArray<int32>{0, 0, 0, 0}));
    Array.Reserve(100);
    EXPECT_GE(Array.Max(), 100);
    Array.Reset();
    EXPECT_EQ(Array.Num(), 0);
    EXPECT_GE(Array.Max(), 100) << "Reset keeps the storage";
    Array.Empty();
    EXPECT_EQ(Array.Max(), 0);
    // The value comes first and the count second.
    Array.Init(7, 3);
    EXPECT_EQ(Array, (TArray<int32>{7, 7, 7}));
}

TEST_F(ArrayTest, StackOperations)
{
    TArray<FTracked> Array = Make({1, 2, 3});
    EXPECT_EQ(Array.Last().Value, 3);
    // The argument counts back from the end, so Last(1) is the element before the last.
    EXPECT_EQ(Array.Last(1).Value, 2);
    EXPECT_EQ(Array.Top().Value, 3);
    EXPECT_EQ(Array.Pop().Value, 3);
    EXPECT_EQ(Array.Num(), 2);
    Array.Push(FTracked(8));
    EXPECT_EQ(Array.Last().Value, 8);
    EXPECT_TRUE(Array.IsValidIndex(2));
    EXPECT_FALSE(Array.IsValidIndex(3));
    EXPECT_FALSE(Array.IsValidIndex(-1));
}

TEST_F(ArrayTest, CopyMoveAndCompare)
{
    TArray<FTracked> Original = Make({1, 2});
    TArray<FTracked> Copy = Original;
    EXPECT_EQ(Copy, Original);
    Copy[0].Value = 5;
    EXPECT_NE(Copy, Original);
    const FTracked* Storage = Original.GetData();
    TArray<FTracked> Moved = std::move(Original);
    EXPECT_EQ(Moved.GetData(), Storage) << "moving hands over the storage without copying";
    EXPECT_TRUE(Original.IsEmpty());
    // Self-assignment must not free the storage before reading from it.
    Moved = Moved;
    EXPECT_EQ(Moved.Num(), 2);
    TArray<FTracked> Appended = Make({0});
    Appended += Make({1, 2});
    EXPECT_EQ(ValuesOf(Appended), (std::vector<int32>{0, 1, 2}));
}

TEST_F(ArrayTest, BoolElementsAreRealReferences)
{
    TArray<bool> Flags;
    Flags.Add(false);
    Flags.Add(true);
    // Unlike std::vector<bool>, which packs bits behind proxy objects, each flag is a separate
    // bool, so references and pointers to elements work.
    bool& First = Flags[0];
    First = true;
    EXPECT_TRUE(Flags[0]);
    bool* Data = Flags.GetData();
    EXPECT_EQ(Data + 1, &Flags[1]);
}

TEST_F(ArrayTest, MoveOnlyElements)
{
    // The elements cannot be copied, so growth and removal have to move them. Each pointer owns
    // one FTracked, which makes Live count the owners: 2 + 20 - 1 = 21 after the removal.
    TArray<TUniquePtr<FTracked>> Owners;
    Owners.Add(MakeUnique<FTracked>(1));
    Owners.Emplace(MakeUnique<FTracked>(2));
    for (int32 Index = 0; Index < 20; ++Index)
    {
        Owners.Add(MakeUnique<FTracked>(Index));
    }
    Owners.RemoveAt(0);
    EXPECT_EQ(Owners[0]->Value, 2);
    EXPECT_EQ(FTracked::Live, 21);
    Owners.Empty();
}

TEST_F(ArrayTest, RangeForVisitsInOrder)
{
    TArray<int32> Array = {3, 1, 4, 1, 5};
    int32 Sum = 0;
    for (int32& Value : Array)
    {
        Value *= 2;
        Sum += Value;
    }
    EXPECT_EQ(Sum, 28);
    // The loop took references, so the doubled values are in the array: 2 * (3 + 1 + 4 + 1 + 5) =
    // 28.
    EXPECT_EQ(std::accumulate(Array.begin(), Array.end(), 0), 28);
}

// EXPECT_DEATH runs its statement in a child process and matches the message on stderr, so the
// arrays here are unchanged between checks.
TEST(ArrayDeathTest, OutOfBoundsAccessStopsWithAMessage)
{
    TArray<int32> Array = {1, 2, 3};
    EXPECT_DEATH((void)Array[3], "Array index out of bounds: 3 into an array of size 3");
    EXPECT_DEATH((void)Array[-1], "Array index out of bounds: -1");
    TArray<int32> Empty;
    EXPECT_DEATH((void)Empty.Pop(), "Array index out of bounds");
    // Index 2 is valid by itself, but two elements from there would end at 4, past the size of 3.
    EXPECT_DEATH(Array.RemoveAt(2, 2), "Array index out of bounds");
}
} // namespace
