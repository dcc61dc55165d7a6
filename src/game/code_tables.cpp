/*
 * Turns the code, function, variable and string chunks into what the interpreter works with.
 * CODE_Scan records the CODE range in s_code, which FUNC_Load and VARI_Load depend on: without it
 * their step budget is 0 and a record with references fails. Both resolve a name to an index and
 * pass the record to PatchChain, which writes the index over each linked word. That destroys the
 * links, so an image can go through these loaders only once. The kept tables point into the image,
 * so CodeTables_Reset belongs before its release.
 */
#include "game/code_tables.h"

#include <algorithm>

#include "core/memory_manager.h"
#include "game/data_file.h"
#include "vm/builtin_registry.h"
#include "vm/code.h"
#include "vm/opcodes.h"
#include "vm/runtime_error.h"
#include "vm/string_handles.h"
#include "vm/variable_names.h"

namespace {

// The CODE chunk's data: the only bytes the patches and the conversion write.
struct CodeRegion {
    bool present = false;
    size_t begin = 0;
    size_t end = 0;
    size_t table = 0;  // offset of the entry offset table
    uint32_t count = 0;
};
CodeRegion s_code;

// The array is owned here; its entries point into the image at each string's length prefix, not at
// its first character.
const uint8_t** s_strings = nullptr;
int32_t s_globalCount = 0;
int32_t s_instanceCount = 0;
// Number of names that had a slot once VARI was read; VARI_IdIsFixed compares ids with it.
int32_t s_namedSlots = 0;

// Has an entry for each value of the five opcode bits, so a masked index cannot leave the table.
constexpr uint8_t kOpcodeMap[32] = {0x00, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E,
                                    0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x15, 0x15, 0x15, 0x15,
                                    0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1F};
constexpr uint8_t kCompareOpcode = 0x15;

bool FailCodeTable(std::string* error, const char* tag, size_t offset, const char* what)
{
    if (error) *error = DataFile_Error(tag, offset, what);
    return false;
}

// Signed 64-bit arithmetic lets a chain that stepped below offset 0 be rejected instead of
// wrapping to a large offset. Before CODE_Scan has succeeded, nothing counts as inside.
bool InCode(int64_t at, int64_t count)
{
    return s_code.present && at >= int64_t(s_code.begin) && at + count <= int64_t(s_code.end);
}

// Walks one reference chain. The patched word lies `wordOffset` bytes after
// each reference; `next` gives the step to the following reference from the
// word as it was, `patch` its new value. `budget` bounds the steps of a chunk.
template <typename Next, typename Patch>
bool PatchChain(uint8_t* image, const char* tag, size_t record, uint32_t first, uint32_t count, int32_t wordOffset,
                uint64_t* budget, Next next, Patch patch, std::string* error)
{
    if (count == 0) return true;
    // The budget is shared by the records of one chunk: with 100 words in CODE, records of 60 and
    // 50 references fail at the second, as 50 exceeds the 40 left.
    if (count > *budget) return FailCodeTable(error, tag, record, "reference count exceeds the words of the CODE chunk");
    *budget -= count;
    int64_t ref = first;
    for (uint32_t i = 0; i < count; ++i) {
        const int64_t word = ref + wordOffset;
        // Alignment is counted from the start of the CODE data, not of the file. The error names
        // the record that owns the chain, and words already patched stay patched.
        if (!InCode(word, 4) || (word - int64_t(s_code.begin)) % 4 != 0) {
            return FailCodeTable(error, tag, record, "reference outside the bytecode of the CODE chunk");
        }
        // The word holds the link until it is patched, so it is read first and next gets the old
        // value. The step taken from the last reference is computed but not followed.
        const uint32_t old = ReadLE32(image + word);
        WriteLE32(image + word, patch(old));
        ref += next(old);
    }
    return true;
}

// Moves the sign bit of a value of the given width to bit 31 and shifts back arithmetically:
// 0x0FFFFFFC with 28 bits becomes 0xFFFFFFC0, then -4. The width must be 1 to 32, since 0 would
// shift by the full word.
int32_t SignExtend(uint32_t value, int bits)
{
    return static_cast<int32_t>(value << (32 - bits)) >> (32 - bits);
}

}  // namespace

uint8_t ConvertOldOpcode(uint8_t old) { return kOpcodeMap[old & 0x1F]; }

