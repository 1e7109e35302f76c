// Checked downcasts between object classes: a failed Cast gives null, never a crash.
#pragma once

#include "UObject/Class.h"

#include <type_traits>

template <class To, class From>
To* Cast(From* Src)
{
    static_assert(std::is_base_of_v<UObject, std::remove_cv_t<From>>, "Cast works on objects only");
    if (Src && Src->IsA(To::StaticClass()))
    {
        return static_cast<To*>(Src);
    }
    return nullptr;
}

template <class To, class From>
const To* Cast(const From* Src)
{
    return Cast<To>(const_cast<From*>(Src));
}

// Fatal error naming both classes when the object is not a To; a null object is fatal too.
[[noreturn]] void ReportCastFailure(const UObject* Src, const UClass* To);

template <class To, class From>
To* CastChecked(From* Src)
{
    To* Result = Cast<To>(Src);
    if (!Result)
    {
        ReportCastFailure(Src, To::StaticClass());
    }
    return Result;
}

template <class To, class From>
const To* CastChecked(const From* Src)
{
    return CastChecked<To>(const_cast<From*>(Src));
}

template <class To, class From>
To* ExactCast(From* Src)
{
    return Src && Src->GetClass() == To::StaticClass() ? static_cast<To*>(Src) : nullptr;
}
