// Orthographic projections with reversed depth: the near plane maps to 1 and the far plane to 0.
//
// For row vectors, with half extents W and H, ZScale = 1 / (Far - Near) and ZOffset = -Near:
//   [ 1/W  0    0                   0 ]
//   [ 0    1/H  0                   0 ]
//   [ 0    0    -ZScale             0 ]
//   [ 0    0    1 - ZOffset*ZScale  1 ]
#pragma once

#include "CoreTypes.h"
#include "Math/Matrix.h"
#include "Math/Plane.h"

struct FReversedZOrthoMatrix : public FMatrix
{
    // Width and Height are half extents in world units; a zero extent leaves that axis unscaled
    // rather than dividing by it.
    FReversedZOrthoMatrix(float Width, float Height, float ZScale, float ZOffset)
        : FMatrix(FPlane((Width != 0.0f) ? (1.0f / Width) : 1.0f, 0.0f, 0.0f, 0.0f),
                  FPlane(0.0f, (Height != 0.0f) ? (1.0f / Height) : 1.0f, 0.0f, 0.0f),
                  FPlane(0.0f, 0.0f, -ZScale, 0.0f), FPlane(0.0f, 0.0f, 1.0f - ZOffset * ZScale, 1.0f))
    {
    }
};
