// The player controller's render target: made only where the player sits, sized to the game viewport, resized
// with it and content told each time, and no call after the controller is gone.
#include "KestovarTestFixture.h"

#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/TextureRenderTarget2D.h"
#include "KVPlayerControllerBase.h"
#include "UObject/ContentClass.h"
#include "UObject/UnrealType.h"
#include "UnrealClient.h"

#include <limits>
#include <string>

namespace
{

using KestovarTest::EventLog;
using KestovarTest::Joined;

// Controllers against a game viewport of the test's own; the engine's viewport client is put back afterwards.
class PlayerControllerTest : public FKestovarViewportTest
{
protected:
    // A content controller that logs "Resize(<controller name>)" for each K2_OnViewportResize.
    UClass* ControllerClass()
    {
        // Made on first use and kept for the fixture's life, which is one test, so all controllers
        // of a test share a class and one logging function.
        if (!ContentController)
        {
            ContentController = MakeContentClass(AKVPlayerControllerBase::StaticClass());
            EXPECT_TRUE(ImplementContentFunction(
                ContentController, TEXT("K2_OnViewportResize"),
                [](FContentCall& Call)
                { EventLog().push_back("Resize(" + Call.GetObject()->GetName().ToUtf8() + ")"); }));
        }
        return ContentController;
    }

    // A controller with a local player of its own, spawned before the world begins play.
    AKVPlayerControllerBase* SpawnLocalController()
    {
        AKVPlayerControllerBase* const Controller = TestWorld.Spawn<AKVPlayerControllerBase>(ControllerClass());
        EXPECT_NE(Controller, nullptr);
        if (Controller)
        {
            // The player makes the controller a local one. It is set before play begins because
            // BeginPlay is where the render target is made.
            Controller->SetPlayer(NewObject<ULocalPlayer>());
        }
        return Controller;
    }

    // Must match the text logged by the content function in ControllerClass, as the tests compare
    // the two as strings.
    static std::string Resized(const AKVPlayerControllerBase* Controller)
    {
        return "Resize(" + Controller->GetName().ToUtf8() + ")";
    }

    static void ExpectSize(const AKVPlayerControllerBase* Controller, int32 Width, int32 Height, const char* What)
    {
        // A failed ASSERT leaves only this helper, not the calling test, but it does keep the size
        // checks from dereferencing null.
        ASSERT_NE(Controller->SceneCapture2DRenderTarget, nullptr) << What;
        EXPECT_EQ(Controller->SceneCapture2DRenderTarget->SizeX, Width) << What;
        EXPECT_EQ(Controller->SceneCapture2DRenderTarget->SizeY, Height) << What;
    }

private:
    UClass* ContentController = nullptr;
};

TEST_F(PlayerControllerTest, CheatCommandsAndTheirServerCallsAreReflected)
{
    for (const char* Command : {"Walk", "Ghost", "God", "TestCheat", "Suicide", "RoundTime"})
    {
        // The false leaves superclasses out of the search, so the controller class has to declare
        // each function itself.
        const UFunction* const Function =
            AKVPlayerControllerBase::StaticClass()->FindFunctionByName(FName(FString::FromUtf8(Command)), false);
        ASSERT_NE(Function, nullptr) << Command;
        EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_Exec | FUNC_Native | FUNC_BlueprintCallable | FUNC_Public))
            << Command;
        // Not a network function: the command runs where it is typed, and the paired Server
        // function is the one that crosses the network. FUNC_Final would mark it as not virtual.
        EXPECT_FALSE(Function->HasAnyFunctionFlags(FUNC_Net | FUNC_Final)) << Command << " is virtual";

        const std::string ServerName = std::string("Server") + Command;
        const UFunction* const Server =
            AKVPlayerControllerBase::StaticClass()->FindFunctionByName(FName(FString::FromUtf8(ServerName)), false);
        ASSERT_NE(Server, nullptr) << ServerName;
        // Private and, by the check below, not callable from Blueprint, so content reaches the
        // server call only through the command.
        EXPECT_TRUE(
            Server->HasAllFunctionFlags(FUNC_Net | FUNC_NetServer | FUNC_NetReliable | FUNC_NetValidate | FUNC_Private))
            << ServerName;
        EXPECT_FALSE(Server->HasAnyFunctionFlags(FUNC_BlueprintCallable)) << ServerName;
    }
    const UProperty* const Target =
        AKVPlayerControllerBase::StaticClass()->FindPropertyByName(FName(TEXT("SceneCapture2DRenderTarget")));
    ASSERT_NE(Target, nullptr);
    EXPECT_TRUE(Target->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible));
    // Content may both read and replace the target, and it is not replicated; each machine has its
    // own.
    EXPECT_FALSE(Target->HasAnyPropertyFlags(CPF_BlueprintReadOnly | CPF_Net));
    // The handle is a plain C++ member that reflection does not see.
    EXPECT_EQ(AKVPlayerControllerBase::StaticClass()->FindPropertyByName(FName(TEXT("ViewportResizedHandle"))),
              nullptr);
}

