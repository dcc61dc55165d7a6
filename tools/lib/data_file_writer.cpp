/*
 * Collects code, strings, textures and other chunks and lays them out as one FORM file. Build
 * turns the collected lists into ChunkBuilders, where file offsets are zero words with a fixup.
 * Code is assembled when added; BuildCode writes its bytes, and BuildVariables and BuildFunctions
 * then thread reference chains through them. The string table follows once the other chunks have
 * interned their texts, and fixups are resolved when chunk positions are known. BuildDebugInfo
 * makes a separate file from the same code list.
 */
#include "data_file_writer.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "assembler.h"
#include "vm/opcodes.h"

namespace kvtool {

namespace {

// The format's chunk order; the readers rely on it (GEN8 first, CODE before
// VARI and FUNC, TPAG before TXTR).
const char* const kChunkOrder[] = {"GEN8", "OPTN", "LANG", "EXTN", "SOND", "AGRP", "SPRT", "BGND",
                                   "PATH", "SCPT", "GLOB", "KVEN", "SHDR", "FONT", "TMLN", "OBJT",
                                   "ACRV", "SEQN", "TAGS", "ROOM", "DAFL", "EMBI", "NINE", "TPAG",
                                   "TGIN", "CODE", "VARI", "FUNC", "FEDS", "STRG", "TXTR", "AUDO"};

// Indexed by the old format's five-bit opcode, giving the current one. 0x15 fills slots 17 to 22
// because the old format has one opcode per comparison kind.
constexpr uint8_t kOpcodeMap[32] = {0x00, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E,
                                    0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x15, 0x15, 0x15, 0x15,
                                    0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1F};

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); }
uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// Byte position of the room count in GEN8. It grows with the version-gated fields Build fills:
// version 13 adds the word at 120, so its count sits at 124.
size_t RoomOrderAt(uint32_t v)
{
    if (v <= 7) return 36;
    if (v <= 9) return 100;
    if (v == 10) return 104;
    if (v == 11) return 112;
    if (v == 12) return 120;
    if (v == 13) return 124;
    return 128;
}

// A reference chain: the operand positions (CODE-chunk relative) of one name.
struct Chain {
    std::string name;
    int32_t scope = 0;
    std::vector<size_t> operands;
};

}  // namespace

// ---- ChunkBuilder ------------------------------------------------------------

void ChunkBuilder::U16(uint16_t v) { Bytes(&v, 2); }
void ChunkBuilder::U32(uint32_t v) { Bytes(&v, 4); }
void ChunkBuilder::U64(uint64_t v) { Bytes(&v, 8); }
void ChunkBuilder::F32(float v) { Bytes(&v, 4); }
void ChunkBuilder::Bytes(const void* data, size_t count)
{
    const auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + count);
}
// Pads relative to the start of this chunk's body: 22 bytes gain 2, 24 gain none.
void ChunkBuilder::Align4() { Zeros((4 - bytes.size() % 4) % 4); }
void ChunkBuilder::PatchU32(size_t at, uint32_t v) { Put32(bytes, at, v); }
// Interns the text now, so that it is in the table when STRG is laid out, and appends a zero word
// that Build replaces with the text's file offset. The fixup is recorded first, while bytes.size()
// is still that word's position. With allowNone an empty text gets no fixup and stays 0.
void ChunkBuilder::StringOffset(const std::string& text, bool allowNone)
{
    if (allowNone && text.empty()) {
        U32(0);
        return;
    }
    if (intern) intern(text);
    fixups.push_back({bytes.size(), 0, text, 0});
    U32(0);
}
void ChunkBuilder::LocalOffset(size_t position)
{
    fixups.push_back({bytes.size(), 1, "", position});
    U32(0);
}
// The tag travels in the fixup's text field; the position counts from the start of that chunk's
// body.
void ChunkBuilder::ChunkOffset(const std::string& tag, size_t position)
{
    fixups.push_back({bytes.size(), 2, tag, position});
    U32(0);
}
// Unlike LocalOffset this appends nothing: it fills a word already reserved at `at`, as the offset
// tables need once a record's position is known.
void ChunkBuilder::PatchLocalOffset(size_t at, size_t position) { fixups.push_back({at, 1, "", position}); }

