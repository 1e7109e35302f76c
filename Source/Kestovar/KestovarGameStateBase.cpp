#include "KestovarGameStateBase.h"

namespace
{

// Rows without deaths rank first, rows with deaths next, and rows whose death count is negative (no real
// count is) last, so that the order stays consistent whatever content puts in.
int32 DeathGroup(const FScoreboardEntry& Entry)
{
    if (Entry.Deaths == 0)
    {
        return 0;
    }
    return Entry.Deaths > 0 ? 1 : 2;
}

// Whether X goes before Y. Ratios are compared by cross-multiplying, never by dividing, in 64 bits so that no
// pair of 32-bit counts can overflow.
bool GoesBefore(const FScoreboardEntry& X, const FScoreboardEntry& Y)
{
    const int32 GroupX = DeathGroup(X);
    const int32 GroupY = DeathGroup(Y);
    if (GroupX != GroupY)
    {
        return GroupX < GroupY;
    }
    if (GroupX == 1)
    {
        return static_cast<int64>(X.Kills) * Y.Deaths > static_cast<int64>(Y.Kills) * X.Deaths;
    }
    return X.Kills > Y.Kills;
}

} // namespace

TArray<FScoreboardEntry> AKestovarGameStateBase::SortScoreboardByKillDeathRatio(TArray<FScoreboardEntry> Scoreboard)
{
    Scoreboard.Sort(&GoesBefore);
    return Scoreboard;
}

void AKestovarGameStateBase::HandleMatchHasStarted()
{
    Super::HandleMatchHasStarted();
    K2_MatchHasStarted();
}
