// Effect descriptions: the JSON rules for kinds, targets, parameter blocks
// and malformed items; FEDS chunks written by the tools' emitter and read
// back (with bad entries); "_info" globals and default descriptions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/global_object.h"
#include "core/object_base.h"
#include "data_file_writer.h"
#include "effects_chunk_writer.h"
#include "game/data_file.h"
#include "gfx/effect_info.h"
#include "objmodel/standard_setup.h"
#include "support/raised_message.h"
#include "support/recording_console.h"
#include "vm/variable_names.h"

namespace {

using testsupport::ConsoleCapture;
using testsupport::RecordingConsole;

// Follows effect descriptions from JSON text to the records kept in the EffectsManager map. Some
// tests parse text straight into a record; others let GetEffectInfo find or make one by name, or
// load a FEDS chunk from a file image built in memory. The map is static and shared by all tests,
// so it is emptied before and after each one, and record pointers taken from it are good only
// until then.
class EffectInfoTest : public testing::Test {
protected:
    void SetUp() override { EffectsManager::FreeDescriptions(); }
    void TearDown() override { EffectsManager::FreeDescriptions(); }

    EffectInfo Parse(const std::string& json)
    {
        EffectInfo info;
        EffectsManager::ParseEffectInfo(&info, json.c_str());
        return info;
    }
    // A description with one parameter given as a JSON object text.
    EffectParam ParseParam(const std::string& param)
    {
        // Wraps the parameter in a complete description so that it goes through the normal parse.
        // If the parameter was rejected, the count check reports it and an empty record is
        // returned, so the callers never index an empty list.
        EffectInfo info = Parse(R"({"name":"p","type":"filter","parameters":[)" + param + "]}");
        EXPECT_EQ(info.ParameterCount(), 1);
        return info.parameters.empty() ? EffectParam{} : info.parameters[0];
    }
};

struct KindCase {
    const char* json;
    int32_t kind;
    const char* target;
};

TEST_F(EffectInfoTest, KindAndTargetFollowTheTypeText)
{
    // The target is the name with "_shader" added, except for type "effect", which keeps the bare
    // name. The suffix therefore also appears when the type is unknown, absent or not a string.
    const KindCase cases[] = {
        {R"({"name":"blur","type":"filter"})", kEffectKindFilter, "blur_shader"},
        {R"({"name":"glow","type":"effect"})", kEffectKindEffect, "glow"},
        {R"({"name":"odd","type":"other"})", kEffectKindNone, "odd_shader"},
        // Without a string type the kind stays 0.
        {R"({"name":"none"})", kEffectKindNone, "none_shader"},
        {R"({"name":"num","type":2})", kEffectKindNone, "num_shader"},
    };
    for (const KindCase& c : cases) {
        EffectInfo info = Parse(c.json);
        EXPECT_EQ(info.kind, c.kind) << c.json;
        // The target is checked before it is dereferenced, since a description may leave its texts
        // null.
        ASSERT_TRUE(info.target) << c.json;
        EXPECT_EQ(*info.target, c.target) << c.json;
    }
}

TEST_F(EffectInfoTest, NamesAreCopiedAndAbsentOnesStayNull)
{
    EffectInfo info = Parse(R"({"name":"blur","displayname":"Blur it","type":"filter"})");
    ASSERT_TRUE(info.name && info.displayName);
    EXPECT_EQ(*info.name, "blur");
    EXPECT_EQ(*info.displayName, "Blur it");
    // Absent names must stay null and not become empty strings, so that callers can tell the two
    // apart.
    EffectInfo bare = Parse(R"({"type":"filter"})");
    EXPECT_FALSE(bare.name);
    EXPECT_FALSE(bare.displayName);
}

TEST_F(EffectInfoTest, TextThatIsNotAnObjectLeavesAnEmptyRecord)
{
    // These texts are valid JSON, so nothing is raised; they just hold no members to read. Text
    // that cannot be parsed, the empty string included, takes the raising path instead.
    for (const char* json : {"[1,2]", "5", "\"text\""}) {
        EffectInfo info = Parse(json);
        EXPECT_FALSE(info.name) << json;
        EXPECT_EQ(info.kind, kEffectKindNone) << json;
        EXPECT_EQ(info.ParameterCount(), 0) << json;
    }
}

TEST_F(EffectInfoTest, MalformedJsonRaisesParseError)
{
    for (const char* json : {"{", "{\"name\":}", "", "nul"}) {
        EffectInfo info;
        EXPECT_EQ(testsupport::RaisedMessage([&] { EffectsManager::ParseEffectInfo(&info, json); }),
                  "JSON parse error")
            << json;
    }
}

TEST_F(EffectInfoTest, FloatDefaultsFillAZeroedBlockOfTheTotal)
{
    // The block is sized from the elements and not from the list: 4 floats of 4 bytes make 16. The
    // list gives three values, and the fourth stays zero.
    EffectParam p = ParseParam(R"({"name":"colour","type":"float","elements":4,"defaults":[1,0,0]})");
    EXPECT_EQ(p.type, kEffectParamTypeFloat);
    ASSERT_TRUE(p.defaults.present);
    ASSERT_EQ(p.defaults.bytes.size(), 16u);
    const float expected[4] = {1, 0, 0, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.defaults.Float(i), expected[i]) << i;
}

TEST_F(EffectInfoTest, ExtraDefaultsBeyondTheTotalAreIgnored)
{
    EffectParam p = ParseParam(R"({"name":"v","type":"int","elements":2,"arraysize":2,"defaults":[1,2,3,4,5,6]})");
    // The total is elements times array size, 2 * 2 = 4, so 5 and 6 from the list of six must not
    // be written past the 16-byte block.
    ASSERT_EQ(p.Total(), 4);
    ASSERT_EQ(p.defaults.bytes.size(), 16u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.defaults.Int(i), i + 1);
}

struct SingleDefaultCase {
    const char* param;
    bool present;
    size_t bytes;
    // Compared only when a default is expected to be present, since without one there is no block
    // to read.
    int32_t first;
};

TEST_F(EffectInfoTest, ASingleDefaultCountsOnlyForOneElementThatIsNotAnArray)
{
    // A lone value is accepted only when exactly one element is meant. With two elements or an
    // array of three it is dropped rather than repeated, and the block stays absent. A list works
    // for any size, under either key.
    const SingleDefaultCase cases[] = {
        {R"({"name":"n","type":"int","elements":1,"default":5})", true, 4, 5},
        {R"({"name":"n","type":"int","elements":2,"default":5})", false, 0, 0},
        {R"({"name":"n","type":"int","elements":1,"arraysize":3,"default":5})", false, 0, 0},
        // "defaults" that is not an array falls back to "default".
        {R"({"name":"n","type":"int","elements":1,"defaults":7,"default":5})", true, 4, 5},
        // "default" given as an array is read like "defaults".
        {R"({"name":"n","type":"int","elements":2,"default":[8,9]})", true, 8, 8},
        {R"({"name":"n","type":"int","elements":1})", false, 0, 0},
    };
    for (const SingleDefaultCase& c : cases) {
        EffectParam p = ParseParam(c.param);
        EXPECT_EQ(p.defaults.present, c.present) << c.param;
        EXPECT_EQ(p.defaults.bytes.size(), c.bytes) << c.param;
        if (c.present) {
            EXPECT_EQ(p.defaults.Int(0), c.first) << c.param;
        }
    }
}

TEST_F(EffectInfoTest, LimitsReadOnlyFloatAndIntValues)
{
    // The limits of a float parameter are read element by element like its defaults.
    EffectParam f = ParseParam(R"({"name":"a","type":"float","elements":2,"min":[-1,-2],"max":[3,4]})");
    ASSERT_TRUE(f.min.present && f.max.present);
    EXPECT_EQ(f.min.Float(1), -2.0f);
    EXPECT_EQ(f.max.Float(0), 3.0f);
    // Other types still get a block of the right size, but its content stays at zero: the bool's
    // limits of 1 are stored as 0, and the sampler's text is left empty.
    EffectParam b = ParseParam(R"({"name":"b","type":"bool","elements":1,"min":1,"max":[1]})");
    ASSERT_TRUE(b.min.present && b.max.present);
    EXPECT_EQ(b.min.bytes, std::vector<uint8_t>{0});
    EXPECT_EQ(b.max.bytes, std::vector<uint8_t>{0});
    EffectParam s = ParseParam(R"({"name":"s","type":"sampler","elements":1,"min":"spr"})");
    ASSERT_TRUE(s.min.present);
    EXPECT_EQ(s.min.texts, std::vector<std::string>{""});
}

TEST_F(EffectInfoTest, OversizedParametersGetNoValueBlocks)
{
    // 100000000 * 20 elements of 4 bytes would be 8000000000 bytes, more than 32 bits can count.
    // The element count is kept as written, but no block is made even though defaults and min are
    // given, so users must look at present and not at the counts.
    EffectParam p = ParseParam(R"({"name":"big","type":"float","elements":100000000,"arraysize":20,"defaults":[1],"min":[0]})");
    EXPECT_EQ(p.elements, 100000000);
    EXPECT_FALSE(p.defaults.present);
    EXPECT_FALSE(p.min.present);
    EXPECT_TRUE(p.defaults.bytes.empty());
    // A large but acceptable size: 4 * 16384 = 65536 elements, 262144 bytes, nearly all of them
    // zero since the list has one value.
    EffectParam q = ParseParam(R"({"name":"ok","type":"float","elements":4,"arraysize":16384,"defaults":[1]})");
    EXPECT_TRUE(q.defaults.present);
    EXPECT_EQ(q.defaults.bytes.size(), 4u * 65536u);
}

TEST_F(EffectInfoTest, BoolAndSamplerDefaults)
{
    // Bools take one byte per element, and JSON numbers are accepted beside true. Sampler defaults
    // are kept as texts instead of bytes.
    EffectParam b = ParseParam(R"({"name":"b","type":"bool","elements":3,"defaults":[true,0,1]})");
    EXPECT_EQ(b.defaults.bytes, (std::vector<uint8_t>{1, 0, 1}));
    EffectParam s = ParseParam(R"({"name":"tex","type":"sampler","elements":1,"default":"spr_noise"})");
    EXPECT_EQ(s.type, kEffectParamTypeSampler);
    EXPECT_EQ(s.defaults.texts, std::vector<std::string>{"spr_noise"});
}

TEST_F(EffectInfoTest, UnknownParameterTypesAreTypeZeroWithoutValues)
{
    // An unknown type, a missing one and one that is not a string all end the same way: the
    // parameter is kept, but without a known element size its default has no bytes.
    for (const char* param : {R"({"name":"x","type":"vec9","elements":1,"default":1})",
                              R"({"name":"x","elements":1,"default":1})",
                              R"({"name":"x","type":4,"elements":1,"default":1})"}) {
        EffectParam p = ParseParam(param);
        EXPECT_EQ(p.type, kEffectParamTypeAny) << param;
        EXPECT_TRUE(p.defaults.bytes.empty()) << param;
    }
}

TEST_F(EffectInfoTest, MalformedParametersAreSkippedWithALine)
{
    // The console is captured before parsing, as the complaint is written during the parse.
    RecordingConsole console;
    ConsoleCapture capture(DebugConsole, console);
    // The number 3 in the middle is left out, and the items around it keep their order, so an
    // index into the parameters can differ from the index in the JSON. An object with nothing but
    // a name is well formed enough to be kept.
    EffectInfo info = Parse(R"({"name":"wave","type":"filter","parameters":[{"name":"a"},3,{"name":"b"}]})");
    ASSERT_EQ(info.ParameterCount(), 2);
    EXPECT_EQ(*info.parameters[0].name, "a");
    EXPECT_EQ(*info.parameters[1].name, "b");
    EXPECT_EQ(console.calls, std::vector<std::string>{"Malformed parameter in filter/effect wave\n"});
}

TEST_F(EffectInfoTest, ParametersThatAreNotAnArrayGiveNone)
{
    // An object in place of the list is ignored as a whole; its members are not taken as a
    // parameter.
    EXPECT_EQ(Parse(R"({"name":"w","type":"filter","parameters":{"name":"a"}})").ParameterCount(), 0);
}

// ---- the map, defaults and "_info" globals -----------------------------------------------------

struct DefaultCase {
    const char* name;
    int32_t kind;
    const char* target;
};

TEST_F(EffectInfoTest, NamesWithoutADescriptionGetDefaults)
{
    // The kind of a made-up description comes from the name alone: the prefix "_effect_" or
    // "effect_" makes an effect, everything else here a filter. The target then follows the same
    // suffix rule as for parsed text.
    const DefaultCase cases[] = {
        {"_effect_glow", kEffectKindEffect, "_effect_glow"},
        {"effect_ripple", kEffectKindEffect, "effect_ripple"},
        {"_filter_glow", kEffectKindFilter, "_filter_glow_shader"},
        {"anything", kEffectKindFilter, "anything_shader"},
    };
    for (const DefaultCase& c : cases) {
        EffectInfo* info = EffectsManager::GetEffectInfo(c.name);
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_EQ(info->kind, c.kind) << c.name;
        EXPECT_EQ(*info->target, c.target) << c.name;
        EXPECT_EQ(*info->name, c.name);
        EXPECT_EQ(*info->displayName, c.name);
        EXPECT_EQ(info->ParameterCount(), 0);
        // The second lookup must return the same pointer, which shows that the default was stored
        // and not built anew for each call.
        EXPECT_EQ(EffectsManager::GetEffectInfo(c.name), info) << "kept in the map";
    }
    EXPECT_EQ(EffectsManager::GetEffectInfo(nullptr), nullptr);
}

TEST_F(EffectInfoTest, InsertingANameAgainReplacesItsDescription)
{
    // The records are made with new and handed to the map; the test does not delete them. After
    // the second insert the first must not be used again, so only second is compared.
    auto* first = new EffectInfo();
    first->kind = kEffectKindFilter;
    EffectsManager::InsertEffectInfo("fx", first);
    auto* second = new EffectInfo();
    second->kind = kEffectKindEffect;
    EffectsManager::InsertEffectInfo("fx", second);
    EXPECT_EQ(EffectsManager::DescriptionCount(), 1);
    EXPECT_EQ(EffectsManager::FindEffectInfo("fx"), second);
}

TEST_F(EffectInfoTest, TheMapIsReusableAfterItIsEmptied)
{
    // Emptying must leave the map usable: the old entry is gone, a find does not create one, and
    // only GetEffectInfo makes it again.
    EffectsManager::GetEffectInfo("_filter_a");
    EffectsManager::FreeDescriptions();
    EXPECT_EQ(EffectsManager::DescriptionCount(), 0);
    EXPECT_EQ(EffectsManager::FindEffectInfo("_filter_a"), nullptr);
    EXPECT_NE(EffectsManager::GetEffectInfo("_filter_a"), nullptr);
    EXPECT_EQ(EffectsManager::DescriptionCount(), 1);
}

// Adds a stand-alone global object with one variable, "_filter_wave_info", so that the lookup of
// an effect's "_info" global can be tested both with a text and unset.
class InfoGlobalTest : public EffectInfoTest {
protected:
    void SetUp() override
    {
        EffectInfoTest::SetUp();
        saved_ = GlobalObject;
        // The variable tables are reset before the name is added, so the slot number is small and
        // belongs to the tables that the lookup will read.
        ResetVariableTables(4, 4);
        slot_ = FindOrAddInstanceVariable(nullptr, "_filter_wave_info");
        ASSERT_GE(slot_, 0);
        // Slots are indexed from 0, so slot_ + 1 of them are needed for slot_ to exist.
        global_ = QvObjectBase::Alloc(slot_ + 1, VALUE_UNSET, OBJECT_KIND_STRUCT, true);
        // Every slot is marked unset explicitly, because the test without a text depends on the
        // lookup seeing an unset value.
        for (int32_t i = 0; i <= slot_; ++i) {
            global_->slots[i].i64 = 0;
            global_->slots[i].flags = 0;
            global_->slots[i].kind = VALUE_UNSET;
        }
        GlobalObject = global_;
    }
    void TearDown() override
    {
        // The previous global object is put back before this one is freed, so that GlobalObject
        // never points at freed memory. The base teardown then empties the map.
        GlobalObject = saved_;
        global_->FreeNow(false);
        EffectInfoTest::TearDown();
    }
    QvObjectBase* saved_ = nullptr;
    QvObjectBase* global_ = nullptr;
    int32_t slot_ = -1;
};

TEST_F(InfoGlobalTest, AnInfoGlobalIsParsedAndReported)
{
    const char* json = R"({"name":"_filter_wave","type":"filter","parameters":[{"name":"amp","type":"float","elements":1,"default":2}]})";
    // GetEffectInfo looks for the effect name with "_info" added, so this text belongs to
    // "_filter_wave".
    StdSetString(&global_->slots[slot_], json);
    RecordingConsole console;
    ConsoleCapture capture(DebugConsole, console);
    EffectInfo* info = EffectsManager::GetEffectInfo("_filter_wave");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(*info->target, "_filter_wave_shader");
    ASSERT_EQ(info->ParameterCount(), 1);
    EXPECT_EQ(info->parameters[0].defaults.Float(0), 2.0f);
    // The report repeats the JSON text unchanged between a heading line and a final newline, and
    // is compared as a whole.
    EXPECT_EQ(console.text, std::string("Info string found for filter/effect \"_filter_wave\":\n") + json + "\n");
}

TEST_F(InfoGlobalTest, AnUnsetInfoGlobalGivesTheDefault)
{
    RecordingConsole console;
    ConsoleCapture capture(DebugConsole, console);
    EffectInfo* info = EffectsManager::GetEffectInfo("_filter_wave");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->ParameterCount(), 0);
    // An unset variable is treated like a missing one: a default description and no line on the
    // console.
    EXPECT_EQ(console.text, "");
}

