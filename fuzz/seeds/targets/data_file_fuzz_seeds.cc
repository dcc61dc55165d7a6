// Seeds of data_file_fuzz: small valid game data files of each code format, made by the data-file writer.
#include <cstdio>
#include <functional>
#include <string>

#include "seed_writer.h"
#include "backgrounds_chunk_writer.h"
#include "data_file_writer.h"
#include "paths_chunk_writer.h"
#include "sequences_chunk_writer.h"
#include "sprites_chunk_writer.h"

namespace {

bool WriteDataFileSeeds(const std::filesystem::path& folder)
{
    const char* listing = "push.i 5\npop.v.i self.score\npush.v self.score\npush.v global.lives\ncall.i sqrt, 1\npopz.v\n";
    // Versions 8 and 14 get the short listing with the push.i.w form below; only 17 passes the
    // version >= 15 test and gets the full listing, with its global variable and function call.
    for (uint8_t version : {uint8_t(8), uint8_t(14), uint8_t(17)}) {
        kvtool::DataFileWriter w;
        w.header.version = version;
        w.header.roomOrder = {0, 1};
        kvtool::CodeSpec code{"zsl_Script_main", version >= 15 ? listing : "push.i.w 5\npop.v.i self.score\n", 1, 0, {"i"}};
        std::string error;
        // AddCode reports failure with a negative index and leaves the reason in error. The check
        // has to come before the index is used, since both the script and the global init entry
        // below refer to the code by it.
        const int32_t index = w.AddCode(code, &error);
        if (index < 0) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        w.AddScript("main", index);
        w.AddGlobalInit(index);
        w.AddTexture(1, 0, {0x89, 'P', 'N', 'G'});
        kvtool::TexturePageSpec page;
        page.fields[10] = 0;
        w.AddTexturePage(page);
        std::vector<uint8_t> bytes;
        if (!w.Build(&bytes, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        // The version goes into the name, giving seed8.win, seed14.win and seed17.win, so the
        // passes of the loop don't overwrite each other's file.
        if (!WriteSeedFile(folder / ("seed" + std::to_string(version) + ".win"), bytes.data(), bytes.size())) return false;
    }
    return true;
}

// Sprite records of every layout: legacy and extended, each record version,
// stored masks, the sequence and nine-slice blocks, vector and skeleton kinds.
std::vector<kvtool::SpriteSpec> SeedSprites()
{
    std::vector<kvtool::SpriteSpec> list;
    kvtool::SpriteSpec legacy;
    legacy.name = "spr_legacy";
    legacy.width = 9;
    legacy.height = 3;
    legacy.collisionKind = 1;
    // 0 is the single texture page entry that WriteAssetSeeds adds before it installs the chunk;
    // -1 names no entry.
    legacy.frames = {0, -1};
    // The mask holds 27 values, which is width 9 times height 3. A change to either dimension
    // needs a new count here, and the copies made from this sprite below inherit it.
    legacy.masks = {std::vector<uint8_t>(27, 1)};
    list.push_back(legacy);
    kvtool::SpriteSpec gap;
    gap.present = false;
    list.push_back(gap);
    for (uint32_t version : {1u, 2u, 3u}) {
        // Starting from the legacy sprite keeps its size, frames and mask, so these three differ
        // from each other only in name and record version. The sequence and nine-slice data are
        // set for all of them, whatever the version.
        kvtool::SpriteSpec s = legacy;
        s.name = "spr_ext" + std::to_string(version);
        s.extended = true;
        s.recordVersion = version;
        s.hasSequence = true;
        kvtool::SequenceSpec q;
        q.name = "embedded";
        q.xorigin = 2;
        s.sequence = {q};
        s.hasNineSlice = true;
        list.push_back(s);
    }
    // Copied from the legacy sprite and not from the extended ones above, so it carries no
    // sequence or nine-slice data. The skeleton sprite below is made the same way.
    kvtool::SpriteSpec vector = legacy;
    vector.name = "spr_vector";
    vector.extended = true;
    vector.kind = 1;
    vector.vectorBlock = {0, 0, 0, 0};
    list.push_back(vector);
    kvtool::SpriteSpec skeleton = legacy;
    skeleton.name = "spr_skeleton";
    skeleton.extended = true;
    skeleton.kind = 2;
    skeleton.skeletonVersion = 1;
    skeleton.skeletonWords = {1, 2, 3, 4, 5};
    skeleton.skeletonData = {'{', '}', 0, 0};
    list.push_back(skeleton);
    return list;
}

// A file for each header major version whose chunk `install` adds, beside
// one texture page entry it may name.
bool WriteAssetSeeds(const std::filesystem::path& folder, const std::string& prefix,
                     const std::function<void(kvtool::DataFileWriter&)>& install)
{
    for (uint32_t major : {1u, 2u}) {
        kvtool::DataFileWriter w;
        w.header.majorVersion = major;
        // The texture and its page entry are added before install runs, so the page index 0 that
        // the sprite and background specs use has an entry to refer to.
        w.AddTexture(1, 0, {0x89, 'P', 'N', 'G'});
        w.AddTexturePage(kvtool::MakeTexturePage(0, 0, 4, 4, 0, 0, 4, 4, 4, 4, 0));
        install(w);
        std::vector<uint8_t> bytes;
        std::string error;
        if (!w.Build(&bytes, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        // Prefix and major version together make the name, as in sprites_major1.win and
        // sprites_major2.win; each caller in WriteAllSeeds therefore needs its own prefix.
        if (!WriteSeedFile(folder / (prefix + "_major" + std::to_string(major) + ".win"), bytes.data(), bytes.size()))
            return false;
    }
    return true;
}

// Background records with and without an entry, an empty slot, and tilesets
// of each record version (with and without animation frames).
std::vector<kvtool::BackgroundSpec> SeedBackgrounds()
{
    std::vector<kvtool::BackgroundSpec> list;
    kvtool::BackgroundSpec plain;
    plain.name = "bg_plain";
    plain.page = 0;
    plain.recordVersion = 1;
    list.push_back(plain);
    kvtool::BackgroundSpec none = plain;
    none.name = "bg_none";
    none.page = -1;
    list.push_back(none);
    kvtool::BackgroundSpec gap;
    gap.present = false;
    list.push_back(gap);
    for (uint32_t version : {2u, 3u}) {
        kvtool::BackgroundSpec t = plain;
        t.name = "ts_" + std::to_string(version);
        t.recordVersion = version;
        t.tileWidth = t.tileHeight = 2;
        t.columns = 2;
        t.framesPerTile = 2;
        t.tileCount = 3;
        t.frameTime = 100000;
        // Holds tileCount * framesPerTile = 3 * 2 = 6 ids. Change the three together so that the
        // list still matches the counts.
        t.tileIds = {0, 1, 1, 2, 2, 3};
        list.push_back(t);
    }
    // A copy of the last tileset, record version 3. With no frames per tile the id list is cleared
    // as well, so that 3 * 0 = 0 ids still agrees with the counts.
    kvtool::BackgroundSpec still = list.back();
    still.name = "ts_still";
    still.framesPerTile = 0;
    still.tileIds.clear();
    list.push_back(still);
    return list;
}

// Curves and a sequence with a track of every kind of keyframe block, tags,
// owned and embedded curves, events and an unaligned record.
void SeedSequences(kvtool::DataFileWriter& w)
{
    kvtool::CurveSpec curve;
    curve.name = "curve";
    curve.channels.push_back({"x", 1, 4, {{0, 0}, {0.5f, 1}, {1, 0}}});
    kvtool::CurveSpec gap;
    gap.present = false;
    kvtool::SetCurvesChunk(w, {curve, gap});
    kvtool::SequenceSpec s;
    s.name = "seq";
    s.padBefore = 1;
    // One key carries integers, a real, text, a curve and a message at once, so the same frame can
    // serve every track model in the loop below as well as the sequence's own messages and
    // moments.
    kvtool::KeySpec key;
    key.channel = 0;
    key.ints = {1, 2, 3};
    key.value = 0.5f;
    key.text = "text";
    key.embedded = true;
    // Index 0 is the position of the curve in the list given to SetCurvesChunk above; the next
    // line also stores a copy of that curve in the key itself.
    key.curveIndex = 0;
    key.curve = curve;
    key.messages = {"message"};
    kvtool::KeyframeSpec frame;
    frame.keys = {key};
    for (const char* model : {"RealTrack", "GraphicTrack", "InstanceTrack", "ColourTrack", "SpriteFramesTrack",
                              "SequenceTrack", "AudioTrack", "GroupTrack", "ClipMaskTrack", "ClipMask_Mask",
                              "ClipMask_Subject", "StringTrack", "BoolTrack"}) {
        kvtool::TrackSpec t;
        // The model gets the GM prefix while the track's name stays bare: the first track has
        // model GMRealTrack and name RealTrack.
        t.model = std::string("GM") + model;
        t.name = model;
        t.tags = {{0, 0}, {1, 0}};
        t.resources = {{"KVAnimCurve", curve}};
        t.keyframes = {frame};
        s.tracks.push_back(t);
    }
    s.messages = {frame};
    s.moments = {frame};
    s.eventFunctions = {{1, "fn"}};
    kvtool::SequenceSpec empty;
    empty.present = false;
    kvtool::SetSequencesChunk(w, {s, empty});
}

// Straight and smooth, open and closed paths, an empty slot and an unnamed one.
std::vector<kvtool::PathSpec> SeedPaths()
{
    std::vector<kvtool::PathSpec> list;
    kvtool::PathSpec square;
    square.name = "pth_square";
    square.closed = 1;
    square.points = {{0, 0, 100}, {64, 0, 50}, {64, 64, 100}, {0, 64, 100}};
    list.push_back(square);
    // Keeps the square's four points, so the two paths differ only in name, kind, closing and
    // precision.
    kvtool::PathSpec smooth = square;
    smooth.name = "pth_smooth";
    smooth.kind = 1;
    smooth.closed = 0;
    smooth.precision = 8;
    list.push_back(smooth);
    kvtool::PathSpec gap;
    gap.present = false;
    list.push_back(gap);
    // The name is left at its default. Kind 7 differs from the 1 of the smooth path, and a single
    // point gives a path with no segment.
    kvtool::PathSpec unnamed;
    unnamed.kind = 7;
    unnamed.precision = 20;
    unnamed.points = {{5, 5, 100}};
    list.push_back(unnamed);
    return list;
}

// Writes 11 files: three from WriteDataFileSeeds and two for each of the four asset prefixes. The
// && chain stops at the first failure, and files written before it stay in the folder. The sprite,
// background and path lists are built anew for each header version, because the lambdas run once
// per file.
bool WriteAllSeeds(const std::filesystem::path& folder)
{
    return WriteDataFileSeeds(folder) &&
           WriteAssetSeeds(folder, "sprites", [](kvtool::DataFileWriter& w) { kvtool::SetSpritesChunk(w, SeedSprites()); }) &&
           WriteAssetSeeds(folder, "backgrounds",
                           [](kvtool::DataFileWriter& w) { kvtool::SetBackgroundsChunk(w, SeedBackgrounds()); }) &&
           WriteAssetSeeds(folder, "paths", [](kvtool::DataFileWriter& w) { kvtool::SetPathsChunk(w, SeedPaths()); }) &&
           WriteAssetSeeds(folder, "sequences", SeedSequences);
}

// The functions above have internal linkage, so this object is what makes them reachable: its
// construction during static initialisation hands over the target's name and the writer.
const SeedWriterRegistration kRegistration("data_file_fuzz", WriteAllSeeds);

}  // namespace
