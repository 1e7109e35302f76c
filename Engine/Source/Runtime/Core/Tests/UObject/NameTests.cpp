/*
 * Tests for FName, covering construction from wide, narrow and FString text, equality and ordering
 * without regard to case, the empty forms that become None, and use as a set key. Names go into a
 * table that outlives each test, so the tests on table growth compare GetNumNames with a count
 * taken just before instead of a fixed number. Many texts carry a _NameTest suffix, which keeps
 * them apart from names that other code may have interned already.
 */
#include "Containers/Set.h"
#include "UObject/NameTypes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
TEST(Name, EqualTextsInAnyCaseAreOneName)
{
    const FName First(TEXT("GripPoint_NameTest"));
    const FName Second(TEXT("grippoint_nametest"));
    const FName Third(FString(TEXT("GRIPPOINT_NAMETEST")));
    EXPECT_EQ(First, Second);
    EXPECT_EQ(First, Third);
    EXPECT_EQ(First.GetComparisonIndex(), Second.GetComparisonIndex());
    EXPECT_EQ(Second.ToString(), TEXT("GripPoint_NameTest")) << "the first spelling is the one shown";
    EXPECT_EQ(GetTypeHash(First), GetTypeHash(Second));
}

TEST(Name, DifferentTextsAreDifferentNames)
{
    EXPECT_NE(FName(TEXT("Fire")), FName(TEXT("Fire2")));
    EXPECT_NE(FName(TEXT("_FP_GripPoint")), FName(TEXT("FP_GripPoint")));
}

TEST(Name, InterningAddsOnlyNewTexts)
{
    const FName Made(TEXT("InternedOnce_NameTest"));
    // Counted after Made is interned, so the five rounds in another casing must leave it unchanged
    // and Fresh must raise it by exactly one.
    const int32 Before = FName::GetNumNames();
    for (int32 Round = 0; Round < 5; ++Round)
    {
        EXPECT_EQ(FName(TEXT("internedonce_nametest")), Made);
    }
    EXPECT_EQ(FName::GetNumNames(), Before);
    const FName Fresh(TEXT("InternedFresh_NameTest"));
    EXPECT_EQ(FName::GetNumNames(), Before + 1);
    (void)Fresh;
}

TEST(Name, NoneFromEveryEmptySource)
{
    const FName Cases[] = {FName(),
                           FName(NAME_None),
                           FName(TEXT("")),
                           FName(FString()),
                           FName(TEXT("None")),
                           FName(TEXT("nOnE")),
                           FName(static_cast<const TCHAR*>(nullptr)),
                           FName("")};
    for (const FName& Name : Cases)
    {
        EXPECT_TRUE(Name.IsNone());
        // None still counts as valid, so IsValid is not the opposite of IsNone.
        EXPECT_TRUE(Name.IsValid());
        EXPECT_EQ(Name, NAME_None);
        EXPECT_EQ(Name.ToString(), TEXT("None"));
        // None must sit at comparison index 0 whichever constructor made it.
        EXPECT_EQ(Name.GetComparisonIndex(), 0);
    }
    EXPECT_FALSE(FName(TEXT("GripPoint")).IsNone());
}

TEST(Name, FindDoesNotAdd)
{
    const int32 Before = FName::GetNumNames();
    // A find for an unknown text gives None, and the count below shows that it left no entry
    // behind.
    EXPECT_TRUE(FName(TEXT("NeverRegistered_NameTest"), FNAME_Find).IsNone());
    EXPECT_EQ(FName::GetNumNames(), Before);
    const FName Added(TEXT("Registered_NameTest"));
    EXPECT_EQ(FName(TEXT("REGISTERED_NAMETEST"), FNAME_Find), Added);
}

TEST(Name, CompareWithTextDoesNotIntern)
{
    const FName Name(TEXT("Jump"));
    const int32 Before = FName::GetNumNames();
    EXPECT_TRUE(Name == TEXT("JUMP"));
    EXPECT_FALSE(Name == TEXT("JumpNotAName_NameTest"));
    // Empty text compares equal to None, matching what the constructors do with it.
    EXPECT_TRUE(FName() == TEXT(""));
    EXPECT_EQ(FName::GetNumNames(), Before);
}

TEST(Name, NarrowTextIsUtf8)
{
    EXPECT_EQ(FName("Grüße_NameTest"), FName(TEXT("Grüße_NameTest")));
}

TEST(Name, LexicalOrderIgnoresCase)
{
    TArray<FName> Names = {FName(TEXT("charlie_NameTest")), FName(TEXT("Alpha_NameTest")),
                           FName(TEXT("bravo_NameTest"))};
    std::sort(Names.begin(), Names.end());
    EXPECT_EQ(Names[0].ToString(), TEXT("Alpha_NameTest"));
    EXPECT_EQ(Names[1].ToString(), TEXT("bravo_NameTest"));
    EXPECT_EQ(Names[2].ToString(), TEXT("charlie_NameTest"));
    EXPECT_EQ(FName(TEXT("x")).Compare(FName(TEXT("X"))), 0);
}

TEST(Name, WorksAsAHashedKey)
{
    TSet<FName> Set = {FName(TEXT("MoveForward")), FName(TEXT("moveforward")), FName(TEXT("MoveRight"))};
    // Two of the three initial names differ only in case, so the set holds two elements.
    EXPECT_EQ(Set.Num(), 2);
    EXPECT_TRUE(Set.Contains(FName(TEXT("MOVERIGHT"))));
}
} // namespace