// ---- the FEDS chunk ----------------------------------------------------------------------------

struct WrittenChunk {
    std::vector<uint8_t> image;
    // Position of the chunk's data from the start of the image; 0 means that no chunk was found,
    // since a chunk's header comes before its data.
    size_t chunk = 0;
    uint32_t size = 0;
};

// Builds a complete data file with the tools' writer and then finds the FEDS chunk by walking the
// image, so the reader is tested on what the writer really produces. Position and size are kept
// beside the image because the loader takes all of them.
WrittenChunk WriteEffects(std::vector<kvtool::EffectSpec> effects)
{
    kvtool::DataFileWriter w;
    kvtool::SetEffectsChunk(w, std::move(effects));
    WrittenChunk out;
    std::string error;
    EXPECT_TRUE(w.Build(&out.image, &error)) << error;
    ChunkWalker walker(out.image.data(), out.image.size());
    ChunkRef chunk;
    while (walker.Next(&chunk, &error)) {
        // Tags are four characters compared as raw bytes; other chunks in the file are passed
        // over.
        if (std::memcmp(chunk.tag, "FEDS", 4) != 0) continue;
        out.chunk = chunk.data;
        out.size = chunk.size;
        break;
    }
    EXPECT_NE(out.chunk, 0u) << "no FEDS chunk";
    return out;
}

