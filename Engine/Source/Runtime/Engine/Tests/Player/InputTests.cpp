/*
 * Checks the path of player input: mapping text is parsed into key mappings, key and axis events
 * go to the controller, and a world step delivers them to the handlers bound on its input
 * components. Most tests record handler calls in FInputRecorder objects and compare counts or axis
 * values after a set number of frames. The configuration has to be in place before the controller
 * is spawned, since mappings and look scales are taken from it then. Further tests check the
 * project's own input file and how look input turns the control rotation.
 */
#include "Misc/Parse.h"
#include "Player/PlayerTestFixture.h"

using KvPlayerTest::FInputRecorder;
using KvPlayerTest::Narrow;

namespace
{

constexpr float Frame = 1.0f / 60.0f;

// The tests depend on this text. Line order decides which key comes first for Fire and
// MoveForward, W serves both Sprint and MoveForward, and the scales 0.5 and 2.0 enter the expected
// axis values.
const TCHAR* const TestInput = TEXT("[/Script/Engine.InputSettings]\n"
                                    "+ActionMappings=(ActionName=\"Jump\",Key=SpaceBar)\n"
                                    "+ActionMappings=(ActionName=\"Fire\",Key=LeftMouseButton)\n"
                                    "+ActionMappings=(ActionName=\"Fire\",Key=F)\n"
                                    "+ActionMappings=(ActionName=\"Sprint\",Key=W,bShift=True)\n"
                                    "+AxisMappings=(AxisName=\"MoveForward\",Key=W,Scale=1.0)\n"
                                    "+AxisMappings=(AxisName=\"MoveForward\",Key=S,Scale=-1.0)\n"
                                    "+AxisMappings=(AxisName=\"Turn\",Key=MouseX,Scale=0.5)\n"
                                    "+AxisMappings=(AxisName=\"Stick\",Key=Gamepad_LeftX,Scale=2.0)\n");

// ---- Mapping text ---------------------------------------------------------------------------------------------

struct FMappingCase
{
    const char* Text;
    // True sends the text to the action parser, false to the axis parser.
    bool bAction;
    bool bValid;
    // Read only for refused rows. It is searched for inside the message, so the wording around it
    // is free to change.
    const char* ErrorPart;
};

// The parsers are static functions, so these tests need neither a world nor a player.
class InputMappingTextTest : public testing::TestWithParam<FMappingCase>
{
};

TEST_P(InputMappingTextTest, ParsesTheEngineTextForm)
{
    const FMappingCase Case = GetParam();
    const FString Text = FString::FromUtf8(Case.Text);
    FString Error;
    bool bParsed = false;
    if (Case.bAction)
    {
        FInputActionKeyMapping Mapping;
        bParsed = UPlayerInput::ParseActionMapping(Text, Mapping, Error);
    }
    else
    {
        FInputAxisKeyMapping Mapping;
        bParsed = UPlayerInput::ParseAxisMapping(Text, Mapping, Error);
    }
    EXPECT_EQ(bParsed, Case.bValid) << Narrow(Error);
    if (!Case.bValid)
    {
        EXPECT_NE(Narrow(Error).find(Case.ErrorPart), std::string::npos) << Narrow(Error);
    }
}

// Names may be quoted or bare, and key names ignore case. Scale belongs to axes only, so an action
// that has it is refused for an unknown field, while an axis may leave it out. A repeated field, a
// missing closing bracket and a scale that is no finite float are refused too; 1e40 is above the
// float limit of about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Mappings, InputMappingTextTest,
    testing::Values(FMappingCase{"(ActionName=\"Jump\",Key=SpaceBar)", true, true, ""},
                    FMappingCase{"(ActionName=Jump,Key=spacebar,bShift=False,bCtrl=True)", true, true, ""},
                    FMappingCase{"(ActionName=\"Jump\",Key=NoSuchKey)", true, false, "unknown key"},
                    FMappingCase{"(ActionName=\"Jump\")", true, false, "no Key"},
                    FMappingCase{"(Key=SpaceBar)", true, false, "no ActionName"},
                    FMappingCase{"(ActionName=\"Jump\",Key=SpaceBar,bShift=Maybe)", true, false, "bShift"},
                    FMappingCase{"(ActionName=\"Jump\",Key=SpaceBar,Scale=1)", true, false, "unknown field"},
                    FMappingCase{"(ActionName=\"Jump\",Key=SpaceBar,Key=R)", true, false, "twice"},
                    FMappingCase{"(ActionName=\"Jump\",Key=SpaceBar", true, false, ""},
                    FMappingCase{"", true, false, ""},
                    FMappingCase{"(AxisName=\"MoveForward\",Key=W,Scale=-1.0)", false, true, ""},
                    FMappingCase{"(AxisName=\"Turn\",Key=MouseX)", false, true, ""},
                    FMappingCase{"(AxisName=\"Turn\",Key=MouseX,Scale=nan)", false, false, "Scale"},
                    FMappingCase{"(AxisName=\"Turn\",Key=MouseX,Scale=1e40)", false, false, "Scale"},
                    FMappingCase{"(AxisName=\"Turn\",Key=MouseX,Scale=fast)", false, false, "Scale"},
                    FMappingCase{"(AxisName=,Key=MouseX)", false, false, "no AxisName"}));

