#include "vm/opcodes.h"

namespace vm {

namespace {

struct TypeInfo {
    const char* suffix;
    int8_t operandSize;
    int8_t stackSize;
};

constexpr TypeInfo kTypes[16] = {
    {".d", 8, 8}, {".f", 4, 4}, {".i", 4, 4}, {".l", 8, 8}, {".b", 4, 4}, {".v", 4, 16},
    {".s", 4, 4}, {".ds", 4, 0}, {".~", 0, 0}, {".u", 0, 0}, {"", 0, 0}, {"", 0, 0},
    {"", 0, 0},   {"", 0, 0},    {"", 0, 0},   {".e", 0, 0},
};

const char* ByteName(uint8_t b)
{
    switch (b) {
    case opbyte::kPush: return "push";
    case opbyte::kPushV: return "pushv";
    case opbyte::kPushLocal: return "push.l";
    case opbyte::kPushGlobal: return "push.g";
    case opbyte::kPushBuiltin: return "push.b";
    case opbyte::kPushInt16: return "push.i";
    case opbyte::kPop: return "pop";
    case opbyte::kPopV: return "popv";
    case opbyte::kDup: return "dup";
    case opbyte::kConv: return "conv";
    case opbyte::kMul: return "mul";
    case opbyte::kDiv: return "div";
    case opbyte::kRem: return "rem";
    case opbyte::kMod: return "mod";
    case opbyte::kAdd: return "add";
    case opbyte::kSub: return "sub";
    case opbyte::kAnd: return "and";
    case opbyte::kOr: return "or";
    case opbyte::kXor: return "xor";
    case opbyte::kNeg: return "neg";
    case opbyte::kNot: return "not";
    case opbyte::kShl: return "shl";
    case opbyte::kShr: return "shr";
    case opbyte::kSet: return "set";
    case opbyte::kB: return "b";
    case opbyte::kBt: return "bt";
    case opbyte::kBf: return "bf";
    case opbyte::kCall:
    case opbyte::kCallV: return "call";
    case opbyte::kPushEnv: return "pushenv";
    case opbyte::kPopEnv: return "popenv";
    case opbyte::kRet: return "ret";
    case opbyte::kExit: return "exit";
    case opbyte::kPopz: return "popz";
    default: return "unknown";
    }
}

const char* BreakName(int16_t code)
{
    switch (code) {
    case kBreakChkIndex: return "chkindex";
    case kBreakPushAF: return "pushaf";
    case kBreakPopAF: return "popaf";
    case kBreakPushAC: return "pushac";
    case kBreakSetOwner: return "setowner";
    case kBreakIsStaticOk: return "isstaticok";
    case kBreakSetStatic: return "setstatic";
    case kBreakSaveARef: return "savearef";
    case kBreakRestoreARef: return "restorearef";
    default: return "break";
    }
}

}  // namespace

int32_t OperandSize(uint32_t type)
{
    return kTypes[type & 0xF].operandSize;
}

int32_t StackItemSize(uint32_t type)
{
    return kTypes[type & 0xF].stackSize;
}

const char* TypeSuffix(uint32_t type)
{
    return kTypes[type & 0xF].suffix;
}

const char* OpcodeName(uint32_t word)
{
    uint8_t b = OpcodeByte(word);
    if (b == opbyte::kBreak) return BreakName(Immediate(word));
    return ByteName(b);
}

}  // namespace vm
