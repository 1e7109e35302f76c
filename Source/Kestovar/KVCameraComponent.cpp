/*
 * Lets the engine camera fill in the view, then overwrites its off-centre projection offset.
 */
#include "KVCameraComponent.h"

UKVCameraComponent::~UKVCameraComponent() = default;

void UKVCameraComponent::GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView)
{
    Super::GetCameraView(DeltaTime, DesiredView);
    DesiredView.OffCenterProjectionOffset = OffCenterProjectionOffset;
}