class InputTest : public FPlayerTest
{
protected:
    void SetUp() override
    {
        FPlayerTest::SetUp();
        // Comes before the spawn because the controller's player input loads its mappings from
        // this configuration when it is made.
        AddInputConfig(FString(TestInput));
        Controller = SpawnLocalPlayerController();
        ASSERT_NE(Controller, nullptr);
        // The asserts in this set-up stop the test before its body if the controller, its player
        // input or its input component is missing.
        ASSERT_NE(Controller->PlayerInput, nullptr);
        Input = Controller->InputComponent;
        ASSERT_NE(Input, nullptr);
    }

    // Both helpers also expect the event to be accepted. Pressing a key that is already down
    // therefore fails the test, and tests that want a refusal call InputKey directly. Handlers are
    // checked after a world step.
    void Press(const FKey& Key) { EXPECT_TRUE(Controller->InputKey(Key, IE_Pressed)); }
    void Release(const FKey& Key) { EXPECT_TRUE(Controller->InputKey(Key, IE_Released)); }

    APlayerController* Controller = nullptr;
    UInputComponent* Input = nullptr;
};

TEST_F(InputTest, MappingsComeFromTheInputConfiguration)
{
    const TArray<FInputActionKeyMapping> Fire = Controller->PlayerInput->GetKeysForAction(FName(TEXT("Fire")));
    // Mappings come back in the order of the configuration lines, so the left mouse button is
    // first and F second.
    ASSERT_EQ(Fire.Num(), 2);
    EXPECT_EQ(Fire[0].Key, EKeys::LeftMouseButton);
    EXPECT_EQ(Fire[1].Key, EKeys::F);
    const TArray<FInputAxisKeyMapping> Forward = Controller->PlayerInput->GetKeysForAxis(FName(TEXT("MoveForward")));
    ASSERT_EQ(Forward.Num(), 2);
    EXPECT_FLOAT_EQ(Forward[1].Scale, -1.0f);
}

TEST_F(InputTest, BadMappingLinesAreReportedAndSkipped)
{
    // Separate from the configuration of the set-up and passed straight to LoadMappings, with two
    // good and two bad lines.
    FConfigFile Config;
    Config.CombineFromText(FString(TEXT("[/Script/Engine.InputSettings]\n"
                                        "+ActionMappings=(ActionName=\"Jump\",Key=SpaceBar)\n"
                                        "+ActionMappings=(ActionName=\"Jump\",Key=Nope)\n"
                                        "+AxisMappings=(AxisName=\"Turn\",Key=MouseX,Scale=x)\n"
                                        "+AxisMappings=(AxisName=\"Turn\",Key=MouseY)\n")),
                           FString(TEXT("test")));
    TArray<FString> Errors;
    FLogCapture Log;
    // The result counts the lines that were refused, not those that were loaded; here both are 2,
    // so Errors tells them apart.
    EXPECT_EQ(Controller->PlayerInput->LoadMappings(Config, &Errors), 2);
    ASSERT_EQ(Errors.Num(), 2);
    EXPECT_NE(Narrow(Errors[0]).find("unknown key 'Nope'"), std::string::npos) << Narrow(Errors[0]);
    EXPECT_TRUE(Log.Contains(TEXT("the mapping is skipped")));
    // The set-up had loaded four action mappings and four axis mappings. One of each now shows
    // that loading replaces the old mappings instead of adding to them.
    EXPECT_EQ(Controller->PlayerInput->GetActionMappings().Num(), 1);
    EXPECT_EQ(Controller->PlayerInput->GetAxisMappings().Num(), 1);
}

