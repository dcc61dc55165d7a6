// Native extension libraries: loading with dlopen, symbol lookup with dlsym
// and calls through libffi, behind a small interface so that nothing else
// includes dlfcn.h or ffi.h.
//
// Calls take 8-byte doubles and pointers only, the two argument forms the
// external functions know. A call interface is prepared once per defined
// function and used for every call of it; the platform's C calling convention
// is used for every function (Linux has no second convention to choose).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Loads a library (every symbol bound at once, none exported to others).
// Null when it does not load; *error then holds the loader's text.
void* Extension_Open(const char* path, std::string* error);
// Unloads a library that Extension_Open gave; null does nothing.
void Extension_Close(void* library);
// The address of an exported symbol, null when the library has none.
void* Extension_Symbol(void* library, const char* name);

enum class ExtensionSlot : uint8_t {
    Real,     // a double
    Pointer,  // a pointer (a text or an opaque address)
};

// One argument or result: the slot of the value's kind is the one used.
struct ExtensionValue {
    double real = 0.0;
    void* pointer = nullptr;
};

inline constexpr int32_t kExtensionMaxArguments = 16;

// A prepared call shape: argument count and slots, result slot.
class ExtensionCall {
public:
    ExtensionCall();
    ~ExtensionCall();
    ExtensionCall(const ExtensionCall&) = delete;
    ExtensionCall& operator=(const ExtensionCall&) = delete;

    // False for more than kExtensionMaxArguments arguments or when libffi
    // refuses the shape.
    bool Prepare(int32_t argumentCount, const ExtensionSlot* argumentSlots, ExtensionSlot resultSlot);
    bool Prepared() const;
    int32_t ArgumentCount() const;

    // Calls function with arguments[0 .. ArgumentCount()-1], each passed from
    // its slot, and fills the result's slot. Only after Prepare succeeded.
    void Invoke(void* function, const ExtensionValue* arguments, ExtensionValue* result) const;

private:
    struct Shape;
    std::unique_ptr<Shape> shape_;
};
