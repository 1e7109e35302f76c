// The camera's projection: reversed depth, the horizontal field of view (or ortho width) kept and
// the vertical extent following the aspect ratio, with an optional off-centre shift.
#pragma once

#include "CoreTypes.h"
#include "Math/Matrix.h"
#include "Math/Vector2D.h"

// The near clipping plane of every perspective view, in world units.
extern CORE_API float GNearClippingPlane;

// An infinite-far-plane perspective. FOVDegrees is the full horizontal field of view. The offset
// is a proportion of the screen; it sets M[2][0] = -x and M[2][1] = -y, so (0, 0) is the centred
// matrix. A field of view outside (0, 180) is clamped just inside it, an aspect ratio that is not
// a positive finite number counts as 1 and such a near plane is replaced by GNearClippingPlane,
// so no camera setting can produce an infinite or NaN matrix.
FMatrix ComputePerspectiveProjection(float FOVDegrees, float AspectRatio, float NearPlane,
                                     const FVector2D& OffCenterOffset = FVector2D::ZeroVector);

// An orthographic projection OrthoWidth units across, between the Near and Far clip planes. The
// offset moves the picture by the same proportion of the screen as in the perspective form; in
// an orthographic view that is the translation row (M[3][0] = -x, M[3][1] = -y), since shifting
// by depth would shear the picture. Equal near and far planes keep a depth scale of 1.
FMatrix ComputeOrthoProjection(float OrthoWidth, float AspectRatio, float NearPlane, float FarPlane,
                               const FVector2D& OffCenterOffset = FVector2D::ZeroVector);