TEST_F(InputTest, ActionsFireOncePerPressAndOnRelease)
{
    FInputRecorder Recorder;
    Input->BindAction(FName(TEXT("Jump")), IE_Pressed, &Recorder, &FInputRecorder::OnPressed);
    Input->BindAction(FName(TEXT("Jump")), IE_Released, &Recorder, &FInputRecorder::OnReleased);

    Press(EKeys::SpaceBar);
    TestWorld.Step(1, Frame);
    EXPECT_EQ(Recorder.Pressed, 1);
    // Calls InputKey itself, because Press would report the expected refusal as a failure.
    EXPECT_FALSE(Controller->InputKey(EKeys::SpaceBar, IE_Pressed)) << "pressing a held key changes nothing";
    TestWorld.Step(5, Frame);
    EXPECT_EQ(Recorder.Pressed, 1) << "holding raises nothing more";
    EXPECT_EQ(Recorder.Released, 0);

    Release(EKeys::SpaceBar);
    TestWorld.Step(1, Frame);
    EXPECT_EQ(Recorder.Released, 1);

    // Two presses within one frame are two presses.
    Press(EKeys::SpaceBar);
    Release(EKeys::SpaceBar);
    Press(EKeys::SpaceBar);
    TestWorld.Step(1, Frame);
    // The counts run on from above: one press and one release before, then two presses and one
    // release in this frame, which gives 3 and 2. The last press leaves the key down.
    EXPECT_EQ(Recorder.Pressed, 3);
    EXPECT_EQ(Recorder.Released, 2);
}

TEST_F(InputTest, AnyMappedKeyRaisesTheAction)
{
    FInputRecorder Recorder;
    Input->BindAction(FName(TEXT("Fire")), IE_Pressed, &Recorder, &FInputRecorder::OnPressed);
    Press(EKeys::LeftMouseButton);
    Press(EKeys::F);
    // The space bar is mapped to Jump and must not add to the count for Fire, which stays at 2.
    Press(EKeys::SpaceBar);
    TestWorld.Step(1, Frame);
    EXPECT_EQ(Recorder.Pressed, 2);
}

TEST_F(InputTest, ModifierMappingsNeedTheirModifier)
{
    FInputRecorder Recorder;
    Input->BindAction(FName(TEXT("Sprint")), IE_Pressed, &Recorder, &FInputRecorder::OnPressed);
    // W without Shift is accepted as a key, since it also drives MoveForward, but must not raise
    // Sprint.
    Press(EKeys::W);
    TestWorld.Step(1, Frame);
    EXPECT_EQ(Recorder.Pressed, 0);
    // W has to come up first, because a second press of a held key is refused. Shift then goes
    // down before W so that it is held when W is pressed.
    Release(EKeys::W);
    Press(EKeys::LeftShift);
    Press(EKeys::W);
    TestWorld.Step(1, Frame);
    EXPECT_EQ(Recorder.Pressed, 1);
}