// Converts an instruction word for formats before 15 by searching kOpcodeMap backwards for the low
// five bits of the top byte; the upper three bits are kept. Returns false, leaving *old alone,
// when there is no match.
bool ToOldInstruction(uint32_t word, uint32_t* old)
{
    const uint8_t top = static_cast<uint8_t>(word >> 24);
    const uint8_t n = top & 0x1F;
    int index = -1;
    // The map holds 0x15 six times, so the comparison kind in bits 8 to 15 picks the slot: kind 3
    // becomes opcode 19. The kind byte is then cleared, as the opcode now carries it.
    if (n == 0x15) {
        const uint32_t kind = (word >> 8) & 0xFF;
        if (kind < 1 || kind > 6) return false;
        index = 16 + int(kind);
        word &= ~0xFF00u;
    } else {
        for (int i = 0; i < 32; ++i)
            if (kOpcodeMap[i] == n) index = i;
    }
    if (index < 0) return false;
    *old = (word & ~0x1F000000u) | uint32_t(index) << 24;
    return true;
}

// ---- DataFileWriter ------------------------------------------------------------

int32_t DataFileWriter::Intern(const std::string& text)
{
    auto it = stringIndex_.find(text);
    if (it != stringIndex_.end()) return it->second;
    // Texts are only appended, so indices already given out stay valid.
    strings_.push_back(text);
    return stringIndex_[text] = int32_t(strings_.size() - 1);
}

// Assembles the source at once and returns the code's index, or -1 with the error prefixed by its
// name. The reported function and variable references are kept so that Build can overwrite the
// placeholder operands.
int32_t DataFileWriter::AddCode(const CodeSpec& spec, std::string* error)
{
    // Names are resolved by the loader: the operands carry placeholders here.
    asmtool::Resolvers resolvers;
    resolvers.function = [](const std::string&, int32_t* index) { return *index = 0, true; };
    resolvers.variable = [](const std::string&, int32_t, int32_t* slot) { return *slot = 0, true; };
    // The assembler appends to strings_ directly, bypassing stringIndex_, so the new tail is
    // indexed here. This precedes the failure check because a failed source may have added strings
    // too.
    const size_t before = strings_.size();
    asmtool::Assembly a = asmtool::Assemble(spec.source, resolvers, &strings_);
    for (size_t i = before; i < strings_.size(); ++i) stringIndex_.emplace(strings_[i], int32_t(i));
    if (!a.ok) {
        if (error) *error = spec.name + ": " + a.error;
        return -1;
    }
    Code c;
    c.spec = spec;
    c.bytes = std::move(a.code);
    c.lines = std::move(a.lines);
    for (const auto& f : a.functions) c.functions.push_back({f.name, f.operandOffset});
    for (const auto& v : a.variables) c.variables.push_back({v.name, {v.scope, v.operandOffset}});
    code_.push_back(std::move(c));
    Intern(spec.name);
    return int32_t(code_.size() - 1);
}

// Adds a named entry point inside existing code; it owns no bytes and copies the block's locals
// and argument word as they are now. A block that is itself an entry is refused, so a single step
// through `block` reaches the bytes. A 12-byte block takes offsets 0 to 11.
int32_t DataFileWriter::AddCodeEntry(const std::string& name, int32_t block, uint32_t offset, std::string* error)
{
    if (block < 0 || size_t(block) >= code_.size() || code_[size_t(block)].block >= 0 ||
        offset >= code_[size_t(block)].bytes.size()) {
        if (error) *error = name + ": no code block " + std::to_string(block) + " with offset " + std::to_string(offset);
        return -1;
    }
    Code c;
    c.spec.name = name;
    c.spec.locals = code_[size_t(block)].spec.locals;
    c.spec.argumentWord = code_[size_t(block)].spec.argumentWord;
    c.block = block;
    c.offset = offset;
    code_.push_back(std::move(c));
    Intern(name);
    return int32_t(code_.size() - 1);
}

namespace {

// A text, NUL-terminated and padded to a whole word.
void PushText(std::vector<uint32_t>* w, const std::string& text)
{
    // The `<=` guarantees a terminator: "abc" fits in one word, "abcd" takes a second, all-zero
    // word, and an empty text still gives one.
    for (size_t b = 0; b <= text.size(); b += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4 && b + k < text.size(); ++k) word |= uint32_t(uint8_t(text[b + k])) << (8 * k);
        w->push_back(word);
    }
}

}  // namespace

