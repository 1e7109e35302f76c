/*
 * Pins down the observable behaviour of FString: construction, comparison, slicing, searching,
 * replacing, splitting, number text, hashing and UTF-8 conversion. Behaviour with many edge cases
 * is written as a table of rows, and a loop feeds each row to the call under test and puts the
 * input in the failure message. The tests share no state, so they can run alone or in any order.
 * Several cases pass a string its own text as an argument or output, which constrains the order in
 * which an implementation may read and write its buffer.
 */
#include "Containers/Map.h"
#include "Containers/Set.h"
#include "Containers/UnrealString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>

namespace
{
TEST(StringBasics, EmptyTextIsNeverANullPointer)
{
    const FString Empty;
    // ASSERT stops the test here on failure, because the next line dereferences the pointer and a
    // null would crash the whole run.
    ASSERT_NE(*Empty, nullptr);
    EXPECT_EQ(**Empty, u'\0');
    EXPECT_TRUE(Empty.IsEmpty());
    EXPECT_EQ(Empty.Len(), 0);
    // The casts select the TCHAR and the char constructor in turn. Both must turn a null pointer
    // into an empty string.
    EXPECT_TRUE(FString(static_cast<const TCHAR*>(nullptr)).IsEmpty());
    EXPECT_TRUE(FString(static_cast<const char*>(nullptr)).IsEmpty());
}

TEST(StringBasics, CopiesAreIndependent)
{
    FString Original(TEXT("Player"));
    FString Copy = Original;
    // Writes through the copy's own buffer. If the two strings shared storage, Original would
    // change to "Qlayer" as well.
    Copy[0] = TEXT('Q');
    EXPECT_EQ(Original, TEXT("Player"));
    EXPECT_EQ(Copy, TEXT("Qlayer"));
    // Only the destination is checked after the move, so nothing here fixes what Copy holds
    // afterwards.
    FString Moved = std::move(Copy);
    EXPECT_EQ(Moved, TEXT("Qlayer"));
}

TEST(StringBasics, EmbeddedControlCharactersAreKept)
{
    FString Text(TEXT("a;b"));
    Text += TEXT('\r');
    Text += TEXT("\n");
    // Three characters from "a;b" plus the carriage return and the line feed make 5. Appending
    // neither trims nor translates line ends.
    EXPECT_EQ(Text.Len(), 5);
    EXPECT_EQ(Text, TEXT("a;b\r\n"));
}

TEST(StringBasics, ConcatenationForms)
{
    const FString Weapon(TEXT("Rifle"));
    EXPECT_EQ(Weapon + TEXT("_FP") + TEXT("_GripPoint"), TEXT("Rifle_FP_GripPoint"));
    // With the literal on the left, a member operator of FString cannot serve the call, so this
    // covers a separate overload.
    EXPECT_EQ(TEXT("%m_") + Weapon, TEXT("%m_Rifle"));
    EXPECT_EQ(FString() + TEXT("_GripPoint"), TEXT("_GripPoint"));
    EXPECT_EQ(Weapon + TEXT('!'), TEXT("Rifle!"));
    FString Built;
    // Each call returns the string itself, which lets them chain. The last one takes a count of 2,
    // so only "fg" of "fgh" is added to "abcde".
    Built.Append(TEXT("ab")).Append(FString(TEXT("cd"))).AppendChar(TEXT('e')).Append(TEXT("fgh"), 2);
    EXPECT_EQ(Built, TEXT("abcdefg"));
}

TEST(StringCompare, EqualityIsExactAndEqualsCanIgnoreCase)
{
    const FString A(TEXT("Arena"));
    EXPECT_TRUE(A == FString(TEXT("Arena")));
    EXPECT_FALSE(A == FString(TEXT("arena")));
    EXPECT_TRUE(A != TEXT("ARENA"));
    EXPECT_TRUE(A.Equals(TEXT("ARENA"), ESearchCase::IgnoreCase));
    // Equals is case sensitive unless told otherwise, unlike Contains, StartsWith and EndsWith,
    // which ignore case by default.
    EXPECT_FALSE(A.Equals(TEXT("ARENA")));
    EXPECT_FALSE(A.Equals(TEXT("Aren"), ESearchCase::IgnoreCase));
}

TEST(StringCompare, CompareAndOrdering)
{
    // Only the sign of the result is part of the contract tested here, not its size.
    EXPECT_LT(FString(TEXT("abc")).Compare(TEXT("abd")), 0);
    // When one text is a prefix of the other, the longer one orders later.
    EXPECT_GT(FString(TEXT("abc")).Compare(TEXT("ab")), 0);
    EXPECT_EQ(FString(TEXT("ABC")).Compare(TEXT("abc"), ESearchCase::IgnoreCase), 0);
    EXPECT_NE(FString(TEXT("ABC")).Compare(TEXT("abc")), 0);
    TArray<FString> Names = {TEXT("b"), TEXT("C"), TEXT("a")};
    std::sort(Names.begin(), Names.end());
    // The code unit of 'C' (0x43) is below that of 'a' (0x61), so upper case sorts first. An order
    // that ignored case would give a, b, C.
    EXPECT_EQ(Names, (TArray<FString>{TEXT("C"), TEXT("a"), TEXT("b")})) << "ordering is by code unit";
}

// One row drives three calls: Count goes to Left, Right and Mid, while Start is used by Mid alone.
struct FSubstringCase
{
    const TCHAR* Text;
    int32 Start;
    int32 Count;
    const TCHAR* Left;
    const TCHAR* Right;
    const TCHAR* Mid;
};

TEST(StringSlices, OutOfRangeArgumentsAreClamped)
{
    // A negative Start uses up part of Count: Start -2 with Count 4 covers positions -2 to 1, of
    // which only 0 and 1 exist, so Mid gives "ab". Start 4 with Count 10 stops at the end and
    // gives "ef". A Start past the end or a negative Count gives an empty string.
    const FSubstringCase Cases[] = {
        {TEXT("abcdef"), 2, 3, TEXT("abc"), TEXT("def"), TEXT("cde")},
        {TEXT("abcdef"), 0, 0, TEXT(""), TEXT(""), TEXT("")},
        {TEXT("abcdef"), 4, 10, TEXT("abcdef"), TEXT("abcdef"), TEXT("ef")},
        {TEXT("abcdef"), -2, 4, TEXT("abcd"), TEXT("cdef"), TEXT("ab")},
        {TEXT("abcdef"), 10, 2, TEXT("ab"), TEXT("ef"), TEXT("")},
        {TEXT("abcdef"), 1, -1, TEXT(""), TEXT(""), TEXT("")},
        {TEXT(""), 0, 3, TEXT(""), TEXT(""), TEXT("")},
    };
    for (const FSubstringCase& Case : Cases)
    {
        const FString Text(Case.Text);
        // Three expectations share each row, so the trace attaches the row's input to whichever of
        // them fails.
        SCOPED_TRACE(testing::Message() << Text.ToUtf8() << " start " << Case.Start << " count " << Case.Count);
        EXPECT_EQ(Text.Left(Case.Count), Case.Left);
        EXPECT_EQ(Text.Right(Case.Count), Case.Right);
        EXPECT_EQ(Text.Mid(Case.Start, Case.Count), Case.Mid);
    }
    // Without a count, Mid runs to the end of the text.
    EXPECT_EQ(FString(TEXT("abcdef")).Mid(2), TEXT("cdef"));
    EXPECT_EQ(FString(TEXT("abcdef")).LeftChop(2), TEXT("abcd"));
    // RightChop drops characters from the front and keeps the right part, while LeftChop drops
    // them from the back. Chopping more than the length leaves an empty string.
    EXPECT_EQ(FString(TEXT("abcdef")).RightChop(2), TEXT("cdef"));
    EXPECT_EQ(FString(TEXT("ab")).LeftChop(5), TEXT(""));
}

// INDEX_NONE has two roles in a row: as StartPosition it means no limit on the search, and as
// Expected it means no match.
struct FFindCase
{
    const TCHAR* Text;
    const TCHAR* Sub;
    ESearchCase::Type Case;
    ESearchDir::Type Dir;
    int32 StartPosition;
    int32 Expected;
};

TEST(StringSearch, FindTable)
{
    // Searching from the end, StartPosition is an exclusive limit on where a match may finish. The
    // second "hello" covers 6 to 10 and finishes at 11, so a limit of 10 rejects it and the search
    // falls back to 0, while 11 accepts it. Searching from the start, position 1 skips the match
    // at 0 and finds 6, and position 99 finds nothing.
    const FFindCase Cases[] = {
        {TEXT("Hello hello"), TEXT("hello"), ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, 0},
        {TEXT("Hello hello"), TEXT("hello"), ESearchCase::CaseSensitive, ESearchDir::FromStart, INDEX_NONE, 6},
        {TEXT("Hello hello"), TEXT("HELLO"), ESearchCase::IgnoreCase, ESearchDir::FromEnd, INDEX_NONE, 6},
        {TEXT("Hello hello"), TEXT("hello"), ESearchCase::IgnoreCase, ESearchDir::FromStart, 1, 6},
        {TEXT("Hello hello"), TEXT("hello"), ESearchCase::IgnoreCase, ESearchDir::FromEnd, 10, 0},
        {TEXT("Hello hello"), TEXT("hello"), ESearchCase::IgnoreCase, ESearchDir::FromEnd, 11, 6},
        {TEXT("Hello"), TEXT("xyz"), ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, INDEX_NONE},
        {TEXT("Hello"), TEXT("Hello world"), ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, INDEX_NONE},
        {TEXT("Hello"), TEXT("lo"), ESearchCase::IgnoreCase, ESearchDir::FromStart, 99, INDEX_NONE},
        {TEXT(""), TEXT("a"), ESearchCase::IgnoreCase, ESearchDir::FromEnd, INDEX_NONE, INDEX_NONE},
    };
    for (const FFindCase& Case : Cases)
    {
        EXPECT_EQ(FString(Case.Text).Find(Case.Sub, Case.Case, Case.Dir, Case.StartPosition), Case.Expected)
            << FString(Case.Text).ToUtf8() << " / " << FString(Case.Sub).ToUtf8();
    }
}

TEST(StringSearch, ContainsStartsWithEndsWithIgnoreCaseByDefault)
{
    const FString Text(TEXT("BP_Rifle_C"));
    EXPECT_TRUE(Text.Contains(TEXT("rifle")));
    EXPECT_FALSE(Text.Contains(TEXT("rifle"), ESearchCase::CaseSensitive));
    EXPECT_TRUE(Text.StartsWith(TEXT("bp_")));
    EXPECT_FALSE(Text.StartsWith(TEXT("bp_"), ESearchCase::CaseSensitive));
    EXPECT_TRUE(Text.EndsWith(TEXT("_c")));
    // A suffix longer than the text cannot match, even though the text is the tail of that suffix.
    EXPECT_FALSE(Text.EndsWith(TEXT("x_BP_Rifle_C")));
    // An empty prefix or suffix matches any text.
    EXPECT_TRUE(Text.StartsWith(TEXT("")));
    EXPECT_TRUE(Text.EndsWith(FString()));
    int32 Index = 0;
    EXPECT_TRUE(Text.FindChar(TEXT('_'), Index));
    EXPECT_EQ(Index, 2);
    EXPECT_TRUE(Text.FindLastChar(TEXT('_'), Index));
    EXPECT_EQ(Index, 8);
    // A failed search overwrites the output with INDEX_NONE, so the 8 from the previous call does
    // not survive.
    EXPECT_FALSE(Text.FindChar(TEXT('#'), Index));
    EXPECT_EQ(Index, INDEX_NONE);
}

struct FReplaceCase
{
    const TCHAR* Text;
    const TCHAR* From;
    const TCHAR* To;
    ESearchCase::Type Case;
    const TCHAR* Expected;
};

TEST(StringReplace, ReplaceTable)
{
    // Replacement is a single pass over matches that do not overlap, and its output is not scanned
    // again. "aaaa" has matches at 0 and 2, each becoming one "a", which gives "aa" and not "a".
    // The same rule lets "%m" become "%m%m" without looping forever. An empty search text matches
    // nothing and leaves the input unchanged.
    const FReplaceCase Cases[] = {
        {TEXT("%m_2024-03-05T21:07:09.045Z"), TEXT("%m"), TEXT("Arena"), ESearchCase::IgnoreCase,
         TEXT("Arena_2024-03-05T21:07:09.045Z")},
        {TEXT("%M/%m/%x"), TEXT("%m"), TEXT("Arena"), ESearchCase::IgnoreCase, TEXT("Arena/Arena/%x")},
        {TEXT("%M/%m"), TEXT("%m"), TEXT("Arena"), ESearchCase::CaseSensitive, TEXT("%M/Arena")},
        {TEXT("aaaa"), TEXT("aa"), TEXT("a"), ESearchCase::CaseSensitive, TEXT("aa")},
        {TEXT("abc"), TEXT(""), TEXT("x"), ESearchCase::CaseSensitive, TEXT("abc")},
        {TEXT("abc"), TEXT("b"), TEXT(""), ESearchCase::CaseSensitive, TEXT("ac")},
        {TEXT("%m"), TEXT("%m"), TEXT("%m%m"), ESearchCase::IgnoreCase, TEXT("%m%m")},
        {TEXT(""), TEXT("a"), TEXT("b"), ESearchCase::IgnoreCase, TEXT("")},
    };
    for (const FReplaceCase& Case : Cases)
    {
        EXPECT_EQ(FString(Case.Text).Replace(Case.From, Case.To, Case.Case), Case.Expected)
            << FString(Case.Text).ToUtf8();
    }
}

TEST(StringReplace, InlineReportsCountAndAcceptsItsOwnText)
{
    FString Text(TEXT("x-x-x"));
    // The return value counts replacements, here one for each of the three "x", although the text
    // grows with each of them.
    EXPECT_EQ(Text.ReplaceInline(TEXT("x"), TEXT("yy")), 3);
    EXPECT_EQ(Text, TEXT("yy-yy-yy"));
    FString Self(TEXT("ab"));
    // The search text points into the buffer that is being replaced, so the result must not depend
    // on reading it after that buffer has changed.
    Self.ReplaceInline(*Self, TEXT("c"));
    EXPECT_EQ(Self, TEXT("c"));
}

TEST(StringTransform, CaseAndTrimming)
{
    // The Ä shows that case conversion reaches beyond ASCII, while digits and spaces pass through
    // unchanged.
    EXPECT_EQ(FString(TEXT("MiXeD 1 Ä")).ToLower(), TEXT("mixed 1 ä"));
    EXPECT_EQ(FString(TEXT("MiXeD 1 ä")).ToUpper(), TEXT("MIXED 1 Ä"));
    EXPECT_EQ(FString(TEXT(" \t name \r\n")).TrimStartAndEnd(), TEXT("name"));
    EXPECT_EQ(FString(TEXT("  a b  ")).TrimStart(), TEXT("a b  "));
    EXPECT_EQ(FString(TEXT("  a b  ")).TrimEnd(), TEXT("  a b"));
    EXPECT_EQ(FString(TEXT("   ")).TrimStartAndEnd(), TEXT(""));
    EXPECT_EQ(FString(TEXT("\"quoted\"")).TrimQuotes(), TEXT("quoted"));
    // A lone quote is not a surrounding pair, so it stays.
    EXPECT_EQ(FString(TEXT("\"")).TrimQuotes(), TEXT("\""));
    EXPECT_EQ(FString(TEXT("abc")).Reverse(), TEXT("cba"));
    // The argument is the total width, not the amount to add: "ab" padded to 4 gains two spaces.
    EXPECT_EQ(FString(TEXT("ab")).LeftPad(4), TEXT("  ab"));
    EXPECT_EQ(FString(TEXT("ab")).RightPad(4), TEXT("ab  "));
}

struct FParseCase
{
    const TCHAR* Text;
    const TCHAR* Delimiter;
    bool bCullEmpty;
    TArray<FString> Expected;
};

TEST(StringSplit, ParseIntoArrayTable)
{
    // Culling decides what happens to empty pieces: ",a,,b," gives 2 pieces with it and 5 without,
    // since the leading, doubled and trailing commas each add an empty one. Empty text therefore
    // gives no piece or one empty piece. An empty delimiter returns the whole text as one piece,
    // and the delimiter match is case sensitive, so "aXbxc" splits only at the small x.
    const FParseCase Cases[] = {
        {TEXT("a,b,c"), TEXT(","), true, {TEXT("a"), TEXT("b"), TEXT("c")}},
        {TEXT(",a,,b,"), TEXT(","), true, {TEXT("a"), TEXT("b")}},
        {TEXT(",a,,b,"), TEXT(","), false, {TEXT(""), TEXT("a"), TEXT(""), TEXT("b"), TEXT("")}},
        {TEXT("a::b"), TEXT("::"), true, {TEXT("a"), TEXT("b")}},
        {TEXT("abc"), TEXT(","), true, {TEXT("abc")}},
        {TEXT(""), TEXT(","), true, {}},
        {TEXT(""), TEXT(","), false, {TEXT("")}},
        {TEXT("abc"), TEXT(""), true, {TEXT("abc")}},
        {TEXT("aXbxc"), TEXT("x"), true, {TEXT("aXb"), TEXT("c")}},
    };
    for (const FParseCase& Case : Cases)
    {
        // The leftover entry proves that the call replaces the array's contents and does not
        // append to them.
        TArray<FString> Out = {TEXT("stale")};
        const int32 Count = FString(Case.Text).ParseIntoArray(Out, Case.Delimiter, Case.bCullEmpty);
        EXPECT_EQ(Out, Case.Expected) << FString(Case.Text).ToUtf8();
        EXPECT_EQ(Count, Out.Num());
    }
}

TEST(StringSplit, WhitespaceAndLines)
{
    TArray<FString> Words;
    // A run of mixed spaces, tabs and line feeds counts as one separator, and whitespace at either
    // end yields no empty word.
    FString(TEXT("  God \t Fly\nWalk ")).ParseIntoArrayWS(Words);
    EXPECT_EQ(Words, (TArray<FString>{TEXT("God"), TEXT("Fly"), TEXT("Walk")}));
    // The extra delimiter works alongside whitespace, so the comma and the space after it together
    // form one break. Reusing Words also checks that old results are dropped.
    FString(TEXT("a, b c")).ParseIntoArrayWS(Words, TEXT(","));
    EXPECT_EQ(Words, (TArray<FString>{TEXT("a"), TEXT("b"), TEXT("c")}));
    TArray<FString> Lines;
    // "\r\n" counts as one line end, and blank lines are dropped by default. Passing false below
    // keeps the blank line between "two" and "three".
    FString(TEXT("one\r\ntwo\n\nthree")).ParseIntoArrayLines(Lines);
    EXPECT_EQ(Lines, (TArray<FString>{TEXT("one"), TEXT("two"), TEXT("three")}));
    FString(TEXT("one\r\ntwo\n\nthree")).ParseIntoArrayLines(Lines, false);
    EXPECT_EQ(Lines, (TArray<FString>{TEXT("one"), TEXT("two"), TEXT(""), TEXT("three")}));
}

TEST(StringSplit, SplitAtFirstOrLast)
{
    FString Left;
    FString Right;
    ASSERT_TRUE(FString(TEXT("Key=Value=More")).Split(TEXT("="), &Left, &Right));
    EXPECT_EQ(Left, TEXT("Key"));
    EXPECT_EQ(Right, TEXT("Value=More"));
    // Searching from the end cuts at the last separator, so the first "=" stays in the left part.
    ASSERT_TRUE(
        FString(TEXT("Key=Value=More")).Split(TEXT("="), &Left, &Right, ESearchCase::IgnoreCase, ESearchDir::FromEnd));
    EXPECT_EQ(Left, TEXT("Key=Value"));
    EXPECT_EQ(Right, TEXT("More"));
    Left = TEXT("kept");
    // A failed split leaves its output untouched, which is why Left still reads "kept". A null
    // pointer for the right side is accepted here.
    EXPECT_FALSE(FString(TEXT("NoSeparator")).Split(TEXT("="), &Left, nullptr));
    EXPECT_EQ(Left, TEXT("kept"));
    FString Self(TEXT("a.b"));
    // The left output is the string being split. The right part has to be taken before Self is
    // overwritten with "a", or "b" would be lost.
    ASSERT_TRUE(Self.Split(TEXT("."), &Self, &Right));
    EXPECT_EQ(Self, TEXT("a"));
    EXPECT_EQ(Right, TEXT("b"));
}

TEST(StringNumbers, IsNumericTable)
{
    // The rows accept one optional sign, digits and at most one point, with at least one digit on
    // either side of it. Exponents, spaces and trailing letters are refused.
    const std::pair<const TCHAR*, bool> Cases[] = {
        {TEXT("0"), true},      {TEXT("-12"), true},  {TEXT("+3.5"), true}, {TEXT(".5"), true},
        {TEXT("5."), true},     {TEXT(""), false},    {TEXT("-"), false},   {TEXT("."), false},
        {TEXT("1.2.3"), false}, {TEXT("1e5"), false}, {TEXT(" 1"), false},  {TEXT("12a"), false},
    };
    for (const auto& [Text, bExpected] : Cases)
    {
        EXPECT_EQ(FString(Text).IsNumeric(), bExpected) << FString(Text).ToUtf8();
    }
}

TEST(StringNumbers, FromIntAndSanitizeFloat)
{
    EXPECT_EQ(FString::FromInt(0), TEXT("0"));
    // The smallest int32 is written as a subtraction because 2147483648 does not fit in an int, so
    // negating that literal would give a wider type.
    EXPECT_EQ(FString::FromInt(-2147483647 - 1), TEXT("-2147483648"));
    // The largest uint64 would print as -1 if the value passed through a signed type on the way.
    EXPECT_EQ(FString::FromInt(static_cast<uint64>(18446744073709551615ull)), TEXT("18446744073709551615"));
    // Whole numbers keep one decimal, and 0.1 prints as short text without the digits of its
    // inexact binary value.
    const std::pair<double, const TCHAR*> Floats[] = {
        {1.0, TEXT("1.0")}, {1.5, TEXT("1.5")}, {-0.25, TEXT("-0.25")}, {100.0, TEXT("100.0")}, {0.1, TEXT("0.1")},
    };
    for (const auto& [Value, Expected] : Floats)
    {
        EXPECT_EQ(FString::SanitizeFloat(Value), Expected) << Value;
    }
    // The second argument sets how many decimals are kept at least: 0 lets 2.0 print as "2", and 3
    // pads 2.5 to "2.500".
    EXPECT_EQ(FString::SanitizeFloat(2.0, 0), TEXT("2"));
    EXPECT_EQ(FString::SanitizeFloat(2.5, 3), TEXT("2.500"));
}

TEST(StringJoin, JoinsWithSeparator)
{
    // Separators go only between elements, so three elements take two and a single element takes
    // none.
    EXPECT_EQ(FString::Join(TArray<FString>{TEXT("a"), TEXT("b"), TEXT("c")}, TEXT(", ")), TEXT("a, b, c"));
    EXPECT_EQ(FString::Join(TArray<FString>{}, TEXT(", ")), TEXT(""));
    EXPECT_EQ(FString::Join(TArray<FString>{TEXT("solo")}, TEXT("?")), TEXT("solo"));
}

TEST(StringEdit, InsertAndRemove)
{
    FString Text(TEXT("ace"));
    // The second index counts in the already changed text: "ace" becomes "abce", and then "d" goes
    // in at 3. RemoveAt(1, 3) later takes out "bcd".
    Text.InsertAt(1, TEXT('b'));
    Text.InsertAt(3, FString(TEXT("d")));
    EXPECT_EQ(Text, TEXT("abcde"));
    Text.RemoveAt(1, 3);
    EXPECT_EQ(Text, TEXT("ae"));
    // The prefix match ignores case by default, so "A" removes the "a". A miss returns false and
    // leaves the text alone.
    EXPECT_TRUE(Text.RemoveFromStart(TEXT("A")));
    EXPECT_FALSE(Text.RemoveFromEnd(TEXT("x")));
    EXPECT_EQ(Text, TEXT("e"));
}

TEST(StringHash, EqualTextsHashEqualAndWorkAsKeys)
{
    EXPECT_EQ(GetTypeHash(FString(TEXT("Arena"))), GetTypeHash(FString(TEXT("Arena"))));
    // Different texts may share a hash in general. This only checks that the given pair does not.
    EXPECT_NE(GetTypeHash(FString(TEXT("Arena"))), GetTypeHash(FString(TEXT("Arena2"))));
    std::unordered_set<FString> Std = {TEXT("a"), TEXT("b"), TEXT("a")};
    EXPECT_EQ(Std.size(), 2u);
    TMap<FString, int32> Scores;
    Scores.Add(TEXT("Red1"), 3);
    // FindOrAdd gives access to the stored value, so the addition updates the entry in place and 3
    // becomes 5.
    Scores.FindOrAdd(TEXT("Red1")) += 2;
    ASSERT_NE(Scores.Find(TEXT("Red1")), nullptr);
    EXPECT_EQ(*Scores.Find(TEXT("Red1")), 5);
    // Key lookup is case sensitive, in line with operator==.
    EXPECT_EQ(Scores.Find(TEXT("red1")), nullptr);
}

TEST(StringUtf8, ToAndFromStdString)
{
    const FString Text(TEXT("Blue2 €"));
    // The euro sign is one code unit in the string but three bytes in UTF-8.
    EXPECT_EQ(Text.ToUtf8(), "Blue2 \xE2\x82\xAC");
    EXPECT_EQ(FString::FromUtf8("Blue2 \xE2\x82\xAC"), Text);
    // The explicit length is needed because a plain char pointer would end at the embedded zero
    // after one character.
    EXPECT_EQ(FString::FromUtf8(std::string_view("a\0b", 3)).Len(), 3);
}

TEST(StringDeathTest, IndexOutOfRangeStopsWithAMessage)
{
    FString Text(TEXT("ab"));
    // The death test runs the statement in a child process and matches its error output. Index 2
    // equals the length, so even the position of the terminator is out of bounds for operator[].
    EXPECT_DEATH((void)Text[2], "Array index out of bounds: 2 into an array of size 2");
}
} // namespace
