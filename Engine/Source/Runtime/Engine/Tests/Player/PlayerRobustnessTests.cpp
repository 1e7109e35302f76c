/*
 * Feeds generated text to the input mapping parsers and to the console command routing, and checks
 * that nothing crashes and that no unusable value gets through. RandomText supplies the input for
 * both tests. The generators have fixed seeds, so a failing text comes up again on the next run.
 * Whether a given text is accepted is mostly left open; what counts is the state after it.
 */
#include "Player/PlayerTestFixture.h"

#include <random>

namespace
{

// Texts built from the characters these readers care about, so random input reaches deep into them.
FString RandomText(std::mt19937& Random, int32 MaxLength)
{
    static const char16_t Alphabet[] = u"()=,\"\\ \t.-+e0123456789ActionNameAxisKeyScalebShiftSpaceBarMouseXnanif;|";
    std::uniform_int_distribution<int32> Length(0, MaxLength);
    // The array also holds the terminating zero, so the last usable index is its size minus 2. For
    // u"ab" the size is 3 and the range is 0 to 1.
    std::uniform_int_distribution<int32> Pick(0, static_cast<int32>(sizeof(Alphabet) / sizeof(Alphabet[0])) - 2);
    // Zero is left out because it would end the text early. Unpaired surrogates are within the
    // range on purpose of the test's wide input.
    std::uniform_int_distribution<int32> AnyUnit(1, 0xFFFF);
    std::bernoulli_distribution Wild(0.05);
    FString Text;
    const int32 Count = Length(Random);
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Text.AppendChar(Wild(Random) ? static_cast<TCHAR>(AnyUnit(Random))
                                     : static_cast<TCHAR>(Alphabet[Pick(Random)]));
    }
    return Text;
}

class PlayerRobustnessTest : public FPlayerTest
{
protected:
    static constexpr int32 Iterations = 2000;
};

TEST_F(PlayerRobustnessTest, MappingTextNeverBreaksTheParser)
{
    std::mt19937 Random(1234);
    const FString Good(TEXT("(ActionName=\"Jump\",Key=SpaceBar,bShift=True)"));
    // The first passes cut the good mapping to 0, 1, 2 and more characters, always short of the
    // full text. The remaining passes use random texts.
    for (int32 Iteration = 0; Iteration < Iterations; ++Iteration)
    {
        // Truncations of a good mapping, random texts and a very long one.
        const FString Text = Iteration < Good.Len() ? Good.Left(Iteration) : RandomText(Random, 120);
        FString Error;
        FInputActionKeyMapping Action;
        if (UPlayerInput::ParseActionMapping(Text, Action, Error))
        {
            // Random text may parse or not, but a parser that reports success must deliver a
            // usable key and name.
            EXPECT_TRUE(Action.Key.IsValid());
            EXPECT_FALSE(Action.ActionName.IsNone());
        }
        FInputAxisKeyMapping Axis;
        if (UPlayerInput::ParseAxisMapping(Text, Axis, Error))
        {
            EXPECT_TRUE(FMath::IsFinite(Axis.Scale));
        }
    }
    // The name is never closed by a quote or a bracket, so the parser has to run through all
    // 100000 characters and then refuse.
    FString Long(TEXT("(ActionName=\""));
    for (int32 Index = 0; Index < 100000; ++Index)
    {
        Long.AppendChar(TEXT('x'));
    }
    FString Error;
    FInputActionKeyMapping Action;
    EXPECT_FALSE(UPlayerInput::ParseActionMapping(Long, Action, Error));
}

TEST_F(PlayerRobustnessTest, ConsoleTextNeverBreaksTheRouting)
{
    AddFloor(0.0f);
    APlayerController* const Controller = SpawnLocalPlayerController();
    ACharacter* const Character = SpawnCharacterOnFloor();
    Controller->Possess(Character);
    const TCHAR* const Commands[] = {TEXT("BugItGo "), TEXT("BugItGoString "), TEXT("InvertAxis "), TEXT("God "),
                                     TEXT("")};
    std::mt19937 Random(99);
    // The range has to match the five entries of Commands, as it is used as an index without a
    // check.
    std::uniform_int_distribution<int32> PickCommand(0, 4);
    FLogCapture Log;
    for (int32 Iteration = 0; Iteration < Iterations; ++Iteration)
    {
        const FString Command = FString(Commands[PickCommand(Random)]) + RandomText(Random, 60);
        Controller->ConsoleCommand(Command, false);
        // The commands can move the character and turn the view, and the alphabet can spell "nan"
        // and "inf". The assertion stops at the first command that lets such a number through and
        // prints it.
        ASSERT_FALSE(Character->GetActorLocation().ContainsNaN()) << KvPlayerTest::Narrow(Command);
        ASSERT_FALSE(Controller->GetControlRotation().ContainsNaN()) << KvPlayerTest::Narrow(Command);
    }
    // The world also has to keep running with whatever state the commands left behind.
    TestWorld.Step(2);
}

} // namespace
