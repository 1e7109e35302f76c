// The character, its weapon actor and its equipment over a server and two clients on the loopback network:
// what each machine sees of health, ammunition, the weapon's grip socket and the equipment object.
#include "KestovarTestFixture.h"
#include "NetTestHarness.h"

#include "GameFramework/PlayerController.h"
#include "UObject/ContentClass.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

// The converted text lives in a temporary that ends with the full expression, so it is copied into
// a std::string within it.
std::string Utf8(const FString& Text)
{
    return std::string(TCHAR_TO_UTF8(*Text));
}

// The content events each machine raised, keyed by "Server", "Client0", "Client1". Content classes outlive a
// test, so they find the running harness through this pointer.
FNetTestHarness* GHarness = nullptr;
std::map<std::string, std::vector<std::string>> GEvents;

// Server and clients share the same content classes, so the machine is worked out from the object
// that raised the event, not from its class.
void Record(const UObject* Object, const std::string& Event)
{
    GEvents[KestovarTest::MachineOf(GHarness, Object)].push_back(Event);
}

// Each test calls Start, spawns a character on the server, waits for the clients' copies and then
// compares what the machines hold or have logged in GEvents. Session owns the harness and GHarness
// only points at it, so the two have to change together.
class FCharacterReplicationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Registers the compiled-in classes, which must exist before content classes can be built
        // on them.
        ProcessNewlyLoadedUObjects();
        GEvents.clear();
    }

    void TearDown() override
    {
        // The pointer is cleared before the harness it points at is destroyed. The log is cleared
        // last, so that anything recorded during the shutdown does not reach the next test.
        GHarness = nullptr;
        Session.Reset();
        GEvents.clear();
    }

    // Some tests need a listen server, so each starts its own session.
    bool Start(ENetMode Mode = NM_DedicatedServer, int32 NumClients = 2)
    {
        FNetTestHarnessSettings Settings;
        Settings.ServerNetMode = Mode;
        GHarness = nullptr;
        // The old session goes first: it removes the files the new one would use.
        Session.Reset();
        Session = MakeUnique<FNetTestHarness>(Settings);
        // Set before Create, so that an event raised while the session starts can already be
        // matched to its machine.
        GHarness = Session.Get();
        const bool bStarted = Harness().Create(FString(TEXT("KestovarYard")), NumClients);
        // GoogleTest's ASSERT macros need a function that returns void. The failure is therefore
        // reported here with the harness's error, and the caller's ASSERT_TRUE on the result ends
        // the test.
        EXPECT_TRUE(bStarted) << Utf8(Harness().LastError);
        return bStarted;
    }

    // Builds a new weapon class whose magazine size, name and ammunition event the tests rely on.
    // The default of 30 is the count LateJoinerSeesTheServersAmmoCountNotAFullMagazine starts
    // from, and "Rifle" is the prefix of the grip sockets expected in the attachment test.
    UClass* MakeWeaponClass(int32 ClipSize = 30)
    {
        UClass* const Class = KestovarTest::MakeContentClass(AWeaponBase2::StaticClass());
        EXPECT_TRUE(SetContentDefault(Class, TEXT("ClipSize"), ClipSize));
        EXPECT_TRUE(ImplementContentFunction(Class, TEXT("GetWeaponName"),
                                             [](FContentCall& Call) { Call.SetReturn(FString(TEXT("Rifle"))); }));
        EXPECT_TRUE(ImplementContentFunction(
            Class, TEXT("K2_OnAmmoCountSet"),
            [](FContentCall& Call) {
                Record(Call.GetObject(), "K2_OnAmmoCountSet(" + std::to_string(Call.Get<int32>(TEXT("Value"))) + ")");
            }));
        return Class;
    }

    // Builds a new character class on each call, with a weapon class and an equipment class of its
    // own, so that a spawned character has both without further setup.
    UClass* MakeCharacterClass()
    {
        UClass* const Class = KestovarTest::MakeContentClass(AKestovarCharacterBase::StaticClass());
        EXPECT_TRUE(ImplementContentFunction(
            Class, TEXT("K2_OnHealthSet"),
            [](FContentCall& Call)
            {
                // The cast drops any fraction, so 50.0 is logged as "K2_OnHealthSet(50)" and 50.7
                // would be too. The tests therefore use whole numbers.
                Record(Call.GetObject(),
                       "K2_OnHealthSet(" + std::to_string(static_cast<int>(Call.Get<float>(TEXT("Value")))) + ")");
            }));
        EXPECT_TRUE(SetContentDefault(Class, TEXT("WeaponClass"), TSubclassOf<AWeaponBase2>(MakeWeaponClass())));
        EXPECT_TRUE(SetContentDefault(
            Class, TEXT("EquipmentClass"),
            TSubclassOf<UEquipmentBase>(KestovarTest::MakeContentClass(UEquipmentBase::StaticClass()))));
        return Class;
    }

    // Spawns a character on the server and has the controller possess it; null Controller leaves it unpossessed.
    AKestovarCharacterBase* SpawnCharacter(APlayerController* Controller)
    {
        FActorSpawnParameters Params;
        Params.Owner = Controller;
        AKestovarCharacterBase* const Character = Harness().Server().GetWorld()->SpawnActor<AKestovarCharacterBase>(
            MakeCharacterClass(), FVector(0.0f, 0.0f, 200.0f), FRotator::ZeroRotator, Params);
        EXPECT_NE(Character, nullptr);
        if (Character && Controller)
        {
            Controller->Possess(Character);
        }
        return Character;
    }

    // Finds the client's copy of a server actor, looking it up anew on each call. The result is
    // null while the client has no copy, so the tests go through WaitForReplicas before they
    // dereference it.
    AKestovarCharacterBase* Replica(int32 Client, const AActor* ServerActor)
    {
        return Harness().Client(Client).FindReplica<AKestovarCharacterBase>(ServerActor, Harness().Server());
    }

    // Steps until every client has the character and its weapon actor.
    bool WaitForReplicas(const AKestovarCharacterBase* Character)
    {
        return Harness().WaitUntil(
            [&]
            {
                for (int32 Client = 0; Client < Harness().NumClients(); ++Client)
                {
                    const AKestovarCharacterBase* const Copy = Replica(Client, Character);
                    // The weapon is an actor of its own and may arrive after the character, so
                    // finding the character alone is not enough.
                    if (!Copy || !Copy->GetWeaponActor())
                    {
                        return false;
                    }
                }
                return true;
            });
    }

    // Uses find rather than the index operator, so that asking about a machine adds no entry for
    // it. A machine that raised nothing gives an empty list.
    static std::vector<std::string> Events(const std::string& Machine)
    {
        const auto Found = GEvents.find(Machine);
        return Found == GEvents.end() ? std::vector<std::string>() : Found->second;
    }

    // Valid only once Start has made the session.
    FNetTestHarness& Harness() { return *Session; }

    TUniquePtr<FNetTestHarness> Session;
};

} // namespace

