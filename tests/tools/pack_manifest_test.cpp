// korvelt-pack's manifest: objects, timelines, rooms, options and header
// flags must give the same file as the chunk writers fed by hand, and every
// bad input must be refused with an error naming the manifest field.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "data_file_writer.h"
#include "game/data_file_support.h"
#include "gfx/image_png.h"
#include "image_encoders.h"
#include "sprite/background.h"
#include "sprite/background_table.h"
#include "sprite/nine_slice.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"
#include "sprites_chunk_writer.h"
#include "sprite/vector_data.h"
#include "vector_block_writer.h"
#include "game_chunks_writer.h"
#include "objects_chunk_writer.h"
#include "pack_manifest.h"
#include "game/object_definitions.h"
#include "room/layer_elements.h"
#include "room/layer_operations.h"
#include "room/layers.h"
#include "room/room.h"
#include "room/room_table.h"
#include "sequence/sequence_tables.h"
#include "rooms_chunk_writer.h"
#include "vm/code.h"
#include "sounds_chunk_writer.h"
#include "paths_chunk_writer.h"
#include "shaders_chunk_writer.h"
#include "layers_chunk_writer.h"
#include "sequences_chunk_writer.h"
#include "timelines_chunk_writer.h"

namespace {

namespace fs = std::filesystem;

// Packs small manifests from a scratch folder and checks the outcome in three ways. Section tests
// build the same game a second time from spec structs and chunk setters and compare the images
// byte for byte, so defaults, indices and the order of code entries must agree too. Read-back
// tests load the image through the runtime's walk and inspect the global tables it fills, which
// their fixtures empty again in TearDown. A table of broken manifests feeds a parameterised test
// that looks for the field's path in the error. This listing and the next are the code text both
// sides share.
const char* const kPrint = "push.s \"hi\"\nconv.s.v\ncall.i show_debug_message, 1\npopz.v\n";
// Stores into one local, so code entries built by hand from this text carry a local count of 1 and
// the name "count". Those built from kPrint carry 0 and an empty list.
const char* const kLocal = "push.i 1\npop.v.i local.count\n";

// A scratch game folder holding listings; removed with the object.
class PackFolder {
public:
    // Every test that makes a PackFolder starts with these four files, and the table of broken
    // manifests names them too. Changing a listing or the strip's size changes what those rows
    // should report.
    PackFolder()
    {
        std::random_device rd;
        // Two random numbers in the name keep test processes that run side by side out of each
        // other's folders.
        path_ = fs::temp_directory_path() / ("kv_pack_test_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
        Write("print.asm", kPrint);
        Write("local.asm", kLocal);
        Write("bad.asm", "frobnicate.v\n");
        // 8 x 4 pixels can be cut into two frames of 4 x 4 or kept as one image. It does not
        // divide into 3 frames, and with 2 x 2 tiles it has 4 columns and 8 cells. The tileset and
        // strip errors quote these numbers.
        WriteStrip("strip.png", 8, 4);
    }
    ~PackFolder() { fs::remove_all(path_); }
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // loader opens it. Folders are not created here: a name such as "music/theme.ogg" needs its
    // folder made first.
    void Write(const std::string& name, const std::string& text) { std::ofstream(path_ / name) << text; }
    std::string Path() const { return path_.string(); }
    // An RGBA strip: pixel (x, y) is StripPixel(x, y).
    void WriteStrip(const std::string& name, int width, int height)
    {
        kvtool::PngImageSpec spec;
        spec.width = width;
        spec.height = height;
        // Rows run from top to bottom and each word is split low byte first, which gives the order
        // red, green, blue, alpha. Pixel (1, 2) is 0xFF020140 and is pushed as 40 01 02 FF.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int k = 0; k < 4; ++k) spec.rows.push_back(uint8_t(StripPixel(x, y) >> (8 * k)));
        std::vector<uint8_t> png;
        kvtool::EncodePng(spec, &png);
        // Binary mode matters because PNG data holds bytes that a text stream may translate on
        // some platforms.
        std::ofstream(path_ / name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    // 0xAABBGGRR; the first column of every 4-pixel frame is transparent.
    static uint32_t StripPixel(int x, int y)
    {
        // Zero clears the colour along with the alpha. Columns 0 and 4 of the strip are therefore
        // the ones that trimming and automatic boxes should leave out.
        if (x % 4 == 0) return 0;
        // Blue holds the row and green the column, so every visible pixel of the strip is
        // different and a copy from the wrong place shows up. Pixel (5, 1) is 0xFF010540, while
        // the same place in the first frame, (1, 1), is 0xFF010140.
        return 0xFF000000u | uint32_t(y) << 16 | uint32_t(x) << 8 | 0x40u;
    }

private:
    fs::path path_;
};

// A failed build is recorded as a test failure here and the bytes gathered so far are still
// returned. Two writers that both fail and give equal bytes therefore cannot make a comparison
// pass unnoticed.
std::vector<uint8_t> Bytes(kvtool::DataFileWriter& w)
{
    std::vector<uint8_t> b;
    std::string error;
    EXPECT_TRUE(w.Build(&b, &error)) << error;
    return b;
}

TEST(PackManifestSections, ObjectsTimelinesRoomsAndOptionsMatchTheChunkWriters)
{
    PackFolder folder;
    // Names are used before they are defined on purpose: "child" comes before its parent "base",
    // and the room "second" before "first". References must therefore be resolved against the
    // complete lists, and the play order at the end differs from the table order.
    const std::string manifest = R"({
      "header": { "name": "g", "version2": true, "objectModel": true, "infoFlags": 2, "optionFlags": 4 },
      "options": { "showCursor": false, "windowColour": "#FF8000", "constants": { "LEVELS": "3", "NAME": "x" } },
      "code": [ { "name": "shared", "file": "print.asm" } ],
      "objects": [
        { "name": "child", "parent": "base", "depth": -5, "visible": false, "solid": true, "persistent": true,
          "sprite": 2, "events": [ { "type": "create", "file": "local.asm" },
                                   { "type": "ev_alarm", "subtype": 3, "code": "shared" },
                                   { "type": "collision", "subtype": "base", "file": "print.asm" },
                                   { "type": 8, "subtype": 64 } ] },
        { "name": "base", "parent": null }
      ],
      "timelines": [ { "name": "tl", "moments": [ { "step": 0, "code": "shared" }, { "step": 5, "file": "print.asm" } ] } ],
      "rooms": [
        { "name": "second", "width": 320, "height": 200, "speed": 30, "colour": 255, "persistent": true,
          "caption": "Two", "instances": [ { "object": "base" } ] },
        { "name": "first", "creation": "print.asm", "viewsEnabled": true,
          "views": [ { "visible": true, "viewWidth": 320, "viewHeight": 240, "follow": "child", "speedHorizontal": 4 } ],
          "instances": [ { "object": "child", "x": 10, "y": 20, "creation": { "file": "local.asm" } },
                         { "object": "base", "id": 100001, "xScale": 2, "colour": "#000080" } ] }
      ],
      "roomOrder": [ "first", "second" ]
    })";
    kvtool::DataFileWriter packed;
    std::string error;
    ASSERT_TRUE(kvtool::LoadPackManifest(manifest, folder.Path(), &packed, &error)) << error;

    // The same game through the writers, in the order the manifest is read.
    kvtool::DataFileWriter w;
    // From here each spec holds what the manifest should turn into. A field that is not set keeps
    // the spec's own default, so the final comparison also checks that the loader uses the same
    // defaults.
    w.header.gameName = "g";
    w.header.majorVersion = 2;
    // "objectModel": true adds the bit 0x8000 to the given infoFlags, so 2 becomes 0x8002.
    w.header.infoFlags = 2 | 0x8000;
    w.header.optionFlags = 4;
    kvtool::OptionsSpec options;
    options.showCursor = false;
    // The manifest writes colours as red, green, blue, and the file keeps red in the low byte:
    // #FF8000 becomes 0x0080FF.
    options.windowColour = 0x0080FF;
    options.constants = {{"LEVELS", "3"}, {"NAME", "x"}};
    kvtool::SetOptionsChunk(w, options);
    // Events, moments and rooms refer to code by index, so the entries must be added in exactly
    // this order, and each assertion pins the index used further down. The "code" section comes
    // first and takes 0.
    ASSERT_EQ(w.AddCode({"shared", kPrint, 0, 0, {}}), 0);
    // Code given as a file on an event gets a generated name made of the object, event and
    // subtype. The alarm event reuses "shared" and the event 8/64 has no code, so neither adds an
    // entry and the collision listing takes index 2.
    ASSERT_EQ(w.AddCode({"zsl_Object_child_Create_0", kLocal, 1, 0, {"count"}}), 1);
    // The collision subtype was written as "base" and appears in the code name as that object's
    // index, 1.
    ASSERT_EQ(w.AddCode({"zsl_Object_child_Collision_1", kPrint, 0, 0, {}}), 2);
    // A moment's generated name carries its step, 5. The moment at step 0 refers to "shared" and
    // adds nothing.
    ASSERT_EQ(w.AddCode({"zsl_Timeline_tl_moment5", kPrint, 0, 0, {}}), 3);
    ASSERT_EQ(w.AddCode({"zsl_Room_first_Create", kPrint, 0, 0, {}}), 4);
    // The instance's creation code is named after its room and its position there, 0, and comes
    // after the creation code of the room itself.
    ASSERT_EQ(w.AddCode({"zsl_RoomCC_first_0_Create", kLocal, 1, 0, {"count"}}), 5);
    kvtool::ObjectSpec child;
    child.name = "child";
    // Index of "base" in the object list, although that object is listed after this one.
    child.parent = 1;
    child.depth = -5;
    child.visible = false;
    child.solid = true;
    child.persistent = true;
    child.sprite = 2;
    // Each row is event type, subtype, code index and whether there is code. "create" is type 0,
    // "ev_alarm" 2 and "collision" 4. In the collision row the subtype is the other object's
    // index, and the last row has no code, so its index 0 must not be read as "shared".
    child.events = {{0, 0, 1, true}, {2, 3, 0, true}, {4, 1, 2, true}, {8, 64, 0, false}};
    kvtool::ObjectSpec base;
    base.name = "base";
    kvtool::SetObjectsChunk(w, {child, base});
    // The first number of a moment is its step and the second its code: step 0 runs entry 0, and
    // step 5 runs entry 3, added above for its file.
    kvtool::SetTimelinesChunk(w, {{true, "tl", {{0, 0}, {5, 3}}}});
    kvtool::RoomSpec second;
    second.name = "second";
    second.caption = "Two";
    second.width = 320;
    second.height = 200;
    second.speed = 30;
    // A colour given as a number is stored as it stands. Only the "#" form has its bytes
    // reordered.
    second.colour = 255;
    second.persistent = 1;
    second.instances.resize(1);
    second.instances[0].objectIndex = 1;
    // Automatic ids start at 100001 and skip those given in the manifest, even when the explicit
    // one stands in a later room. This instance gets 100002, and the next automatic one, in the
    // room "first", gets 100003.
    second.instances[0].id = 100002;  // 100001 is taken explicitly below
    kvtool::RoomSpec first;
    first.name = "first";
    first.flags = 0x1;
    // One view is listed, and the loader fills the room up to 8 with defaults. A list of more than
    // 8 is refused, as the "nine views" row shows.
    first.views.resize(8);
    first.views[0].visible = 1;
    first.views[0].viewWidth = 320;
    first.views[0].viewHeight = 240;
    // "child" is object 0, so following it is stored as 0. Zero is a real object here and does not
    // mean "none".
    first.views[0].followObject = 0;
    first.views[0].speedHorizontal = 4;
    first.creationCode = 4;
    first.instances.resize(2);
    first.instances[0].objectIndex = 0;
    first.instances[0].x = 10;
    first.instances[0].y = 20;
    first.instances[0].id = 100003;
    first.instances[0].creationCode = 5;
    first.instances[1].objectIndex = 1;
    first.instances[1].id = 100001;
    first.instances[1].xScale = 2.0f;
    // #000080 has blue 0x80, which goes to the third byte, and full alpha is added on top:
    // 0xFF800000.
    first.instances[1].colour = 0xFF800000u;
    kvtool::AddRoomsChunk(w, {second, first});
    // The highest id handed out, which here is an automatic one and not the explicit 100001.
    w.header.lastInstanceId = 100003;
    // Play order as indices into the room table: "first" is entry 1 and "second" entry 0.
    w.header.roomOrder = {1, 0};

    // The header fields are compared one by one before the whole images, so that a wrong flag is
    // reported by name and not as two differing byte arrays.
    EXPECT_EQ(packed.header.majorVersion, 2u);
    EXPECT_EQ(packed.header.infoFlags, 0x8002u);
    EXPECT_EQ(packed.header.optionFlags, 4u);
    EXPECT_EQ(packed.header.lastInstanceId, 100003u);
    EXPECT_EQ(packed.header.roomOrder, std::vector<int32_t>({1, 0}));
    EXPECT_EQ(Bytes(packed), Bytes(w));
}

// Rooms without an explicit order play in the order they are listed; the
// version-2 flag can be switched off; global initialisers take listings.
// Sounds become SOND entries with one AUDO entry each, those of a group above 0
// in the group's own file; "audioGroups" names the groups; "newAudio" sets the
// option bit.
TEST(PackManifestSections, SoundsAndTheNewAudioSwitchMatchTheChunkWriters)
{
    // The sound bytes are placeholders and not real audio. Both files pack, so the loader takes
    // them over without decoding them.
    PackFolder folder;
    folder.Write("boom.wav", "RIFF-wave");
    folder.Write("music.ogg", "OggS");
    kvtool::DataFileWriter packed;
    std::string error;
    ASSERT_TRUE(kvtool::LoadPackManifest(R"({"options": {"newAudio": true},
        "audioGroups": ["audiogroup_default", "effects", "tunes"],
        "sounds": [{"name": "boom", "file": "boom.wav", "volume": 0.5},
                   {"name": "music", "file": "music.ogg", "group": 2}]})",
                                         folder.Path(), &packed, &error))
        << error;
    // A fresh writer keeps this refusal away from the image compared below. Entry 1 is a number
    // where a group name is needed, so the path ends in [1].
    kvtool::DataFileWriter refused;
    EXPECT_FALSE(kvtool::LoadPackManifest(R"({"audioGroups": ["a", 3]})", folder.Path(), &refused, &error));
    EXPECT_NE(error.find("audioGroups[1]"), std::string::npos) << error;
    kvtool::DataFileWriter byHand;
    kvtool::OptionsSpec options;
    // The option bit that "newAudio": true is expected to set.
    options.loadAudioGroups = true;
    kvtool::SetOptionsChunk(byHand, options);
    // The manifest gives no kinds, so 101 for the .wav and 102 for the .ogg are what the loader is
    // expected to fill in. The volume of "music" was left out as well and becomes 1.0.
    kvtool::SoundSpec boom{true, "boom", 101, "boom.wav", 0.5f, 0, 0};
    kvtool::SoundSpec music{true, "music", 102, "music.ogg", 1.0f, 2, 0};
    kvtool::SetSoundsChunk(byHand, {boom, music});
    const std::string wave = "RIFF-wave", ogg = "OggS";
    // Holds the bytes of "boom" only. Those of "music" belong to group 2 and are expected in that
    // group's file instead.
    kvtool::SetAudioChunk(byHand, {{true, {wave.begin(), wave.end()}}});
    kvtool::SetAudioGroupsChunk(byHand, {"audiogroup_default", "effects", "tunes"});
    EXPECT_EQ(Bytes(packed), Bytes(byHand));
    // Group 1, "effects", is named but has no sounds and gets no file. The one side file takes its
    // number from the group, so it is audiogroup2.dat and not audiogroup1.dat.
    ASSERT_EQ(packed.sideFiles.size(), 1u);
    EXPECT_EQ(packed.sideFiles[0].first, "audiogroup2.dat");
    EXPECT_EQ(packed.sideFiles[0].second, kvtool::AudioGroupFile({{true, {ogg.begin(), ogg.end()}}}));
}

