// libFuzzer target over the JSON readers: every input must end in a value, a
// map, -1 or the parse error, never a crash, a read outside the text or a
// native stack overflow from deep nesting; what was read is written back out.
//
// Input layout:
//   byte 0      bits 0-1: 0 json_decode, 1 json_parse then json_stringify,
//               2 a map from JSON text then json_encode, 3 a secure map
//               loaded from a buffer holding this machine's tag and the rest
//   the rest    the text (mode 3: the bytes after the tag)
#include <cstdint>
#include <string>

#include "core/memory_manager.h"
#include "data/buffer_table.h"
#include "data/builtins_json.h"
#include "data/ds_pools.h"
#include "data/json_convert.h"
#include "data/secure_map.h"
#include "fuzz_runtime.h"
#include "vm/string_values.h"

namespace {

RValue Text(const std::string& text)
{
    RValue v{};
    v.kind = VALUE_UNDEFINED;
    NewStringRecord(&v, text.c_str());
    return v;
}

void EncodeMap(int32_t map)
{
    if (map < 0) return;
    RValue args[1] = {};
    args[0].real = map;
    args[0].kind = VALUE_REAL;
    RValue out{};
    out.kind = VALUE_UNDEFINED;
    F_JsonEncode(out, nullptr, nullptr, 1, args);
    ReleaseValue(&out);
    DsMap_Destroy(map);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    fuzzing::RuntimeLife life;
    if (!life.Started()) return 0;
    const int mode = data[0] & 3;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    RValue arg = Text(text);
    RValue out{};
    out.kind = VALUE_UNDEFINED;
    try {
        switch (mode) {
        case 0:
            F_JsonDecode(out, nullptr, nullptr, 1, &arg);
            EncodeMap(out.Kind() == VALUE_REAL ? static_cast<int32_t>(out.real) : -1);
            break;
        case 1: {
            F_JsonParse(out, nullptr, nullptr, 1, &arg);
            RValue printed{};
            printed.kind = VALUE_UNDEFINED;
            F_JsonStringify(printed, nullptr, nullptr, 1, &out);
            ReleaseValue(&printed);
            break;
        }
        case 2:
            EncodeMap(DsMap_FromJsonText(text.c_str(), -1));
            break;
        default: {
            char* tag = SecureMap_MakeTag();
            std::string bytes(tag, kSecureMapTagLength);
            KV_FREE(tag);
            bytes += text;
            const int32_t buffer = CreateBuffer(static_cast<int32_t>(bytes.size()), 0, 1);
            if (buffer < 0) break;
            WriteBytesToBuffer(buffer, bytes.data(), static_cast<int32_t>(bytes.size()));
            GetBuffer(buffer)->Seek(0, 0);
            EncodeMap(SecureMap_LoadFromBuffer(buffer));
            FreeBuffer(buffer);
            break;
        }
        }
    } catch (const QvZSLException&) {
        // json_parse raises its parse error as a script would see it.
    }
    ReleaseValue(&out);
    ReleaseValue(&arg);
    return 0;
}
