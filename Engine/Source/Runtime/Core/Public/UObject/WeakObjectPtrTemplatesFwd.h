// Forward declaration of the weak object reference, so headers below the object model can name it.
#pragma once

template <class T>
struct TWeakObjectPtr;
