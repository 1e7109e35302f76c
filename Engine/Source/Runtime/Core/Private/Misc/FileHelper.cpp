#include "Misc/FileHelper.h"

#include "Containers/StringConv.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/Paths.h"
#include "Templates/UniquePtr.h"

#include <limits>
#include <string>

namespace
{
bool WriteBytes(const uint8* Data, int64 Count, const TCHAR* Filename)
{
    IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
    const FString Directory = FPaths::GetPath(FString(Filename));
    if (!Directory.IsEmpty() && !PlatformFile.DirectoryExists(*Directory))
    {
        PlatformFile.CreateDirectoryTree(*Directory);
    }
    TUniquePtr<IFileHandle> Handle(PlatformFile.OpenWrite(Filename));
    if (!Handle)
    {
        return false;
    }
    return Handle->Write(Data, Count) && Handle->Flush();
}

std::u16string DecodeUtf16(const uint8* Bytes, int32 Size, bool bBigEndian)
{
    std::u16string Text;
    Text.reserve(static_cast<size_t>(Size / 2));
    for (int32 Index = 0; Index + 1 < Size; Index += 2)
    {
        const uint16 First = Bytes[Index];
        const uint16 Second = Bytes[Index + 1];
        Text.push_back(static_cast<char16_t>(bBigEndian ? (First << 8) | Second : (Second << 8) | First));
    }
    return Text;
}
} // namespace

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename)
{
    TUniquePtr<IFileHandle> Handle(FPlatformFileManager::Get().GetPlatformFile().OpenRead(Filename));
    if (!Handle)
    {
        return false;
    }
    const int64 Size = Handle->Size();
    if (Size < 0 || Size > std::numeric_limits<int32>::max())
    {
        return false;
    }
    TArray<uint8> Bytes;
    Bytes.AddUninitialized(static_cast<int32>(Size));
    if (!Handle->Read(Bytes.GetData(), Size))
    {
        return false;
    }
    Result = std::move(Bytes);
    return true;
}

bool FFileHelper::LoadFileToString(FString& Result, const TCHAR* Filename)
{
    TArray<uint8> Bytes;
    if (!LoadFileToArray(Bytes, Filename))
    {
        return false;
    }
    BufferToString(Result, Bytes.GetData(), Bytes.Num());
    return true;
}

bool FFileHelper::LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename)
{
    FString Text;
    if (!LoadFileToString(Text, Filename))
    {
        return false;
    }
    Result.Reset();
    const std::u16string& Data = Text.GetStdString();
    size_t Start = 0;
    while (Start < Data.size())
    {
        const size_t End = Data.find_first_of(u"\r\n", Start);
        if (End == std::u16string::npos)
        {
            Result.Add(FString(std::u16string_view(Data).substr(Start)));
            break;
        }
        Result.Add(FString(std::u16string_view(Data).substr(Start, End - Start)));
        Start = End + ((Data[End] == u'\r' && End + 1 < Data.size() && Data[End + 1] == u'\n') ? 2 : 1);
    }
    return true;
}

void FFileHelper::BufferToString(FString& Result, const uint8* Buffer, int32 Size)
{
    if (!Buffer || Size <= 0)
    {
        Result = FString();
        return;
    }
    if (Size >= 2 && Buffer[0] == 0xFF && Buffer[1] == 0xFE)
    {
        Result = FString(DecodeUtf16(Buffer + 2, Size - 2, false));
        return;
    }
    if (Size >= 2 && Buffer[0] == 0xFE && Buffer[1] == 0xFF)
    {
        Result = FString(DecodeUtf16(Buffer + 2, Size - 2, true));
        return;
    }
    if (Size >= 3 && Buffer[0] == 0xEF && Buffer[1] == 0xBB && Buffer[2] == 0xBF)
    {
        Buffer += 3;
        Size -= 3;
    }
    Result = FString(FUtf8Conv::Decode(std::string_view(reinterpret_cast<const char*>(Buffer), Size)));
}

bool FFileHelper::SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename)
{
    return WriteBytes(Array.GetData(), Array.Num(), Filename);
}

bool FFileHelper::SaveStringToFile(const FString& String, const TCHAR* Filename, EEncodingOptions EncodingOptions)
{
    std::string Bytes;
    if (EncodingOptions == EEncodingOptions::ForceUnicode)
    {
        Bytes = "\xFF\xFE";
        for (const char16_t Unit : String.GetStdString())
        {
            Bytes.push_back(static_cast<char>(Unit & 0xFF));
            Bytes.push_back(static_cast<char>(Unit >> 8));
        }
    }
    else
    {
        if (EncodingOptions == EEncodingOptions::ForceUTF8)
        {
            Bytes = "\xEF\xBB\xBF";
        }
        Bytes += FUtf8Conv::Encode(String.GetStdString());
    }
    return WriteBytes(reinterpret_cast<const uint8*>(Bytes.data()), static_cast<int64>(Bytes.size()), Filename);
}