void DataFileWriter::BuildDebugInfo(std::vector<uint8_t>* out) const
{
    // FORM { DBGI {n, code -> entry, m, entry offsets}, SCPT {per code a record
    // offset; then the line tables, records and texts}, INST {n, n offsets of
    // name slots, the slots (offsets of the names), the names} }. Everything
    // the tables point at lives inside its chunk, so the chunk walk sees
    // three chunks.
    std::vector<uint32_t> w = {0x4D524F46, 0};  // "FORM", size
    // w holds the file from its first word, so its size in bytes is the file offset of whatever is
    // pushed next.
    auto at = [&] { return uint32_t(w.size() * 4); };
    const uint32_t n = uint32_t(code_.size());
    w.push_back(0x49474244);  // "DBGI"
    w.push_back(8 + 8 * n);
    w.push_back(n);
    for (uint32_t i = 0; i < n; ++i) w.push_back(i);
    w.push_back(n);
    const size_t entryOffsets = w.size();
    w.resize(w.size() + n);
    w.push_back(0x54504353);  // "SCPT"
    const size_t scptSize = w.size();
    w.push_back(0);
    const size_t records = w.size();
    w.resize(w.size() + n);
    for (uint32_t i = 0; i < n; ++i) {
        const Code& c = code_[i];
        w[entryOffsets + i] = at();
        // Counts words, not pairs: 3 line positions give 6. An entry from AddCodeEntry has no
        // lines or source, so it gets 0 and an empty text.
        w.push_back(uint32_t(2 * c.lines.size()));
        for (const asmtool::LinePosition& l : c.lines) {
            w.push_back(uint32_t(l.codeOffset));
            w.push_back(uint32_t(l.sourcePosition));
        }
        w[records + i] = at();
        w.push_back(at() + 4);
        PushText(&w, c.spec.source);
    }
    // The body begins at the record table, just after the size word, so the size runs from there
    // to the current end.
    w[scptSize] = at() - uint32_t(records * 4);
    w.push_back(0x54534E49);  // "INST"
    const size_t instSize = w.size();
    w.push_back(0);
    const uint32_t names = uint32_t(instanceCreationCodes.size());
    w.push_back(names);
    const size_t slotOffsets = w.size();
    w.resize(w.size() + names);
    const size_t slots = w.size();
    w.resize(w.size() + names);
    for (uint32_t k = 0; k < names; ++k) {
        w[slotOffsets + k] = uint32_t((slots + k) * 4);
        const int32_t index = instanceCreationCodes[k];
        if (index < 0 || size_t(index) >= code_.size()) continue;  // slot 0: no name
        w[slots + k] = at();
        PushText(&w, code_[size_t(index)].spec.name);
    }
    w[instSize] = at() - uint32_t(instSize * 4) - 4;
    w[1] = at() - 8;
    out->resize(w.size() * 4);
    for (size_t i = 0; i < w.size(); ++i)
        for (int b = 0; b < 4; ++b) (*out)[4 * i + size_t(b)] = uint8_t(w[i] >> (8 * b));
}

// Build writes `extra` only when the major version is 2 or more, and an empty block leaves the
// texture's data offset at 0.
void DataFileWriter::AddTexture(uint32_t flags, uint32_t extra, std::vector<uint8_t> block)
{
    textures_.push_back({flags, extra, std::move(block)});
}

// The body is copied into the file as given, without fixups, so any file offsets inside it are the
// caller's to get right.
void DataFileWriter::AddRawChunk(const std::string& tag, std::vector<uint8_t> body, const std::string& beforeTag)
{
    raw_.push_back({tag, beforeTag, std::move(body)});
}

