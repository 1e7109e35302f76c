/*
 * Checks the world's list of controllers: the order of entries, duplicates, and what is read once
 * a controller is gone. Listed walks the player controller iterator into an array that the tests
 * compare by index, while GetFirstPlayerController and GetNumControllers give separate views of
 * the same list.
 */
#include "World/WorldFixture.h"
#include "WorldTestTypes.h"

#include "GameFramework/PlayerController.h"

namespace
{
class ControllerListTest : public FWorldFixture
{
protected:
    TArray<APlayerController*> Listed() const
    {
        TArray<APlayerController*> Result;
        for (FConstPlayerControllerIterator It = World()->GetPlayerControllerIterator(); It; ++It)
        {
            // A dead entry is added as null rather than skipped, so the array keeps one element
            // per player controller entry.
            Result.Add(It->Get());
        }
        return Result;
    }
};

TEST_F(ControllerListTest, PlayerControllersAreListedInTheOrderTheyJoined)
{
    APlayerController* const First = World()->SpawnActor<APlayerController>();
    APlayerController* const Second = World()->SpawnActor<APlayerController>();
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    // Joining twice keeps one entry; a plain actor is a controller but no player controller.
    World()->AddController(First);
    World()->AddController(TestWorld.Spawn<ALifecycleActor>());

    const TArray<APlayerController*> Controllers = Listed();
    ASSERT_EQ(Controllers.Num(), 2);
    EXPECT_EQ(Controllers[0], First);
    EXPECT_EQ(Controllers[1], Second);
    EXPECT_EQ(World()->GetFirstPlayerController(), First);
    // Two player controllers plus the plain actor; the second AddController for First adds
    // nothing.
    EXPECT_EQ(World()->GetNumControllers(), 3);

    int32 RangeCount = 0;
    for (const TWeakObjectPtr<APlayerController>& Entry : World()->GetPlayerControllerIterator())
    {
        RangeCount += Entry.IsValid() ? 1 : 0;
    }
    EXPECT_EQ(RangeCount, 2);
}

TEST_F(ControllerListTest, EntryWhoseControllerIsGoneYieldsNone)
{
    APlayerController* const Gone = World()->SpawnActor<APlayerController>();
    APlayerController* const Staying = World()->SpawnActor<APlayerController>();
    ASSERT_NE(Gone, nullptr);
    // Only flags the object, without going through Destroy, so its entry stays in the list and
    // resolves to null.
    Gone->MarkPendingKill();

    const TArray<APlayerController*> Controllers = Listed();
    ASSERT_EQ(Controllers.Num(), 2);
    EXPECT_EQ(Controllers[0], nullptr);
    EXPECT_EQ(Controllers[1], Staying);
    // Unlike the iterator, this skips the dead first entry and returns the next live player
    // controller.
    EXPECT_EQ(World()->GetFirstPlayerController(), Staying);

    Staying->Destroy();
    EXPECT_EQ(World()->GetFirstPlayerController(), nullptr);
}
} // namespace