// Health --------------------------------------------------------------------------------------------------------

TEST_F(FCharacterReplicationTest, HealthReachesEveryClientWithItsEvent)
{
    ASSERT_TRUE(Start());
    AKestovarCharacterBase* const Character = SpawnCharacter(Harness().ServerControllerOf(0));
    ASSERT_TRUE(WaitForReplicas(Character));

    struct FCase
    {
        float Value;
        const char* Event;
    };
    // Each value differs from the one before it, because an unchanged property is not sent to the
    // clients. The -5 shows that health is not held at zero.
    const FCase Cases[] = {{50.0f, "K2_OnHealthSet(50)"}, {-5.0f, "K2_OnHealthSet(-5)"}, {0.0f, "K2_OnHealthSet(0)"}};
    for (const FCase& Case : Cases)
    {
        GEvents.clear();
        Character->SetHealth(Case.Value);
        EXPECT_TRUE(Harness().WaitUntil(
            [&] { return Replica(0, Character)->Health == Case.Value && Replica(1, Character)->Health == Case.Value; }))
            << Case.Event;
        // The wait ends as soon as the values match. The extra steps give a surplus event time to
        // appear, which the comparisons with a list of exactly one event would then catch.
        Harness().Step(3);
        EXPECT_EQ(Events("Server"), std::vector<std::string>{Case.Event});
        EXPECT_EQ(Events("Client0"), std::vector<std::string>{Case.Event});
        EXPECT_EQ(Events("Client1"), std::vector<std::string>{Case.Event});
    }
}

TEST_F(FCharacterReplicationTest, SettingTheSameHealthRaisesTheEventOnlyOnTheServer)
{
    ASSERT_TRUE(Start());
    AKestovarCharacterBase* const Character = SpawnCharacter(Harness().ServerControllerOf(0));
    ASSERT_TRUE(WaitForReplicas(Character));
    Character->SetHealth(40.0f);
    // This wait watches client 1 alone. The steps after it give client 0 time to catch up, so that
    // no event of the first call lands in the log after it is cleared.
    ASSERT_TRUE(Harness().WaitUntil([&] { return Replica(1, Character)->Health == 40.0f; }));
    Harness().Step(3);
    GEvents.clear();

    // SetHealth raises the event on the server itself, whatever the old value was. The clients
    // raise it when a changed value arrives, and 40 to 40 is no change.
    Character->SetHealth(40.0f);
    // The absence of an event cannot be waited for, so a fixed number of steps stands in for the
    // wait.
    Harness().Step(10);
    EXPECT_EQ(Events("Server"), std::vector<std::string>{"K2_OnHealthSet(40)"});
    EXPECT_TRUE(Events("Client0").empty());
    EXPECT_TRUE(Events("Client1").empty());
}