// Writes the CODE chunk and sets (*starts)[i] to where code i's bytes begin within it; the chain
// builders add operand offsets to that. Format 15 puts all bytecode ahead of the records, while
// older formats put each code's bytes right after its own name and length.
bool DataFileWriter::BuildCode(ChunkBuilder& c, std::vector<size_t>* starts, std::string* error)
{
    const bool f15 = header.version >= 15;
    c.U32(uint32_t(code_.size()));
    const size_t table = c.Size();
    c.Zeros(4 * code_.size());
    starts->assign(code_.size(), 0);
    if (f15) {
        for (size_t i = 0; i < code_.size(); ++i) {
            (*starts)[i] = c.Size();
            c.Bytes(code_[i].bytes.data(), code_[i].bytes.size());
        }
        // An entry shares its block's bytes: same start, same length.
        for (size_t i = 0; i < code_.size(); ++i)
            if (code_[i].block >= 0) (*starts)[i] = (*starts)[size_t(code_[i].block)];
    }
    for (const Code& code : code_) {
        if (!f15 && code.block >= 0) {
            if (error) *error = code.spec.name + ": an entry into another code needs format 15";
            return false;
        }
    }
    for (size_t i = 0; i < code_.size(); ++i) {
        const Code& code = code_[i];
        const Code& bytes = code.block >= 0 ? code_[size_t(code.block)] : code;
        const size_t entry = c.Size();
        c.PatchLocalOffset(table + 4 * i, entry);
        c.StringOffset(code.spec.name);
        c.U32(uint32_t(bytes.bytes.size()));
        if (f15) {
            c.U16(code.spec.locals);
            c.U16(code.spec.argumentWord);
            // Relative to this field itself, 12 bytes into the record, and negative because the
            // bytecode comes first. With a single code of 8 bytes, the bytes start at 8, the
            // record at 16 and this field at 28, giving -20.
            c.I32(int32_t((*starts)[i]) - int32_t(entry + 12));
            c.U32(code.offset);
            continue;
        }
        (*starts)[i] = c.Size();
        // Converted in a copy, so code_ keeps the current encoding. The length does not change, so
        // the recorded operand offsets still hold.
        std::vector<uint8_t> old = code.bytes;
        for (size_t at = 0; at + 4 <= old.size();) {
            const uint32_t word = Get32(old, at);
            uint32_t converted;
            if (!ToOldInstruction(word, &converted)) {
                if (error) *error = code.spec.name + ": an opcode the old format does not have";
                return false;
            }
            Put32(old, at, converted);
            // The size comes from the unconverted word, and stepping by whole instructions keeps
            // operand words from being rewritten as opcodes.
            at += size_t(vm::InstructionSize(word));
        }
        c.Bytes(old.data(), old.size());
    }
    return true;
}

// Groups references by name in order of first use and links each group through the CODE bytes, so
// BuildCode must already have filled them and set starts. Entries carry no references of their
// own, so shared bytes are linked once.
void DataFileWriter::BuildFunctions(ChunkBuilder& func, ChunkBuilder& code, const std::vector<size_t>& starts)
{
    const bool f15 = header.version >= 15;
    std::vector<Chain> chains;
    std::map<std::string, size_t> byName;
    for (size_t i = 0; i < code_.size(); ++i) {
        for (const auto& [name, operand] : code_[i].functions) {
            auto [it, added] = byName.emplace(name, chains.size());
            if (added) chains.push_back({name, 0, {}});
            chains[it->second].operands.push_back(starts[i] + size_t(operand));
        }
    }
    if (f15) func.U32(uint32_t(chains.size()));
    for (Chain& chain : chains) {
        // The distances are unsigned and run forward, so the positions must ascend.
        std::sort(chain.operands.begin(), chain.operands.end());
        // Format 15: the reference is the operand word itself; older: the
        // instruction, with the word after it.
        const size_t shift = f15 ? 0 : 4;
        for (size_t k = 0; k < chain.operands.size(); ++k) {
            // Each operand gets the byte distance to the next and the last gets 0: operands at 40,
            // 100 and 180 become 60, 80 and 0.
            const size_t next = k + 1 < chain.operands.size() ? chain.operands[k + 1] - chain.operands[k] : 0;
            code.PatchU32(chain.operands[k], uint32_t(next));
        }
        func.StringOffset(chain.name);
        func.U32(uint32_t(chain.operands.size()));
        func.ChunkOffset("CODE", chain.operands.front() - shift);
    }
    // Only format 15 has the table of local names; codes without names are left out of it and of
    // its count.
    if (!f15) return;
    std::vector<const Code*> withLocals;
    for (const Code& c : code_)
        if (!c.spec.localNames.empty()) withLocals.push_back(&c);
    func.U32(uint32_t(withLocals.size()));
    for (const Code* c : withLocals) {
        func.U32(uint32_t(c->spec.localNames.size()));
        func.StringOffset(c->spec.name);
        for (size_t i = 0; i < c->spec.localNames.size(); ++i) {
            func.U32(uint32_t(i));
            func.StringOffset(c->spec.localNames[i]);
        }
    }
}

