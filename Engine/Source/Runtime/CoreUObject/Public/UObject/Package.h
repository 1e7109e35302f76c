// A package: the outermost object that reflected types ("/Script/Kestovar") and content ("/Game/...") live in.
#pragma once

#include "UObject/Object.h"

class UPackage : public UObject
{
    DECLARE_CLASS(UPackage, UObject)

public:
    UPackage() = default;

    EPackageFlags PackageFlags = PKG_None;

    bool HasAnyPackageFlags(EPackageFlags Flags) const { return (PackageFlags & Flags) != 0; }
    void SetPackageFlags(EPackageFlags Flags) { PackageFlags = PackageFlags | Flags; }
};