// Weapon actor and ammunition -------------------------------------------------------------------------------------

TEST_F(FCharacterReplicationTest, WeaponActorArrivesAsTheWeaponComponentsChild)
{
    ASSERT_TRUE(Start());
    AKestovarCharacterBase* const Character = SpawnCharacter(Harness().ServerControllerOf(0));
    // The server has its weapon as soon as the spawn returns, before any step.
    ASSERT_NE(Character->GetWeaponActor(), nullptr);
    ASSERT_TRUE(WaitForReplicas(Character));
    for (int32 Client = 0; Client < 2; ++Client)
    {
        AKestovarCharacterBase* const Copy = Replica(Client, Character);
        // This finds the copy by way of the server's weapon actor, independently of the character.
        // Comparing it with the component's child and with GetWeaponActor shows that all three
        // ways lead to the same actor.
        AWeaponBase2* const WeaponCopy =
            Harness().Client(Client).FindReplica<AWeaponBase2>(Character->GetWeaponActor(), Harness().Server());
        ASSERT_NE(WeaponCopy, nullptr) << Client;
        EXPECT_EQ(Copy->Weapon->GetChildActor(), WeaponCopy) << Client;
        EXPECT_EQ(Copy->GetWeaponActor(), WeaponCopy) << Client;
    }
}

TEST_F(FCharacterReplicationTest, AmmoCountReachesEveryClientWithItsEvent)
{
    ASSERT_TRUE(Start());
    AKestovarCharacterBase* const Character = SpawnCharacter(Harness().ServerControllerOf(0));
    ASSERT_TRUE(WaitForReplicas(Character));
    AWeaponBase2* const Weapon = Character->GetWeaponActor();

    struct FCase
    {
        int32 Value;
        int32 Stored;
    };
    // A negative count is stored as 0, while 45 is kept although the magazine holds 30. The stored
    // values 12, 0 and 45 each differ from the one before, so each change is sent.
    const FCase Cases[] = {{12, 12}, {-3, 0}, {45, 45}};
    for (const FCase& Case : Cases)
    {
        GEvents.clear();
        Weapon->SetAmmoCount(Case.Value);
        // The event carries the stored count, not the requested one: setting -3 is expected to log
        // "K2_OnAmmoCountSet(0)".
        const std::string Event = "K2_OnAmmoCountSet(" + std::to_string(Case.Stored) + ")";
        EXPECT_TRUE(Harness().WaitUntil(
            [&]
            {
                for (int32 Client = 0; Client < 2; ++Client)
                {
                    if (Harness().Client(Client).FindReplica<AWeaponBase2>(Weapon, Harness().Server())->AmmoCount !=
                        Case.Stored)
                    {
                        return false;
                    }
                }
                return true;
            }))
            << Case.Value;
        Harness().Step(3);
        EXPECT_EQ(Events("Server"), std::vector<std::string>{Event}) << Case.Value;
        EXPECT_EQ(Events("Client0"), std::vector<std::string>{Event}) << Case.Value;
        EXPECT_EQ(Events("Client1"), std::vector<std::string>{Event}) << Case.Value;
    }
}

TEST_F(FCharacterReplicationTest, LateJoinerSeesTheServersAmmoCountNotAFullMagazine)
{
    ASSERT_TRUE(Start());
    AKestovarCharacterBase* const Character = SpawnCharacter(Harness().ServerControllerOf(0));
    ASSERT_TRUE(WaitForReplicas(Character));
    AWeaponBase2* const Weapon = Character->GetWeaponActor();
    ASSERT_EQ(Weapon->AmmoCount, 30);
    // Seven single shots take the count from 30 to 23, a value that neither a full magazine nor an
    // empty one could be mistaken for.
    for (int32 Shot = 0; Shot < 7; ++Shot)
    {
        Weapon->SetAmmoCount(Weapon->AmmoCount - 1);
    }
    Harness().Step(3);

    const int32 Late = Harness().AddClient();
    ASSERT_NE(Late, INDEX_NONE);
    ASSERT_TRUE(Harness().WaitForLogin(Late));
    ASSERT_TRUE(Harness().WaitUntil(
        [&] { return Harness().Client(Late).FindReplica<AWeaponBase2>(Weapon, Harness().Server()); }));
    // The weapon's arrival is not enough to go by: a copy that filled its own magazine shortly
    // after arriving would show 30 here instead of 23.
    Harness().Step(5);
    EXPECT_EQ(Harness().Client(Late).FindReplica<AWeaponBase2>(Weapon, Harness().Server())->AmmoCount, 23);
}

