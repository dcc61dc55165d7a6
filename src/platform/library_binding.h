// Filling a function table from a library opened with dlopen.
#pragma once

#include <dlfcn.h>

#include <cstring>

// Test hook: Library_Open refuses the library of this versioned name, as if
// it were not installed, so its users' missing-library paths can be run.
// Null: none.
inline const char* Library_RefusedName = nullptr;

// Opens a library by its versioned name, else by the development link the
// build was made against (the versioned name differs between releases);
// null when neither loads.
inline void* Library_Open(const char* soname, const char* linkName)
{
    if (Library_RefusedName && std::strcmp(Library_RefusedName, soname) == 0) return nullptr;
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    return library ? library : dlopen(linkName, RTLD_NOW | RTLD_LOCAL);
}

// Sets *slot to the library's function `name`; false when it is missing.
template <typename Fn>
bool Library_Bind(void* library, const char* name, Fn* slot)
{
    void* symbol = dlsym(library, name);
    *slot = reinterpret_cast<Fn>(symbol);
    return symbol != nullptr;
}