TEST_F(PlayerControllerTest, ConstructionMakesNoRenderTarget)
{
    // Spawning and receiving a player are not enough; BeginPlay has not run, so there is neither
    // target nor registration.
    AKVPlayerControllerBase* const Controller = SpawnLocalController();
    EXPECT_EQ(Controller->SceneCapture2DRenderTarget, nullptr);
    EXPECT_FALSE(Controller->ViewportResizedHandle.IsValid());
}

// None leaves the engine without a viewport client, WithoutViewport leaves a client that has no
// viewport, and Sized gives the client a viewport of the case's size.
enum class EGameViewport
{
    None,
    WithoutViewport,
    Sized,
};

// Width and Height are both the size given to the viewport and the size expected of the target, so
// cases without a viewport carry the 1 x 1 the target starts with.
struct FBeginPlayCase
{
    const char* Name;
    EGameViewport GameViewport;
    int32 Width;
    int32 Height;
    bool bRegistered;
};

TEST_F(PlayerControllerTest, BeginPlayMakesAClearedTargetAtTheGameViewportsSize)
{
    // Without a game viewport the target keeps the engine's initial 1 x 1 and no registration is made; a game
    // viewport that reports no size gets the registration but no resize.
    const FBeginPlayCase Cases[] = {
        {"NoGameViewport", EGameViewport::None, 1, 1, false},
        {"GameViewportWithoutViewport", EGameViewport::WithoutViewport, 1, 1, true},
        {"FullHd", EGameViewport::Sized, 1920, 1080, true},
        {"Portrait", EGameViewport::Sized, 600, 800, true},
    };
    for (const FBeginPlayCase& Case : Cases)
    {
        TestWorld.Create(NM_Standalone);
        // The viewport client is shared by all cases, so the last case's viewport has to go before
        // the next is set up.
        ViewportClient->DestroyHeadlessViewport();
        if (Case.GameViewport == EGameViewport::Sized)
        {
            ViewportClient->CreateHeadlessViewport(Case.Width, Case.Height);
        }
        GEngine->GameViewport = Case.GameViewport == EGameViewport::None ? nullptr : ViewportClient;
        // Last before the controller is made, so anything logged afterwards comes from its
        // spawning or BeginPlay.
        EventLog().clear();

        AKVPlayerControllerBase* const Controller = SpawnLocalController();
        BeginPlay();

        UTextureRenderTarget2D* const Target = Controller->SceneCapture2DRenderTarget;
        ASSERT_NE(Target, nullptr) << Case.Name;
        // Belonging to the transient package, the target is never saved with a map.
        EXPECT_EQ(Target->GetOuter(), GetTransientPackage()) << Case.Name;
        EXPECT_EQ(Target->ClearColor, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f)) << Case.Name;
        // Setting ClearColor alone changes no pixels; this shows that a clear was carried out, and
        // the next check that it used transparent black.
        EXPECT_TRUE(Target->WasLastUpdateCleared()) << Case.Name;
        EXPECT_EQ(Target->GetLastClearedColor(), FLinearColor(0.0f, 0.0f, 0.0f, 0.0f)) << Case.Name;
        ExpectSize(Controller, Case.Width, Case.Height, Case.Name);
        EXPECT_EQ(Controller->ViewportResizedHandle.IsValid(), Case.bRegistered) << Case.Name;
        // The handle and the event are checked separately, since a valid handle alone would not
        // prove that the event still holds the binding.
        EXPECT_EQ(FViewport::ViewportResizedEvent.IsBoundToObject(Controller), Case.bRegistered) << Case.Name;
        EXPECT_EQ(Joined(EventLog()), "") << Case.Name << ": the event is raised by resizes only";
        GEngine->GameViewport = ViewportClient;
    }
}

