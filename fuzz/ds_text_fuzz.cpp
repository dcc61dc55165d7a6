// libFuzzer target over the readers of the containers' text form: every
// input must end in true or false with the container whole, never a crash, a
// read outside the text, an allocation the text cannot pay for or a native
// stack overflow from nested arrays.
//
// Input layout:
//   byte 0      bits 0-2: the container (0 stack, 1 queue, 2 list, 3 map,
//               4 priority, 5 grid, 6 the older map text, 7 the list through
//               the ds_list_read built-in); bit 3: the legacy flag
//   the rest    the record's bytes, turned into the hexadecimal text the
//               readers take (mode 6 passes them as text unchanged)
// A container read successfully is written out again and read back, so the
// writer meets whatever the reader made.
#include <cstdint>
#include <string>

#include "core/memory_manager.h"
#include "data/builtins_ds.h"
#include "data/ds_grid.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_stack_queue.h"
#include "fuzz_runtime.h"
#include "vm/builtin_registry.h"
#include "vm/string_values.h"

namespace {

std::string ToHex(const uint8_t* data, size_t size)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        hex += kDigits[data[i] >> 4];
        hex += kDigits[data[i] & 15];
    }
    return hex;
}

template <class T>
void ReadWriteRead(T& container, const std::string& text, bool legacy)
{
    if (!container.ReadText(text.c_str(), legacy)) return;
    char* again = container.WriteText();
    container.ReadText(again, false);
    KV_FREE(again);
}

void ReadMap(const std::string& text)
{
    CDS_Map map;
    if (map.ReadText(text.c_str())) {
        char* again = map.WriteText();
        map.ReadText(again);
        KV_FREE(again);
    }
}

// The list read as a script calls it, then the list written by the built-in.
void ReadListBuiltin(const std::string& text, bool legacy)
{
    int32_t index = -1;
    if (!FindFunctionByName("ds_list_create", &index)) return;
    RValue list{};
    list.kind = VALUE_UNDEFINED;
    BuiltinFunctionAt(index)->handler(list, nullptr, nullptr, 0, nullptr);
    RValue args[3] = {list, {}, {}};
    args[1].kind = VALUE_UNDEFINED;
    NewStringRecord(&args[1], text.c_str());
    args[2].real = legacy ? 1 : 0;
    args[2].kind = VALUE_REAL;
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    if (FindFunctionByName("ds_list_read", &index)) BuiltinFunctionAt(index)->handler(result, nullptr, nullptr, 3, args);
    if (FindFunctionByName("ds_list_write", &index)) BuiltinFunctionAt(index)->handler(result, nullptr, nullptr, 1, args);
    ReleaseValue(&result);
    ReleaseValue(&args[1]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    fuzzing::RuntimeLife life;
    if (!life.Started()) return 0;
    const int mode = data[0] & 7;
    const bool legacy = (data[0] & 8) != 0;
    const std::string text = mode == 6 ? std::string(reinterpret_cast<const char*>(data + 1), size - 1)
                                       : ToHex(data + 1, size - 1);
    try {
        switch (mode) {
        case 0: {
            CDS_Stack stack;
            ReadWriteRead(stack, text, legacy);
            break;
        }
        case 1: {
            CDS_Queue queue;
            ReadWriteRead(queue, text, legacy);
            break;
        }
        case 2: {
            CDS_List list;
            ReadWriteRead(list, text, legacy);
            break;
        }
        case 4: {
            CDS_Priority priority;
            ReadWriteRead(priority, text, legacy);
            break;
        }
        case 5: {
            CDS_Grid grid(0, 0);
            ReadWriteRead(grid, text, legacy);
            break;
        }
        case 7:
            ReadListBuiltin(text, legacy);
            break;
        default:
            ReadMap(text);
            break;
        }
    } catch (const QvZSLException&) {
        // A key the map cannot hash raises as it would in a script.
    }
    return 0;
}
