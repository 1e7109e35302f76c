/*
 * Tests loading of text maps into a world, from the file on disk down to the bare parser. A good
 * map must fill the world with its actors, name and game mode, and the world must then answer
 * traces against them. Bad text must fail with errors that carry the source name and line, and
 * must leave the world as it was. The world tests go through the fixture's standalone world, while
 * the random-text test calls the parser directly and needs no world for its checks.
 */
#include "World/WorldFixture.h"

#include "Engine/Level.h"
#include "Engine/MapFile.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerStart.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <random>
#include <string>

namespace
{
// Built from the path of this source file as the compiler saw it, so the map is read from the
// source tree and that tree must still be there when the test runs.
FString TestMapPath()
{
    return FPaths::GetPath(FString(__FILE__)) + TEXT("/Maps/TestYard.ini");
}

// A failed read is recorded as a test failure, but the helper still returns, because an EXPECT
// does not stop the caller.
FString TestMapText()
{
    FString Text;
    EXPECT_TRUE(FFileHelper::LoadFileToString(Text, *TestMapPath()));
    return Text;
}

// Counts by cast, so actors of classes derived from T are counted as well.
template <class T>
int32 CountActors(UWorld* World)
{
    int32 Count = 0;
    for (AActor* Actor : World->GetActors())
    {
        Count += Cast<T>(Actor) ? 1 : 0;
    }
    return Count;
}

class MapLoadingTest : public FWorldFixture
{
};

TEST_F(MapLoadingTest, GoodMapSpawnsItsBoxesAndStartsAndNamesItsGameMode)
{
    TArray<FString> Errors;
    // The message shows the first load error, and the check for an empty list keeps it from
    // indexing an array with nothing in it.
    ASSERT_TRUE(World()->LoadMapFile(TestMapPath(), Errors)) << (Errors.IsEmpty() ? "" : Errors[0].ToUtf8());
    EXPECT_TRUE(Errors.IsEmpty());
    EXPECT_EQ(World()->GetMapName().ToUtf8(), "TestYard");
    EXPECT_EQ(CountActors<ABlockingVolume>(World()), 3);
    EXPECT_EQ(CountActors<APlayerStart>(World()), 2);
    // An ASSERT, because the next line calls through this pointer.
    ASSERT_NE(World()->GetWorldSettings()->DefaultGameMode.Get(), nullptr);
    EXPECT_EQ(World()->GetWorldSettings()->DefaultGameMode.Get()->GetName().ToUtf8(), "GameModeBase");

    // The box is looked up by object name in the current level, so this also proves that the name
    // in the map text became the name of the spawned actor.
    ABlockingVolume* const Floor = FindObject<ABlockingVolume>(World()->GetCurrentLevel(), TEXT("Floor"));
    ASSERT_NE(Floor, nullptr);
    // These are half sizes: the floor is 2000 by 2000 and 100 thick. The trace below meets its top
    // at Z 0, which puts its centre at Z -50.
    EXPECT_TRUE(Floor->GetBoxComponent()->GetScaledBoxExtent().Equals(FVector(1000.0f, 1000.0f, 50.0f)));

    // The floor and walls block: standing on the floor, walking into the north wall.
    FHitResult Hit;
    EXPECT_TRUE(World()->LineTraceSingleByChannel(Hit, FVector(0.0f, 0.0f, 100.0f), FVector(0.0f, 0.0f, -100.0f),
                                                  ECC_WorldStatic));
    EXPECT_NEAR(Hit.ImpactPoint.Z, 0.0f, 1e-2f);
    EXPECT_EQ(Hit.GetActor(), Floor);
    // The capsule's centre runs at Z 150 with a half height of 90, so its lowest point is at Z 60.
    // It clears the floor at Z 0, and the first thing it can meet is the wall. The normal expected
    // below points along -X, back against the sweep.
    EXPECT_TRUE(World()->SweepSingleByChannel(Hit, FVector(0.0f, 0.0f, 150.0f), FVector(2000.0f, 0.0f, 150.0f),
                                              FQuat::Identity, ECC_WorldStatic,
                                              FCollisionShape::MakeCapsule(40.0f, 90.0f)));
    EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(-1.0f, 0.0f, 0.0f), 1e-3f));

    for (AActor* Actor : World()->GetActors())
    {
        // The cast gives null for other actors, so the tag is read only on player starts.
        if (APlayerStart* Start = Cast<APlayerStart>(Actor); Start && Start->PlayerStartTag == FName(TEXT("Red")))
        {
            EXPECT_TRUE(Start->GetActorLocation().Equals(FVector(0.0f, -500.0f, 100.0f)));
            EXPECT_NEAR(Start->GetActorRotation().Yaw, 90.0f, 1e-3f);
        }
    }
}

