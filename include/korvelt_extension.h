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
 *
 * A library of a game's extension package may export an initialisation entry
 * (korvelt_extension_init_fn). korvelt looks it up first under the name
 * "?QvExtensionInitialise@@YAXPBUQvTrovikInterface@@I@Z" and then under
 * KORVELT_EXTENSION_INIT_NAME, and calls it once, while the game is prepared,
 * with its table of callbacks (QvTrovikInterface, below) and the table's size
 * in bytes, so that a library can check the table it was built against.
 */
#ifndef KORVELT_EXTENSION_H
#define KORVELT_EXTENSION_H

#include <stdbool.h>
#include <stddef.h>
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

/* ---- the interface table handed to the initialisation entry -------------- */

#define KORVELT_EXTENSION_INIT_NAME "korvelt_extension_init"
#define KORVELT_INTERFACE_SLOTS 71

/* An asynchronous request of korvelt's (HTTP and the like); opaque. */
typedef struct korvelt_request korvelt_request;
/* Runs on the main thread when the request completes: fills *map with the
 * ds_map to hand the game as async_load and gives the event kind. */
typedef int32_t (*korvelt_request_result_fn)(korvelt_request* request, void* user, int32_t* map);
/* Runs when the request is discarded; frees what user holds. */
typedef void (*korvelt_request_cleanup_fn)(korvelt_request* request);

/*
 * 71 pointer-sized slots in this order; the slot number is the position.
 * Texts are UTF-8. "args" is the argument array of a native-form call. Unless
 * said otherwise the callbacks are for the thread that korvelt called the
 * library on (the main thread); the buffer, ds_map, mutex, clock and print
 * callbacks may be called from any thread.
 */