// Links operands as BuildFunctions does, but keyed by name and scope, so global.x and local.x get
// separate chains, and each operand keeps its top bits.
void DataFileWriter::BuildVariables(ChunkBuilder& vari, ChunkBuilder& code, const std::vector<size_t>& starts)
{
    const bool f15 = header.version >= 15;
    std::vector<Chain> chains;
    std::map<std::pair<std::string, int32_t>, size_t> byName;
    uint32_t maxLocals = 0;
    for (size_t i = 0; i < code_.size(); ++i) {
        maxLocals = std::max<uint32_t>(maxLocals, code_[i].spec.locals);
        for (const auto& [name, where] : code_[i].variables) {
            // Instance ids and object indices name instance variables.
            const int32_t kind = where.first < 0 ? where.first : -1;
            auto [it, added] = byName.emplace(std::make_pair(name, kind), chains.size());
            if (added) chains.push_back({name, kind, {}});
            chains[it->second].operands.push_back(starts[i] + size_t(where.second));
        }
    }
    if (f15) {
        // These count chains, not references: scope -5 goes to the first, -7 to neither and the
        // rest to the second.
        uint32_t globals = 0, instances = 0;
        for (const Chain& chain : chains) {
            if (chain.scope == -5) ++globals;
            else if (chain.scope != -7) ++instances;
        }
        vari.U32(globals);
        vari.U32(instances);
        vari.U32(maxLocals);
    }
    // Format 15 keeps four high bits and leaves 28 for the distance; older formats keep three and
    // leave 29. In format 15 an operand 0xA0000000 whose successor is 60 bytes on becomes
    // 0xA000003C.
    const uint32_t keep = f15 ? 0xF0000000u : 0xE0000000u;
    const uint32_t distanceMask = ~keep;
    for (Chain& chain : chains) {
        std::sort(chain.operands.begin(), chain.operands.end());
        for (size_t k = 0; k < chain.operands.size(); ++k) {
            const size_t next = k + 1 < chain.operands.size() ? chain.operands[k + 1] - chain.operands[k] : 0;
            const uint32_t old = Get32(code.bytes, chain.operands[k]);
            code.PatchU32(chain.operands[k], (old & keep) | (uint32_t(next) & distanceMask));
        }
        vari.StringOffset(chain.name);
        if (f15) {
            vari.I32(chain.scope);
            vari.I32(chain.scope == -6 ? -6 : 0);
        }
        vari.U32(uint32_t(chain.operands.size()));
        // Points at the instruction word, 4 bytes before the operand, in either format;
        // BuildFunctions does so only for the older ones.
        vari.ChunkOffset("CODE", chain.operands.front() - 4);
    }
}

