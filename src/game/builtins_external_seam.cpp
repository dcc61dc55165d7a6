/*
 * Each handler has the full built-in signature but leaves every parameter unnamed, passing just
 * its script name to one shared helper. The helper puts that name into a runtime error, and this
 * is the whole effect of a call: no argument is read and the result is not written. A handler's
 * string therefore has to match the name scripts use, or the error would name the wrong built-in.
 */
#include "game/builtins_external_seam.h"

#include "vm/runtime_error.h"

namespace {

// What a built-in whose subsystem is not built yet does.
void NotAvailable(const char* name)
{
    RaiseRuntimeError("%s() - not available: native extensions and the GIF writer are not supported yet", name);
}

}  // namespace

void F_ExternalDefine(RValue&, CInstance*, CInstance*, int32_t, RValue*) { NotAvailable("external_define"); }
void F_ExternalCall(RValue&, CInstance*, CInstance*, int32_t, RValue*) { NotAvailable("external_call"); }
void F_ExternalFree(RValue&, CInstance*, CInstance*, int32_t, RValue*) { NotAvailable("external_free"); }

void F_GifOpen(RValue&, CInstance*, CInstance*, int32_t, RValue*) { NotAvailable("gif_open"); }
void F_GifAddSurface(RValue&, CInstance*, CInstance*, int32_t, RValue*) { NotAvailable("gif_add_surface"); }
void F_GifSave(RValue&, CInstance*, CInstance*, int32_t, RValue*) { NotAvailable("gif_save"); }
void F_GifSaveBuffer(RValue&, CInstance*, CInstance*, int32_t, RValue*) { NotAvailable("gif_save_buffer"); }
