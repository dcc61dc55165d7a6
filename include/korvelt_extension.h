/*
 * The C interface between korvelt and native extension libraries (Linux,
 * 64-bit). A game defines a library function with external_define (or its
 * extension package) and calls it with external_call; korvelt loads the
 * library from the game's folder with dlopen and finds the symbol under these
 * names, in order:
 *
 *   "<name>"            a plain C function of doubles and texts (below)
 *   "_<name>@<bytes>"   the same, under a name a library may also export
 *   "<name>_native"     a function of script values (korvelt_native_fn)
 *
 * Plain C functions take 0 to 16 arguments. Each argument is a double or a
 * text (const char*, UTF-8, zero-terminated, valid only during the call), as
 * defined; a function of more than 4 arguments takes doubles only. A number
 * given where a text is defined arrives as NULL (a pointer value as its
 * address), a text given where a number is defined as 0.0. The
 * result is a double or a text; korvelt copies a text result at once (the
 * library keeps its own), and a null text becomes the empty text.
 *
 * When a library defines a function whose name contains "RegisterCallbacks",
 * korvelt calls it when it is defined, with the four callbacks of
 * korvelt_register_callbacks_fn. They may be called from any thread.
 *
 * Libraries are never loaded from the game's save area. "-ext" on korvelt's
 * command line turns every call off (each gives 0).
 */
#ifndef KORVELT_EXTENSION_H
#define KORVELT_EXTENSION_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Kinds of a script value (the low 24 bits of kind; the top 8 bits belong to
 * korvelt and are to be ignored). */
enum {
    KORVELT_KIND_REAL = 0,       /* real: double */
    KORVELT_KIND_STRING = 1,     /* str: text record */
    KORVELT_KIND_ARRAY = 2,      /* ptr: opaque */
    KORVELT_KIND_PTR = 3,        /* ptr: an address */
    KORVELT_KIND_UNDEFINED = 5,
    KORVELT_KIND_OBJECT = 6,     /* ptr: opaque */
    KORVELT_KIND_INT32 = 7,      /* i32 */
    KORVELT_KIND_INT64 = 10,     /* i64 */
    KORVELT_KIND_NULL = 12,
    KORVELT_KIND_BOOL = 13       /* real: 0.0 or 1.0 */
};
#define KORVELT_KIND_MASK 0x00FFFFFFu

/* The text behind a string value; read only. */
typedef struct korvelt_string {
    const char* text;  /* zero-terminated UTF-8; may be null (the empty text) */
    int32_t ref_count; /* korvelt's; never change it */
    int32_t length;    /* bytes, terminator not counted */
} korvelt_string;

/* A script value: 16 bytes, an 8-byte payload, 32-bit flags, 32-bit kind. */
typedef struct korvelt_value {
    union {
        double real;
        int32_t i32;
        int64_t i64;
        void* ptr;
        const korvelt_string* str;
    } u;
    uint32_t flags; /* korvelt's; set 0 in a result */
    uint32_t kind;
} korvelt_value;

/*
 * "<name>_native": result arrives as the real 0. A function may set it to a
 * real, bool, int32, int64, undefined, null or ptr value, or to a string
 * pointing at a korvelt_string of its own, whose text korvelt copies at once
 * (the library keeps the record; korvelt never changes its count). An array,
 * an object or an unknown kind is taken as the real 0. The arguments are
 * copies, valid only during the call; self and other are opaque.
 */
typedef void (*korvelt_native_fn)(korvelt_value* result, void* self, void* other, int32_t argument_count,
                                  const korvelt_value* arguments);

/* Queues an asynchronous event of the kind (e.g. 70, social) for the game;
 * the event hands the map to the game as async_load and destroys it after. */
typedef void (*korvelt_post_event_fn)(int32_t map, int32_t kind);
/* A new map of count entries, each three arguments: the key text, a double,
 * then a text or null; a null text stores the double. Gives the map. */
typedef int32_t (*korvelt_map_from_pairs_fn)(int32_t count, ...);
/* Add a double or a text under a key; false for a map that does not exist. */
typedef bool (*korvelt_map_add_real_fn)(int32_t map, const char* key, double value);
typedef bool (*korvelt_map_add_string_fn)(int32_t map, const char* key, const char* value);

typedef void (*korvelt_register_callbacks_fn)(korvelt_post_event_fn post_event, korvelt_map_from_pairs_fn map_from_pairs,
                                              korvelt_map_add_real_fn map_add_real,
                                              korvelt_map_add_string_fn map_add_string);

#ifdef __cplusplus
}
#endif

#endif
