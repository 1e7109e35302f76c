/*
 * Tests the path from camera settings to a projection matrix. The first tests need no world: they
 * fill a view by hand, compare its matrix with one written out in full, and pin the defaults of a
 * new view. The camera test then spawns an actor in the fixture's world, hangs a camera on it, and
 * checks that the view it fills carries the camera's settings and world placement.
 */
#include "World/WorldFixture.h"
#include "WorldTestTypes.h"

#include "Camera/CameraComponent.h"
#include "Camera/CameraTypes.h"
#include "Math/ProjectionMath.h"

#include <cmath>

namespace
{
// Expected matrices written out by hand, row-major for row vectors.
struct FProjectionCase
{
    const char* Name;
    ECameraProjectionMode::Type Mode;
    // The full horizontal angle in degrees; the orthographic case gives one too, but it has no
    // effect on its matrix.
    float FOV;
    float AspectRatio;
    // Lands negated in the third row. Since w equals z there, the divide by w turns it into a
    // constant shift on screen: 0.25 moves every point by -0.25 in X.
    FVector2D Offset;
    float OrthoWidth;
    float OrthoNear;
    float OrthoFar;
    // Indexed by row, then column, as FMatrix::M is.
    float Expected[4][4];
};

TEST(ProjectionTest, ViewInfoGivesTheCameraProjection)
{
    const float T90 = 1.0f;                        // 1 / tan(45 degrees)
    const float T60 = 1.0f / std::tan(0.5235988f); // 1 / tan(30 degrees)
    const float Wide = 1920.0f / 1080.0f;
    // In perspective w is z and the z output is fixed at 10, so depth is 10 / z: 1 at the near
    // plane, falling towards 0 with distance and with no far plane. The field of view sets X, and
    // Y is scaled up by the aspect ratio. In the orthographic case a width of 512 gives 1 / 256,
    // the height 512 / 2 = 256 gives 1 / 128, and depth runs from 1 at Z 0 to 0 at Z 1000.
    const FProjectionCase Cases[] = {
        {"CentredSquare",
         ECameraProjectionMode::Perspective,
         90.0f,
         1.0f,
         FVector2D(0.0f, 0.0f),
         0,
         0,
         0,
         {{T90, 0, 0, 0}, {0, T90, 0, 0}, {0, 0, 0, 1}, {0, 0, 10, 0}}},
        {"FullHd",
         ECameraProjectionMode::Perspective,
         90.0f,
         Wide,
         FVector2D(0.0f, 0.0f),
         0,
         0,
         0,
         {{T90, 0, 0, 0}, {0, Wide * T90, 0, 0}, {0, 0, 0, 1}, {0, 0, 10, 0}}},
        {"OffCentre",
         ECameraProjectionMode::Perspective,
         60.0f,
         1.0f,
         FVector2D(0.25f, -0.5f),
         0,
         0,
         0,
         {{T60, 0, 0, 0}, {0, T60, 0, 0}, {-0.25f, 0.5f, 0, 1}, {0, 0, 10, 0}}},
        {"Orthographic",
         ECameraProjectionMode::Orthographic,
         90.0f,
         2.0f,
         FVector2D(0.0f, 0.0f),
         512.0f,
         0.0f,
         1000.0f,
         {{1.0f / 256.0f, 0, 0, 0}, {0, 1.0f / 128.0f, 0, 0}, {0, 0, -0.001f, 0}, {0, 0, 1, 1}}},
    };
    for (const FProjectionCase& Case : Cases)
    {
        FMinimalViewInfo View;
        View.ProjectionMode = Case.Mode;
        View.FOV = Case.FOV;
        View.AspectRatio = Case.AspectRatio;
        View.OffCenterProjectionOffset = Case.Offset;
        View.OrthoWidth = Case.OrthoWidth;
        View.OrthoNearClipPlane = Case.OrthoNear;
        View.OrthoFarClipPlane = Case.OrthoFar;
        const FMatrix Matrix = View.CalculateProjectionMatrix();
        for (int32 Row = 0; Row < 4; ++Row)
        {
            for (int32 Column = 0; Column < 4; ++Column)
            {
                // The tolerance covers rounding in the tangent and in the divisions.
                EXPECT_NEAR(Matrix.M[Row][Column], Case.Expected[Row][Column], 1e-5f)
                    << Case.Name << " [" << Row << "][" << Column << "]";
            }
        }
        EXPECT_TRUE(Matrix == View.ComputeProjectionMatrix()) << Case.Name << ": the same inputs, the same matrix";
    }
}

TEST(ProjectionTest, NewViewHasTheEngineDefaults)
{
    const FMinimalViewInfo View;
    EXPECT_FLOAT_EQ(View.FOV, 90.0f);
    EXPECT_FLOAT_EQ(View.OrthoWidth, 512.0f);
    EXPECT_FLOAT_EQ(View.OrthoNearClipPlane, 0.0f);
    EXPECT_FLOAT_EQ(View.OrthoFarClipPlane, 2097152.0f);
    EXPECT_EQ(View.ProjectionMode, ECameraProjectionMode::Perspective);
    EXPECT_EQ(View.OffCenterProjectionOffset, FVector2D(0.0f, 0.0f));
    // The matrices expected above have this value in their last row, so a change here would break
    // them too.
    EXPECT_FLOAT_EQ(GNearClippingPlane, 10.0f);
}

class CameraTest : public FWorldFixture
{
};

TEST_F(CameraTest, CameraFillsTheViewFromItsSettingsAndPlace)
{
    // The yaw of 45 degrees must reach the view, yet it cannot move the camera, whose offset below
    // lies along the Z axis.
    AAttachmentTestActor* const Actor = TestWorld.Spawn<AAttachmentTestActor>(
        AAttachmentTestActor::StaticClass(), FVector(10.0f, 0.0f, 0.0f), FRotator(0.0f, 45.0f, 0.0f));
    UCameraComponent* const Camera =
        NewObject<UCameraComponent>(Actor, UCameraComponent::StaticClass(), FName(TEXT("Camera")));
    // The defaults are read before the settings are changed further down.
    EXPECT_FLOAT_EQ(Camera->FieldOfView, 90.0f);
    EXPECT_NEAR(Camera->AspectRatio, 1.777778f, 1e-6f);
    EXPECT_FLOAT_EQ(Camera->OrthoWidth, 512.0f);
    EXPECT_FLOAT_EQ(Camera->OrthoFarClipPlane, 2097152.0f);
    // Attached before it is registered, which is the order SetupAttachment is meant for.
    Camera->SetupAttachment(Actor->GetRootComponent());
    Camera->RegisterComponent();
    Camera->SetRelativeLocation(FVector(0.0f, 0.0f, 65.0f));
    Camera->FieldOfView = 100.0f;
    Camera->AspectRatio = 1.5f;

    FMinimalViewInfo View;
    Camera->GetCameraView(0.0f, View);
    // The actor's (10, 0, 0) plus the relative (0, 0, 65).
    EXPECT_TRUE(View.Location.Equals(FVector(10.0f, 0.0f, 65.0f)));
    EXPECT_NEAR(View.Rotation.Yaw, 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(View.FOV, 100.0f);
    EXPECT_FLOAT_EQ(View.AspectRatio, 1.5f);
    EXPECT_EQ(View.OffCenterProjectionOffset, FVector2D(0.0f, 0.0f)) << "the engine camera sets no offset";

    // Reached through reflection as content would.
    UFunction* const Function = Camera->FindFunction(FName(TEXT("GetCameraView")));
    // An ASSERT, because the function is used on the next line.
    ASSERT_NE(Function, nullptr);
    EXPECT_TRUE(Function->HasAnyFunctionFlags(FUNC_BlueprintCallable));
}
} // namespace