bool LoadEffectChunk(const WrittenChunk& w, std::string* error)
{
    // The whole image goes in along with the chunk, because the offsets inside the chunk are
    // checked against the file.
    return FEDS_Load(w.image.data(), w.image.size(), w.chunk, w.size, error);
}

TEST_F(EffectInfoTest, WrittenChunkLoadsEveryDescription)
{
    WrittenChunk w = WriteEffects({{"_filter_blur", R"({"name":"_filter_blur","type":"filter"})"},
                                   {"_effect_rain", R"({"name":"_effect_rain","type":"effect"})"}});
    std::string error;
    ASSERT_TRUE(LoadEffectChunk(w, &error)) << error;
    // Checked before the lookups, and with FindEffectInfo used below instead of GetEffectInfo, so
    // a description the load missed cannot be hidden by a default.
    EXPECT_EQ(EffectsManager::DescriptionCount(), 2);
    EffectInfo* blur = EffectsManager::FindEffectInfo("_filter_blur");
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(*blur->target, "_filter_blur_shader");
    EffectInfo* rain = EffectsManager::FindEffectInfo("_effect_rain");
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(rain->kind, kEffectKindEffect);
}

TEST_F(EffectInfoTest, MalformedJsonInTheChunkStopsTheLoadNamingIt)
{
    // The parser raises on this text when called directly. Through the loader the same failure has
    // to come back as a false result, with the message naming both the chunk and the parse error.
    WrittenChunk w = WriteEffects({{"_filter_bad", "{\"name\":"}});
    std::string error;
    EXPECT_FALSE(LoadEffectChunk(w, &error));
    EXPECT_NE(error.find("FEDS"), std::string::npos) << error;
    EXPECT_NE(error.find("JSON parse error"), std::string::npos) << error;
}