// A streamed sound plays from its file, which the runtime finds by the
// sound's file name beside the data file: the file goes there as it is
// (and stays embedded). Kinds 1 to 100 stream; 0 and 101 to 103 do not.
TEST(PackManifestSections, AStreamedSoundsFileGoesBesideTheDataFile)
{
    PackFolder folder;
    // Write does not create folders, so this one must exist before theme.ogg is written into it.
    fs::create_directories(fs::path(folder.Path()) / "music");
    folder.Write("music/theme.ogg", "OggS-theme");
    folder.Write("loop.ogg", "OggS-loop");
    kvtool::DataFileWriter packed;
    std::string error;
    // Kinds 1 and 100 are the two ends of the streaming range, and 0 and 102 lie outside it on
    // either side. Three of the sounds share loop.ogg, but just one of them streams, so the file
    // must be listed once.
    ASSERT_TRUE(kvtool::LoadPackManifest(R"({"sounds": [
        {"name": "theme", "file": "music/theme.ogg", "kind": 1},
        {"name": "loop", "file": "loop.ogg", "kind": 100},
        {"name": "plain", "file": "loop.ogg", "kind": 102},
        {"name": "zero", "file": "loop.ogg", "kind": 0}]})",
                                         folder.Path(), &packed, &error))
        << error;
    ASSERT_EQ(packed.sideFiles.size(), 2u);
    // The name keeps the folder given in the manifest. Cutting it down to "theme.ogg" would put
    // the file where the sound's file name does not lead.
    EXPECT_EQ(packed.sideFiles[0].first, "music/theme.ogg");
    EXPECT_EQ(std::string(packed.sideFiles[0].second.begin(), packed.sideFiles[0].second.end()), "OggS-theme");
    EXPECT_EQ(packed.sideFiles[1].first, "loop.ogg");
    EXPECT_EQ(std::string(packed.sideFiles[1].second.begin(), packed.sideFiles[1].second.end()), "OggS-loop");
}

