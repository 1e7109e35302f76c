// The match's telemetry log: owns one text file below the project's Saved directory and appends one
// semicolon-separated, CRLF-terminated record per event that content hands it.
#pragma once

#include "CoreMinimal.h"
#include "GenericPlatform/GenericPlatformFile.h"
#include "TelemetryTypes.h"
#include "Templates/UniquePtr.h"
#include "UObject/Object.h"

#include "TelemetryLog.generated.h"

// Content drives the whole life cycle through reflection: InitResources, prints, ReleaseResources.
// Calls out of that order are harmless: prints on a closed log write nothing.
UCLASS(BlueprintType)
class TELEMETRY_API UTelemetryLog : public UObject
{
    GENERATED_BODY()

public:
    UTelemetryLog();
    virtual ~UTelemetryLog();

    // Relative to the Saved directory and read only when a closed log opens.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Telemetry", meta = (ExposeOnSpawn = "true"))
    FString Filename;

    // Creates or truncates the file; does nothing while a file is open. A folder part of Filename
    // must already exist: no folder is created, and a failed open leaves the log closed.
    UFUNCTION(BlueprintCallable, Category = "Telemetry")
    void InitResources();

    UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Telemetry")
    void PrintChangeLoadoutEvent(const FTelemetryChangeLoadoutEvent& Event);

    UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Telemetry")
    void PrintDamageEvent(const FTelemetryDamageEvent& Event);

    UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Telemetry")
    void PrintKillEvent(const FTelemetryKillEvent& Event);

    UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Telemetry")
    void PrintPlayerConnectEvent(const FTelemetryPlayerConnectEvent& Event);

    UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Telemetry")
    void PrintPlayerDisconnectEvent(const FTelemetryPlayerDisconnectEvent& Event);

    UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Telemetry")
    void PrintPlayerSpawnEvent(const FTelemetryPlayerSpawnEvent& Event);

    UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Telemetry")
    void PrintPollEvent(const FTelemetryPollEvent& Event);

    UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Telemetry")
    void PrintRoundBeginEvent(const FTelemetryRoundBeginEvent& Event);

    UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Telemetry")
    void PrintRoundEndEvent(const FTelemetryRoundEndEvent& Event);

    UFUNCTION(BlueprintCallable, Category = "Telemetry")
    void ReleaseResources();

    // Closes a file still open, so a log that content drops is complete once collected.
    virtual void BeginDestroy() override;

    // Writes the three-field header shared by every record. The caller checks that a file is open.
    void WriteEventHeader(const FTelemetryEvent& Event);

    bool IsOpen() const { return LogFileHandle != nullptr; }

private:
    TUniquePtr<IFileHandle> LogFileHandle;
};