// Fills a builder per chunk, orders the chunks, then copies them and resolves the fixups. A
// failing step returns false before *out has been touched.
bool DataFileWriter::Build(std::vector<uint8_t>* out, std::string* error)
{
    const bool v2 = header.majorVersion >= 2;
    std::map<std::string, ChunkBuilder> chunks;
    // std::map does not move its nodes, so a returned reference survives later calls; the CODE
    // builder is still patched after VARI and FUNC are made.
    auto make = [&](const char* tag) -> ChunkBuilder& {
        ChunkBuilder& b = chunks[tag];
        b.intern = [this](const std::string& s) { return Intern(s); };
        return b;
    };

    if (writeHeader) {
        ChunkBuilder& g = make("GEN8");
        const HeaderSpec& h = header;
        const uint32_t v = h.version;
        const size_t r = RoomOrderAt(v);
        g.Zeros(std::max<size_t>(r, 48));
        g.bytes[0] = h.debuggerDisabled;
        g.bytes[1] = h.version;
        // Targets a word already reserved in the fixed part, so it cannot use StringOffset, which
        // would append.
        auto text = [&](size_t at, const std::string& s) {
            Intern(s);
            g.fixups.push_back({at, 0, s, 0});
        };
        text(8, h.gameName);
        g.PatchU32(12, h.lastInstanceId);
        g.PatchU32(16, h.lastTileId);
        g.PatchU32(20, uint32_t(h.gameId));
        for (int i = 0; i < 4; ++i) g.PatchU32(24 + 4 * size_t(i), h.runStateWords[i]);
        text(40, h.projectName);
        g.PatchU32(44, h.majorVersion);
        // Keep these gates in step with RoomOrderAt: the text at 100 fits version 10 because the
        // room count is at 104 there.
        if (v >= 8) {
            g.PatchU32(60, uint32_t(h.windowWidth));
            g.PatchU32(64, uint32_t(h.windowHeight));
            g.PatchU32(68, h.infoFlags);
        }
        if (v >= 10) text(100, h.displayName);
        if (v >= 12) {
            g.PatchU32(112, uint32_t(h.optionFlags));
            g.PatchU32(116, uint32_t(h.optionFlags >> 32));
        }
        if (v >= 13) g.PatchU32(120, h.steamAppId);
        if (v >= 14) g.PatchU32(124, h.debuggerPort);
        g.bytes.resize(r);
        g.U32(uint32_t(h.roomOrder.size()));
        for (int32_t room : h.roomOrder) g.I32(room);
        if (v >= 14 && v2) {
            g.Zeros(40);
            g.F32(h.gameSpeed);
        }
    }
    if (hasOptions_) make("OPTN").Bytes(options_.data(), options_.size());
    if (!scripts_.empty()) {
        ChunkBuilder& s = make("SCPT");
        s.U32(uint32_t(scripts_.size()));
        const size_t table = s.Size();
        s.Zeros(4 * scripts_.size());
        for (size_t i = 0; i < scripts_.size(); ++i) {
            s.PatchLocalOffset(table + 4 * i, s.Size());
            s.StringOffset(scripts_[i].first);
            s.I32(scripts_[i].second);
        }
    }
    // An empty list produces no chunk at all, rather than one with a zero count.
    auto indexList = [&](const char* tag, const std::vector<int32_t>& list) {
        if (list.empty()) return;
        ChunkBuilder& b = make(tag);
        b.U32(uint32_t(list.size()));
        for (int32_t i : list) b.I32(i);
    };
    indexList("GLOB", glob_);
    indexList("KVEN", kven_);
    if (!pages_.empty()) {
        ChunkBuilder& t = make("TPAG");
        t.U32(uint32_t(pages_.size()));
        const size_t table = t.Size();
        t.Zeros(4 * pages_.size());
        for (size_t i = 0; i < pages_.size(); ++i) {
            t.PatchLocalOffset(table + 4 * i, t.Size());
            // 22 bytes and 2 of padding give a stride of 24.
            t.Bytes(pages_[i].fields, 22);
            t.Align4();
        }
    }
    if (!code_.empty()) {
        ChunkBuilder& c = make("CODE");
        std::vector<size_t> starts;
        if (!BuildCode(c, &starts, error)) return false;
        BuildVariables(make("VARI"), c, starts);
        BuildFunctions(make("FUNC"), c, starts);
    }
    if (!textures_.empty()) {
        ChunkBuilder& t = make("TXTR");
        t.U32(uint32_t(textures_.size()));
        const size_t table = t.Size();
        t.Zeros(4 * textures_.size());
        // The blocks follow all the records, so the position of each data word is remembered until
        // its block is placed.
        std::vector<size_t> dataSlots;
        for (size_t i = 0; i < textures_.size(); ++i) {
            t.PatchLocalOffset(table + 4 * i, t.Size());
            t.U32(textures_[i].flags);
            if (v2) t.U32(textures_[i].extra);
            dataSlots.push_back(t.Size());
            t.U32(0);
        }
        for (size_t i = 0; i < textures_.size(); ++i) {
            if (textures_[i].block.empty()) continue;
            t.PatchLocalOffset(dataSlots[i], t.Size());
            t.Bytes(textures_[i].block.data(), textures_[i].block.size());
            t.Align4();
        }
    }
    // An emitter whose tag already has a builder appends to that chunk.
    for (auto& [tag, emitter] : emitters_) {
        ChunkBuilder& b = make(tag.c_str());
        if (!emitter(b, error)) return false;
    }
    // STRG last: every other chunk has interned its names by now.
    std::vector<size_t> stringAt(strings_.size());
    if (!strings_.empty() || !code_.empty()) {
        ChunkBuilder& s = make("STRG");
        s.U32(uint32_t(strings_.size()));
        const size_t table = s.Size();
        s.Zeros(4 * strings_.size());
        for (size_t i = 0; i < strings_.size(); ++i) {
            stringAt[i] = s.Size();
            s.PatchLocalOffset(table + 4 * i, s.Size());
            // The length leaves out the NUL: "abcde" takes 4 + 5 + 1 bytes and 2 of padding.
            s.U32(uint32_t(strings_[i].size()));
            s.Bytes(strings_[i].data(), strings_[i].size());
            s.U8(0);
            s.Align4();
        }
    }

    // Layout: the known tags in the format's order, raw chunks where asked.
    struct Placed {
        std::string tag;
        // Borrowed from raw_ or chunks, neither of which may change until the file is written.
        const std::vector<uint8_t>* body;
        ChunkBuilder* builder;
    };
    std::vector<Placed> order;
    // Called for each known tag whether or not that chunk exists, so a raw chunk keeps its place
    // either way.
    auto placeRawBefore = [&](const std::string& tag) {
        for (const Raw& r : raw_)
            if (r.before == tag) order.push_back({r.tag, &r.body, nullptr});
    };
    std::set<std::string> known(std::begin(kChunkOrder), std::end(kChunkOrder));
    for (const char* tag : kChunkOrder) {
        placeRawBefore(tag);
        for (const Raw& r : raw_)
            if (r.before.empty() && r.tag == tag) order.push_back({r.tag, &r.body, nullptr});
        auto it = chunks.find(tag);
        if (it != chunks.end()) order.push_back({tag, &it->second.bytes, &it->second});
    }
    for (const Raw& r : raw_)
        if (r.before.empty() && !known.count(r.tag)) order.push_back({r.tag, &r.body, nullptr});
    for (auto& [tag, builder] : chunks)
        if (!known.count(tag)) order.push_back({tag, &builder.bytes, &builder});

    std::map<std::string, size_t> dataAt;
    // Starts past the FORM header. Positions are all computed before copying because a fixup may
    // point to a later chunk, as names do to STRG. If the first body has 20 bytes, its data is at
    // 16 and the next chunk's at 44.
    size_t offset = 8;
    for (const Placed& p : order) {
        if (p.tag.size() != 4) {
            if (error) *error = "chunk tag '" + p.tag + "' is not four letters";
            return false;
        }
        dataAt.emplace(p.tag, offset + 8);
        offset += 8 + p.body->size();
    }
    std::vector<uint8_t>& file = *out;
    file.assign(offset, 0);
    std::memcpy(file.data(), "FORM", 4);
    Put32(file, 4, uint32_t(offset - 8));
    size_t at = 8;
    for (const Placed& p : order) {
        std::memcpy(file.data() + at, p.tag.data(), 4);
        Put32(file, at + 4, uint32_t(p.body->size()));
        if (!p.body->empty()) std::memcpy(file.data() + at + 8, p.body->data(), p.body->size());
        if (p.builder) {
            for (const ChunkBuilder::Fixup& f : p.builder->fixups) {
                size_t value = 0;
                // Kind 0 is a text, 1 a position in this chunk and 2 a position in the chunk named
                // by the tag. stringAt marks the length word, so 4 is added to reach the text.
                if (f.kind == 0) value = dataAt["STRG"] + stringAt[size_t(stringIndex_.at(f.text))] + 4;
                if (f.kind == 1) value = at + 8 + f.position;
                if (f.kind == 2) value = dataAt[f.text] + f.position;
                Put32(file, at + 8 + f.at, uint32_t(value));
            }
        }
        at += 8 + p.body->size();
    }
    return true;
}

}  // namespace kvtool