TEST_F(PlayerControllerTest, EachResizeResizesTheTargetAndTellsContentOnce)
{
    ViewportClient->CreateHeadlessViewport(1920, 1080);
    AKVPlayerControllerBase* const Controller = SpawnLocalController();
    BeginPlay();

    struct FResize
    {
        int32 Width;
        int32 Height;
    };
    // Covers shrinking, growing and a change to portrait, so neither a target that only grows nor
    // swapped sides would pass.
    const FResize Resizes[] = {{1280, 720}, {2560, 1440}, {800, 1280}};
    for (const FResize& Resize : Resizes)
    {
        EventLog().clear();
        ViewportClient->SetViewportSize(Resize.Width, Resize.Height);
        const std::string What = std::to_string(Resize.Width) + "x" + std::to_string(Resize.Height);
        ExpectSize(Controller, Resize.Width, Resize.Height, What.c_str());
        // The log is emptied before each resize, so equality with a single entry also rules out a
        // second call.
        EXPECT_EQ(Joined(EventLog()), Resized(Controller)) << What;
    }
}

TEST_F(PlayerControllerTest, AnotherViewportsResizeTakesTheGameViewportsCurrentSize)
{
    ViewportClient->CreateHeadlessViewport(1920, 1080);
    AKVPlayerControllerBase* const Controller = SpawnLocalController();
    BeginPlay();
    // Content shrinks the target; the next resize of any viewport brings it back to the game viewport's size.
    Controller->SceneCapture2DRenderTarget->ResizeTarget(64, 64);

    // A viewport with no client, unrelated to the game's. The resize event is static and shared by
    // all viewports, so SetSize here reaches the controller too.
    FViewport Other(nullptr, 320, 240);
    Other.SetSize(640, 480);
    // Neither 64 x 64 nor 640 x 480: the handler asks the game viewport for its size instead of
    // using that of the viewport that raised the event.
    ExpectSize(Controller, 1920, 1080, "after another viewport's resize");
    EXPECT_EQ(Joined(EventLog()), Resized(Controller));
}

// Names what is taken away between BeginPlay and the resize.
enum class EMissing
{
    RenderTarget,
    GameViewport,
    Viewport,
};

struct FMissingCase
{
    const char* Name;
    EMissing Missing;
};

TEST_F(PlayerControllerTest, WithoutTargetOrViewportAResizeOnlyTellsContent)
{
    const FMissingCase Cases[] = {
        {"ContentClearedTheTarget", EMissing::RenderTarget},
        {"NoGameViewport", EMissing::GameViewport},
        {"GameViewportLostItsViewport", EMissing::Viewport},
    };
    for (const FMissingCase& Case : Cases)
    {
        TestWorld.Create(NM_Standalone);
        GEngine->GameViewport = ViewportClient;
        // Everything is in place at BeginPlay, so the controller is registered and has a full-size
        // target before one part is removed.
        ViewportClient->CreateHeadlessViewport(1920, 1080);
        AKVPlayerControllerBase* const Controller = SpawnLocalController();
        BeginPlay();
        // Kept apart from the controller, whose own pointer is cleared in the first case, so the
        // size can still be read.
        UTextureRenderTarget2D* const Target = Controller->SceneCapture2DRenderTarget;
        ASSERT_NE(Target, nullptr) << Case.Name;
        switch (Case.Missing)
        {
        case EMissing::RenderTarget:
            Controller->SceneCapture2DRenderTarget = nullptr;
            break;
        case EMissing::GameViewport:
            GEngine->GameViewport = nullptr;
            break;
        case EMissing::Viewport:
            ViewportClient->DestroyHeadlessViewport();
            break;
        }
        // Whatever the removal itself may have raised does not count.
        EventLog().clear();

        // In two cases the game's own viewport can no longer be resized, so another one raises the
        // event.
        FViewport Other(nullptr, 320, 240);
        Other.SetSize(640, 480);

        // The old size stays in all three cases, while content is still told, once.
        EXPECT_EQ(Target->SizeX, 1920) << Case.Name;
        EXPECT_EQ(Target->SizeY, 1080) << Case.Name;
        EXPECT_EQ(Joined(EventLog()), Resized(Controller)) << Case.Name;
        // Put back before the next case, which sets its viewport up through the same client.
        GEngine->GameViewport = ViewportClient;
    }
}