typedef struct QvTrovikInterface {
    void (*debug_console_printf)(const char* format, ...);                 /*  0 formatted into 1024 bytes */
    void (*debug_print)(const char* format, ...);                          /*  1 any length, to the output */
    int (*show_message)(const char* text);                                 /*  2 */
    int32_t (*raise_runtime_error)(const char* format, ...);               /*  3 does not return in a game */
    void* (*alloc_block)(size_t size);                                     /*  4 */
    void* (*realloc_block)(void* block, size_t size);                      /*  5 */
    void (*free_block)(void* block);                                       /*  6 */
    char* (*duplicate_string)(const char* text);                           /*  7 null gives null */
    bool (*get_arg_bool)(korvelt_value* args, int i);                      /*  8 */
    float (*get_arg_float)(korvelt_value* args, int i);                    /*  9 */
    double (*get_arg_real)(korvelt_value* args, int i);                    /* 10 */
    int32_t (*get_arg_int32)(korvelt_value* args, int i);                  /* 11 */
    uint32_t (*get_arg_uint32)(korvelt_value* args, int i);                /* 12 */
    int64_t (*get_arg_int64)(korvelt_value* args, int i);                  /* 13 */
    void* (*get_arg_ptr)(korvelt_value* args, int i);                      /* 14 */
    int32_t (*get_arg_number_or_ptr)(korvelt_value* args, int i);          /* 15 */
    const char* (*get_arg_string)(korvelt_value* args, int i);             /* 16 */
    bool (*value_to_bool)(const korvelt_value* value);                     /* 17 */
    double (*value_to_real)(const korvelt_value* value);                   /* 18 */
    void* (*value_to_ptr)(const korvelt_value* value);                     /* 19 */
    int64_t (*value_to_int64)(const korvelt_value* value);                 /* 20 */
    int32_t (*value_to_int32)(const korvelt_value* value);                 /* 21 */
    int32_t (*value_to_hash_key)(const korvelt_value* value);              /* 22 */
    void (*array_set_element)(korvelt_value* array, int32_t index, const korvelt_value* value); /* 23 */
    bool (*array_get_element)(korvelt_value* array, int32_t index, korvelt_value* out);         /* 24 */
    void (*copy_value)(korvelt_value* dest, const korvelt_value* src);     /* 25 */
    uint32_t (*get_value_kind)(const korvelt_value* value);                /* 26 low 24 bits of kind */
    void (*set_undefined)(korvelt_value* value);                           /* 27 */
    void (*create_string_value)(korvelt_value* value, const char* text);   /* 28 */
    void (*create_array_of_reals)(korvelt_value* value, int32_t count, const double* reals); /* 29 */
    int32_t (*script_find_id_by_name)(const char* name);                   /* 30 -1 when none */
    void* reserved31;                                                      /* 31 always null */
    int32_t (*find_function_by_name)(const char* name);                    /* 32 -1 when none */
    int32_t (*http_get)(const char* url, korvelt_request_result_fn result, korvelt_request_cleanup_fn cleanup,
                        void* user);                                       /* 33 the request id or -1 */
    int32_t (*http_post)(const char* url, const char* body, korvelt_request_result_fn result,
                         korvelt_request_cleanup_fn cleanup, void* user);  /* 34 */
    int32_t (*http_request)(const char* url, const char* method, const char* headers, const void* body,
                            korvelt_request_result_fn result, korvelt_request_cleanup_fn cleanup, void* user,
                            int32_t body_length);                          /* 35 body_length < 0: a text */
    korvelt_request_result_fn sprite_loaded;                               /* 36 user: create_sprite's record */
    korvelt_request_cleanup_fn free_sprite_request;                        /* 37 */
    void* (*create_sprite)(int32_t* out_index, int32_t x_origin, int32_t y_origin, int32_t frames,
                           uint32_t flags);                                /* 38 a 20-byte record */
    int64_t (*microseconds)(void);                                         /* 39 */
    void (*sleep_microseconds)(int64_t microseconds);                      /* 40 */
    void* (*mutex_create)(const char* name);                               /* 41 null when out of memory */
    void (*mutex_destroy)(void* mutex);                                    /* 42 */
    void (*mutex_lock)(void* mutex);                                       /* 43 */
    void (*mutex_unlock)(void* mutex);                                     /* 44 */
    void (*post_event)(int32_t map, int32_t kind);                         /* 45 */
    void (*post_event_with_buffer)(int32_t map, int32_t buffer, int32_t kind); /* 46 */
    korvelt_map_from_pairs_fn map_from_pairs;                              /* 47 */
    korvelt_map_add_real_fn map_add_real;                                  /* 48 */
    korvelt_map_add_string_fn map_add_string;                              /* 49 */
    bool (*map_add_int64)(int32_t map, const char* key, int64_t value);    /* 50 stored as a double */
    bool (*buffer_get_content)(int32_t buffer, void** data, int32_t* size); /* 51 free data with slot 6 */
    int32_t (*buffer_write_content)(int32_t buffer, int32_t offset, const void* data, int32_t size, bool grow,
                                    bool wrap);                            /* 52 -1: refused */
    int32_t (*create_buffer)(int32_t size, int32_t kind, int32_t alignment); /* 53 */
    int32_t* spare_word;                                                   /* 54 never used by korvelt */
    const int32_t* request_counter;                                        /* 55 the next request id; read only */
    int32_t (*list_create)(void);                                          /* 56 */
    void (*map_add_list)(int32_t map, const char* key, int32_t list);      /* 57 */
    void (*list_add_real)(int32_t list, double value);                     /* 58 */
    void (*map_clear)(int32_t map);                                        /* 59 */
    void (*list_clear)(int32_t list);                                      /* 60 */
    bool (*file_exists_in_bundle)(const char* name);                       /* 61 */
    bool (*get_bundle_path)(const char* name, char* buffer, int32_t size); /* 62 false when it does not fit */
    bool (*file_exists_in_save_area)(const char* name);                    /* 63 */
    bool (*get_save_path)(const char* name, char* buffer, int32_t size);   /* 64 false when it does not fit */
    bool (*base64_encode)(const void* bytes, int32_t count, char* buffer, int32_t size); /* 65 */
    void (*list_add_int64)(int32_t list, int64_t value);                   /* 66 */
    bool (*allow_read_folder)(const char* path);                           /* 67 */
    bool (*allow_read_file)(const char* path);                             /* 68 */
    bool (*allow_write_folder)(const char* path);                          /* 69 */
    bool (*allow_write_file)(const char* path);                            /* 70 */
} QvTrovikInterface;

typedef void (*korvelt_extension_init_fn)(const QvTrovikInterface* table, unsigned size);

#ifdef __cplusplus
#define KORVELT_STATIC_ASSERT static_assert
#else
#define KORVELT_STATIC_ASSERT _Static_assert
#endif
KORVELT_STATIC_ASSERT(sizeof(void*) == 8, "the extension table is laid out for 64-bit");
KORVELT_STATIC_ASSERT(sizeof(QvTrovikInterface) == KORVELT_INTERFACE_SLOTS * sizeof(void*), "71 slots");
KORVELT_STATIC_ASSERT(offsetof(QvTrovikInterface, reserved31) == 31 * sizeof(void*), "slot 31");
KORVELT_STATIC_ASSERT(offsetof(QvTrovikInterface, http_get) == 33 * sizeof(void*), "slot 33");
KORVELT_STATIC_ASSERT(offsetof(QvTrovikInterface, buffer_get_content) == 51 * sizeof(void*), "slot 51");
KORVELT_STATIC_ASSERT(offsetof(QvTrovikInterface, request_counter) == 55 * sizeof(void*), "slot 55");
KORVELT_STATIC_ASSERT(offsetof(QvTrovikInterface, allow_write_file) == 70 * sizeof(void*), "slot 70");
#undef KORVELT_STATIC_ASSERT

#ifdef __cplusplus
}
#endif

#endif