TEST(PackManifestSections, PathsMatchTheChunkWriter)
{
    PackFolder folder;
    kvtool::DataFileWriter packed;
    std::string error;
    // The first path leaves out every optional member, and the second sets them but has an empty
    // point list, which is allowed.
    ASSERT_TRUE(kvtool::LoadPackManifest(R"({"paths": [
        {"name": "pth_a", "points": [{"x": 1, "y": 2}, {"x": 3.5, "y": -4, "speed": 50}]},
        {"name": "pth_b", "smooth": true, "closed": true, "precision": 6, "points": []}]})",
                                         folder.Path(), &packed, &error))
        << error;
    kvtool::DataFileWriter byHand;
    kvtool::PathSpec a;
    a.name = "pth_a";
    // Each point is x, y and speed. The first one gives no speed and gets 100.
    a.points = {{1, 2, 100}, {3.5f, -4, 50}};
    kvtool::PathSpec b;
    b.name = "pth_b";
    // "smooth": true is stored as kind 1.
    b.kind = 1;
    b.closed = 1;
    b.precision = 6;
    kvtool::SetPathsChunk(byHand, {a, b});
    EXPECT_EQ(Bytes(packed), Bytes(byHand));
}

TEST(PackManifestSections, ShadersMatchTheChunkWriterAndBadFilesAreRefused)
{
    PackFolder folder;
    folder.Write("a.vsh", "#version 330 core\nvoid main() {}\n");
    folder.Write("a.fsh", "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n");
    kvtool::DataFileWriter packed;
    std::string error;
    ASSERT_TRUE(kvtool::LoadPackManifest(R"({"shaders": [
        {"name": "shd_a", "vertex": "a.vsh", "fragment": "a.fsh"},
        {"name": "shd_b", "vertex": "a.vsh", "fragment": "a.fsh", "pair": 2, "attributes": ["in_Position"]}]})",
                                         folder.Path(), &packed, &error))
        << error;
    kvtool::DataFileWriter byHand;
    // The same text as the files written above. The comparison is byte for byte, so a change to
    // one copy has to be made in the other too.
    const std::string vertex = "#version 330 core\nvoid main() {}\n";
    const std::string fragment = "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
    // The last argument is the manifest's "pair". "shd_a" gives none, and its call below relies on
    // the helper's default in the same way.
    kvtool::ShaderSpec b = kvtool::GLSLShader("shd_b", vertex, fragment, 2);
    b.attributes = {"in_Position"};
    kvtool::SetShadersChunk(byHand, {kvtool::GLSLShader("shd_a", vertex, fragment), b});
    EXPECT_EQ(Bytes(packed), Bytes(byHand));

    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"shaders": [{"name": "s", "vertex": "none.vsh", "fragment": "a.fsh"}]})",
         "manifest: shaders[0].vertex: cannot read none.vsh"},
        {R"({"shaders": [{"name": "s", "vertex": "a.vsh"}]})", "manifest: shaders[0].vertex: a shader needs vertex and fragment"},
        {R"({"shaders": [{"name": "s", "vertex": "a.vsh", "fragment": "a.fsh", "pair": 3}]})",
         "manifest: shaders[0].pair: must be 0, 1 or 2"},
    };
    for (const auto& c : cases) {
        kvtool::DataFileWriter w;
        EXPECT_FALSE(kvtool::LoadPackManifest(c.json, folder.Path(), &w, &error)) << c.json;
        // Compares the complete message, unlike the table at the end of this file, so a change of
        // wording has to be made here as well.
        EXPECT_EQ(error, c.error);
    }
}

TEST(PackManifestSections, CurvesAndSequencesMatchTheChunkWriter)
{
    PackFolder folder;
    kvtool::DataFileWriter packed;
    std::string error;
    // Members are left out on purpose, such as inY and outX of the curve point, so that the
    // loader's defaults are compared along with the given values.
    ASSERT_TRUE(kvtool::LoadPackManifest(R"({
        "curves": [{"name": "crv", "channels": [{"name": "x", "type": 2, "iterations": 8,
                                                  "points": [{"posx": 0.5, "value": 1, "inX": -1, "outY": 2}]}]}],
        "sequences": [{"name": "seq", "length": 30, "loopmode": 2, "playbackSpeedType": 1, "xorigin": 3,
                       "tracks": [{"model": "RealTrack", "name": "rotation", "subType": 8, "interpolation": 1,
                                   "visible": false, "link": 4, "curves": [{"name": "own"}],
                                   "tracks": [{"model": "GroupTrack"}],
                                   "keyframes": [{"frame": 2, "stretch": true,
                                                  "keys": [{"channel": 1, "value": 0.5, "curve": {"name": "emb"}}]}]}],
                       "messages": [{"frame": 1, "keys": [{"messages": ["a", "b"]}]}],
                       "moments": [{"frame": 4, "length": 0, "keys": [{"text": "scr"}]}],
                       "events": {"event_step": "scr_step"}}]})",
                                         folder.Path(), &packed, &error))
        << error;
    kvtool::DataFileWriter byHand;
    kvtool::CurveSpec curve;
    curve.name = "crv";
    // A channel is its name, type, iterations and points. A point is posx, value, inX, inY, outX,
    // outY, so the omitted inY and outX appear as the two zeros between -1 and 2.
    curve.channels.push_back({"x", 2, 8, {{0.5f, 1, -1, 0, 0, 2}}});
    kvtool::SetCurvesChunk(byHand, {curve});
    kvtool::SequenceSpec s;
    s.name = "seq";
    s.length = 30;
    s.loopmode = 2;
    s.playbackSpeedType = 1;
    s.xorigin = 3;
    kvtool::TrackSpec t;
    // The manifest uses the short name "RealTrack", and the file stores it with the prefix "GM".
    // The nested group track below is treated the same way.
    t.model = "GMRealTrack";
    t.name = "rotation";
    t.subType = 8;
    t.interpolation = 1;
    // "visible" and "link" travel as tag pairs and not as fields of their own: {1, 0} stands for
    // visible false and {0, 4} for link 4. Their order counts, because the images are compared
    // byte for byte.
    t.tags = {{1, 0}, {0, 4}};
    // A curve listed inside a track belongs to that track and is stored with it. It does not enter
    // the curve table that SetCurvesChunk filled above.
    kvtool::OwnedResourceSpec owned;
    owned.curve.name = "own";
    t.resources = {owned};
    kvtool::TrackSpec group;
    group.model = "GMGroupTrack";
    t.subTracks = {group};
    kvtool::KeySpec key;
    key.channel = 1;
    key.value = 0.5f;
    // The key's "curve" was given as an object, so the curve is written inside the key. The other
    // accepted form is an index into the curve table.
    key.embedded = true;
    key.curve.name = "emb";
    kvtool::KeyframeSpec frame;
    frame.frame = 2;
    frame.stretch = 1;
    frame.keys = {key};
    t.keyframes = {frame};
    s.tracks = {t};
    kvtool::KeySpec message;
    message.messages = {"a", "b"};
    kvtool::KeyframeSpec messageFrame;
    messageFrame.frame = 1;
    messageFrame.keys = {message};
    s.messages = {messageFrame};
    kvtool::KeySpec moment;
    moment.text = "scr";
    kvtool::KeyframeSpec momentFrame;
    momentFrame.frame = 4;
    // Given as 0 in the manifest and therefore set here. The message frame above gives no length
    // and keeps the default on both sides.
    momentFrame.length = 0;
    momentFrame.keys = {moment};
    s.moments = {momentFrame};
    // The member name "event_step" becomes event number 3, paired with the name of the script to
    // run.
    s.eventFunctions = {{3, "scr_step"}};
    kvtool::SetSequencesChunk(byHand, {s});
    EXPECT_EQ(Bytes(packed), Bytes(byHand));
}

TEST(PackManifestSections, RoomsListSequencesByNameOrIndex)
{
    PackFolder folder;
    kvtool::DataFileWriter packed;
    std::string error;
    // Names are resolved against the sequence list, so "b" becomes 1. Numbers pass through
    // unchanged: 7 is accepted although there are just two sequences, and so is -1.
    ASSERT_TRUE(kvtool::LoadPackManifest(R"({"sequences": [{"name": "a"}, {"name": "b"}],
        "rooms": [{"name": "r", "sequences": ["b", 7, -1]}]})",
                                         folder.Path(), &packed, &error))
        << error;
    kvtool::DataFileWriter byHand;
    kvtool::SequenceSpec a, b;
    a.name = "a";
    b.name = "b";
    kvtool::SetSequencesChunk(byHand, {a, b});
    kvtool::RoomSpec room;
    room.name = "r";
    // The sequence list needs this record layout, so the room written by hand must ask for it.
    room.layerFormat = 3;
    room.sequences = {1, 7, -1};
    // The packer writes every version-2 room's layer list, empty or not.
    kvtool::AddRoomsChunk(byHand, {room}, kvtool::LayerRecordsEmitter({{}}));
    byHand.header.roomOrder = {0};
    EXPECT_EQ(Bytes(packed), Bytes(byHand));
}

