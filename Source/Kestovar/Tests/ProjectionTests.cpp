/*
 * Checks the custom projection matrix that a character's scene capture gets from its camera and
 * the game viewport. Tests spawn a viewer whose camera has an aspect ratio of its own, change the
 * viewport or the camera, and compare the matrix with one worked out by hand. The aspect ratio
 * tells the source: 1.5 means the camera, anything else the viewport. Checks placed before and
 * after a world step separate what a resize does at once from what waits for a tick.
 */
#include "KestovarTestFixture.h"

#include "Camera/CameraTypes.h"
#include "Components/SceneCaptureComponent2D.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "KVCameraComponent.h"
#include "UnrealClient.h"

namespace
{

// The capture's projection against a game viewport of the test's own; the engine's viewport client is put
// back afterwards.
class ProjectionTest : public FKestovarViewportTest
{
protected:
    // A character whose camera's own aspect ratio differs from every viewport's in these tests.
    AKestovarCharacterBase* SpawnViewer()
    {
        AKestovarCharacterBase* const Character = SpawnCharacter(nullptr, nullptr);
        if (Character)
        {
            // Set after the spawn, so it replaces whatever ratio the camera started with. A failed
            // spawn passes through as null for the test to assert on.
            Character->FirstPersonCamera->AspectRatio = CameraAspect;
        }
        return Character;
    }

    // The engine's projection for the camera's field of view with this aspect ratio and offset, written out:
    // reversed depth, no far plane, the near plane at 10.
    static void ExpectProjection(const AKestovarCharacterBase* Character, float AspectRatio, FVector2D Offset,
                                 const char* What)
    {
        // Half the angle, in radians. At 60 degrees this is 1 / tan(30°) = 1.732, and at 1920x1080
        // the vertical scale below becomes 1.732 * 1.778 = 3.079.
        const float FocalX = 1.0f / std::tan(0.5f * Character->FirstPersonCamera->FieldOfView * PI / 180.0f);
        // The offset enters the third row negated: (0.25, -0.5) gives -0.25 and 0.5 there.
        const float Expected[4][4] = {
            {FocalX, 0, 0, 0}, {0, FocalX * AspectRatio, 0, 0}, {-Offset.X, -Offset.Y, 0, 1}, {0, 0, 10, 0}};
        const FMatrix& Matrix = Character->SceneCaptureComponent2D->CustomProjectionMatrix;
        for (int32 Row = 0; Row < 4; ++Row)
        {
            for (int32 Column = 0; Column < 4; ++Column)
            {
                EXPECT_NEAR(Matrix.M[Row][Column], Expected[Row][Column], 1e-4f)
                    << What << " [" << Row << "][" << Column << "]";
            }
        }
    }

