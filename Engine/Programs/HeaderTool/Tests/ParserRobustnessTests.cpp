/*
 * Feeds the header parser damaged input and checks that each attempt ends either in a parsed
 * module or in an FHeaderToolError that names the file and a line. One well-formed sample is the
 * seed: the first test shows that it parses, the next two cut it short or apply random edits, and
 * the last builds extreme input by hand. The damaged texts go through one helper, which catches
 * only the tool's own error, so another exception escapes to the test framework and fails the
 * test.
 */
#include "ParserTestHelpers.h"

#include <gtest/gtest.h>

#include <random>

namespace KestovarHeaderTool
{
namespace
{

// The lambda in Plain keeps braces inside the string literals "a{" and "}", so a body skipper that
// counted braces without recognising strings would lose its place here.
const char* const WellFormed = R"cpp(#include "Test.generated.h"
UENUM(BlueprintType)
enum class EMode : uint8 { A UMETA(DisplayName="a"), B = 2 };
USTRUCT(BlueprintType)
struct FEntry
{
    GENERATED_BODY()
    UPROPERTY(BlueprintReadWrite) FString Name;
    UPROPERTY(BlueprintReadWrite) TArray<int32> Scores = {1, 2};
};
DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(bool, FFilter, int32, Value);
UCLASS(Abstract, Config=Game, meta=(ShortTooltip="t"))
class TEST_API AThing : public AActor
{
    GENERATED_BODY()
public:
    AThing();
    UPROPERTY(EditAnywhere, ReplicatedUsing=OnRep_Health) float Health = 100.f;
    UPROPERTY(VisibleAnywhere) TSubclassOf<class AActor> Kind;
    UFUNCTION() void OnRep_Health();
    UFUNCTION(Server, Reliable, WithValidation) void ServerSet(const FString& Text, EMode Mode);
    UFUNCTION(BlueprintNativeEvent, BlueprintPure) bool CanUse() const;
    UFUNCTION(BlueprintImplementableEvent) FEntry Make(FHitResult& OutHit);
    void Plain() { auto L = [](int X) { return X > 2 ? "a{" : "}"; }; (void)L; }
private:
    UPROPERTY() TEnumAsByte<ENetRole> Role;
};
)cpp";

// Every outcome must be a model or a positioned error; anything else (another exception, a crash, a hang) is
// a fault in the tool.
void ExpectParsesOrReportsError(const std::string& Text)
{
    try
    {
        ParseModule("Test", "/Script/Test", {FHeaderSource{"Test.h", Text}});
    }
    catch (const FHeaderToolError& Error)
    {
        // The parser must count lines from 1; a zero would mean an error without a position.
        EXPECT_GT(Error.Line, 0) << Error.what();
        EXPECT_EQ(Error.File, "Test.h");
    }
}

TEST(ParserRobustness, WellFormedSampleParses)
{
    const FModuleModel Module = ParseModule("Test", "/Script/Test", {FHeaderSource{"Test.h", WellFormed}});
    // The four are OnRep_Health, ServerSet, CanUse and Make; the constructor and Plain carry no
    // UFUNCTION and do not count.
    EXPECT_EQ(Module.Headers[0].Classes.at(0).Functions.size(), 4u);
}

TEST(ParserRobustness, EveryTruncationParsesOrFails)
{
    const std::string Text = WellFormed;
    // The inclusive bound covers both the empty text and the whole sample.
    for (size_t Length = 0; Length <= Text.size(); ++Length)
    {
        ExpectParsesOrReportsError(Text.substr(0, Length));
    }
}

TEST(ParserRobustness, RandomMutationsParseOrFail)
{
    const std::string Text = WellFormed;
    const std::string Alphabet = "{}()<>[];:,=*&\"'/\\#\n UCLASSPROPERTY_GENERATED_BODY0123456789";
    // The fixed seed gives the same edits on each run, so a failing iteration can be reproduced.
    std::mt19937 Random(20240601u);
    for (int Iteration = 0; Iteration < 3000; ++Iteration)
    {
        std::string Mutated = Text;
        const int Edits = 1 + static_cast<int>(Random() % 4);
        for (int Edit = 0; Edit < Edits; ++Edit)
        {
            const size_t At = Random() % Mutated.size();
            switch (Random() % 3)
            {
            case 0:
                Mutated[At] = Alphabet[Random() % Alphabet.size()];
                break;
            case 1:
                // A span of 1 to 8 characters may run past the end; std::string::erase stops at
                // the last character.
                Mutated.erase(At, 1 + Random() % 8);
                break;
            default:
                Mutated.insert(At, 1, Alphabet[Random() % Alphabet.size()]);
                break;
            }
            // The next edit takes a remainder by the size, which would divide by zero on an empty
            // string.
            if (Mutated.empty())
            {
                Mutated = "x";
            }
        }
        ExpectParsesOrReportsError(Mutated);
    }
}

TEST(ParserRobustness, OversizedAndDegenerateInputs)
{
    ExpectParsesOrReportsError(std::string(200000, '{'));
    ExpectParsesOrReportsError(std::string(200000, '}'));
    ExpectParsesOrReportsError(std::string(100000, '('));
    ExpectParsesOrReportsError("UCLASS(" + std::string(50000, ',') + ")");
    std::string Nested = "#include \"Test.generated.h\"\nUCLASS() class UFoo : public UObject { GENERATED_BODY() "
                         "UPROPERTY() ";
    // None of the brackets is closed, so the text ends 2000 template levels deep, which tests how
    // the parser bounds its nesting.
    for (int Depth = 0; Depth < 2000; ++Depth)
    {
        Nested += "TArray<";
    }
    ExpectParsesOrReportsError(Nested);
    // The explicit length keeps the embedded zero bytes; without it the string would end at the
    // first one.
    ExpectParsesOrReportsError(std::string("\0\0\0UCLASS\0", 10));
}

} // namespace
} // namespace KestovarHeaderTool
