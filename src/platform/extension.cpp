/*
 * Loads shared libraries and calls their functions through libffi with argument shapes chosen at
 * run time. Prepare builds a call description and keeps it only on success; Invoke reuses it for
 * each call, pointing libffi at the caller's argument storage and at a local for the result. The
 * library wrappers keep no record of what is open, so the caller must keep a library loaded while
 * its functions are in use.
 */
#include "platform/extension.h"

#include <dlfcn.h>
#include <ffi.h>

// The libffi description of one call; the argument type array must live as
// long as the interface, which points into it.
struct ExtensionCall::Shape {
    ffi_cif cif{};
    ffi_type* argumentTypes[kExtensionMaxArguments] = {};
    ExtensionSlot slots[kExtensionMaxArguments] = {};
    ExtensionSlot result = ExtensionSlot::Real;
    int32_t count = 0;
};

void* Extension_Open(const char* path, std::string* error)
{
    // Drops any older error text, so that the text read after a failed dlopen belongs to this
    // call.
    dlerror();
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr && error != nullptr) {
        const char* text = dlerror();
        *error = text != nullptr ? text : "unknown error";
    }
    return library;
}

void Extension_Close(void* library)
{
    if (library != nullptr) dlclose(library);
}

void* Extension_Symbol(void* library, const char* name)
{
    if (library == nullptr || name == nullptr) return nullptr;
    return dlsym(library, name);
}

// Defined here because destroying the unique_ptr needs the complete Shape, which the header only
// declares.
ExtensionCall::ExtensionCall() = default;
ExtensionCall::~ExtensionCall() = default;

bool ExtensionCall::Prepare(int32_t argumentCount, const ExtensionSlot* argumentSlots, ExtensionSlot resultSlot)
{
    // The old shape goes before any check, so a failed Prepare leaves the object unprepared.
    shape_.reset();
    if (argumentCount < 0 || argumentCount > kExtensionMaxArguments) return false;
    auto shape = std::make_unique<Shape>();
    shape->count = argumentCount;
    shape->result = resultSlot;
    for (int32_t i = 0; i < argumentCount; ++i) {
        shape->slots[i] = argumentSlots[i];
        shape->argumentTypes[i] = argumentSlots[i] == ExtensionSlot::Real ? &ffi_type_double : &ffi_type_pointer;
    }
    ffi_type* resultType = resultSlot == ExtensionSlot::Real ? &ffi_type_double : &ffi_type_pointer;
    if (ffi_prep_cif(&shape->cif, FFI_DEFAULT_ABI, unsigned(argumentCount), resultType, shape->argumentTypes) != FFI_OK)
        return false;
    // Only the pointer moves; the Shape stays where it is on the heap, so the cif's pointer into
    // argumentTypes remains valid.
    shape_ = std::move(shape);
    return true;
}

bool ExtensionCall::Prepared() const { return shape_ != nullptr; }

int32_t ExtensionCall::ArgumentCount() const { return shape_ ? shape_->count : 0; }

void ExtensionCall::Invoke(void* function, const ExtensionValue* arguments, ExtensionValue* result) const
{
    // In this case nothing is called and *result keeps its former contents.
    if (!shape_ || function == nullptr) return;
    void* values[kExtensionMaxArguments];
    for (int32_t i = 0; i < shape_->count; ++i) {
        // libffi reads each argument through a pointer to its storage.
        if (shape_->slots[i] == ExtensionSlot::Real) {
            values[i] = const_cast<double*>(&arguments[i].real);
        } else {
            values[i] = const_cast<void**>(&arguments[i].pointer);
        }
    }
    if (shape_->result == ExtensionSlot::Real) {
        double real = 0.0;
        ffi_call(&shape_->cif, FFI_FN(function), &real, values);
        result->real = real;
    } else {
        // A pointer result fills a whole ffi_arg, the size of a pointer here.
        ffi_arg raw = 0;
        static_assert(sizeof(ffi_arg) == sizeof(void*));
        ffi_call(&shape_->cif, FFI_FN(function), &raw, values);
        result->pointer = reinterpret_cast<void*>(raw);
    }
}
