// FMapFile, what a map text file describes: its game mode class, the boxes of world geometry and the player
// starts. Maps are INI text in Content/Maps/<Name>.ini; a map's name is its file's base name.
#pragma once

#include "CoreMinimal.h"

// The form of a map file:
//   [Map]
//   GameMode=/Script/Kestovar.KestovarGameModeBase
//   [Box]
//   Name=Floor
//   Location=(X=0,Y=0,Z=-50)
//   Extent=(X=2000,Y=2000,Z=50)          half the box's size
//   Rotation=(Pitch=0,Yaw=0,Roll=0)      optional
//   [PlayerStart]
//   Location=(X=0,Y=0,Z=100)
//   Rotation=(Pitch=0,Yaw=90,Roll=0)     optional
//   Tag=Red                              optional

struct FMapBox
{
    FString Name;
    FVector Location;
    FVector Extent;
    FRotator Rotation;
    int32 Line = 0;
};

struct FMapPlayerStart
{
    FVector Location;
    FRotator Rotation;
    FString Tag;
    int32 Line = 0;
};

struct ENGINE_API FMapFile
{
    // Larger texts and more sections are refused.
    static constexpr int32 MaxTextLength = 1 << 20;
    static constexpr int32 MaxSections = 4096;
    // No coordinate or extent may lie further out than this.
    static constexpr float MaxCoordinate = 2097152.0f;

    FString SourceName;
    // Empty when the map names none.
    FString GameModeClassPath;
    int32 GameModeLine = 0;
    TArray<FMapBox> Boxes;
    TArray<FMapPlayerStart> PlayerStarts;

    // False, with "<file>:<line>: <message>" lines, for anything but a well-formed map; then nothing of the
    // text is kept. Never fails on bytes it does not understand other than by saying so.
    static bool Parse(const FString& Text, const FString& SourceName, FMapFile& OutMap, TArray<FString>& OutErrors);

    // A map name is letters, digits, '_' and '-', so it always names a file inside the maps folder.
    static bool IsValidMapName(const FString& MapName);
    // Content/Maps/<Name>.ini of the project.
    static FString GetMapFilePath(const FString& MapName);
};
