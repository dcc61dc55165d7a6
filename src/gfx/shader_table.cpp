/*
 * Owns the shader records and reads them from the data file. SHDR_Load empties the table, then
 * reads each entry, stores it and passes it to Graphics::PrepareShaderRecord. A malformed entry
 * fails the load and empties the table, while a shader that cannot be prepared stays in it with
 * hasError set and keeps its index. Records point into the file image, which must outlive them.
 */
#include "gfx/shader_table.h"

#include <cstring>
#include <memory>
#include <vector>

#include "core/console.h"
#include "game/data_file.h"
#include "gfx/game_shaders.h"
#include "gfx/shader_selection.h"

namespace {

// Held by pointer so that a record keeps its address when the vector grows; the selection stores
// such addresses.
std::vector<std::unique_ptr<ShaderRecord>> s_shaders;

// Eleven words of 4 bytes: 1 + 1 + 6 + 2 + 1.
constexpr size_t kEntryHeader = 44;  // name, type, six texts, two programs, attribute count

// A text at a nonzero offset: null for 0, false when it does not end inside
// the file.
bool TextOrNull(const DataImage& file, uint32_t offset, const char** out)
{
    *out = nullptr;
    if (offset == 0) return true;
    *out = file.TextAt(offset);
    return *out != nullptr;
}

// An opaque block: null for offset 0; false when it does not fit the file.
bool BlockOrNull(const DataImage& file, uint32_t offset, uint32_t size, const uint8_t** out)
{
    *out = nullptr;
    if (offset == 0) return true;
    // The first test matters for size 0, which the last two blocks pass: the offset must still
    // point at a byte of the file.
    if (offset >= file.size || !file.Has(offset, size)) return false;
    *out = file.base + offset;
    return true;
}

bool ReadEntry(const DataImage& file, size_t entry, ShaderRecord& r, std::string* error)
{
    if (!file.Has(entry, kEntryHeader)) return DataFile_Fail(error, "SHDR", entry, "shader entry outside the file");
    const uint8_t* at = file.base + entry;
    if (!TextOrNull(file, ReadLE32(at), &r.name))
        return DataFile_Fail(error, "SHDR", entry, "shader name outside the file");
    // The top bit says that an extended block follows; the other 31 bits are the type.
    const uint32_t typeWord = ReadLE32(at + 4);
    r.type = int32_t(typeWord & 0x7FFFFFFFu);
    for (int i = 0; i < 6; ++i)
        if (!TextOrNull(file, ReadLE32(at + 8 + 4 * i), &r.programTexts[i]))
            return DataFile_Fail(error, "SHDR", entry + 8 + 4 * i, "program text outside the file");
    const uint32_t vertexAt = ReadLE32(at + 32), pixelAt = ReadLE32(at + 36);
    // Both present: the device programs (blobs, bounded by the file); one
    // alone: the build tools' message, a text.
    for (int stage = 0; stage < 2; ++stage) {
        const uint32_t offset = stage ? pixelAt : vertexAt;
        if (offset == 0) continue;
        if (offset >= file.size)
            return DataFile_Fail(error, "SHDR", entry + 32 + 4 * stage, "device program outside the file");
        const char* text = reinterpret_cast<const char*>(file.base + offset);
        // The entry gives no length for a blob, so its size runs to the end of the file: offset
        // 1000 in a file of 5000 bytes gives 4000. It is an upper bound, not the true length.
        if (vertexAt == 0 || pixelAt == 0) {
            if (!file.TextAt(offset))
                return DataFile_Fail(error, "SHDR", entry + 32 + 4 * stage, "error text outside the file");
        } else {
            (stage ? r.pixelBlob : r.vertexBlob) = file.base + offset;
            (stage ? r.pixelBlobSize : r.vertexBlobSize) = file.size - offset;
        }
        (stage ? r.storedPixelProgram : r.storedVertexProgram) = text;
    }
    const uint32_t count = ReadLE32(at + 40);
    // Checked before the resize, so a count the file cannot hold never becomes a huge allocation.
    // With 100 bytes after the header, at most 25 names are accepted.
    if (count > (file.size - entry - kEntryHeader) / 4)
        return DataFile_Fail(error, "SHDR", entry + 40, "attribute count exceeds the file");
    r.attributeNames.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t slot = entry + kEntryHeader + 4 * size_t(i);
        if (!TextOrNull(file, ReadLE32(file.base + slot), &r.attributeNames[i]))
            return DataFile_Fail(error, "SHDR", slot, "attribute name outside the file");
    }
    if ((typeWord & 0x80000000u) == 0) return true;
    // The extended block starts right after the attribute offsets: 3 names put it at entry + 44 +
    // 12 = entry + 56.
    size_t ext = entry + kEntryHeader + 4 * size_t(count);
    uint32_t version = 0;
    if (!file.U32(ext, &version)) return DataFile_Fail(error, "SHDR", ext, "extended block outside the file");
    if (version == 0) return true;
    // Four pairs of offset and size follow the version word, 4 * 8 = 32 bytes.
    if (!file.Has(ext + 4, 32)) return DataFile_Fail(error, "SHDR", ext, "extended block outside the file");
    for (int i = 0; i < 4; ++i) {
        const uint32_t offset = ReadLE32(file.base + ext + 4 + 8 * i), size = ReadLE32(file.base + ext + 8 + 8 * i);
        if (!BlockOrNull(file, offset, size, &r.extraBlobs[i]))
            return DataFile_Fail(error, "SHDR", ext + 4 + 8 * i, "block outside the file");
        r.extraBlobSizes[i] = int32_t(size);
    }
    if (version < 2) return true;
    // Two more steps of 8 bytes; only the first word of each, the offset, is read.
    if (!file.Has(ext + 36, 16)) return DataFile_Fail(error, "SHDR", ext, "extended block outside the file");
    for (int i = 0; i < 2; ++i) {
        const uint32_t offset = ReadLE32(file.base + ext + 36 + 8 * i);
        if (!BlockOrNull(file, offset, 0, &r.extraBlobs[4 + i]))
            return DataFile_Fail(error, "SHDR", ext + 36 + 8 * i, "block outside the file");
    }
    return true;
}

}  // namespace