TEST(PackManifestSections, DefaultsRoomOrderAndTakesListingsAsGlobalInitialisers)
{
    PackFolder folder;
    kvtool::DataFileWriter packed;
    std::string error;
    // 32770 is 0x8002. With "objectModel" switched off the loader has to clear the 0x8000 bit
    // although infoFlags sets it, which leaves 2. The two code lists also show both spellings: a
    // bare file name and an object with "file".
    ASSERT_TRUE(kvtool::LoadPackManifest(R"({"header": {"version2": false, "objectModel": false, "infoFlags": 32770},
                                             "globalInit": ["print.asm"], "gameEnd": [{"file": "local.asm"}],
                                             "rooms": [{"name": "a"}, {"name": "b"}]})",
                                         folder.Path(), &packed, &error))
        << error;
    EXPECT_EQ(packed.header.majorVersion, 1u);
    EXPECT_EQ(packed.header.infoFlags, 2u);
    // No "roomOrder" is given, so the rooms play in table order.
    EXPECT_EQ(packed.header.roomOrder, std::vector<int32_t>({0, 1}));

    kvtool::DataFileWriter w;
    w.header.majorVersion = 1;
    // Generated names end in the position within their own list, so both start at 0, while the
    // code indices go on counting across the two lists: 0 and then 1.
    ASSERT_EQ(w.AddCode({"zsl_GlobalScript_0", kPrint, 0, 0, {}}), 0);
    w.AddGlobalInit(0);
    ASSERT_EQ(w.AddCode({"zsl_GameEnd_0", kLocal, 1, 0, {"count"}}), 1);
    w.AddGameEnd(1);
    kvtool::RoomSpec a, b;
    a.name = "a";
    b.name = "b";
    // No layer emitter is passed, because a version-1 room has no layer list. The version-2 room
    // in the sequence test above needs one even when it is empty.
    kvtool::AddRoomsChunk(w, {a, b});
    w.header.roomOrder = {0, 1};
    EXPECT_EQ(Bytes(packed), Bytes(w));
}

// Images packed by korvelt-pack and read back by the program's own reader:
// their pixels are found on the texture pages where their entries say.
class PackReadBackTest : public DataFileTest {
protected:
    // The walk fills global sprite and background tables. They are emptied before the base fixture
    // takes down the loaded data, so that the next test starts without entries from this one.
    void TearDown() override
    {
        Sprite_Free();
        Background_Free();
        DataFileTest::TearDown();
    }
    // Packs the manifest and loads the file through the program's walk.
    testing::AssertionResult PackAndWalk(const std::string& manifest, const PackFolder& folder)
    {
        kvtool::DataFileWriter w;
        std::string error;
        // An AssertionResult carries the text of the step that failed, manifest or walk, into the
        // caller's ASSERT_TRUE. A failed build is reported by Bytes itself.
        if (!kvtool::LoadPackManifest(manifest, folder.Path(), &w, &error)) return testing::AssertionFailure() << error;
        Load(Bytes(w));
        std::string out, err;
        if (!ScanAndWalk(&out, &err)) return testing::AssertionFailure() << out << err;
        return testing::AssertionSuccess();
    }
    // The chunk begins with the number of pages as a 32-bit word.
    static size_t PageCount() { return ReadLE32(g_GameData.image + TextureChunk()); }
    // Texture page `page` of the loaded file, decoded: pixel words 0xAABBGGRR.
    static std::vector<uint32_t> Page(size_t page, int32_t* width)
    {
        const size_t txtr = TextureChunk();
        // Behind the count lies one 32-bit offset per page, so page 1 is read at chunk + 8. The
        // offset leads to the page's record, whose word at + 8 is the offset of the image block.
        // Both are measured from the start of the file and not from the chunk.
        const uint32_t record = ReadLE32(g_GameData.image + txtr + 4 + 4 * page);
        const uint32_t block = ReadLE32(g_GameData.image + record + 8);
        int32_t h = 0;
        // The length passed is all that is left of the file from the block on, an upper limit and
        // not the block's own size.
        const uint8_t* px = Png_ReadTexture(g_GameData.image + block, g_GameData.size - block, width, &h, false);
        std::vector<uint32_t> out;
        // Joins the four bytes with red lowest, the same form StripPixel returns, so the two
        // compare directly. A null result skips the loop and gives an empty vector, which the
        // callers test for before they index into it.
        for (size_t i = 0; px && i < size_t(*width) * size_t(h); ++i)
            out.push_back(uint32_t(px[4 * i]) | uint32_t(px[4 * i + 1]) << 8 | uint32_t(px[4 * i + 2]) << 16 |
                          uint32_t(px[4 * i + 3]) << 24);
        // Comes after the copy: the returned vector must not depend on the decoder's buffer.
        Png_Free();
        return out;
    }

private:
    // Gives the offset of the chunk's data within the image. Offset 0 stands for "not found",
    // which is reported as a test failure before it is returned.
    static size_t TextureChunk()
    {
        ChunkWalker walker(g_GameData.image, g_GameData.size);
        ChunkRef c;
        std::string error;
        size_t txtr = 0;
        while (walker.Next(&c, &error))
            if (std::memcmp(c.tag, "TXTR", 4) == 0) txtr = c.data;
        EXPECT_NE(txtr, 0u);
        return txtr;
    }
};

TEST_F(PackReadBackTest, StripIsCutIntoFramesWhosePixelsLieOnThePage)
{
    PackFolder folder;
    // Both sprites use the same strip. "spr_walk" cuts it into two frames of 4 x 4, and "spr_full"
    // keeps it whole, because one frame is the default.
    const std::string manifest = R"({
      "header": { "name": "g", "version2": true },
      "sprites": [ { "name": "spr_walk", "file": "strip.png", "frames": 2, "xOrigin": 2, "yOrigin": 3,
                     "collision": "precise", "speed": 0.5, "speedType": "frames" },
                   { "name": "spr_full", "file": "strip.png", "bboxMode": "full" } ],
      "objects": [ { "name": "obj", "sprite": "spr_walk", "mask": "spr_full" } ]
    })";
    ASSERT_TRUE(PackAndWalk(manifest, folder));
    ASSERT_EQ(Sprite_Count(), 2);
    const CSprite* walk = Sprite_Lookup(Sprite_Find("spr_walk"));
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->frameCount, 2);
    EXPECT_EQ(walk->width, 4);
    EXPECT_EQ(walk->height, 4);
    EXPECT_EQ(walk->xOrigin, 2);
    EXPECT_EQ(walk->yOrigin, 3);
    EXPECT_FLOAT_EQ(walk->speed, 0.5f);
    EXPECT_EQ(walk->speedType, 1u);
    EXPECT_TRUE(walk->precise);
    // Precise collision stores one mask for each of the two frames.
    EXPECT_EQ(walk->storedMaskCount, 2);
    EXPECT_TRUE(walk->oneMaskPerFrame);
    // The highest bit is the leftmost column. Column 0 is transparent and columns 1 to 3 are
    // solid, so the row is 0111 0000, or 0x70.
    EXPECT_EQ(walk->storedMasks[0], 0x70);  // columns 1 to 3 solid
    // The automatic box leaves out the transparent first column.
    EXPECT_EQ(walk->bboxLeft, 1);
    EXPECT_EQ(walk->bboxTop, 0);
    EXPECT_EQ(walk->bboxRight, 3);
    EXPECT_EQ(walk->bboxBottom, 3);
    const CSprite* full = Sprite_Lookup(Sprite_Find("spr_full"));
    EXPECT_EQ(full->width, 8);
    EXPECT_EQ(full->frameCount, 1);
    // Box mode "full" ignores transparency, so the box runs from 0 to 7 although columns 0 and 4
    // are empty.
    EXPECT_EQ(full->bboxLeft, 0);
    EXPECT_EQ(full->bboxRight, 7);

    int32_t pw = 0;
    const std::vector<uint32_t> page = Page(0, &pw);
    ASSERT_FALSE(page.empty());
    for (int32_t f = 0; f < 2; ++f) {
        const TPageEntry* e = walk->frames[size_t(f)];
        // The source values say where the trimmed image lies on the page, and the target values
        // where its corner belongs inside the untrimmed frame. Both pairs are needed to relate a
        // page pixel to a strip pixel.
        const int16_t sx = TPageEntry_Get(e, kTPageSourceX), sy = TPageEntry_Get(e, kTPageSourceY);
        const int16_t ox = TPageEntry_Get(e, kTPageTargetX), oy = TPageEntry_Get(e, kTPageTargetY);
        EXPECT_EQ(ox, 1) << f;  // cut to the visible columns
        EXPECT_EQ(oy, 0) << f;
        EXPECT_EQ(TPageEntry_Get(e, kTPageSourceWidth), 3) << f;
        // Trimming narrows the stored image to 3 columns, but the entry keeps the full frame width
        // of 4.
        EXPECT_EQ(TPageEntry_Get(e, kTPageBoundingWidth), 4) << f;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                // Rows on the page are as long as the page is wide, so the row number is
                // multiplied by pw and not by the frame's width.
                const uint32_t got = page[size_t(sy + y) * size_t(pw) + size_t(sx + x)];
                // Goes back from the frame to the strip: each frame begins 4 columns further on
                // and ox adds the trimmed column. Frame 1 with x = 0 is strip column 4 + 1 + 0 =
                // 5, so taking the pixels of frame 0 instead would fail.
                EXPECT_EQ(got, PackFolder::StripPixel(4 * f + ox + x, oy + y)) << f << " " << x << "," << y;
            }
    }
}

