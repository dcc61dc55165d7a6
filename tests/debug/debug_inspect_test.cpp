// The paused state and the breakpoints, watches and edits together, through
// the real program: a breakpoint in a script called from the room code; the
// paused state read then names the script's position, its Locals, the
// caller's frame with its own Locals and the call's argument; a list cell
// edited while paused reads back edited through a watch and the list's
// page, the paused state read after the edit is unchanged, and the game
// sees the edit.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "debug/debug_session.h"
#include "debug/wire_words.h"

namespace {

using debugsession::CodeIndex;
using debugsession::ExpectPausedAt;
using debugsession::ProgramsBuilt;
using debugsession::Reader;
using debugsession::Session;
using debugsession::WatchRequest;
using debugwire::Bytes;
using debugwire::U32;
using debugwire::Words;

constexpr uint32_t kMagic = 0xBE11C0DEu;

// A value as the debugger reads it: its kind and, for numbers, the number.
struct Value {
    uint32_t kind = 0xFFFFFFFFu;
    double number = 0;
    std::string text;
};

Value ReadValue(Reader& r)
{
    Value v;
    v.kind = r.U();
    switch (v.kind & 0x0FFFFFFFu) {
    case 0:    // real
    case 13: {  // bool
        const uint64_t bits = r.U64();
        std::memcpy(&v.number, &bits, 8);
        break;
    }
    case 1: v.text = r.S(); break;
    case 2:
    case 3: r.U64(); break;
    case 6:
        r.U64();
        r.U();
        break;
    case 7: v.number = static_cast<int32_t>(r.U()); break;
    case 10: v.number = static_cast<double>(static_cast<int64_t>(r.U64())); break;
    default: break;
    }
    return v;
}

void ReadInstanceRef(Reader& r)
{
    if (r.U() == 0xFFFFFFFFu) ReadValue(r);
}

std::vector<double> ReadNumbers(Reader& r)
{
    std::vector<double> out;
    const uint32_t n = r.U();
    for (uint32_t i = 0; i < n && i < 1000; ++i) out.push_back(ReadValue(r).number);
    return out;
}

// Locals: slot id -> number.
std::map<uint32_t, double> ReadVariables(Reader& r)
{
    std::map<uint32_t, double> out;
    const uint32_t n = r.U();
    for (uint32_t i = 0; i < n && i < 1000; ++i) {
        const uint32_t id = r.U();
        out[id] = ReadValue(r).number;
    }
    return out;
}

struct Frame {
    uint64_t code = 0;
    uint32_t pc = 0;
    std::vector<double> args;
    std::map<uint32_t, double> locals;
};

// The front of the paused state with Locals and the call stack asked.
struct PausedState {
    uint64_t code = 0;
    uint32_t offset = 0;
    std::map<uint32_t, double> locals;
    std::vector<double> callArgs;
    std::vector<Frame> frames;
};

bool ReadPausedState(const Session& s, PausedState* out)
{
    const Bytes state = s.Ask(Words({kMagic, 44, 20, DEBUG_COMMAND_PAUSED_STATE, 16 | 64}));
    Reader r{state, 12};
    if (state.size() < 40 || U32(state, 8) != uint32_t(DEBUG_COMMAND_PAUSED_STATE) || r.U() != 1u) return false;
    r.U();
    r.U64();
    out->code = r.U64();
    out->offset = r.U();
    ReadInstanceRef(r);  // self
    ReadInstanceRef(r);  // other
    out->locals = ReadVariables(r);
    if (r.U() != 0u) return false;  // no instance record asked
    out->callArgs = ReadNumbers(r);
    const uint32_t frames = r.U();
    for (uint32_t i = 0; i < frames && i < 100; ++i) {
        Frame f;
        f.code = r.U64();
        f.pc = r.U();
        ReadInstanceRef(r);
        ReadInstanceRef(r);
        f.args = ReadNumbers(r);
        f.locals = ReadVariables(r);
        out->frames.push_back(f);
    }
    return r.at <= state.size();
}

Value Watch(const Session& s, uint32_t id, const std::string& listing)
{
    const Bytes reply = s.Ask(WatchRequest(id, listing));
    Reader r{reply, 16};
    if (reply.size() < 24 || r.U() != id) return Value{};
    return ReadValue(r);
}

// The first item of a list, from its page (command 13, the list whole).
double FirstListItem(const Session& s, uint32_t list)
{
    const Bytes page = s.Ask(Words({kMagic, 44, 32, DEBUG_COMMAND_DS_PAGES, 1, 0, list, 0xFFFFFFFFu}));
    Reader r{page, 12};
    if (r.U() != 1u || r.U() != 0u || r.U() != list) return -1;
    r.U();
    r.U();
    if (r.U() < 1u) return -1;
    return ReadValue(r).number;
}

void ExpectTheBreakpointState(const PausedState& p, uint64_t inner, uint64_t room)
{
    EXPECT_EQ(p.code, inner);
    EXPECT_EQ(p.offset, 12u);
    // The script's own Locals: depth = 3.
    ASSERT_EQ(p.locals.size(), 1u);
    const uint32_t depth = p.locals.begin()->first;
    EXPECT_EQ(p.locals.begin()->second, 3.0);
    EXPECT_EQ(p.callArgs, std::vector<double>({7.0}));
    // One caller: the room code, after its call, with its own depth = 1.
    ASSERT_EQ(p.frames.size(), 1u);
    EXPECT_EQ(p.frames[0].code, room);
    EXPECT_EQ(p.frames[0].pc, 116u);  // the popz after the call at 108
    ASSERT_EQ(p.frames[0].locals.count(depth), 1u);
    EXPECT_EQ(p.frames[0].locals.at(depth), 1.0);
}

TEST(DebugInspect, AtABreakpointThePausedStateShowsFramesLocalsAndWhatAnEditChanged)
{
    if (!ProgramsBuilt()) GTEST_SKIP() << "korvelt and korvelt-pack are not built";
    Session s;
    ASSERT_TRUE(s.Start("inspect_game")) << s.Output();
    const Bytes data = s.Ask(Words({kMagic, 44, 16, DEBUG_COMMAND_GAME_DATA}));
    const uint32_t room = CodeIndex(data, "zsl_Room_rm_only_Create");
    const uint32_t inner = CodeIndex(data, "zsl_Script_scr_inner");
    ASSERT_NE(room, 0xFFFFFFFFu);
    ASSERT_NE(inner, 0xFFFFFFFFu);
    const uint64_t roomCode = uint64_t(room + 1) << 32, innerCode = uint64_t(inner + 1) << 32;
    // One breakpoint: the script's line after its Locals store.
    s.Send(Words({kMagic, 44, 36, DEBUG_COMMAND_BREAKPOINTS, 1, 12, inner + 1, 1, 0}));
    ASSERT_TRUE(s.WaitPaused(true)) << s.Output();
    ExpectPausedAt(s, innerCode, 12);
    PausedState before;
    ASSERT_TRUE(ReadPausedState(s, &before));
    ExpectTheBreakpointState(before, innerCode, roomCode);

    // The list's first cell, by a watch and by page: 10, then the edited 99.
    std::smatch m;
    std::string text;
    ASSERT_TRUE(s.WaitForOutput(std::regex("list ([0-9]+)\n"), &m, &text)) << text;
    const uint32_t listId = static_cast<uint32_t>(std::stoul(m[1].str()));
    const std::string cell = "push.i 0\nconv.i.v\npush.i " + std::to_string(listId) +
                             "\nconv.i.v\ncall.i ds_list_find_value, 2\nret.v\n";
    EXPECT_EQ(Watch(s, 5, cell).number, 10.0);
    EXPECT_EQ(FirstListItem(s, listId), 10.0);
    const double ninetyNine = 99.0;
    uint64_t bits = 0;
    std::memcpy(&bits, &ninetyNine, 8);
    const Bytes edit = s.Ask(Words({kMagic, 44, 44, DEBUG_COMMAND_SET_VARIABLE, 0, listId, 0, 0, 0,
                                    static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32)}));
    ASSERT_EQ(edit.size(), 16u);
    EXPECT_EQ(U32(edit, 12), 1u);
    EXPECT_EQ(FirstListItem(s, listId), 99.0);
    EXPECT_EQ(Watch(s, 5, cell).number, 99.0);

    // The next paused-state read: the same stop, frames and Locals.
    PausedState after;
    ASSERT_TRUE(ReadPausedState(s, &after));
    ExpectTheBreakpointState(after, innerCode, roomCode);

    // Resumed, the game reads the edited cell.
    s.Send(Words({kMagic, 44, 16, DEBUG_COMMAND_RESUME}));
    int status = -1;
    ASSERT_TRUE(s.Finish(&status)) << s.Output();
    const std::string all = s.Output();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << all;
    EXPECT_NE(all.find("cell 99\n"), std::string::npos) << all;
}

}  // namespace