// Replaces only the five opcode bits; the three bits above them and the low 24 pass through,
// except in comparisons. Example: 0xD1000000 has old opcode 0x11, which maps to 0x15, and kind
// 0x11 - 16 = 1, giving 0xD5000100. Converting twice would renumber an already new opcode.
uint32_t ConvertOldInstruction(uint32_t word)
{
    const uint8_t d = static_cast<uint8_t>(word >> 24);
    const uint8_t n = ConvertOldOpcode(d);
    uint32_t out = (word & ~0x1F000000u) | uint32_t(n) << 24;
    // The old comparison opcodes carry the comparison kind; the flag bits
    // above the opcode are not part of it.
    if (n == kCompareOpcode) out = (out & ~0xFF00u) | uint32_t((d & 0x1F) - 16) << 8;
    return out;
}

bool CODE_Scan(uint8_t* image, size_t imageSize, size_t data, uint32_t size, bool format15, std::string* error)
{
    DataImage file{image, imageSize};
    if (!file.Has(data, size)) return FailCodeTable(error, "CODE", data, "chunk runs past the end of the file");
    if (size < 4) return FailCodeTable(error, "CODE", data, "entry count missing");
    const uint32_t count = ReadLE32(image + data);
    // Dividing the room left avoids the overflow that 4 * count could have: a 12-byte chunk has
    // room for two offsets.
    if (count > (size - 4) / 4) return FailCodeTable(error, "CODE", data, "entry count exceeds the chunk");
    s_code = CodeRegion{true, data, data + size, data + 4, count};
    CodeChunk chunk;
    chunk.file = image;
    chunk.fileSize = imageSize;
    chunk.offsetTable = image + data + 4;
    chunk.entryCount = count;
    chunk.present = true;
    chunk.format15 = format15;
    Code_SetChunk(chunk);
    return true;
}

bool CODE_Load(uint8_t* image, size_t imageSize, bool format15, std::string* error)
{
    if (!s_code.present) return true;
    DataImage file{image, imageSize};
    for (uint32_t i = 0; i < s_code.count; ++i) {
        const size_t slot = s_code.table + 4 * size_t(i);
        const uint32_t entry = ReadLE32(image + slot);
        if (entry == 0) continue;
        int64_t code;
        uint32_t length;
        if (format15) {
            if (!file.Has(entry, 20)) return FailCodeTable(error, "CODE", slot, "entry outside the file");
            if (ReadLE32(image + entry + 16) != 0) continue;  // shares another entry's bytecode
            length = ReadLE32(image + entry + 4);
            // The stored offset is signed and counts from its own field at entry + 12: an entry at
            // 1000 holding -200 has its bytecode at 812.
            code = int64_t(entry) + 12 + SignExtend(ReadLE32(image + entry + 12), 32);
            // New-format bytecode is only read here, so lying inside the file is enough;
            // old-format bytecode is rewritten and must lie inside CODE.
            if (code < 0 || !file.Has(size_t(code), length)) {
                return FailCodeTable(error, "CODE", entry, "bytecode outside the file");
            }
        } else {
            if (!file.Has(entry, 8)) return FailCodeTable(error, "CODE", slot, "entry outside the file");
            length = ReadLE32(image + entry + 4);
            code = int64_t(entry) + 8;
            if (!InCode(code, length)) return FailCodeTable(error, "CODE", entry, "bytecode outside the CODE chunk");
        }
        // Goes instruction by instruction, because operand words must not be converted as if they
        // were opcodes. Comparing sizes with length - at, which is above 0 here, avoids overflow
        // in at + step.
        for (uint32_t at = 0; at < length;) {
            const size_t here = size_t(code) + at;
            if (length - at < 4) return FailCodeTable(error, "CODE", here, "instruction cut short");
            const uint32_t word = ReadLE32(image + here);
            const uint32_t step = uint32_t(vm::InstructionSize(word));
            if (step > length - at) return FailCodeTable(error, "CODE", here, "operand runs past the end of the bytecode");
            if (!format15) WriteLE32(image + here, ConvertOldInstruction(word));
            at += step;
        }
    }
    return true;
}