// One malformed map text and the first error it must produce.
struct FBadMapCase
{
    const char* Name;
    const char* Text;
    int32 Line;
    // A part of the error text, searched for anywhere in it, so the rest of the wording may change
    // freely.
    const char* Message;
};

TEST_F(MapLoadingTest, EveryBadFormIsReportedWithItsLineAndLoadsNothing)
{
    const FBadMapCase Cases[] = {
        {"UnknownSection", "[Box]\nLocation=(X=0,Y=0,Z=0)\nExtent=(X=1,Y=1,Z=1)\n[Tree]\n", 4,
         "unknown section [Tree]"},
        {"UnknownKey", "[Box]\nLocation=(X=0,Y=0,Z=0)\nExtent=(X=1,Y=1,Z=1)\nColour=Red\n", 4,
         "unknown key \"Colour\""},
        {"DuplicateKey", "[Box]\nLocation=(X=0,Y=0,Z=0)\nLocation=(X=1,Y=0,Z=0)\nExtent=(X=1,Y=1,Z=1)\n", 3,
         "given twice"},
        {"MissingExtent", "\n[Box]\nLocation=(X=0,Y=0,Z=0)\n", 2, "[Box] needs Extent="},
        {"MissingStartLocation", "[PlayerStart]\nRotation=(Pitch=0,Yaw=0,Roll=0)\n", 1, "needs Location="},
        {"NotAStruct", "[Box]\nLocation=0,0,0\nExtent=(X=1,Y=1,Z=1)\n", 2, "Location: expected"},
        {"MissingField", "[Box]\nLocation=(X=0,Y=0)\nExtent=(X=1,Y=1,Z=1)\n", 2, "field Z is missing"},
        {"UnknownField", "[Box]\nLocation=(X=0,Y=0,Z=0,W=1)\nExtent=(X=1,Y=1,Z=1)\n", 2, "unknown field \"W\""},
        {"NotANumber", "[Box]\nLocation=(X=0,Y=zero,Z=0)\nExtent=(X=1,Y=1,Z=1)\n", 2, "field Y is not a finite"},
        {"NotFinite", "[Box]\nLocation=(X=0,Y=0,Z=0)\nExtent=(X=inf,Y=1,Z=1)\n", 3, "field X is not a finite"},
        {"NaN", "[Box]\nLocation=(X=nan,Y=0,Z=0)\nExtent=(X=1,Y=1,Z=1)\n", 2, "field X is not a finite"},
        {"OutOfRange", "[Box]\nLocation=(X=1e30,Y=0,Z=0)\nExtent=(X=1,Y=1,Z=1)\n", 2, "field X is not a finite"},
        {"TrailingText", "[Box]\nLocation=(X=1.5abc,Y=0,Z=0)\nExtent=(X=1,Y=1,Z=1)\n", 2, "field X is not a finite"},
        {"ZeroExtent", "[Box]\nLocation=(X=0,Y=0,Z=0)\nExtent=(X=1,Y=0,Z=1)\n", 3, "must be above 0"},
        {"NegativeExtent", "[Box]\nLocation=(X=0,Y=0,Z=0)\nExtent=(X=1,Y=-2,Z=1)\n", 3, "must be above 0"},
        {"BadRotation", "[PlayerStart]\nLocation=(X=0,Y=0,Z=0)\nRotation=(Pitch=0,Yaw=0)\n", 3,
         "field Roll is missing"},
        {"BadBoxName", "[Box]\nName=../Floor\nLocation=(X=0,Y=0,Z=0)\nExtent=(X=1,Y=1,Z=1)\n", 2,
         "must be 1 to 64 letters"},
        {"DuplicateBoxName",
         "[Box]\nName=A\nLocation=(X=0,Y=0,Z=0)\nExtent=(X=1,Y=1,Z=1)\n[Box]\nName=a\nLocation=(X=0,Y=0,Z=0)\nExtent=("
         "X=1,Y=1,Z=1)\n",
         6, "already used on line 1"},
        {"TwoMapSections", "[Map]\n[Map]\n", 2, "one [Map] section"},
        {"BadClassPath", "[Map]\nGameMode=KestovarGameModeBase\n", 2, "is not a class path"},
        {"UnknownClass", "[Map]\nGameMode=/Script/Nowhere.NoSuchGameMode\n", 2, "names no class"},
        {"NotAGameMode", "[Map]\nGameMode=/Script/Engine.Actor\n", 2, "is not a game mode class"},
        {"Operator", "[Box]\n+Location=(X=0,Y=0,Z=0)\nExtent=(X=1,Y=1,Z=1)\n", 2, "plain Key=Value"},
    };
    for (const FBadMapCase& Case : Cases)
    {
        // A new world for each case, which destroys the one before, so nothing a case leaves
        // behind can reach the next. Play is not begun in these worlds.
        TestWorld.Create(NM_Standalone);
        // Taken before the load, so the check below does not depend on how many actors a fresh
        // world starts with.
        const int32 ActorsBefore = World()->GetActors().Num();
        TArray<FString> Errors;
        EXPECT_FALSE(World()->LoadMapFromText(FString(Case.Text), FString(TEXT("Bad.ini")), Errors)) << Case.Name;
        // Stops the test here, since the next line reads the first error.
        ASSERT_FALSE(Errors.IsEmpty()) << Case.Name;
        const std::string First = Errors[0].ToUtf8();
        const std::string Prefix = "Bad.ini:" + std::to_string(Case.Line) + ": ";
        EXPECT_EQ(First.rfind(Prefix, 0), 0u) << Case.Name << ": " << First;
        EXPECT_NE(First.find(Case.Message), std::string::npos) << Case.Name << ": " << First;
        EXPECT_EQ(World()->GetActors().Num(), ActorsBefore) << Case.Name << ": nothing loaded";
        // Still the default name that Create gave the world, so a failed load does not rename it
        // either.
        EXPECT_EQ(World()->GetMapName().ToUtf8(), "TestWorld") << Case.Name;
    }
}