// A sprite's nine-slice settings reach the sprite as its nine-slice object;
// a sprite without them has none.
TEST_F(PackReadBackTest, NineSliceSettingsAreReadBack)
{
    PackFolder folder;
    const std::string manifest = R"({
      "header": { "name": "g", "version2": true },
      "sprites": [ { "name": "spr_panel", "file": "strip.png",
                     "nineSlice": { "left": 1, "top": 2, "right": 3, "bottom": 1,
                                    "tileModes": [ "repeat", 2, "blankRepeat", "hide", "stretch" ] } },
                   { "name": "spr_off", "file": "strip.png", "nineSlice": { "left": 2, "enabled": false } },
                   { "name": "spr_plain", "file": "strip.png" } ]
    })";
    ASSERT_TRUE(PackAndWalk(manifest, folder));
    const CNineSliceData* panel = Sprite_Lookup(Sprite_Find("spr_panel"))->nineSlice;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->left, 1);
    EXPECT_EQ(panel->top, 2);
    EXPECT_EQ(panel->right, 3);
    EXPECT_EQ(panel->bottom, 1);
    EXPECT_TRUE(panel->enabled);
    // The modes were given partly as names and partly as a number, where 2 means mirror, and must
    // arrive in the order listed.
    const int32_t modes[5] = {NINESLICE_REPEAT, NINESLICE_MIRROR, NINESLICE_BLANK_REPEAT, NINESLICE_HIDE,
                              NINESLICE_STRETCH};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(panel->tileModes[i], modes[i]) << i;
    const CNineSliceData* off = Sprite_Lookup(Sprite_Find("spr_off"))->nineSlice;
    // Switching the slices off still creates the object and keeps its margins. A null pointer
    // means that the manifest had no "nineSlice" at all.
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->enabled);
    EXPECT_EQ(off->left, 2);
    // Margins that are left out become 0.
    EXPECT_EQ(off->right, 0);
    EXPECT_EQ(Sprite_Lookup(Sprite_Find("spr_plain"))->nineSlice, nullptr);
}

// A vector block file named by a sprite: the record carries it and the
// sprite reads its frames and size from it, in both record layouts.
TEST_F(PackReadBackTest, VectorBlockFilesBecomeVectorSprites)
{
    kvtool::VectorBlockSpec spec;
    spec.items = {kvtool::VectorPolygonShape(1, kvtool::VectorFillSpec{}, {0, 0, 100, 0, 0, 100})};
    spec.frames.resize(2);
    // Bounds are stored in twentieths of a pixel: 300 / 20 = 15 and 200 / 20 = 10. These are the
    // sizes expected of the sprite below.
    spec.bounds[1] = 300;  // 15 x 10 pixels
    spec.bounds[3] = 200;
    const std::vector<uint8_t> block = kvtool::BuildVectorBlock(spec);
    for (const bool version2 : {true, false}) {
        PackFolder folder;
        // The string is built from a pair of iterators, so zero bytes inside the block are kept
        // and do not end it.
        folder.Write("shape.qvs", std::string(block.begin(), block.end()));
        const std::string manifest = std::string(R"({"header": {"name": "g", "version2": )") +
                                     (version2 ? "true" : "false") +
                                     R"(}, "sprites": [{"name": "spr_plain", "file": "strip.png"},
                                                       {"name": "spr_shape", "vector": "shape.qvs"}]})";
        ASSERT_TRUE(PackAndWalk(manifest, folder)) << version2;
        const CSprite* shape = Sprite_Lookup(Sprite_Find("spr_shape"));
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->kind, SPRITE_KIND_VECTOR);
        EXPECT_EQ(shape->frameCount, 2);
        EXPECT_EQ(shape->width, 15);
        EXPECT_EQ(shape->height, 10);
        ASSERT_NE(shape->VectorData(), nullptr);
        EXPECT_EQ(shape->VectorData()->items.size(), 1u);
        EXPECT_EQ(Sprite_Lookup(Sprite_Find("spr_plain"))->kind, SPRITE_KIND_BITMAP);
        // Both versions run within one test, so the table is emptied by hand here and the second
        // pass counts and finds only its own sprites.
        Sprite_Free();
    }
}

// A PNG image packed as a background and as a tileset: size, tileset fields,
// tile ids, and its pixels on a page where the entry says.
TEST_F(PackReadBackTest, ImageAndTilesetFieldsAreReadBack)
{
    PackFolder folder;
    // "bg_plain" has no tile members and must stay a plain image. "ts" leaves out both borders and
    // needs 2 tiles x 2 frames = 4 tile ids.
    const std::string manifest = R"({
      "header": { "name": "g", "version2": true },
      "sprites": [ { "name": "spr", "file": "strip.png" } ],
      "backgrounds": [ { "name": "bg_plain", "file": "strip.png", "smooth": true },
                       { "name": "ts", "file": "strip.png", "tileWidth": 2, "tileHeight": 2, "columns": 3,
                         "tileCount": 2, "framesPerTile": 2, "frameTime": 50000, "tileIds": [0, 5, 1, 4] } ]
    })";
    ASSERT_TRUE(PackAndWalk(manifest, folder));
    ASSERT_EQ(Background_Count(), 2);
    const CBackground* plain = Background_Data(Background_Find("bg_plain"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetWidth(), 8);
    EXPECT_EQ(plain->GetHeight(), 4);
    EXPECT_TRUE(plain->smooth);
    // Not given in the manifest, so this is the default.
    EXPECT_TRUE(plain->preload);
    EXPECT_EQ(plain->tileWidth, 0);
    const CBackground* ts = Background_Data(Background_Find("ts"));
    ASSERT_NE(ts, nullptr);
    const int32_t fields[8] = {ts->tileWidth, ts->tileHeight,    ts->borderX,   ts->borderY,
                               ts->columns,   ts->framesPerTile, ts->tileCount, int32_t(ts->frameTime)};
    const int32_t expected[8] = {2, 2, 0, 0, 3, 2, 2, 50000};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(fields[i], expected[i]) << i;
    // The ids are stored tile by tile with all frames of a tile together, so [0, 5, 1, 4] means 0,
    // 5 for tile 0 and 1, 4 for tile 1. Tile 0, frame 1 is 5, and tile 1, frame 0 is 1.
    EXPECT_EQ(ts->TileId(0, 1), 5u);
    EXPECT_EQ(ts->TileId(1, 0), 1u);
    // Frame 3 is past the last one and wraps: 3 % 2 = 1, and frame 1 of tile 1 is 4.
    EXPECT_EQ(ts->TileId(1, 3), 4u);

    // The image's visible pixels sit on a page where its entry says.
    const TPageEntry* e = ts->entry;
    ASSERT_NE(e, nullptr);
    const int16_t sx = TPageEntry_Get(e, kTPageSourceX), sy = TPageEntry_Get(e, kTPageSourceY);
    const int16_t ox = TPageEntry_Get(e, kTPageTargetX);
    EXPECT_EQ(ox, 1);  // the transparent first column is cut off
    bool found = false;
    // Searches page after page and stops at the first match, so the test does not depend on which
    // page the packer chose.
    for (size_t p = 0; p < PageCount() && !found; ++p) {
        int32_t pw = 0;
        const std::vector<uint32_t> page = Page(p, &pw);
        ASSERT_FALSE(page.empty());
        // Tests a single pixel. With ox = 1 it is strip column 3, row 1, which is 0xFF010340.
        found = page[size_t(sy + 1) * size_t(pw) + size_t(sx + 2)] == PackFolder::StripPixel(ox + 2, 1);
    }
    EXPECT_TRUE(found);
}

// A room's layers of every kind packed by korvelt-pack and read back by the
// program's own layer walk: order by depth, elements and their fields, the
// instance layer holding the ids its instances were given.
class PackLayersReadBackTest : public PackReadBackTest {
protected:
    // Layers are freed while the rooms that lead to them are still in the table, so this loop must
    // run before Room_Free. Objects, event lists, code and the instance id counter are global as
    // well and are reset here. The base class then removes the sprites and backgrounds that the
    // layers refer to by index.
    void TearDown() override
    {
        for (int32_t i = 0; i < Room_Count(); ++i) FreeRoomLayers(Room_Data(i));
        Room_Free();
        Objects_Free();
        EventObjectLists_Free();
        CodeMain_Shutdown();
        SetLastInstanceId(0);
        PackReadBackTest::TearDown();
    }
    // Copies the linked list into a vector in list order, so that tests can assert the count
    // before they index. The elements still belong to the layer.
    static std::vector<LayerElement*> Elements(const RoomLayer* l)
    {
        std::vector<LayerElement*> out;
        for (LayerElement* e = l->elements.head; e; e = e->next) out.push_back(e);
        return out;
    }
};

// Fault guarded: a room with layers went back to the older record format,
// which has no place for the sequence list, so the list was lost.
TEST_F(PackLayersReadBackTest, ARoomWithLayersKeepsItsSequenceList)
{
    PackFolder folder;
    ASSERT_TRUE(PackAndWalk(R"({
      "header": { "name": "g", "version2": true },
      "sequences": [ { "name": "seq" } ],
      "rooms": [ { "name": "r", "sequences": [ "seq" ],
        "layers": [ { "name": "Things", "type": "instances" } ] } ]
    })",
                            folder));
    ASSERT_EQ(Room_Count(), 1);
    EXPECT_NE(FindLayerByName(Room_Data(0), "Things"), nullptr);
    // The manifest lists no layer of this name. The room's sequences arrive as elements of a layer
    // called "Sequence", next to the one that was listed.
    const RoomLayer* sequences = FindLayerByName(Room_Data(0), "Sequence");
    ASSERT_NE(sequences, nullptr);
    EXPECT_EQ(sequences->elements.count, 1);
    // This fixture's TearDown does not free sequences, and this is the one test using it that
    // loads any.
    Sequences_FreeAll();
}