bool STRG_Scan(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error)
{
    DataImage file{image, imageSize};
    if (!file.Has(data, size)) return FailCodeTable(error, "STRG", data, "chunk runs past the end of the file");
    if (size < 4) return FailCodeTable(error, "STRG", data, "string count missing");
    const uint32_t count = ReadLE32(image + data);
    if (count > (size - 4) / 4 || count > uint32_t(INT32_MAX)) {
        return FailCodeTable(error, "STRG", data, "string count exceeds the chunk");
    }
    // The old table is uninstalled before it is freed, so the interpreter is not left with a
    // dangling pointer. If an entry below proves bad, no table is installed.
    VM_SetStringTable(nullptr, 0);
    KV_FREE(s_strings);
    s_strings = nullptr;
    if (count == 0) return true;
    auto* table = static_cast<const uint8_t**>(KV_ALLOC(sizeof(uint8_t*) * count, true));
    for (uint32_t i = 0; i < count; ++i) {
        const size_t slot = data + 4 + 4 * size_t(i);
        const uint32_t at = ReadLE32(image + slot);
        if (at == 0) continue;
        uint32_t length;
        // An entry is a 32-bit length, the characters and a zero byte, hence length + 1: for
        // length 5 at offset 100 the zero must be at 109.
        if (!file.U32(at, &length) || !file.Has(size_t(at) + 4, size_t(length) + 1) || image[size_t(at) + 4 + length] != 0) {
            KV_FREE(table);
            return FailCodeTable(error, "STRG", slot, "string entry outside the file or not terminated");
        }
        table[i] = image + at;
    }
    s_strings = table;
    VM_SetStringTable(table, int32_t(count));
    return true;
}

bool FUNC_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, bool format15, std::string* error)
{
    DataImage file{image, imageSize};
    if (!file.Has(data, size)) return FailCodeTable(error, "FUNC", data, "chunk runs past the end of the file");
    uint64_t budget = s_code.present ? (s_code.end - s_code.begin) / 4 : 0;
    const size_t end = data + size;
    size_t pos = data;
    // The old format stores no count, so its records are read until fewer than 12 bytes remain.
    uint32_t records = UINT32_MAX;
    if (format15) {
        if (size < 4) return FailCodeTable(error, "FUNC", data, "function count missing");
        records = ReadLE32(image + data);
        if (records > (size - 4) / 12) return FailCodeTable(error, "FUNC", data, "function count exceeds the chunk");
        pos += 4;
    }
    for (uint32_t r = 0; r < records && end - pos >= 12; ++r, pos += 12) {
        const char* name = file.TextAt(ReadLE32(image + pos));
        if (!name) return FailCodeTable(error, "FUNC", pos, "function name offset outside the file");
        int32_t index = -1;
        if (!FindFunctionByName(name, &index)) {
            RaiseRuntimeError("Error on load\nUnable to find function %s\n", name);
            return FailCodeTable(error, "FUNC", pos, "unresolved function name");
        }
        const uint32_t count = ReadLE32(image + pos + 4);
        const uint32_t first = ReadLE32(image + pos + 8);
        const auto next = [](uint32_t old) { return int64_t(SignExtend(old, 32)); };
        const auto patch = [index](uint32_t) { return static_cast<uint32_t>(index); };
        // A new-format reference points at the word to patch, an old-format one at the word before
        // it. The whole word is the signed distance to the next reference and is replaced by the
        // index.
        if (!PatchChain(image, "FUNC", pos, first, count, format15 ? 0 : 4, &budget, next, patch, error)) return false;
    }
    if (format15) {
        std::string localsError;
        // In the new format the code-locals data starts right after the last function record,
        // where pos now stands.
        if (!BuildCodeLocalTables(image, imageSize, pos, end - pos, &localsError)) {
            return FailCodeTable(error, "FUNC", pos, ("code-locals table: " + localsError).c_str());
        }
    }
    return true;
}

