// Filling a function table from a library opened with dlopen.
#pragma once

#include <dlfcn.h>

// Sets *slot to the library's function `name`; false when it is missing.
template <typename Fn>
bool Library_Bind(void* library, const char* name, Fn* slot)
{
    void* symbol = dlsym(library, name);
    *slot = reinterpret_cast<Fn>(symbol);
    return symbol != nullptr;
}