TEST_F(InputTest, AxesReachTheirHandlersEveryFrame)
{
    struct FFrameCase
    {
        std::initializer_list<FKey> Down;
        float Expected;
    };
    FInputRecorder Recorder;
    Input->BindAxis(FName(TEXT("MoveForward")), &Recorder, &FInputRecorder::OnAxis);

    // The last row holds both keys: their scales 1.0 and -1.0 add up to 0. The first shows that an
    // axis at rest still reports.
    const FFrameCase Frames[] = {
        {{}, 0.0f},
        {{EKeys::W}, 1.0f},
        {{EKeys::S}, -1.0f},
        {{EKeys::W, EKeys::S}, 0.0f},
    };
    for (const FFrameCase& Case : Frames)
    {
        // Lets go of the keys of the previous case. Without it W would still be down in the S
        // case, and pressing it again in the last case would be refused.
        Controller->PlayerInput->FlushPressedKeys();
        for (const FKey& Key : Case.Down)
        {
            Press(Key);
        }
        // Leaves only the three values of this case to be counted.
        Recorder.AxisValues.Reset();
        TestWorld.Step(3, Frame);
        ASSERT_EQ(Recorder.AxisValues.Num(), 3) << "once per frame, idle or not";
        for (const float Value : Recorder.AxisValues)
        {
            EXPECT_FLOAT_EQ(Value, Case.Expected);
        }
    }
}

TEST_F(InputTest, MouseMovementCountsForOneFrameAndSticksHold)
{
    // One recorder for each axis, because OnAxis does not keep apart which axis a value came from.
    FInputRecorder Turn;
    FInputRecorder Stick;
    Input->BindAxis(FName(TEXT("Turn")), &Turn, &FInputRecorder::OnAxis);
    Input->BindAxis(FName(TEXT("Stick")), &Stick, &FInputRecorder::OnAxis);

    // The two movements fall into one frame and add up: 4 + 2 = 6, times the scale 0.5 gives 3.
    // The second frame has no movement and reports 0.
    EXPECT_TRUE(Controller->InputAxis(EKeys::MouseX, 4.0f));
    EXPECT_TRUE(Controller->InputAxis(EKeys::MouseX, 2.0f));
    EXPECT_TRUE(Controller->InputAxis(EKeys::Gamepad_LeftX, 0.25f));
    EXPECT_FALSE(Controller->InputAxis(EKeys::SpaceBar, 1.0f)) << "not an axis";
    // A refused value must also leave the sum alone; one NaN added to it would turn the 3 expected
    // below into NaN.
    EXPECT_FALSE(Controller->InputAxis(EKeys::MouseX, std::numeric_limits<float>::quiet_NaN()));
    TestWorld.Step(2, Frame);
    ASSERT_EQ(Turn.AxisValues.Num(), 2);
    EXPECT_FLOAT_EQ(Turn.AxisValues[0], 3.0f) << "the frame's movement, times the scale";
    EXPECT_FLOAT_EQ(Turn.AxisValues[1], 0.0f);
    ASSERT_EQ(Stick.AxisValues.Num(), 2);
    // 0.25 times the scale 2.0 is 0.5. A stick reports a position, so the value stays in the
    // second frame without a new event.
    EXPECT_FLOAT_EQ(Stick.AxisValues[0], 0.5f);
    EXPECT_FLOAT_EQ(Stick.AxisValues[1], 0.5f);
}

TEST_F(InputTest, ScriptedActionsAndAxesActAsTheirKeysWould)
{
    FInputRecorder Jump;
    FInputRecorder Forward;
    Input->BindAction(FName(TEXT("Jump")), IE_Pressed, &Jump, &FInputRecorder::OnPressed);
    Input->BindAction(FName(TEXT("Jump")), IE_Released, &Jump, &FInputRecorder::OnReleased);
    Input->BindAxis(FName(TEXT("MoveForward")), &Forward, &FInputRecorder::OnAxis);

    // The second press is ignored because the action is already down, just like a held key. The
    // two releases further down work the same way, so each handler count ends at 1.
    Controller->PlayerInput->PressAction(FName(TEXT("Jump")));
    Controller->PlayerInput->PressAction(FName(TEXT("Jump")));
    // Stays in force until it is set again, which is why both of the next two frames report 0.75.
    Controller->PlayerInput->SetAxisValue(FName(TEXT("MoveForward")), 0.75f);
    TestWorld.Step(2, Frame);
    EXPECT_EQ(Jump.Pressed, 1);
    Controller->PlayerInput->ReleaseAction(FName(TEXT("Jump")));
    Controller->PlayerInput->ReleaseAction(FName(TEXT("Jump")));
    Controller->PlayerInput->SetAxisValue(FName(TEXT("MoveForward")), 0.0f);
    TestWorld.Step(1, Frame);
    EXPECT_EQ(Jump.Released, 1);
    // Two frames before the release and one after it, with one axis value each.
    ASSERT_EQ(Forward.AxisValues.Num(), 3);
    EXPECT_FLOAT_EQ(Forward.AxisValues[0], 0.75f);
    EXPECT_FLOAT_EQ(Forward.AxisValues[1], 0.75f);
    EXPECT_FLOAT_EQ(Forward.AxisValues[2], 0.0f);
}

