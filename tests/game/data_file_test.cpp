#include "data_file_support.h"
#include "game/gen8.h"

namespace {

std::vector<uint8_t> Chunk(const char* tag, std::vector<uint8_t> body)
{
    std::vector<uint8_t> c(8 + body.size());
    const uint32_t n = uint32_t(body.size());
    std::memcpy(c.data(), tag, 4);
    std::memcpy(c.data() + 4, &n, 4);
    if (!body.empty()) std::memcpy(c.data() + 8, body.data(), body.size());
    return c;
}

std::vector<uint8_t> Form(std::vector<std::vector<uint8_t>> chunks, int sizeDelta = 0)
{
    std::vector<uint8_t> f = {'F', 'O', 'R', 'M', 0, 0, 0, 0};
    for (auto& c : chunks) f.insert(f.end(), c.begin(), c.end());
    uint32_t n = uint32_t(int64_t(f.size()) - 8 + sizeDelta);
    std::memcpy(f.data() + 4, &n, 4);
    return f;
}

// Guards: files that are no FORM container were started as empty games that
// never end; the reason the load gives names what is wrong with each.
TEST(DataFileContainer, ProblemOfEachNonContainerIsNamed)
{
    struct Case {
        std::vector<uint8_t> bytes;
        const char* problem;  // empty: a container
    };
    const std::vector<uint8_t> passwd = {'r', 'o', 'o', 't', ':', 'x', ':', '0', ':', '0', '\n'};
    const Case cases[] = {
        {{}, "the file is empty"},
        {{'F', 'O', 'R', 'M', 0}, "the file is cut short: 5 bytes, less than a FORM header"},
        {passwd, "its first four bytes are not \"FORM\""},
        {{'M', 'R', 'O', 'F', 0, 0, 0, 0}, "its first four bytes are not \"FORM\""},
        {Form({Chunk("GEN8", {1, 2})}, 1), "its FORM size says 11 bytes follow the header, the file holds 10 (cut short)"},
        {Form({Chunk("GEN8", {1, 2})}, -1), "its FORM size says 9 bytes follow the header, the file holds 10"},
        {Form({}), ""},
        {Form({Chunk("GEN8", {1, 2})}), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataFile_ContainerProblem(c.bytes.data(), c.bytes.size()), c.problem) << c.problem;
}

// Guards: a FORM size one byte short must read no chunk at all.
TEST_F(DataFileTest, FormSizeOneByteShortReadsNoChunk)
{
    Load(Form({Chunk("ZZZZ", {1, 2, 3, 4}), Chunk("GLOB", {1, 0, 0, 0, 7, 0, 0, 0})}, -1));
    std::string out, err;
    EXPECT_TRUE(ScanAndWalk(&out, &err));
    EXPECT_EQ(out.find("Process Chunk"), std::string::npos);
    EXPECT_TRUE(GLOB_CodeIndices().empty());
}

// Guards: an empty chunk is skipped even when its tag is unknown.
TEST_F(DataFileTest, EmptyUnknownChunkLogsOnlyItsProcessLine)
{
    Load(Form({Chunk("QQQQ", {})}));
    std::string out, err;
    EXPECT_TRUE(ScanAndWalk(&out, &err));
    EXPECT_NE(out.find("Process Chunk: QQQQ   0\n"), std::string::npos);
    EXPECT_EQ((out + err).find("unknown Chunk"), std::string::npos);
}

// Guards: an unknown tag fails the load but the chunks after it are read.
TEST_F(DataFileTest, UnknownTagBetweenKnownChunksIsLoggedAndTheWalkGoesOn)
{
    Load(Form({Chunk("GLOB", {1, 0, 0, 0, 3, 0, 0, 0}), Chunk("ZZZZ", {9, 9, 9, 9}),
               Chunk("KVEN", {2, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0})}));
    std::string out, err;
    EXPECT_FALSE(ScanAndWalk(&out, &err));
    const uint32_t word = 'Z' | 'Z' << 8 | 'Z' << 16 | uint32_t('Z') << 24;
    EXPECT_NE((out + err).find("unknown Chunk ZZZZ:" + std::to_string(int32_t(word)) + "\n"), std::string::npos);
    EXPECT_EQ(GLOB_CodeIndices(), std::vector<int32_t>({3}));
    EXPECT_EQ(KVEN_CodeIndices(), std::vector<int32_t>({4, 5}));
    EXPECT_NE(out.find("initialise everything!\n"), std::string::npos);
    EXPECT_NE(out.find("LoadGameData()\n"), std::string::npos);
}

struct HeaderCase {
    uint8_t version;
    uint32_t major;
    size_t roomOrderAt;
    bool speed;
};

// Guards: the room order moves with the format version; version-2 headers of
// version 14 and later carry the game speed after it.
TEST_F(DataFileTest, HeaderRoomOrderAndGameSpeedFollowTheVersion)
{
    const HeaderCase cases[] = {{8, 1, 100, false}, {10, 1, 104, false},
                                {13, 2, 124, false}, {14, 1, 128, false}, {14, 2, 128, true}, {17, 2, 128, true}};
    for (const HeaderCase& c : cases) {
        kvtool::DataFileWriter w;
        w.header.version = c.version;
        w.header.majorVersion = c.major;
        w.header.roomOrder = {4, 2, 9};
        w.header.gameSpeed = 45.0f;
        w.header.windowWidth = 640;
        w.header.projectName = "proj";
        Load(Build(w));
        std::string out, err;
        EXPECT_TRUE(ScanAndWalk(&out, &err)) << err;
        const GEN8Header& h = GEN8_Current();
        EXPECT_EQ(h.roomOrderAt, c.roomOrderAt) << int(c.version);
        EXPECT_EQ(GEN8_RoomOrder(), std::vector<int32_t>({4, 2, 9})) << int(c.version);
        EXPECT_EQ(h.hasGameSpeed, c.speed) << int(c.version);
        EXPECT_EQ(g_GameData.gameSpeed, c.speed ? 45.0 : 0.0) << int(c.version);
        EXPECT_EQ(g_GameData.windowWidth, c.version >= 8 ? 640 : 800);
        EXPECT_EQ(g_GameData.projectName, "proj");
        EXPECT_EQ(GameVersion2Flag, c.major >= 2);
        EXPECT_NE(out.find("InitZSLFunctions\n"), std::string::npos);
        FreeGameData();
        ClearBuiltinFunctions();
    }
}

// Guards: the version-14 game speed sits 44 bytes plus four per room after R.
TEST_F(DataFileTest, Version14GameSpeedIsReadAfterTheRoomOrder)
{
    kvtool::DataFileWriter w;
    w.header.version = 14;
    w.header.roomOrder = {1, 2};
    w.header.gameSpeed = 30.0f;
    auto bytes = Build(w);
    // GEN8 data starts at 16; the speed at 16 + 128 + 44 + 8.
    float speed;
    std::memcpy(&speed, bytes.data() + 16 + 128 + 44 + 8, 4);
    EXPECT_EQ(speed, 30.0f);
    Load(bytes);
    std::string out, err;
    ASSERT_TRUE(ScanAndWalk(&out, &err));
    EXPECT_EQ(GEN8_Current().gameSpeed, 30.0f);
}

TEST_F(DataFileTest, InAWindowClearsFullScreen)
{
    kvtool::DataFileWriter w;
    w.header.infoFlags = 0x1;
    g_CommandLine.inAWindow = true;
    Load(Build(w));
    std::string out, err;
    ASSERT_TRUE(ScanAndWalk(&out, &err));
    EXPECT_EQ(g_GameData.infoFlags, 0u);
}

// Mended: a truncated file ends with an error naming the chunk and offset.
TEST_F(DataFileTest, TruncatedFilesEndWithAClearErrorAndNoCrash)
{
    kvtool::DataFileWriter w;
    w.header.roomOrder = {0};
    kvtool::CodeSpec code{"main", "push.i 1\npop.v.i self.x\n", 0, 0, {}};
    ASSERT_GE(w.AddCode(code), 0);
    auto full = Build(w);
    for (size_t cut = 9; cut < full.size(); cut += 7) {
        std::vector<uint8_t> bytes(full.begin(), full.begin() + long(cut));
        uint32_t n = uint32_t(cut - 8);
        std::memcpy(bytes.data() + 4, &n, 4);  // a matching FORM size, truncated chunks
        Load(bytes);
        std::string out, err;
        EXPECT_FALSE(ScanAndWalk(&out, &err)) << cut;
        EXPECT_NE((out + err).find("Error on load\n"), std::string::npos) << cut;
        EXPECT_NE((out + err).find("chunk at offset"), std::string::npos) << cut;
        FreeGameData();
        ClearBuiltinFunctions();
    }
}

TEST_F(DataFileTest, HeaderTooShortForItsVersionIsAnError)
{
    std::vector<uint8_t> body(60, 0);
    body[1] = 14;  // version 14 needs 128 bytes and a room order
    Load(Form({Chunk("GEN8", body)}));
    std::string out, err;
    EXPECT_FALSE(ScanAndWalk(&out, &err));
    EXPECT_NE((out + err).find("GEN8 chunk at offset 16: header too short for its version"), std::string::npos);
}

}  // namespace