TEST_F(PlayerControllerTest, AGameViewportThatHadNoSizeAtBeginPlayIsFollowedFromItsFirstResize)
{
    AKVPlayerControllerBase* const Controller = SpawnLocalController();
    BeginPlay();
    // The client exists but has no viewport, which BeginPlay treats as a reason to register
    // without resizing.
    ExpectSize(Controller, 1, 1, "before the viewport exists");

    ViewportClient->CreateHeadlessViewport(1024, 768);
    ViewportClient->SetViewportSize(1280, 1024);
    ExpectSize(Controller, 1280, 1024, "after the first resize");
    // A single entry for both calls above: making the viewport raises no event, only the change of
    // size does.
    EXPECT_EQ(Joined(EventLog()), Resized(Controller));
}

TEST_F(PlayerControllerTest, TwoLocalPlayersEachGetATargetOfTheWholeGameViewport)
{
    ViewportClient->CreateHeadlessViewport(1920, 1080);
    AKVPlayerControllerBase* const First = SpawnLocalController();
    AKVPlayerControllerBase* const Second = SpawnLocalController();
    BeginPlay();
    ASSERT_NE(First->SceneCapture2DRenderTarget, nullptr);
    // Content can resize or replace one player's target without touching the other's.
    EXPECT_NE(First->SceneCapture2DRenderTarget, Second->SceneCapture2DRenderTarget);
    // Each gets the full 1920 x 1080, not a share of it as a split screen would give.
    ExpectSize(First, 1920, 1080, "first player");
    ExpectSize(Second, 1920, 1080, "second player");

    ViewportClient->SetViewportSize(1280, 720);
    ExpectSize(First, 1280, 720, "first player after the resize");
    ExpectSize(Second, 1280, 720, "second player after the resize");
    // Content is told in the order the controllers were spawned, once each.
    EXPECT_EQ(Joined(EventLog()), Resized(First) + "," + Resized(Second));
}

TEST_F(PlayerControllerTest, ADedicatedServerMakesNoTargetAndNoRegistration)
{
    TestWorld.Create(NM_DedicatedServer);
    // A viewport is present on purpose, so the missing target cannot be put down to there being
    // none.
    ViewportClient->CreateHeadlessViewport(1920, 1080);
    // Spawned without a local player, as nobody sits at a dedicated server.
    AKVPlayerControllerBase* const Controller = TestWorld.Spawn<AKVPlayerControllerBase>(ControllerClass());
    ASSERT_NE(Controller, nullptr);
    BeginPlay();
    EXPECT_EQ(Controller->SceneCapture2DRenderTarget, nullptr);
    EXPECT_FALSE(Controller->ViewportResizedHandle.IsValid());
    ViewportClient->SetViewportSize(1280, 720);
    EXPECT_EQ(Joined(EventLog()), "");
}

TEST_F(PlayerControllerTest, ADestroyedControllerHearsNoMoreResizes)
{
    ViewportClient->CreateHeadlessViewport(1920, 1080);
    AKestovarCharacterBase* const Character = SpawnCharacter(nullptr, nullptr);
    AKVPlayerControllerBase* const Controller = SpawnLocalController();
    AKVPlayerControllerBase* const Survivor = SpawnLocalController();
    BeginPlay();
    Controller->Possess(Character);
    // Possession must have worked first, or the check that the pawn was let go would pass for
    // nothing.
    ASSERT_EQ(Character->GetController(), Controller);

    // Destroy only marks the controller; its memory is reclaimed later by garbage collection, so
    // its handle can still be read below.
    Controller->Destroy();
    // The engine's destruction ran: the pawn was let go.
    EXPECT_EQ(Character->GetController(), nullptr);
    EXPECT_FALSE(Controller->ViewportResizedHandle.IsValid());
    EXPECT_FALSE(FViewport::ViewportResizedEvent.IsBoundToObject(Controller));

    ViewportClient->SetViewportSize(1280, 720);
    EXPECT_EQ(Joined(EventLog()), Resized(Survivor)) << "only the controller still there is told";
}

TEST_F(PlayerControllerTest, AControllerThatNeverRegisteredIsDestroyedQuietly)
{
    // With no game viewport at BeginPlay no registration is made, so destruction meets a handle
    // that was never valid.
    GEngine->GameViewport = nullptr;
    AKVPlayerControllerBase* const Controller = SpawnLocalController();
    BeginPlay();
    // Back in place before Destroy, so the controller goes through it with a viewport client
    // present but nothing registered.
    GEngine->GameViewport = ViewportClient;
    Controller->Destroy();
    EXPECT_TRUE(Controller->IsPendingKill());
    ViewportClient->CreateHeadlessViewport(800, 600);
    ViewportClient->SetViewportSize(1280, 720);
    // Nobody is registered, so even a real resize logs nothing.
    EXPECT_EQ(Joined(EventLog()), "");
}

