/*
 * Turns bytecode into readable text, one instruction at a time. PrintCodeListing walks the buffer,
 * while PrintListingLine decodes the word at an offset, appends the finished line and returns the
 * offset where the next one starts, so the walk advances by the size decoded from each word. A
 * column counter runs beside the text and must be raised with every field before the operand,
 * because the padding relies on it.
 */
#include "vm/listing.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/console.h"
#include "vm/builtin_registry.h"
#include "vm/opcodes.h"
#include "vm/script_debug_hooks.h"
#include "vm/string_handles.h"
#include "vm/variable_names.h"
#include "vm/vm_buffer.h"

namespace {

// Formats one piece into a 4,096-byte buffer and appends it.
[[gnu::format(printf, 2, 3)]] void ListingPrintf(std::string& text, const char* format, ...)
{
    // vsnprintf cuts the piece at 4,095 characters, so a longer string operand loses its tail and
    // its closing quote.
    char piece[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(piece, sizeof piece, format, args);
    va_end(args);
    text += piece;
}

// At or past the column nothing is added, so an overlong field pushes the rest of its line to the
// right.
void PadTo(std::string& text, int32_t& counter, int32_t column)
{
    if (counter < column) {
        text.append(static_cast<size_t>(column - counter), ' ');
        counter = column;
    }
}

}  // namespace

// No size is passed in, so the caller must make sure that the whole instruction, operand included,
// lies inside code.
int32_t PrintListingLine(std::string& text, const uint8_t* code, int32_t offset, tagIConsole* console)
{
    const size_t start = text.size();
    uint32_t word;
    std::memcpy(&word, code + offset, 4);
    const uint8_t byte = vm::OpcodeByte(word);
    const uint8_t type = vm::FirstType(word);
    const int32_t length = vm::InstructionSize(word);
    const uint8_t* operand = code + offset + 4;

    // The address column keeps its 8 digits: the low 32 bits of the address.
    ListingPrintf(text, "[%08x] %08x : ", static_cast<uint32_t>(reinterpret_cast<uintptr_t>(code + offset)),
                  static_cast<uint32_t>(offset));
    for (int32_t i = 0; i < length; ++i) ListingPrintf(text, "%02x", code[offset + i]);
    // The counter leaves out the 11 characters of the bracketed address and its space; its own 11
    // are the offset and " : ". A 4-byte instruction gives 11 + 8 = 19, so 17 spaces follow.
    int32_t counter = 11 + 2 * length;
    PadTo(text, counter, 36);

    const char* mnemonic = vm::OpcodeName(word);
    ListingPrintf(text, "%s", mnemonic);
    counter += static_cast<int32_t>(std::strlen(mnemonic));
    // With bit 0x20 set no suffix is printed; otherwise bit 0x80 chooses one suffix rather than
    // two. Each suffix counts as 2 columns, as in ".v".
    if ((byte & 0x80) && !(byte & 0x20)) {
        ListingPrintf(text, "%s", vm::TypeSuffix(type));
        counter += 2;
    } else if (!(byte & 0x80) && !(byte & 0x20)) {
        ListingPrintf(text, "%s%s", vm::TypeSuffix(type), vm::TypeSuffix(vm::SecondType(word)));
        counter += 4;
    }
    PadTo(text, counter, 46);

    // This value sits in the instruction word itself, so the case is taken before any operand
    // bytes are considered.
    if (byte == vm::opbyte::kPushInt16) {
        ListingPrintf(text, "%d", vm::Immediate(word));
    } else if (vm::HasOperand(word)) {
        switch (type) {
        case vm::kTypeDouble: {
            double d;
            // The operands are copied out with memcpy because nothing here guarantees their
            // alignment in the byte stream.
            std::memcpy(&d, operand, 8);
            ListingPrintf(text, "%f", d);
            break;
        }
        case vm::kTypeFloat: {
            float f;
            std::memcpy(&f, operand, 4);
            ListingPrintf(text, "%f", static_cast<double>(f));
            break;
        }
        case vm::kTypeInt32: {
            int32_t i;
            std::memcpy(&i, operand, 4);
            // Only a call whose number lies below kScriptFunctionBase is looked up by name; other
            // integers, and calls without a record, print as numbers.
            const BuiltinFunction* record =
                vm::HandlerIndex(word) == vm::kOpCall && i >= 0 && i < kScriptFunctionBase ? BuiltinFunctionAt(i)
                                                                                           : nullptr;
            if (record)
                ListingPrintf(text, "%s", record->name);
            else
                ListingPrintf(text, "%d", i);
            break;
        }
        case vm::kTypeInt64: {
            int64_t l;
            std::memcpy(&l, operand, 8);
            ListingPrintf(text, "%lld", static_cast<long long>(l));
            break;
        }
        case vm::kTypeBool: {
            int32_t b;
            std::memcpy(&b, operand, 4);
            ListingPrintf(text, "%s", b == 1 ? "true" : "false");
            break;
        }
        case vm::kTypeVariable: {
            uint32_t ref;
            std::memcpy(&ref, operand, 4);
            // Without bit 0x20000000 no name is looked up. With it, the low 27 bits are the id,
            // and bit 0x40000000 moves the scope up by 100000: an immediate of 3 becomes 100003.
            if (ref & 0x20000000u) {
                const int32_t scope = vm::Immediate(word) + ((ref & 0x40000000u) ? 100000 : 0);
                ListingPrintf(text, "$%s$", VariableNameFromId(nullptr, scope, static_cast<int32_t>(ref & 0x7FFFFFF)));
            } else {
                ListingPrintf(text, "$unknown$");
            }
            break;
        }
        case vm::kTypeString:
        case vm::kTypeDebugString: {
            int32_t index;
            std::memcpy(&index, operand, 4);
            const char* s = type == vm::kTypeString ? VM_StringTableText(index) : Script_DebugStringText(index);
            ListingPrintf(text, "\"%s\"", s ? s : "");
            break;
        }
        case vm::kTypeImmediate:
            ListingPrintf(text, "%d", vm::Immediate(word));
            break;
        default:
            break;
        }
    } else if (byte & 0x20) {
        // Branch distances count 4-byte words from the branch's own offset: -3 at 0x40 leads to
        // 0x40 - 12 = 0x34.
        ListingPrintf(text, "0x%08x", static_cast<uint32_t>(offset + 4 * vm::BranchOffset(word)));
    }
    text += "\n";
    // Text may already hold earlier lines, so output begins at start. Going through "%s" keeps
    // percent signs in operands from being read as formats.
    if (console) console->Output("%s", text.c_str() + start);
    return offset + length;
}

void PrintCodeListing(const char* name, const VMBuffer* buffer, tagIConsole* console)
{
    (void)name;
    if (!buffer || !buffer->code) return;
    std::string text;
    // The condition guarantees a full instruction word to decode; a tail shorter than 4 bytes is
    // not listed.
    for (int32_t offset = 0; offset + 4 <= buffer->size;) {
        text.clear();
        offset = PrintListingLine(text, buffer->code, offset, console);
    }
}