    // Has to differ from 1.778 and 1.25, the viewport ratios used here, or the tests couldn't tell
    // which source was used.
    static constexpr float CameraAspect = 1.5f;
};

struct FViewportCase
{
    const char* Name;
    int32 Width;
    int32 Height;
    float ExpectedAspect;
};

TEST_F(ProjectionTest, UsesTheCamerasAspectUntilTheFirstTickAndTheViewportsFromThen)
{
    const FViewportCase Cases[] = {
        {"1920x1080", 1920, 1080, 1920.0f / 1080.0f},
        {"1280x1024", 1280, 1024, 1.25f},
    };
    for (const FViewportCase& Case : Cases)
    {
        // A new world for each case brings back the state before the first tick.
        TestWorld.Create(NM_Standalone);
        ViewportClient->CreateHeadlessViewport(Case.Width, Case.Height);
        AKestovarCharacterBase* const Character = SpawnViewer();
        ASSERT_NE(Character, nullptr);
        BeginPlay();
        ExpectProjection(Character, CameraAspect, FVector2D(0.0f, 0.0f), Case.Name);
        TestWorld.Step();
        ExpectProjection(Character, Case.ExpectedAspect, FVector2D(0.0f, 0.0f), Case.Name);
    }
}

TEST_F(ProjectionTest, ViewportResizeUpdatesAtOnce)
{
    ViewportClient->CreateHeadlessViewport(1920, 1080);
    BeginPlay();
    AKestovarCharacterBase* const Character = SpawnViewer();
    ASSERT_NE(Character, nullptr);
    TestWorld.Step();

    ViewportClient->SetViewportSize(1280, 1024);
    // No step runs between the resize and this check, so the update can't have come from a tick.
    ExpectProjection(Character, 1.25f, FVector2D(0.0f, 0.0f), "right after the resize");
    TestWorld.Step();
    ExpectProjection(Character, 1.25f, FVector2D(0.0f, 0.0f), "the next tick");
}

TEST_F(ProjectionTest, OffCentreOffsetAndFieldOfViewReachTheCaptureAtTheNextTick)
{
    ViewportClient->CreateHeadlessViewport(1920, 1080);
    BeginPlay();
    AKestovarCharacterBase* const Character = SpawnViewer();
    ASSERT_NE(Character, nullptr);
    Character->FirstPersonCamera->OffCenterProjectionOffset = FVector2D(0.25f, -0.5f);
    Character->FirstPersonCamera->FieldOfView = 60.0f;
    TestWorld.Step();
    ExpectProjection(Character, 1920.0f / 1080.0f, FVector2D(0.25f, -0.5f), "offset");

    // The camera's own view carries the offset as well.
    FMinimalViewInfo View;
    Character->FirstPersonCamera->GetCameraView(0.0f, View);
    EXPECT_FLOAT_EQ(View.OffCenterProjectionOffset.X, 0.25f);
    EXPECT_FLOAT_EQ(View.OffCenterProjectionOffset.Y, -0.5f);
}

struct FEmptyViewportCase
{
    const char* Name;
    int32 Width;
    int32 Height;
};

// A ratio needs both sides above zero; with no height, 1920 / 0 has no finite value. Each size is
// checked right after the resize and again after a tick, as both paths have to ignore it.
TEST_F(ProjectionTest, ViewportWithoutAreaKeepsTheCamerasAspect)
{
    const FEmptyViewportCase Cases[] = {
        {"no height", 1920, 0},
        {"no width", 0, 1080},
        {"nothing", 0, 0},
    };
    ViewportClient->CreateHeadlessViewport(1920, 1080);
    BeginPlay();
    AKestovarCharacterBase* const Character = SpawnViewer();
    ASSERT_NE(Character, nullptr);
    for (const FEmptyViewportCase& Case : Cases)
    {
        ViewportClient->SetViewportSize(Case.Width, Case.Height);
        ExpectProjection(Character, CameraAspect, FVector2D(0.0f, 0.0f), Case.Name);
        TestWorld.Step();
        ExpectProjection(Character, CameraAspect, FVector2D(0.0f, 0.0f), Case.Name);
    }
}

TEST_F(ProjectionTest, WithoutAGameViewportTheCamerasAspectStays)
{
    GEngine->GameViewport = nullptr;
    BeginPlay();
    AKestovarCharacterBase* const Character = SpawnViewer();
    ASSERT_NE(Character, nullptr);
    TestWorld.Step();
    ExpectProjection(Character, CameraAspect, FVector2D(0.0f, 0.0f), "no viewport client");

    // This test never calls CreateHeadlessViewport, so the client is there but has no viewport to
    // ask for a size.
    GEngine->GameViewport = ViewportClient;
    TestWorld.Step();
    ExpectProjection(Character, CameraAspect, FVector2D(0.0f, 0.0f), "a client without a viewport");
}

TEST_F(ProjectionTest, DestroyedCharacterNoLongerFollowsResizes)
{
    ViewportClient->CreateHeadlessViewport(1920, 1080);
    BeginPlay();
    AKestovarCharacterBase* const Character = SpawnViewer();
    ASSERT_NE(Character, nullptr);
    TestWorld.Step();
    // A copy, not a reference, so a later change to the capture can't change it too.
    const FMatrix Before = Character->SceneCaptureComponent2D->CustomProjectionMatrix;
    Character->Destroy();
    ViewportClient->SetViewportSize(1280, 1024);
    // M[1][1] is the element that carries the aspect ratio; following the resize would scale it by
    // 1.25 / 1.778, about 0.70. The destroyed actor can still be read because its memory stays
    // until garbage collection.
    EXPECT_FLOAT_EQ(Character->SceneCaptureComponent2D->CustomProjectionMatrix.M[1][1], Before.M[1][1]);
}

} // namespace
