/*
 * Turns option, language and tag descriptions into chunk emitters registered with a
 * DataFileWriter. The Set functions write no bytes themselves: they hand over a lambda holding its
 * own copy of the data, so the caller's objects may change or go away before it runs. The order of
 * the writes is the format, since a field's position follows from what was written before it.
 */
#include "game_chunks_writer.h"

namespace kvtool {

namespace {

void Constants(ChunkBuilder& b, const OptionsSpec& spec)
{
    b.U32(uint32_t(spec.constants.size()));
    for (const auto& [name, value] : spec.constants) {
        b.StringOffset(name);
        b.StringOffset(value);
    }
}

void NewLayout(ChunkBuilder& b, const OptionsSpec& s)
{
    // otherFlags is the starting value and the named options only add bits, so a bit set there
    // stays set though its bool is false. A default spec sets bits 4 and 9, giving 0x210.
    uint32_t flags = s.otherFlags;
    auto bit = [&flags](bool on, int n) {
        if (on) flags |= 1u << n;
    };
    bit(s.fullScreen, 0);
    bit(s.loadAudioGroups, 2);
    bit(s.showCursor, 4);
    bit(s.changeDisplayMode, 7);
    bit(s.allowFullScreenSwitch, 9);
    bit(s.pauseWhenUnfocused, 15);
    bit(s.errorsAlwaysFatal, 21);
    bit(s.unsetVariablesReadAsValue, 22);
    bit(s.noFileSandbox, 28);
    // Must be negative: the old layout starts with fullScreen, 0 or 1, so the sign tells the two
    // apart.
    b.I32(s.marker);
    b.U32(s.layoutVersion);
    b.U32(flags);
    b.Zeros(8);  // +12, +16
    b.U32(s.windowColour);
    b.I32(s.colourDepthCode);
    b.I32(s.resolutionCode);
    b.I32(s.frequencyCode);
    b.Zeros(24);  // +36 to +56
    Constants(b, s);
}

void OldLayout(ChunkBuilder& b, const OptionsSpec& s)
{
    // Options take whole words here instead of bits, and unset words stay 0. The constants follow
    // at +140; noFileSandbox and otherFlags have no place in this layout and are dropped.
    std::vector<uint32_t> words(35, 0);  // +0 to +136
    words[0] = s.fullScreen;
    words[2] = s.loadAudioGroups;
    words[4] = s.showCursor;
    words[8] = s.windowColour;
    words[9] = s.changeDisplayMode;
    words[10] = uint32_t(s.colourDepthCode);
    words[11] = uint32_t(s.resolutionCode);
    words[12] = uint32_t(s.frequencyCode);
    words[15] = s.allowFullScreenSwitch;
    words[22] = s.pauseWhenUnfocused;
    words[32] = s.errorsAlwaysFatal;
    words[33] = s.unsetVariablesReadAsValue;
    for (uint32_t w : words) b.U32(w);
    Constants(b, s);
}

}  // namespace

void SetOptionsChunk(DataFileWriter& writer, const OptionsSpec& spec)
{
    writer.SetChunkEmitter("OPTN", [spec](ChunkBuilder& b, std::string*) {
        if (spec.newLayout) NewLayout(b, spec);
        else OldLayout(b, spec);
        return true;
    });
}

void SetLanguageChunk(DataFileWriter& writer, const std::vector<std::string>& keys,
                      const std::vector<LanguageSpec>& languages)
{
    writer.SetChunkEmitter("LANG", [keys, languages](ChunkBuilder& b, std::string*) {
        b.U32(0);
        b.U32(uint32_t(languages.size()));
        b.U32(uint32_t(keys.size()));
        for (const std::string& key : keys) b.StringOffset(key);
        for (const LanguageSpec& lang : languages) {
            b.StringOffset(lang.name);
            b.StringOffset(lang.region);
            // The row length is fixed by the key count: with 3 keys a language takes 8 + 12 = 20
            // bytes. Texts beyond the last key are left out.
            for (size_t i = 0; i < keys.size(); ++i) {
                if (i < lang.texts.size()) b.StringOffset(lang.texts[i]);
                else b.U32(0);
            }
        }
        return true;
    });
}

void SetTagsChunk(DataFileWriter& writer, const std::vector<std::string>& names,
                  const std::vector<AssetTagsSpec>& assets, uint32_t version)
{
    writer.SetChunkEmitter("TAGS", [names, assets, version](ChunkBuilder& b, std::string*) {
        b.U32(version);
        b.U32(uint32_t(names.size()));
        for (const std::string& name : names) b.StringOffset(name);
        b.U32(uint32_t(assets.size()));
        const size_t table = b.Size();
        b.Zeros(4 * assets.size());
        for (size_t i = 0; i < assets.size(); ++i) {
            // The slot must be filled before the record is written, while Size() is still the
            // record's start.
            b.PatchLocalOffset(table + 4 * i, b.Size());
            b.U32(assets[i].key);
            b.U32(uint32_t(assets[i].tags.size()));
            for (const std::string& tag : assets[i].tags) b.StringOffset(tag);
        }
        return true;
    });
}

}  // namespace kvtool
