/*
 * Loads a map into a live world from a map name, a file path or text, each form handing on to the
 * next. The text is parsed, then the game mode class and the box names are checked against the
 * objects in memory. Only when no error is left are the volumes and player starts spawned and the
 * world settings and map name updated, so a map refused for its content leaves the world as it
 * was. Actors already in the level are not removed; a load adds to them.
 */
#include "Engine/BlockingVolume.h"
#include "Engine/Level.h"
#include "Engine/MapFile.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "GameFramework/PlayerStart.h"
#include "GameFramework/WorldSettings.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// Walks up the superclasses and compares names. Both the class name and the outermost package must
// match, so a class called GameModeBase in another package does not count, while the engine's base
// class itself does. A null class gives false.
bool IsGameModeClass(const UClass* Class)
{
    static const FName GameModeBaseName(TEXT("GameModeBase"));
    static const FName EnginePackageName(TEXT("/Script/Engine"));
    for (const UClass* Current = Class; Current; Current = Current->GetSuperClass())
    {
        if (Current->GetFName() == GameModeBaseName && Current->GetOutermost() &&
            Current->GetOutermost()->GetFName() == EnginePackageName)
        {
            return true;
        }
    }
    return false;
}

FString LineError(const FString& SourceName, int32 Line, const FString& Message)
{
    FConfigError Error;
    Error.SourceName = SourceName;
    Error.Line = Line;
    Error.Message = Message;
    return Error.ToString();
}
} // namespace

bool UWorld::LoadMap(const FString& InMapName, TArray<FString>& OutErrors)
{
    if (!FMapFile::IsValidMapName(InMapName))
    {
        OutErrors.Add(FString::Printf(TEXT("\"%s\" is not a map name: a map name is 1 to 64 letters, digits, '_' "
                                           "or '-'"),
                                      *InMapName));
        return false;
    }
    return LoadMapFile(FMapFile::GetMapFilePath(InMapName), OutErrors);
}

bool UWorld::LoadMapFile(const FString& FilePath, TArray<FString>& OutErrors)
{
    FString Text;
    if (!FPaths::FileExists(FilePath) || !FFileHelper::LoadFileToString(Text, *FilePath))
    {
        OutErrors.Add(FString::Printf(TEXT("%s: the map file cannot be read"), *FilePath));
        return false;
    }
    return LoadMapFromText(Text, FilePath, OutErrors);
}

bool UWorld::LoadMapFromText(const FString& Text, const FString& SourceName, TArray<FString>& OutErrors)
{
    if (bIsTornDown || !PersistentLevel)
    {
        OutErrors.Add(FString::Printf(TEXT("%s: the world is torn down"), *SourceName));
        return false;
    }
    FMapFile Map;
    if (!FMapFile::Parse(Text, SourceName, Map, OutErrors))
    {
        for (const FString& Error : OutErrors)
        {
            UE_LOG(LogLoad, Error, TEXT("%s"), *Error);
        }
        return false;
    }

    UClass* GameModeClass = nullptr;
    if (!Map.GameModeClassPath.IsEmpty())
    {
        // FindObject finds only a class that is already in memory and loads no package, so the
        // game mode's class must be registered before the map is loaded.
        GameModeClass = FindObject<UClass>(nullptr, *Map.GameModeClassPath);
        if (!GameModeClass)
        {
            OutErrors.Add(LineError(SourceName, Map.GameModeLine,
                                    FString::Printf(TEXT("GameMode \"%s\" names no class"), *Map.GameModeClassPath)));
        }
        else if (!IsGameModeClass(GameModeClass))
        {
            OutErrors.Add(
                LineError(SourceName, Map.GameModeLine,
                          FString::Printf(TEXT("GameMode \"%s\" is not a game mode class"), *Map.GameModeClassPath)));
        }
    }
    for (const FMapBox& Box : Map.Boxes)
    {
        // Parse has compared the file's boxes with one another; this compares them with objects
        // already in the level, of whatever class. Loading a map with named boxes again while the
        // first ones still exist fails here.
        if (!Box.Name.IsEmpty() && StaticFindObjectFast(nullptr, PersistentLevel, FName(*Box.Name)))
        {
            OutErrors.Add(LineError(SourceName, Box.Line,
                                    FString::Printf(TEXT("box name \"%s\" is already taken in the world"), *Box.Name)));
        }
    }
    // The last exit before the world changes. Game mode and box name errors have been gathered up
    // to here, so they are reported together.
    if (!OutErrors.IsEmpty())
    {
        for (const FString& Error : OutErrors)
        {
            UE_LOG(LogLoad, Error, TEXT("%s"), *Error);
        }
        return false;
    }

    for (const FMapBox& Box : Map.Boxes)
    {
        FActorSpawnParameters SpawnParameters;
        if (!Box.Name.IsEmpty())
        {
            SpawnParameters.Name = FName(*Box.Name);
        }
        if (ABlockingVolume* Volume = SpawnActor<ABlockingVolume>(Box.Location, Box.Rotation, SpawnParameters))
        {
            Volume->SetBoxExtent(Box.Extent);
        }
    }
    for (const FMapPlayerStart& Start : Map.PlayerStarts)
    {
        if (APlayerStart* PlayerStart = SpawnActor<APlayerStart>(Start.Location, Start.Rotation))
        {
            PlayerStart->PlayerStartTag = Start.Tag.IsEmpty() ? FName() : FName(*Start.Tag);
        }
    }
    if (AWorldSettings* Settings = GetWorldSettings())
    {
        // Also assigned when the map names no game mode: GameModeClass is then null and replaces
        // an earlier map's choice.
        Settings->DefaultGameMode = GameModeClass;
    }
    // A source name ending in "Maps/Arena.ini" gives the map name "Arena".
    MapName = FPaths::GetBaseFilename(SourceName);
    UE_LOG(LogLoad, Log, TEXT("Loaded map %s: %d boxes, %d player starts"), *MapName, Map.Boxes.Num(),
           Map.PlayerStarts.Num());
    return true;
}