struct DamageCase {
    const char* what;
    size_t at;  // from the chunk's data
    uint32_t value;
    const char* message;
};

TEST_F(EffectInfoTest, DamagedChunksFailWithChunkAndOffset)
{
    // The offsets walk along the chunk of a single effect: the count at 4, the offset of the entry
    // at 8, then the entry itself with its name at 12 and its text at 16. Each case spoils one
    // field and expects the message for that field, so the fields before it must still pass.
    const DamageCase cases[] = {
        {"count beyond the chunk", 4, 1000, "entry count exceeds the chunk"},
        {"entry outside the file", 8, 0xFFFFFFF0u, "entry outside the file"},
        {"name outside the file", 12, 0xFFFFFFF0u, "effect name outside the file"},
        {"text outside the file", 16, 0xFFFFFFF0u, "description text outside the file"},
    };
    for (const DamageCase& c : cases) {
        // A new image for every case, so that the damage of one does not carry over into the next.
        WrittenChunk w = WriteEffects({{"_filter_blur", R"({"name":"_filter_blur"})"}});
        // The one entry follows its offset table: chunk +12 name, +16 text.
        std::memcpy(w.image.data() + w.chunk + c.at, &c.value, 4);
        std::string error;
        EXPECT_FALSE(LoadEffectChunk(w, &error)) << c.what;
        EXPECT_NE(error.find("FEDS"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
    WrittenChunk w = WriteEffects({});
    std::string error;
    // The size is given as 4 although the chunk is longer, which ends it just before the count at
    // offset 4. The loader must go by the size it is told and not read on.
    EXPECT_FALSE(FEDS_Load(w.image.data(), w.image.size(), w.chunk, 4, &error));
    EXPECT_NE(error.find("entry count missing"), std::string::npos) << error;
}

}  // namespace