TEST_F(MapLoadingTest, MapNamesCannotLeaveTheMapsFolder)
{
    // Slashes, dots, spaces and the empty name are all refused by the name check, which the
    // message tells apart from a failed read.
    for (const TCHAR* Name : {TEXT("../Secrets"), TEXT("Maps/Arena"), TEXT(""), TEXT("Arena.ini"), TEXT("A B")})
    {
        TArray<FString> Errors;
        EXPECT_FALSE(World()->LoadMap(FString(Name), Errors)) << FString(Name).ToUtf8();
        ASSERT_EQ(Errors.Num(), 1);
        EXPECT_NE(Errors[0].ToUtf8().find("is not a map name"), std::string::npos);
    }
    TArray<FString> Errors;
    // A well-formed name passes the name check and fails later, when its file is read, hence the
    // other message.
    EXPECT_FALSE(World()->LoadMap(FString(TEXT("NoSuchMapAnywhere")), Errors));
    ASSERT_EQ(Errors.Num(), 1);
    EXPECT_NE(Errors[0].ToUtf8().find("cannot be read"), std::string::npos);
}

TEST_F(MapLoadingTest, MapNameIsTheFilesBaseName)
{
    EXPECT_TRUE(FMapFile::IsValidMapName(FString(TEXT("Arena_2-b"))));
    EXPECT_TRUE(FMapFile::GetMapFilePath(FString(TEXT("Arena"))).EndsWith(TEXT("Maps/Arena.ini")));
    TArray<FString> Errors;
    // The text is handed over directly, so the path is only a source name and no such file has to
    // exist. Folder and extension are dropped: /some/folder/Quarry.ini gives Quarry. A lone [Map]
    // header is already a valid map.
    ASSERT_TRUE(World()->LoadMapFromText(FString(TEXT("[Map]\n")), FString(TEXT("/some/folder/Quarry.ini")), Errors));
    EXPECT_EQ(World()->GetMapName().ToUtf8(), "Quarry");
    // With no GameMode key the world settings keep no default game mode.
    EXPECT_EQ(World()->GetWorldSettings()->DefaultGameMode.Get(), nullptr);
}