TEST_F(InputTest, UpperComponentsConsumeTheKeysTheyUse)
{
    FInputRecorder Lower;
    FInputRecorder Upper;
    Input->BindAction(FName(TEXT("Jump")), IE_Pressed, &Lower, &FInputRecorder::OnPressed);
    UInputComponent* const Pushed = NewObject<UInputComponent>(Controller);
    // Keeps a reference and not a copy, so that the change to bConsumeInput below reaches the
    // binding inside the component.
    FInputActionBinding& Binding =
        Pushed->BindAction(FName(TEXT("Jump")), IE_Pressed, &Upper, &FInputRecorder::OnPressed);
    Controller->PushInputComponent(Pushed);

    Press(EKeys::SpaceBar);
    TestWorld.Step(1, Frame);
    // Binding has not been changed yet, so this also shows that consuming input is the default:
    // the lower component never hears of the key.
    EXPECT_EQ(Upper.Pressed, 1);
    EXPECT_EQ(Lower.Pressed, 0);

    Binding.bConsumeInput = false;
    Release(EKeys::SpaceBar);
    Press(EKeys::SpaceBar);
    TestWorld.Step(1, Frame);
    EXPECT_EQ(Upper.Pressed, 2);
    // The first press was consumed and only the second was passed down, so Lower has 1 where Upper
    // has 2.
    EXPECT_EQ(Lower.Pressed, 1);
}

TEST_F(InputTest, PushedComponentsSitInPriorityOrder)
{
    struct FCase
    {
        int32 FirstPriority;
        int32 SecondPriority;
        bool bFirstSeesTheKey;
    };
    // The higher priority gets the key whatever the push order. With equal priorities the
    // component pushed later is on top, so the second one gets it.
    for (const FCase Case : {FCase{1, 0, true}, FCase{0, 1, false}, FCase{0, 0, false}})
    {
        FInputRecorder First;
        FInputRecorder Second;
        UInputComponent* const FirstComponent = NewObject<UInputComponent>(Controller);
        UInputComponent* const SecondComponent = NewObject<UInputComponent>(Controller);
        // Both priorities are set before the pushes, which use them to find each component's
        // place.
        FirstComponent->Priority = Case.FirstPriority;
        SecondComponent->Priority = Case.SecondPriority;
        FirstComponent->BindAction(FName(TEXT("Jump")), IE_Pressed, &First, &FInputRecorder::OnPressed);
        SecondComponent->BindAction(FName(TEXT("Jump")), IE_Pressed, &Second, &FInputRecorder::OnPressed);
        Controller->PushInputComponent(FirstComponent);
        Controller->PushInputComponent(SecondComponent);

        Press(EKeys::SpaceBar);
        TestWorld.Step(1, Frame);
        // Brings the key up again, or the press in the next case would be refused.
        Release(EKeys::SpaceBar);
        EXPECT_EQ(First.Pressed, Case.bFirstSeesTheKey ? 1 : 0) << Case.FirstPriority << " " << Case.SecondPriority;
        EXPECT_EQ(Second.Pressed, Case.bFirstSeesTheKey ? 0 : 1) << Case.FirstPriority << " " << Case.SecondPriority;
        // The components have to go before the loop body ends: their bindings point at recorders
        // that live only for this pass, and they would compete for the key in the next one. The
        // repeated pop shows that removing an absent component returns false.
        EXPECT_TRUE(Controller->PopInputComponent(FirstComponent));
        EXPECT_FALSE(Controller->PopInputComponent(FirstComponent));
        EXPECT_TRUE(Controller->PopInputComponent(SecondComponent));
    }
}