TEST_F(PackLayersReadBackTest, EveryLayerKindIsReadBackWithItsElements)
{
    PackFolder folder;
    // The layers are listed from the deepest to the nearest, the reverse of the order expected
    // after loading, so a loader that kept the file order would fail.
    const std::string manifest = R"({
      "header": { "name": "g", "version2": true },
      "sprites": [ { "name": "spr", "file": "strip.png" } ],
      "backgrounds": [ { "name": "ts", "file": "strip.png", "tileWidth": 2, "tileHeight": 2 } ],
      "objects": [ { "name": "obj" } ],
      "rooms": [ { "name": "r", "instances": [ { "object": "obj" } ],
        "layers": [
          { "name": "Back", "type": "background", "depth": 300, "hspeed": 1.5,
            "background": { "colour": "#203060", "alpha": 0.5 } },
          { "name": "Map", "type": "tilemap", "depth": 200, "x": 4, "tileset": "ts", "width": 2, "height": 1,
            "cells": [ 1, 268435458 ] },
          { "name": "Assets", "type": "assets", "depth": 150, "visible": false,
            "sprites": [ { "name": "tree", "sprite": "spr", "x": 4, "y": 5, "angle": 45, "imageIndex": 1 } ],
            "tiles": [ { "sprite": "spr", "x": 1, "left": 1, "top": 2, "width": 2, "height": 3 } ] },
          { "name": "Things", "type": "instances", "depth": 100, "id": 40,
            "instances": [ { "object": "obj", "x": 7 } ] },
          { "name": "Glow", "type": "effect", "depth": 50, "effectType": "blur",
            "settings": [ { "name": "radius", "value": "3" } ] } ] } ]
    })";
    ASSERT_TRUE(PackAndWalk(manifest, folder));
    ASSERT_EQ(Room_Count(), 1);
    const CRoom* room = Room_Data(0);
    ASSERT_EQ(room->layers.count, 5);
    std::vector<const RoomLayer*> layers;
    for (const RoomLayer* l = room->layers.head; l; l = l->next) layers.push_back(l);
    // Ascending depth: 50, 100, 150, 200, 300.
    const char* names[5] = {"Glow", "Things", "Assets", "Map", "Back"};
    const int32_t ids[5] = {5, 40, 3, 2, 1};  // position in the manifest unless given
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_STREQ(layers[i]->name, names[i]);
        EXPECT_EQ(layers[i]->id, ids[i]) << names[i];
    }
    EXPECT_EQ(layers[2]->visible, 0);
    EXPECT_EQ(layers[4]->hspeed, 1.5f);

    const std::vector<LayerElement*> back = Elements(layers[4]);
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(back[0]->type, kElementBackground);
    const LayerBackgroundData& bg = *static_cast<BackgroundElement*>(back[0])->data;
    EXPECT_EQ(bg.spriteIndex, -1);
    // The same reordering of colour bytes as for rooms: #203060 becomes 0x603020.
    EXPECT_EQ(bg.blend, 0x603020);
    EXPECT_NEAR(bg.alpha, 0.5f, 0.01f);

    const std::vector<LayerElement*> map = Elements(layers[3]);
    ASSERT_EQ(map.size(), 1u);
    ASSERT_EQ(map[0]->type, kElementTilemap);
    const auto* tm = static_cast<TilemapElement*>(map[0]);
    EXPECT_EQ(tm->tilesetIndex, 0);
    EXPECT_EQ(tm->width, 2);
    EXPECT_EQ(tm->height, 1);
    EXPECT_EQ(tm->cells[0], 1u);
    // 268435458 is 0x10000002, tile index 2 with the mirror flag on top. The flag bits must come
    // through the manifest's number unchanged.
    EXPECT_EQ(tm->cells[1], kTileMirror | 2u);

    int sprites = 0, tiles = 0;
    // Sprites and tiles share one assets layer. They are told apart by type and counted, so the
    // test does not depend on which of them comes first.
    for (LayerElement* e : Elements(layers[2])) {
        if (e->type == kElementSprite) {
            const auto* sp = static_cast<SpriteElement*>(e);
            ++sprites;
            EXPECT_EQ(sp->spriteIndex, 0);
            EXPECT_EQ(sp->x, 4.0f);
            EXPECT_EQ(sp->y, 5.0f);
            EXPECT_EQ(sp->angle, 45.0f);
            EXPECT_EQ(sp->imageIndex, 1.0f);
        } else if (e->type == kElementTile) {
            const auto* t = static_cast<TileElement*>(e);
            ++tiles;
            EXPECT_EQ(t->spriteIndex, 0);
            EXPECT_EQ(t->sourceLeft, 1);
            EXPECT_EQ(t->sourceTop, 2);
            EXPECT_EQ(t->width, 2);
            EXPECT_EQ(t->height, 3);
            EXPECT_EQ(t->alpha, 1.0f);
        }
    }
    EXPECT_EQ(sprites, 1);
    EXPECT_EQ(tiles, 1);

    // The room's own instance is 100001; the layer's comes after it.
    const std::vector<LayerElement*> things = Elements(layers[1]);
    ASSERT_EQ(things.size(), 1u);
    ASSERT_EQ(things[0]->type, kElementInstance);
    EXPECT_EQ(static_cast<InstanceElement*>(things[0])->instanceId, 100002);

    // The effect settings hang on the layer itself and not on an element, and this pointer is
    // tested before its members are read.
    ASSERT_NE(layers[0]->effectInfo, nullptr);
    EXPECT_EQ(layers[0]->effectInfo->type, "blur");
    EXPECT_EQ(layers[0]->effectInfo->params.size(), 1u);
}

struct BadManifest {
    // Names the row and also becomes part of the test's name, where anything but a letter or digit
    // turns into an underscore. Rows must still differ after that, because gtest refuses duplicate
    // names: "room size" and "room-size" would collide.
    const char* what;
    const char* json;
    const char* error;  // a part of the message
};

