// The bytecode listing: one console line per instruction, in the runtime's
// fixed column format (address and offset, raw bytes, mnemonic with type
// suffixes, operand). Names of built-ins and variables are resolved through
// the registry and the variable name table.
#pragma once

#include <cstdint>
#include <string>

class VMBuffer;
struct tagIConsole;

// Prints the listing of every instruction of the buffer from offset 0.
void PrintCodeListing(const char* name, const VMBuffer* buffer, tagIConsole* console);
// Appends one line (ending in "\n") to text, writes it to the console when one
// is given, and returns the offset of the next instruction.
int32_t PrintListingLine(std::string& text, const uint8_t* code, int32_t offset, tagIConsole* console);