// Random and damaged texts: the parser either accepts or reports, and never crashes.
TEST_F(MapLoadingTest, RandomAndTruncatedTextNeverCrashes)
{
    const FString Good = TestMapText();
    // The seed is fixed so that a failing round can be run again with the same build.
    std::mt19937 Random(20240305u);
    std::uniform_int_distribution<int32> Byte(0, 255);
    // The rounds take turns between three kinds of text, 100 each: the good map cut short, the
    // good map with damaged characters, and pure noise.
    for (int32 Round = 0; Round < 300; ++Round)
    {
        FString Text;
        if (Round % 3 == 0)
        {
            // The + 1 lets the cut fall anywhere from the empty text to the whole map, both
            // included.
            Text = Good.Left(static_cast<int32>(Random() % static_cast<uint32>(Good.Len() + 1)));
        }
        else if (Round % 3 == 1)
        {
            Text = Good;
            for (int32 Flip = 0; Flip < 8; ++Flip)
            {
                // Positions may repeat, so at most 8 characters change. The new value can be 0,
                // which puts a null character inside the text.
                Text[static_cast<int32>(Random() % static_cast<uint32>(Text.Len()))] = static_cast<TCHAR>(Byte(Random));
            }
        }
        else
        {
            // From 0 to 399 characters, so empty noise can come up too.
            const int32 Length = static_cast<int32>(Random() % 400u);
            for (int32 Index = 0; Index < Length; ++Index)
            {
                Text.AppendChar(static_cast<TCHAR>(Byte(Random)));
            }
        }
        FMapFile Map;
        TArray<FString> Errors;
        const bool bParsed = FMapFile::Parse(Text, FString(TEXT("Fuzz.ini")), Map, Errors);
        // The result and the error list must agree: success exactly when nothing was reported.
        // Both the map and the list are new in each round, so old errors cannot blur this.
        EXPECT_EQ(bParsed, Errors.IsEmpty()) << Round;
        for (const FString& Error : Errors)
        {
            EXPECT_TRUE(Error.StartsWith(TEXT("Fuzz.ini:"))) << Error.ToUtf8();
        }
    }
    FString Huge;
    Huge.Reserve(FMapFile::MaxTextLength + 2);
    // The <= makes the text one character longer than the limit, the shortest length that must be
    // refused.
    for (int32 Index = 0; Index <= FMapFile::MaxTextLength; ++Index)
    {
        Huge.AppendChar(TCHAR(';'));
    }
    FMapFile Map;
    TArray<FString> Errors;
    EXPECT_FALSE(FMapFile::Parse(Huge, FString(TEXT("Huge.ini")), Map, Errors));
}
} // namespace