TEST_F(PlayerControllerTest, AResizeAfterTheWorldIsGoneReachesNoController)
{
    ViewportClient->CreateHeadlessViewport(1920, 1080);
    SpawnLocalController();
    BeginPlay();
    // The world's end does not destroy its actors one by one; the weak binding keeps a reclaimed controller from
    // being called.
    TestWorld.Destroy();
    ViewportClient->SetViewportSize(1280, 720);
    EXPECT_EQ(Joined(EventLog()), "");
}

} // namespace

namespace
{

// The pawn the controller holds when the input comes; None leaves it without one.
enum class EYawPawn
{
    None,
    EnginePawn,
    GameCharacter,
};

struct FYawCase
{
    const char* Name;
    EYawPawn Pawn;
    bool bLookIgnored;
    float Val;
    float ExpectedYaw;
};

TEST_F(PlayerControllerTest, YawInputTurnsTheViewWhateverThePawn)
{
    const float Scale = 2.5f;
    // ExpectedYaw is the input times the scale: 2 * 2.5 = 5, -1 * 2.5 = -2.5, 3 * 2.5 = 7.5.
    // Ignored look input, NaN and infinity must all leave 0. Either of the last two would
    // otherwise stay in the view and mesh rotations, since adding to them never gives a finite
    // number.
    const FYawCase Cases[] = {
        {"NoPawn", EYawPawn::None, false, 2.0f, 2.0f * Scale},
        {"EnginePawn", EYawPawn::EnginePawn, false, -1.0f, -1.0f * Scale},
        {"GameCharacter", EYawPawn::GameCharacter, false, 3.0f, 3.0f * Scale},
        {"GameCharacterLookIgnored", EYawPawn::GameCharacter, true, 3.0f, 0.0f},
        {"GameCharacterNotANumber", EYawPawn::GameCharacter, false, std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {"GameCharacterInfinite", EYawPawn::GameCharacter, false, std::numeric_limits<float>::infinity(), 0.0f},
    };
    BeginPlay();
    for (const FYawCase& Case : Cases)
    {
        // A new controller for each case, so RotationInput starts at zero and no pawn is carried
        // over. Play has already begun, unlike in the tests above.
        AKVPlayerControllerBase* const Controller = SpawnLocalController();
        Controller->InputYawScale = Scale;
        APawn* Pawn = nullptr;
        if (Case.Pawn == EYawPawn::EnginePawn)
        {
            Pawn = TestWorld.Spawn<APawn>();
        }
        else if (Case.Pawn == EYawPawn::GameCharacter)
        {
            Pawn = SpawnCharacter(nullptr, nullptr);
        }
        if (Pawn)
        {
            Controller->Possess(Pawn);
        }
        // Set after possession, so nothing that possession does to the look-input state can undo
        // it.
        Controller->SetIgnoreLookInput(Case.bLookIgnored);
        // The default rotation for other pawns is never read; the mesh is compared only for the
        // game's character.
        const FRotator MeshBefore =
            Case.Pawn == EYawPawn::GameCharacter ? Cast<ACharacter>(Pawn)->GetMesh()->RelativeRotation : FRotator();

        Controller->AddYawInput(Case.Val);

        // No step has run since the input, so the accumulated yaw has not yet been used up by the
        // controller's tick.
        EXPECT_FLOAT_EQ(Controller->RotationInput.Yaw, Case.ExpectedYaw) << Case.Name;
        if (Case.Pawn == EYawPawn::GameCharacter)
        {
            const FRotator MeshAfter = Cast<ACharacter>(Pawn)->GetMesh()->RelativeRotation;
            EXPECT_FALSE(MeshAfter.ContainsNaN()) << Case.Name;
            // Ties the mesh to the view: an input refused for the view must not reach the mesh
            // either. Where the view does turn, only NaN is ruled out for the mesh here.
            if (Case.ExpectedYaw == 0.0f)
            {
                EXPECT_EQ(MeshAfter, MeshBefore) << Case.Name << ": the mesh does not turn when the view does not";
            }
        }
    }
}

} // namespace