// Rows rely on PackFolder's files; print.asm also serves as a readable file that is no PNG.
// Several limits follow from the 8 x 4 strip. With 2 x 2 tiles it has 4 columns and 8 cells, so 5
// columns, 9 tiles or tile id 8 are one too many. Borders count on both sides: a tile width of 3
// with borderX 3 gives a cell of 3 + 2 * 3 = 9. The 100000 x 100000 tilemap has 10000000000 cells,
// which does not fit 32 bits, so a product that wrapped could slip under the limit.
const BadManifest kBadManifests[] = {
    {"syntax", "{\n\"header\": {", "JSON syntax error on line 2"},
    {"misspelt key", R"({"header": {"nmae": "x"}})", "header.nmae: unknown field"},
    {"misspelt section", R"({"object": []})", "object: unknown field"},
    {"wrong type", R"({"header": {"width": "wide"}})", "header.width: expected an integer"},
    {"out of range", R"({"header": {"version": 300}})", "header.version: value out of range 0 to 255"},
    {"negative option flags", R"({"header": {"optionFlags": -4}})", "header.optionFlags: value out of range 0 to"},
    {"room index", R"({"header": {"rooms": ["a"]}})", "header.rooms[0]: expected a room index"},
    {"flag contradicts major", R"({"header": {"major": 1, "version2": true}})", "header.version2: contradicts"},
    {"object without name", R"({"objects": [{}]})", "objects[0].name: missing"},
    {"duplicate object", R"({"objects": [{"name": "a"}, {"name": "a"}]})", "objects[1].name: duplicate name \"a\""},
    {"unknown parent", R"({"objects": [{"name": "a", "parent": "ghost"}]})",
     "objects[0].parent: no object named \"ghost\""},
    {"parent cycle", R"({"objects": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})",
     "objects[0].parent: the parent chain of \"a\" loops"},
    {"own parent", R"({"objects": [{"name": "a", "parent": "a"}]})", "objects[0].parent: an object cannot be its own"},
    {"event type", R"({"objects": [{"name": "a", "events": [{"type": "jump"}]}]})",
     "objects[0].events[0].type: unknown event type"},
    {"event twice", R"({"objects": [{"name": "a", "events": [{"type": "step"}, {"type": 3, "subtype": 0}]}]})",
     "objects[0].events[1].type: the object already has this event"},
    {"event listing missing", R"({"objects": [{"name": "a", "events": [{"type": "create", "file": "no.asm"}]}]})",
     "objects[0].events[0].file: cannot read no.asm"},
    {"event listing bad", R"({"objects": [{"name": "a", "events": [{"type": "create", "file": "bad.asm"}]}]})",
     "objects[0].events[0].file: bad.asm: zsl_Object_a_Create_0: line 1"},
    {"file and code", R"({"code": [{"name": "c", "file": "print.asm"}],
                          "objects": [{"name": "a", "events": [{"type": "create", "file": "print.asm", "code": "c"}]}]})",
     "objects[0].events[0].code: give either"},
    {"collision with unknown", R"({"objects": [{"name": "a", "events": [{"type": "collision", "subtype": "b"}]}]})",
     "objects[0].events[0].subtype: no object named \"b\""},
    {"instance object", R"({"objects": [{"name": "a"}], "rooms": [{"name": "r", "instances": [{"object": "a"}, {"object": "ghost"}]}]})",
     "rooms[0].instances[1].object: no object named \"ghost\""},
    {"instance without object", R"({"rooms": [{"name": "r", "instances": [{"x": 1}]}]})",
     "rooms[0].instances[0].object: missing"},
    {"instance id twice", R"({"objects": [{"name": "a"}], "rooms": [{"name": "r", "instances": [{"object": "a", "id": 100005}]},
                                                                  {"name": "s", "instances": [{"object": "a", "id": 100005}]}]})",
     "rooms[1].instances[0].id: instance id 100005 is already used"},
    {"instance id low", R"({"objects": [{"name": "a"}], "rooms": [{"name": "r", "instances": [{"object": "a", "id": 7}]}]})",
     "rooms[0].instances[0].id: value out of range 100001"},
    {"room size", R"({"rooms": [{"name": "r", "width": 0}]})", "rooms[0].width: must be positive"},
    {"view port size", R"({"rooms": [{"name": "r", "views": [{}, {"portWidth": 0}]}]})",
     "rooms[0].views[1].portWidth: must be positive"},
    {"view size", R"({"rooms": [{"name": "r", "views": [{"viewHeight": -4}]}]})",
     "rooms[0].views[0].viewHeight: must be positive"},
    {"view follow", R"({"rooms": [{"name": "r", "views": [{"follow": "ghost"}]}]})",
     "rooms[0].views[0].follow: no object named \"ghost\""},
    {"view field", R"({"rooms": [{"name": "r", "views": [{"zoom": 2}]}]})", "rooms[0].views[0].zoom: unknown field"},
    {"nine views", R"({"rooms": [{"name": "r", "views": [{}, {}, {}, {}, {}, {}, {}, {}, {}]}]})",
     "rooms[0].views: at most 8 views"},
    {"views flag", R"({"rooms": [{"name": "r", "viewsEnabled": "on"}]})", "rooms[0].viewsEnabled: expected true or false"},
    {"room colour", R"({"rooms": [{"name": "r", "colour": "#12345G"}]})", "rooms[0].colour: expected a colour"},
    {"room creation", R"({"rooms": [{"name": "r", "creation": "nothing"}]})",
     "rooms[0].creation: no code named \"nothing\""},
    {"room creation listing", R"({"rooms": [{"name": "r", "creation": "none.asm"}]})",
     "rooms[0].creation: cannot read none.asm"},
    {"room order", R"({"rooms": [{"name": "r"}], "roomOrder": ["q"]})", "roomOrder[0]: no room named \"q\""},
    {"room order twice", R"({"header": {"rooms": [0]}, "rooms": [{"name": "r"}], "roomOrder": ["r"]})",
     "roomOrder: give the room order once"},
    {"global init", R"({"globalInit": ["nope"]})", "globalInit[0]: no code named \"nope\""},
    {"code name twice", R"({"code": [{"name": "c", "file": "print.asm"}, {"name": "c", "file": "print.asm"}]})",
     "code[1].name: duplicate code name \"c\""},
    {"generated name taken", R"({"code": [{"name": "zsl_Script_s", "file": "print.asm"}],
                                 "scripts": [{"name": "s", "file": "print.asm"}]})",
     "scripts[0].file: its code name \"zsl_Script_s\" is already used"},
    {"locals without file", R"({"code": [{"name": "c", "file": "print.asm"}], "scripts": [{"name": "s", "code": "c", "locals": 2}]})",
     "scripts[0].locals: only goes with \"file\""},
    {"constant value", R"({"options": {"constants": {"X": 1}}})", "options.constants: \"X\": expected a string"},
    {"old options layout", R"({"options": {"newLayout": false, "noFileSandbox": true}})",
     "options.newLayout: noFileSandbox and otherFlags need the new layout"},
    {"timeline order", R"({"timelines": [{"name": "t", "moments": [{"step": 4, "file": "print.asm"}, {"step": 2, "file": "print.asm"}]}]})",
     "timelines[0].moments[1].step: steps must increase"},
    {"bool", R"({"objects": [{"name": "a", "visible": "yes"}]})", "objects[0].visible: expected true or false"},
    {"sound file", R"({"sounds": [{"name": "a", "file": "none.wav"}]})", "sounds[0].file: cannot read none.wav"},
    {"sound without file", R"({"sounds": [{"name": "a"}]})", "sounds[0].file: missing"},
    {"sound twice", R"({"sounds": [{"name": "a", "file": "print.asm"}, {"name": "a", "file": "print.asm"}]})",
     "sounds[1].name: \"a\" is listed twice"},
    {"sound kind", R"({"sounds": [{"name": "a", "file": "print.asm", "kind": -1}]})", "sounds[0].kind: value out of range"},
    {"streamed sound above the folder", R"({"sounds": [{"name": "a", "file": "../print.asm", "kind": 1}]})",
     "sounds[0].file: a streamed sound's file must lie below the manifest's folder"},
    {"streamed sound at an absolute path", R"({"sounds": [{"name": "a", "file": "/tmp/a.ogg", "kind": 50}]})",
     "sounds[0].file: a streamed sound's file must lie below the manifest's folder"},
    {"sprite frames", R"({"sprites": [{"name": "a", "file": "strip.png"}, {"name": "b", "file": "strip.png"},
                                      {"name": "c", "file": "strip.png", "frames": 0}]})",
     "sprites[2].frames: must be at least 1"},
    {"sprite strip width", R"({"sprites": [{"name": "a", "file": "strip.png", "frames": 3}]})",
     "sprites[0].frames: the strip's width 8 is not a multiple of 3 frames"},
    {"sprite file", R"({"sprites": [{"name": "a", "file": "none.png"}]})", "sprites[0].file: cannot read none.png"},
    {"sprite not png", R"({"sprites": [{"name": "a", "file": "print.asm"}]})", "sprites[0].file: print.asm is not a PNG"},
    {"sprite without file", R"({"sprites": [{"name": "a"}]})", "sprites[0].file: missing"},
    {"sprite vector file", R"({"sprites": [{"name": "a", "vector": "none.qvs"}]})",
     "sprites[0].vector: cannot read none.qvs"},
    {"sprite file and vector", R"({"sprites": [{"name": "a", "file": "strip.png", "vector": "print.asm"}]})",
     "sprites[0].vector: a sprite has a file or a vector block, not both"},
    {"sprite twice", R"({"sprites": [{"name": "a", "file": "strip.png"}, {"name": "a", "file": "strip.png"}]})",
     "sprites[1].name: duplicate name \"a\""},
    {"sprite collision", R"({"sprites": [{"name": "a", "file": "strip.png", "collision": "round"}]})",
     "sprites[0].collision: expected box, precise, rotated or a number"},
    {"sprite box mode", R"({"sprites": [{"name": "a", "file": "strip.png", "bboxMode": 3}]})",
     "sprites[0].bboxMode: out of range 0 to 2"},
    {"sprite manual box", R"({"sprites": [{"name": "a", "file": "strip.png", "bboxMode": "manual"}]})",
     "sprites[0].bbox: missing"},
    {"sprite box edge", R"({"sprites": [{"name": "a", "file": "strip.png", "bboxMode": "manual", "bbox": {"left": 0}}]})",
     "sprites[0].bbox.top: missing"},
    {"sprite box without manual", R"({"sprites": [{"name": "a", "file": "strip.png", "bbox": {}}]})",
     "sprites[0].bbox: only goes with bboxMode manual"},
    {"sprite speed type", R"({"sprites": [{"name": "a", "file": "strip.png", "speedType": "slow"}]})",
     "sprites[0].speedType: expected fps, frames or a number"},
    {"object sprite", R"({"objects": [{"name": "o", "sprite": "spr_none"}]})", "objects[0].sprite: no sprite named \"spr_none\""},
    {"object mask", R"({"sprites": [{"name": "a", "file": "strip.png"}], "objects": [{"name": "o", "mask": "b"}]})",
     "objects[0].mask: no sprite named \"b\""},
    {"background without file", R"({"backgrounds": [{"name": "a"}]})", "backgrounds[0].file: missing"},
    {"background twice", R"({"backgrounds": [{"name": "a", "file": "strip.png"}, {"name": "a", "file": "strip.png"}]})",
     "backgrounds[1].name: duplicate name \"a\""},
    {"background not png", R"({"backgrounds": [{"name": "a", "file": "print.asm"}]})",
     "backgrounds[0].file: print.asm is not a PNG"},
    {"border without tileset", R"({"backgrounds": [{"name": "a", "file": "strip.png", "borderX": 1}]})",
     "backgrounds[0].borderX: only goes with tileWidth and tileHeight"},
    {"tileset in version 1", R"({"header": {"version2": false},
                                 "backgrounds": [{"name": "a", "file": "strip.png", "tileWidth": 2, "tileHeight": 2}]})",
     "backgrounds[0].tileWidth: tilesets need a version-2 game"},
    {"tile height missing", R"({"backgrounds": [{"name": "a", "file": "strip.png", "tileWidth": 2}]})",
     "backgrounds[0].tileHeight: missing"},
    {"tile width zero", R"({"backgrounds": [{"name": "a", "file": "strip.png", "tileWidth": 0, "tileHeight": 2}]})",
     "backgrounds[0].tileWidth: must be at least 1"},
    {"cell too large", R"({"backgrounds": [{"name": "a", "file": "strip.png", "tileWidth": 3, "tileHeight": 2, "borderX": 3}]})",
     "backgrounds[0].tileWidth: a cell of 9 x 2 does not fit the 8 x 4 image"},
    {"tileset columns", R"({"backgrounds": [{"name": "a", "file": "strip.png", "tileWidth": 2, "tileHeight": 2, "columns": 5}]})",
     "backgrounds[0].columns: must be 1 to 4"},
    {"tile count", R"({"backgrounds": [{"name": "a", "file": "strip.png", "tileWidth": 2, "tileHeight": 2, "tileCount": 9}]})",
     "backgrounds[0].tileCount: must be 1 to 8"},
    {"frames per tile", R"({"backgrounds": [{"name": "a", "file": "strip.png", "tileWidth": 2, "tileHeight": 2, "framesPerTile": 0}]})",
     "backgrounds[0].framesPerTile: must be at least 1"},
    {"frame time", R"({"backgrounds": [{"name": "a", "file": "strip.png", "tileWidth": 2, "tileHeight": 2, "frameTime": -1}]})",
     "backgrounds[0].frameTime: must be at least 0"},
    {"tile id count", R"({"backgrounds": [{"name": "a", "file": "strip.png", "tileWidth": 2, "tileHeight": 2, "tileCount": 2,
                                           "framesPerTile": 2, "tileIds": [0, 1, 2]}]})",
     "backgrounds[0].tileIds: needs 4 ids"},
    {"tile id range", R"({"backgrounds": [{"name": "a", "file": "strip.png", "tileWidth": 2, "tileHeight": 2, "tileCount": 1,
                                           "tileIds": [8]}]})",
     "backgrounds[0].tileIds[0]: 8 is not a cell of the image (0 to 7)"},
    {"background field", R"({"backgrounds": [{"name": "a", "file": "strip.png", "speed": 1}]})",
     "backgrounds[0].speed: unknown field"},
    {"layers in version 1", R"({"header": {"version2": false}, "rooms": [{"name": "r", "layers": []}]})",
     "rooms[0].layers: layers need a version-2 game"},
    {"layer type", R"({"rooms": [{"name": "r", "layers": [{"type": "parallax"}]}]})",
     "rooms[0].layers[0].type: expected background, instances, assets, tilemap or effect"},
    {"layer without type", R"({"rooms": [{"name": "r", "layers": [{"depth": 3}]}]})", "rooms[0].layers[0].type: missing"},
    {"layer member of another type", R"({"rooms": [{"name": "r", "layers": [{"type": "assets", "cells": []}]}]})",
     "rooms[0].layers[0].cells: only goes with a layer of type tilemap"},
    {"layer field", R"({"rooms": [{"name": "r", "layers": [{"type": "assets", "zoom": 2}]}]})",
     "rooms[0].layers[0].zoom: unknown field"},
    {"layer id twice", R"({"rooms": [{"name": "r", "layers": [{"type": "assets"}, {"type": "assets", "id": 1}]}]})",
     "rooms[0].layers[1].id: layer id 1 is already used in this room"},
    {"background sprite", R"({"rooms": [{"name": "r", "layers": [{"type": "background", "background": {"sprite": "x"}}]}]})",
     "rooms[0].layers[0].background.sprite: no sprite named \"x\""},
    {"background alpha", R"({"rooms": [{"name": "r", "layers": [{"type": "background", "background": {"alpha": 2}}]}]})",
     "rooms[0].layers[0].background.alpha: must be 0 to 1"},
    {"layer instance", R"({"rooms": [{"name": "r", "layers": [{"type": "instances", "instances": [{"object": "ghost"}]}]}]})",
     "rooms[0].layers[0].instances[0].object: no object named \"ghost\""},
    {"asset sprite missing", R"({"rooms": [{"name": "r", "layers": [{"type": "assets", "sprites": [{"x": 1}]}]}]})",
     "rooms[0].layers[0].sprites[0].sprite: missing"},
    {"asset tile size", R"({"sprites": [{"name": "s", "file": "strip.png"}],
                            "rooms": [{"name": "r", "layers": [{"type": "assets", "tiles": [{"sprite": "s", "width": 0}]}]}]})",
     "rooms[0].layers[0].tiles[0].width: must be at least 1"},
    {"tilemap tileset", R"({"rooms": [{"name": "r", "layers": [{"type": "tilemap", "tileset": "none"}]}]})",
     "rooms[0].layers[0].tileset: no background named \"none\""},
    {"tilemap cells count", R"({"backgrounds": [{"name": "t", "file": "strip.png", "tileWidth": 2, "tileHeight": 2}],
                                "rooms": [{"name": "r", "layers": [{"type": "tilemap", "tileset": "t", "width": 2, "height": 2,
                                                                    "cells": [0, 0, 0]}]}]})",
     "rooms[0].layers[0].cells: needs width x height = 4 cells"},
    {"tilemap cell word", R"({"backgrounds": [{"name": "t", "file": "strip.png", "tileWidth": 2, "tileHeight": 2}],
                              "rooms": [{"name": "r", "layers": [{"type": "tilemap", "tileset": "t", "width": 1, "height": 1,
                                                                  "cells": [-1]}]}]})",
     "rooms[0].layers[0].cells[0]: expected a cell word 0 to 0xFFFFFFFF"},
    {"tilemap too large", R"({"backgrounds": [{"name": "t", "file": "strip.png", "tileWidth": 2, "tileHeight": 2}],
                              "rooms": [{"name": "r", "layers": [{"type": "tilemap", "tileset": "t", "width": 100000, "height": 100000}]}]})",
     "rooms[0].layers[0].width: more than 16777216 cells"},
    {"effect setting kind", R"({"rooms": [{"name": "r", "layers": [{"type": "effect", "settings": [{"name": "a", "kind": "vector"}]}]}]})",
     "rooms[0].layers[0].settings[0].kind: expected float, colour or text"},
    {"path point", R"({"paths": [{"name": "p", "points": [{"x": 1}]}]})", "paths[0].points[0].x: a point needs x and y"},
    {"path name", R"({"paths": [{"name": "p"}, {"name": "p"}]})", "paths[1].name"},
    {"track model", R"({"sequences": [{"name": "s", "tracks": [{"model": "FooTrack"}]}]})",
     "sequences[0].tracks[0].model: \"FooTrack\" is not a track model"},
    {"sequence name", R"({"sequences": [{"length": 1}]})", "sequences[0].name"},
    {"event member", R"({"sequences": [{"name": "s", "events": {"event_draw": "scr"}}]})",
     "sequences[0].events: \"event_draw\" is not an event member"},
    {"key curve", R"({"sequences": [{"name": "s", "messages": [{"keys": [{"curve": "x"}]}]}]})",
     "sequences[0].messages[0].keys[0].curve: expected a curve index or a curve"},
    {"curve type", R"({"curves": [{"channels": [{"type": 3}]}]})", "curves[0].channels[0].type"},
    {"room sequence", R"({"rooms": [{"name": "r", "sequences": ["nope"]}]})", "rooms[0].sequences: no sequence \"nope\""},
    {"nine-slice v1", R"({"header": {"version2": false}, "sprites": [{"name": "s", "file": "strip.png",
                              "nineSlice": {"left": 1}}]})",
     "sprites[0].nineSlice: needs header major version 2"},
    {"nine-slice mode count", R"({"sprites": [{"name": "s", "file": "strip.png", "nineSlice": {"tileModes": [0, 1]}}]})",
     "sprites[0].nineSlice.tileModes: expected five modes"},
    {"nine-slice mode", R"({"sprites": [{"name": "s", "file": "strip.png",
                              "nineSlice": {"tileModes": [0, 0, "tile", 0, 0]}}]})",
     "sprites[0].nineSlice.tileModes[2]: expected stretch, repeat, mirror, blankRepeat, hide or a number"},
    {"nine-slice mode range", R"({"sprites": [{"name": "s", "file": "strip.png",
                                    "nineSlice": {"tileModes": [0, 0, 0, 0, 5]}}]})",
     "sprites[0].nineSlice.tileModes[4]: out of range 0 to 4"},
    {"nine-slice member", R"({"sprites": [{"name": "s", "file": "strip.png", "nineSlice": {"middle": 1}}]})",
     "sprites[0].nineSlice.middle"},
    {"sprite sequence v1", R"({"header": {"version2": false}, "sprites": [{"name": "s", "file": "strip.png",
                                 "sequence": {"name": "q"}}]})",
     "sprites[0].sequence: needs header major version 2"},
};

// Turns each row of the table into a test of its own, so one failing row neither hides nor stops
// the others.
class PackManifestErrors : public testing::TestWithParam<BadManifest> {};

TEST_P(PackManifestErrors, NamesTheFieldThatIsWrong)
{
    PackFolder folder;
    kvtool::DataFileWriter w;
    std::string error;
    // The writer is new for every row, so nothing from an earlier manifest can cause or mask a
    // refusal. A row whose manifest is accepted fails here.
    EXPECT_FALSE(kvtool::LoadPackManifest(GetParam().json, folder.Path(), &w, &error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << "got: " << error;
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix, while the search above accepts its text anywhere in the message.
    EXPECT_EQ(error.rfind("manifest: ", 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(Table, PackManifestErrors, testing::ValuesIn(kBadManifests),
                         [](const testing::TestParamInfo<BadManifest>& info) {
                             std::string name;
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char can hold. As an example, "nine-slice v1"
                             // becomes nine_slice_v1.
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

}  // namespace
