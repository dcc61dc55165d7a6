/*
 * Installs an emitter that repeats one pattern at three levels, for packages, files and functions:
 * a count, a zeroed offset table, then the records, with each position patched into its table
 * slot. The package list is moved into the emitter, which owns it from then on.
 */
#include "extensions_chunk_writer.h"

namespace kvtool {
namespace {

void WriteFunction(ChunkBuilder& c, const ExtensionFunctionSpec& f)
{
    // Here an empty name is written as offset 0 instead of an interned empty string.
    c.StringOffset(f.name, true);
    c.U32(f.id);
    c.U32(f.callType);
    c.U32(f.resultKind);
    c.StringOffset(f.externalName, true);
    c.U32(uint32_t(f.argumentKinds.size()));
    for (uint32_t kind : f.argumentKinds) c.U32(kind);
}

void WriteFile(ChunkBuilder& c, const ExtensionFileSpec& file)
{
    c.StringOffset(file.fileName, true);
    // The final name goes before the init name, the reverse of their order in ExtensionFileSpec.
    c.StringOffset(file.finalName, true);
    c.StringOffset(file.initName, true);
    c.U32(file.kind);
    c.U32(uint32_t(file.functions.size()));
    const size_t table = c.Size();
    c.Zeros(4 * file.functions.size());
    for (size_t k = 0; k < file.functions.size(); ++k) {
        c.PatchLocalOffset(table + 4 * k, c.Size());
        WriteFunction(c, file.functions[k]);
    }
}

}  // namespace

void SetExtensionsChunk(DataFileWriter& writer, std::vector<ExtensionPackageSpec> packages)
{
    writer.SetChunkEmitter("EXTN", [packages = std::move(packages)](ChunkBuilder& c, std::string*) {
        c.U32(uint32_t(packages.size()));
        const size_t table = c.Size();
        c.Zeros(4 * packages.size());
        for (size_t i = 0; i < packages.size(); ++i) {
            const ExtensionPackageSpec& p = packages[i];
            // An absent package still counts and keeps its index: with the second of three absent,
            // the count is 3 and the middle slot stays 0.
            if (!p.present) continue;
            c.PatchLocalOffset(table + 4 * i, c.Size());
            c.StringOffset(p.name, true);
            c.StringOffset(p.secondName, true);
            c.StringOffset(p.thirdName, true);
            c.U32(uint32_t(p.files.size()));
            const size_t files = c.Size();
            c.Zeros(4 * p.files.size());
            for (size_t k = 0; k < p.files.size(); ++k) {
                if (!p.files[k].present) continue;
                c.PatchLocalOffset(files + 4 * k, c.Size());
                WriteFile(c, p.files[k]);
            }
        }
        return true;
    });
}

}  // namespace kvtool