TEST_F(InputTest, WhilePausedOnlyBindingsThatRunWhenPausedRun)
{
    FInputRecorder Always;
    FInputRecorder Normal;
    // BindAction returns the binding it added, so the flag can be set on the spot. The Fire
    // binding keeps the default, which does not run during a pause.
    Input->BindAction(FName(TEXT("Jump")), IE_Pressed, &Always, &FInputRecorder::OnPressed).bExecuteWhenPaused = true;
    Input->BindAction(FName(TEXT("Fire")), IE_Pressed, &Normal, &FInputRecorder::OnPressed);
    TestWorld.SetPaused(true);
    Press(EKeys::SpaceBar);
    Press(EKeys::LeftMouseButton);
    TestWorld.Step(1, Frame);
    EXPECT_EQ(Always.Pressed, 1);
    EXPECT_EQ(Normal.Pressed, 0);
}

TEST_F(InputTest, InvertedAxesFlipTheirSign)
{
    FInputRecorder Forward;
    Input->BindAxis(FName(TEXT("MoveForward")), &Forward, &FInputRecorder::OnAxis);
    // Inverting is done through the console, so this also shows that the command gets from the
    // controller to its player input. W then gives -1 in place of its mapped 1.
    Controller->ConsoleCommand(FString(TEXT("InvertAxis MoveForward")));
    Press(EKeys::W);
    TestWorld.Step(1, Frame);
    ASSERT_EQ(Forward.AxisValues.Num(), 1);
    EXPECT_FLOAT_EQ(Forward.AxisValues[0], -1.0f);
}

TEST_F(InputTest, UnknownKeysAreRefused)
{
    EXPECT_FALSE(Controller->InputKey(FKey(TEXT("NoSuchKey")), IE_Pressed));
    EXPECT_FALSE(Controller->InputKey(FKey(), IE_Pressed));
    EXPECT_FALSE(Controller->InputKey(EKeys::SpaceBar, IE_Released)) << "releasing a key that is up";
    // IE_Axis is no press or release, so InputKey refuses it even for a known key.
    EXPECT_FALSE(Controller->InputKey(EKeys::SpaceBar, IE_Axis));
    EXPECT_TRUE(Controller->InputKey(FKey(TEXT("spacebar")), IE_Pressed)) << "names ignore case";
    // The key was pressed under a lower-case name and is looked up by its constant, so both must
    // count as the same key.
    EXPECT_TRUE(Controller->PlayerInput->IsPressed(EKeys::SpaceBar));
}

// Uses no fixture: it makes its own world and reads the project's real input file, so a change to
// that file can fail it.
TEST(ProjectInputTest, TheProjectMapsEveryActionAndAxisOfTheGame)
{
    // The tests run in the repository's root.
    FConfigFile Config;
    ASSERT_TRUE(Config.CombineFromFile(FString(TEXT("Config/DefaultInput.ini"))));
    UWorld* const World = UWorld::CreateWorld(NM_Standalone);
    APlayerController* const Controller = World->SpawnActor<APlayerController>();
    // A player input of its own, so that the mappings checked below come from LoadMappings and
    // this file.
    UPlayerInput* const PlayerInput = NewObject<UPlayerInput>(Controller);
    TArray<FString> Errors;
    // Zero refused lines are expected. The first error is printed only if there is one, since
    // indexing an empty array is not allowed.
    EXPECT_EQ(PlayerInput->LoadMappings(Config, &Errors), 0) << (Errors.IsEmpty() ? "" : Narrow(Errors[0]));
    for (const TCHAR* Action : {TEXT("Jump"), TEXT("Fire"), TEXT("Reload"), TEXT("Equipment")})
    {
        // Only asks for at least one key. Which key it is stays up to the project.
        EXPECT_FALSE(PlayerInput->GetKeysForAction(FName(Action)).IsEmpty()) << Narrow(FString(Action));
    }
    for (const TCHAR* Axis : {TEXT("MoveForward"), TEXT("MoveRight"), TEXT("Turn"), TEXT("LookUp"), TEXT("MoveUp")})
    {
        EXPECT_FALSE(PlayerInput->GetKeysForAxis(FName(Axis)).IsEmpty()) << Narrow(FString(Axis));
    }
    float YawScale = 0.0f;
    const FConfigSection* Look = Config.FindSection(FString(TEXT("/Script/Engine.PlayerInput")));
    ASSERT_NE(Look, nullptr);
    ASSERT_NE(Look->Find(FString(TEXT("InputYawScale"))), nullptr);
    // The first star gives the value that Find points to, the second its characters, which
    // FParse::Number reads.
    EXPECT_TRUE(FParse::Number(**Look->Find(FString(TEXT("InputYawScale"))), YawScale));
    EXPECT_FLOAT_EQ(YawScale, 2.5f);
    // No fixture cleans up here, so the world made above has to be destroyed by hand.
    World->DestroyWorld();
}