bool VARI_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, bool format15, bool objectModel,
               std::string* error)
{
    DataImage file{image, imageSize};
    if (!file.Has(data, size)) return FailCodeTable(error, "VARI", data, "chunk runs past the end of the file");
    // 32 bytes are the new format's 12-byte header and one 20-byte record. A shorter chunk
    // succeeds with empty tables.
    if (size < 32) {
        ResetVariableTables(0, 0, 0);
        s_globalCount = s_instanceCount = s_namedSlots = 0;
        return true;
    }
    uint64_t budget = s_code.present ? (s_code.end - s_code.begin) / 4 : 0;
    const size_t end = data + size;
    // Keeps the top five bits of the word and puts the id in the low 27: 0xA0000010 with id 5
    // becomes 0xA0000005.
    const auto patchId = [](int32_t id) { return [id](uint32_t old) { return (old & 0xF8000000u) | (uint32_t(id) & 0x07FFFFFFu); }; };

    if (format15) {
        const uint32_t globals = ReadLE32(image + data);
        uint32_t instances = ReadLE32(image + data + 4);
        const uint32_t locals = ReadLE32(image + data + 8);
        if (instances == 0) instances = 2;
        // A count far beyond what the chunk can name would only size tables.
        const uint64_t limit = 16 * uint64_t((size - 12) / 20) + 16;
        // For a size of 212 there are 10 records, and the limit is 16 * 10 + 16 = 176.
        if (globals > limit) return FailCodeTable(error, "VARI", data, "global variable count exceeds the chunk");
        if (instances > limit) return FailCodeTable(error, "VARI", data + 4, "instance variable count exceeds the chunk");
        if (locals > limit) return FailCodeTable(error, "VARI", data + 8, "local variable count exceeds the chunk");
        s_globalCount = int32_t(globals);
        s_instanceCount = int32_t(instances);
        ResetVariableTables(int32_t(globals), int32_t((size - 12 + 19) / 20), int32_t(locals));
        if (objectModel) VariableIdForDataRef("arguments", -1, 10000000);
        const auto next = [](uint32_t old) { return int64_t(SignExtend(old & 0x0FFFFFFFu, 28)); };
        for (size_t pos = data + 12; end - pos >= 20; pos += 20) {
            const uint32_t nameOffset = ReadLE32(image + pos);
            if (nameOffset == 0) break;
            const char* name = file.TextAt(nameOffset);
            if (!name) return FailCodeTable(error, "VARI", pos, "variable name offset outside the file");
            int32_t kind = static_cast<int32_t>(ReadLE32(image + pos + 4));
            int32_t id = static_cast<int32_t>(ReadLE32(image + pos + 8));
            if (id == -6) {
                kind = -6;
                // The kind and id set here are those registered before the loop, so the record
                // asks for that same variable instead of one of kind -6.
                if (objectModel && std::strcmp(name, "arguments") == 0) {
                    kind = -1;
                    id = 10000000;
                }
            }
            const int32_t variable = VariableIdForDataRef(name, kind, id);
            if (variable < 0) {
                RaiseRuntimeError("Error on load\nUnable to find variable %s\n", name);
                return FailCodeTable(error, "VARI", pos, "unresolved variable name");
            }
            if (!PatchChain(image, "VARI", pos, ReadLE32(image + pos + 16), ReadLE32(image + pos + 12), 4, &budget,
                            next, patchId(variable), error)) {
                return false;
            }
        }
        // Taken after the last record, so slots named later fall outside the count.
        s_namedSlots = InstanceSlotNames.count;
        return true;
    }

    // The old format uses 29 bits for the step: 0x1FFFFFF8 is -8. Its records are 12 bytes: name,
    // reference count, first reference.
    const auto next = [](uint32_t old) { return int64_t(SignExtend(old & 0x1FFFFFFFu, 29)); };
    for (size_t pos = data; end - pos >= 12; pos += 12) {
        const char* name = file.TextAt(ReadLE32(image + pos));
        if (!name) return FailCodeTable(error, "VARI", pos, "variable name offset outside the file");
        const int32_t variable = FindOrAddGlobalName(name);
        if (variable < 0) {
            RaiseRuntimeError("Error on load\nUnable to find variable %s\n", name);
            return FailCodeTable(error, "VARI", pos, "unresolved variable name");
        }
        if (!PatchChain(image, "VARI", pos, ReadLE32(image + pos + 8), ReadLE32(image + pos + 4), 4, &budget, next,
                        patchId(variable), error)) {
            return false;
        }
    }
    s_namedSlots = LegacyVariableNames.count;
    return true;
}

int32_t VARI_GlobalCount() { return s_globalCount; }
int32_t VARI_InstanceCount() { return s_instanceCount; }

// With s_namedSlots at 3, offsets 0 to 2 from kInstanceVariableIdBase are fixed and 3 is not;
// negative ids never are.
bool VARI_IdIsFixed(int32_t id)
{
    return id >= 0 && (id < kInstanceVariableIdBase || id - kInstanceVariableIdBase < s_namedSlots);
}

void CodeTables_Reset()
{
    s_code = CodeRegion{};
    Code_SetChunk(CodeChunk{});
    VM_SetStringTable(nullptr, 0);
    KV_FREE(s_strings);
    s_strings = nullptr;
    s_globalCount = s_instanceCount = s_namedSlots = 0;
}