// Weapon attachment ---------------------------------------------------------------------------------------------

TEST_F(FCharacterReplicationTest, WeaponSitsOnTheGripSocketForEachMachinesView)
{
    struct FCase
    {
        const char* Name;
        ENetMode Mode;
        bool bHostOwns;
    };
    // The two cases differ in who sees the character in first person: a remote client on the
    // dedicated server, the host itself on the listen server.
    const FCase Cases[] = {{"dedicated server, client 0 owns", NM_DedicatedServer, false},
                           {"listen server, host owns", NM_ListenServer, true}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        ASSERT_TRUE(Start(Case.Mode));
        // The host plays through the server's own controller. A client's character is possessed by
        // the controller the server keeps for that client.
        APlayerController* const Owner =
            Case.bHostOwns ? Harness().Server().GetPlayerController() : Harness().ServerControllerOf(0);
        ASSERT_NE(Owner, nullptr);
        AKestovarCharacterBase* const Character = SpawnCharacter(Owner);
        ASSERT_TRUE(WaitForReplicas(Character));
        if (!Case.bHostOwns)
        {
            // Possession reaches client 0 over the network as well. Its copy has to count as
            // locally controlled before a first-person view can be expected there.
            ASSERT_TRUE(Harness().WaitUntil([&] { return Replica(0, Character)->IsLocallyControlled(); }));
        }
        // Called on the server's character alone; the clients are then checked for where the
        // weapon ends up on their own copies.
        Character->PositionWeapon();

        struct FView
        {
            AKestovarCharacterBase* Character;
            bool bFirstPerson;
            const char* Socket;
        };
        // One entry for each machine that is checked. With the host as owner there are three: the
        // host in first person and both clients in third. On the dedicated server there are two,
        // as the server has no view of its own.
        std::vector<FView> Views;
        if (Case.bHostOwns)
        {
            Views.push_back({Character, true, "Rifle_FP_2_GripPoint"});
            Views.push_back({Replica(0, Character), false, "Rifle_TP_GripPoint"});
        }
        else
        {
            Views.push_back({Replica(0, Character), true, "Rifle_FP_GripPoint"});
        }
        // Client 1 owns the character in neither case, so it expects the third-person socket in
        // both.
        Views.push_back({Replica(1, Character), false, "Rifle_TP_GripPoint"});

        for (const FView& View : Views)
        {
            SCOPED_TRACE(View.Socket);
            // In first person the weapon hangs on the arms mesh, for everyone else on the body
            // mesh.
            USkeletalMeshComponent* const Target =
                View.bFirstPerson ? View.Character->FPArmsMesh : View.Character->GetMesh();
            const FName Socket(*FString::FromUtf8(View.Socket));
            // Parent and socket are tested together inside the wait, since the attachment may
            // change some steps after the call, and the right socket name on the wrong mesh must
            // not pass.
            EXPECT_TRUE(Harness().WaitUntil(
                [&]
                {
                    const USkeletalMeshComponent* const Mesh = View.Character->GetWeaponActor()->GetWeaponMesh();
                    return Mesh->GetAttachParent() == Target && Mesh->GetAttachSocketName() == Socket;
                }));
        }
    }
}

// Equipment -----------------------------------------------------------------------------------------------------

TEST_F(FCharacterReplicationTest, EquipmentExistsOnEveryClientUnderTheCharacter)
{
    ASSERT_TRUE(Start());
    AKestovarCharacterBase* const Character = SpawnCharacter(Harness().ServerControllerOf(0));
    ASSERT_NE(Character->Equipment, nullptr);
    ASSERT_TRUE(WaitForReplicas(Character));
    for (int32 Client = 0; Client < 2; ++Client)
    {
        AKestovarCharacterBase* const Copy = Replica(Client, Character);
        // WaitForReplicas covers the character and its weapon but not the equipment, so that gets
        // a wait of its own.
        EXPECT_TRUE(Harness().WaitUntil([&] { return Copy->Equipment != nullptr; })) << Client;
        ASSERT_NE(Copy->Equipment, nullptr);
        // The copy must belong to the client's character, not the server's, while its name is the
        // same on both sides.
        EXPECT_EQ(Copy->Equipment->GetOuter(), Copy);
        EXPECT_EQ(Copy->Equipment->GetFName(), Character->Equipment->GetFName());
        // Classes can be compared by pointer because server and clients run in one process and
        // share them.
        EXPECT_EQ(Copy->Equipment->GetClass(), Character->Equipment->GetClass());
    }
}