// ---- Look input ----------------------------------------------------------------------------------------------

class LookInputTest : public FPlayerTest
{
protected:
    APlayerController* SpawnWithConfig(const TCHAR* Config)
    {
        // Drops what an earlier case added, so its scales cannot leak into this one. Both this and
        // the new text must precede the spawn, when the controller reads its scales.
        ResetConfig();
        if (Config)
        {
            AddInputConfig(FString(Config));
        }
        return SpawnLocalPlayerController();
    }
};

TEST_F(LookInputTest, LookScalesComeFromTheInputConfiguration)
{
    struct FCase
    {
        const TCHAR* Config;
        float Yaw;
        float Pitch;
    };
    // Without configuration the scales are 2.5 and -2.5. The last row shows that an unreadable yaw
    // scale leaves the default standing, and the pitch scale it does not mention keeps its own.
    const FCase Cases[] = {
        {nullptr, 2.5f, -2.5f},
        {TEXT("[/Script/Engine.PlayerInput]\nInputYawScale=4.0\nInputPitchScale=1.5\n"), 4.0f, 1.5f},
        {TEXT("[/Script/Engine.PlayerInput]\nInputYawScale=fast\n"), 2.5f, -2.5f},
    };
    for (const FCase& Case : Cases)
    {
        APlayerController* const Controller = SpawnWithConfig(Case.Config);
        EXPECT_FLOAT_EQ(Controller->InputYawScale, Case.Yaw);
        EXPECT_FLOAT_EQ(Controller->InputPitchScale, Case.Pitch);
        Controller->Destroy();
    }
}

TEST_F(LookInputTest, YawAndPitchTurnTheControlRotationByTheirScales)
{
    struct FCase
    {
        float Yaw;
        float Pitch;
        FRotator Expected;
    };
    // Input times scale is the turn in degrees, and angles below zero wrap: -1 times 2.5 is -2.5,
    // read back as 357.5. Pitch is also limited: -100 times -2.5 would be 250 but stops at 89.9,
    // and 100 stops at -89.9, read back as 270.1.
    const FCase Cases[] = {
        {1.0f, 0.0f, FRotator(0.0f, 2.5f, 0.0f)},
        {-1.0f, 0.0f, FRotator(0.0f, 357.5f, 0.0f)},
        // The pitch factor is negative: positive pitch input looks down.
        {0.0f, 1.0f, FRotator(357.5f, 0.0f, 0.0f)},
        {0.0f, -1.0f, FRotator(2.5f, 0.0f, 0.0f)},
        {0.0f, -100.0f, FRotator(89.9f, 0.0f, 0.0f)},
        {0.0f, 100.0f, FRotator(270.1f, 0.0f, 0.0f)},
    };
    for (const FCase& Case : Cases)
    {
        // A new controller for each case, so every turn starts from a zero rotation.
        APlayerController* const Controller = SpawnLocalPlayerController();
        Controller->AddYawInput(Case.Yaw);
        Controller->AddPitchInput(Case.Pitch);
        // The two calls above only gather input in RotationInput; the frame applies it to the
        // control rotation and empties it.
        TestWorld.Step(1, Frame);
        const FRotator Rotation = Controller->GetControlRotation();
        EXPECT_NEAR(Rotation.Pitch, Case.Expected.Pitch, 1e-3f) << Case.Yaw << " " << Case.Pitch;
        EXPECT_NEAR(Rotation.Yaw, Case.Expected.Yaw, 1e-3f) << Case.Yaw << " " << Case.Pitch;
        EXPECT_TRUE(Controller->RotationInput.IsZero()) << "used up by the frame";
        Controller->Destroy();
    }
}

