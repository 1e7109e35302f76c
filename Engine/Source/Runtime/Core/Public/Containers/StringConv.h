// Conversions between engine text (UTF-16) and UTF-8 bytes, for files, the console and the network.
#pragma once

#include "HAL/Platform.h"

#include <string>
#include <string_view>

struct FUtf8Conv
{
    // Below U+0080 one byte, below U+0800 two, below U+10000 three, a surrogate pair four. An unpaired surrogate,
    // U+FFFE and U+FFFF are written as "?". No byte-order mark is added.
    static std::string Encode(std::u16string_view Text);
    // Safe on any bytes: each malformed or truncated sequence becomes one U+FFFD, and nothing past the end is read.
    static std::u16string Decode(std::string_view Bytes);
    // For bytes from outside that must be exact: anything but shortest-form UTF-8 of scalar values (overlong
    // forms, encoded surrogates, values past U+10FFFF, truncated sequences) fails instead of being repaired.
    static bool DecodeStrict(std::string_view Bytes, std::u16string& Out);

private:
    static std::u16string DecodeImpl(std::string_view Bytes, bool& bOutMalformed);
};

// Holds the UTF-8 form of a text for the lifetime of the converter.
class FTCHARToUTF8
{
public:
    explicit FTCHARToUTF8(const TCHAR* Source);
    FTCHARToUTF8(const TCHAR* Source, int32 SourceLength);

    // NUL-terminated; never null.
    const ANSICHAR* Get() const { return Buffer.c_str(); }
    // Bytes, without the terminating NUL.
    int32 Length() const { return static_cast<int32>(Buffer.size()); }

private:
    std::string Buffer;
};

// Holds the UTF-16 form of UTF-8 bytes for the lifetime of the converter.
class FUTF8ToTCHAR
{
public:
    explicit FUTF8ToTCHAR(const ANSICHAR* Source);
    FUTF8ToTCHAR(const ANSICHAR* Source, int32 SourceLength);

    const TCHAR* Get() const { return Buffer.c_str(); }
    int32 Length() const { return static_cast<int32>(Buffer.size()); }

private:
    std::u16string Buffer;
};

using FTCHARToANSI = FTCHARToUTF8;
using FANSIToTCHAR = FUTF8ToTCHAR;

// The converted text lives until the end of the full expression that uses the macro.
#define TCHAR_TO_UTF8(Str) (FTCHARToUTF8(static_cast<const TCHAR*>(Str)).Get())
#define UTF8_TO_TCHAR(Str) (FUTF8ToTCHAR(static_cast<const ANSICHAR*>(Str)).Get())
#define TCHAR_TO_ANSI(Str) TCHAR_TO_UTF8(Str)
#define ANSI_TO_TCHAR(Str) UTF8_TO_TCHAR(Str)