// The device shaders are freed while the records still exist, and the records go last.
void Shader_FreeAll()
{
    // The selection must not keep records that are about to go.
    Shader_ForgetSelection();
    Graphics::FreeAllShaders();
    s_shaders.clear();
}

bool SHDR_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error)
{
    Shader_FreeAll();
    const DataImage file{image, imageSize};
    if (!file.Has(data, size) || size < 4) return DataFile_Fail(error, "SHDR", data, "count missing");
    const uint32_t count = ReadLE32(image + data);
    // The size is known to be at least 4 here, so the subtraction cannot wrap. A chunk of 20 bytes
    // holds at most 4 offsets.
    if (count > (size - 4) / 4) return DataFile_Fail(error, "SHDR", data, "count exceeds the chunk");
    for (uint32_t i = 0; i < count; ++i) {
        const size_t slot = data + 4 + 4 * size_t(i);
        const uint32_t entry = ReadLE32(image + slot);
        // A zero entry takes no slot, so later shaders move down: for A, 0, B the index of B is 1.
        if (entry == 0) continue;
        auto record = std::make_unique<ShaderRecord>();
        if (!ReadEntry(file, entry, *record, error)) {
            Shader_FreeAll();
            return false;
        }
        record->index = int32_t(s_shaders.size());
        // The reference stays valid after the move, since only the pointer changes hands and the
        // record stays where it is.
        ShaderRecord& r = *record;
        s_shaders.push_back(std::move(record));
        // When preparing has already set hasError, its own error text is kept and no general
        // message is printed.
        if (!Graphics::PrepareShaderRecord(r) && !r.hasError) {
            DebugConsole->Output("Invalid shader (is it marked as incompatible type for this target?) \"%s\":\n",
                                 r.name ? r.name : "");
            r.hasError = true;
            r.errorText = "Invalid shader";
        }
    }
    return true;
}

// Null for an index out of range; the other lookups by index rely on this check.
ShaderRecord* Shader_Get(int32_t index)
{
    if (index < 0 || size_t(index) >= s_shaders.size()) return nullptr;
    return s_shaders[size_t(index)].get();
}

bool Shader_Exists(int32_t index) { return Shader_Get(index) != nullptr; }

// Exact match, case included; with duplicate names the lowest index wins.
int32_t Shader_Find(const char* name)
{
    if (name == nullptr) return -1;
    for (size_t i = 0; i < s_shaders.size(); ++i)
        if (s_shaders[i] && s_shaders[i]->name && std::strcmp(s_shaders[i]->name, name) == 0) return int32_t(i);
    return -1;
}

// The result is never null: a bad index and a record without a name both give the placeholder.
const char* Shader_GetName(int32_t index)
{
    const ShaderRecord* r = Shader_Get(index);
    return r && r->name ? r->name : "<undefined>";
}

int32_t Shader_Count() { return int32_t(s_shaders.size()); }

// Compares addresses, so a copy of a record is not found and gives -1.
int32_t Shader_IndexOf(const ShaderRecord* record)
{
    if (record == nullptr) return -1;
    for (size_t i = 0; i < s_shaders.size(); ++i)
        if (s_shaders[i].get() == record) return int32_t(i);
    return -1;
}