TEST_F(LookInputTest, IgnoredLookInputIsACounterOfRequests)
{
    APlayerController* const Controller = SpawnLocalPlayerController();
    Controller->SetIgnoreLookInput(true);
    Controller->SetIgnoreLookInput(true);
    Controller->SetIgnoreLookInput(false);
    // Two requests less one withdrawal leave one, so look input is still ignored.
    EXPECT_TRUE(Controller->IsLookInputIgnored());
    Controller->AddYawInput(1.0f);
    Controller->AddPitchInput(1.0f);
    // Ignored input is dropped when it is added, not kept for later.
    EXPECT_TRUE(Controller->RotationInput.IsZero());

    Controller->SetIgnoreLookInput(false);
    EXPECT_FALSE(Controller->IsLookInputIgnored());
    // Withdraws once more than was requested. If the counter fell to -1, the next request would
    // only bring it back to 0 and look input would not be ignored.
    Controller->SetIgnoreLookInput(false);
    Controller->SetIgnoreLookInput(true);
    EXPECT_TRUE(Controller->IsLookInputIgnored()) << "the counter never goes below zero";
    // Clears all requests at once, however many there are.
    Controller->ResetIgnoreLookInput();
    EXPECT_FALSE(Controller->IsLookInputIgnored());
    Controller->AddYawInput(1.0f);
    // Read without a frame in between: the scale is applied when the input is added, so 1.0
    // becomes 2.5.
    EXPECT_FLOAT_EQ(Controller->RotationInput.Yaw, 2.5f);
}

TEST_F(LookInputTest, WhilePausedTheViewTurnsOnlyWithAFullTick)
{
    for (const bool bFullTick : {false, true})
    {
        APlayerController* const Controller = SpawnLocalPlayerController();
        Controller->bShouldPerformFullTickWhenPaused = bFullTick;
        TestWorld.SetPaused(true);
        Controller->AddYawInput(4.0f);
        TestWorld.Step(1, Frame);
        // 4 times the yaw scale 2.5 is 10 degrees, applied during the pause only if the controller
        // does a full tick.
        EXPECT_FLOAT_EQ(Controller->GetControlRotation().Yaw, bFullTick ? 10.0f : 0.0f) << bFullTick;
        // Ends the pause before the next pass spawns its own controller.
        TestWorld.SetPaused(false);
        Controller->Destroy();
    }
}

TEST_F(LookInputTest, ThePawnPassesLookInputOnlyToALocalPlayerController)
{
    AddFloor(0.0f);
    ACharacter* const Character = SpawnCharacterOnFloor();
    APlayerController* const Local = SpawnLocalPlayerController();
    Local->Possess(Character);
    Character->AddControllerYawInput(2.0f);
    Character->AddControllerPitchInput(-1.0f);
    Character->AddControllerYawInput(0.0f);
    // Checked before any frame runs, as a frame would use the input up. Yaw is 2 times 2.5 with
    // nothing added by the zero call, and pitch is -1 times -2.5.
    EXPECT_FLOAT_EQ(Local->RotationInput.Yaw, 5.0f);
    EXPECT_FLOAT_EQ(Local->RotationInput.Pitch, 2.5f);

    // A controller of a player who sits elsewhere gets nothing.
    APlayerController* const Remote = TestWorld.Spawn<APlayerController>();
    // A plain UPlayer is no local player, which the assertion below confirms before the test
    // relies on it.
    Remote->SetPlayer(NewObject<UPlayer>());
    ASSERT_FALSE(Remote->IsLocalPlayerController());
    // The same character changes hands, so the different result can only come from the controller
    // that now holds it.
    Remote->Possess(Character);
    Character->AddControllerYawInput(2.0f);
    EXPECT_TRUE(Remote->RotationInput.IsZero());
}

} // namespace
