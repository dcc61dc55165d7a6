// The code, function, variable and string tables of the game data file.
//
// FUNC and VARI list, for every function and variable name the bytecode
// refers to, a chain of places in the bytecode that receive the name's
// run-time index. The chains are untrusted: every step must land on a whole
// word inside the CODE chunk (the only region these readers write), and the
// number of steps over all names of a chunk is bounded by the words of CODE,
// so a looping chain cannot spin. Older files (format below 15) also have
// their opcodes renumbered in place (CodeTables_ConvertCode).
//
// Name resolution failures raise "Error on load\nUnable to find function %s\n"
// or "...variable %s\n" as a runtime error (the start-up ends the process);
// malformed data gives false and an error naming chunk and offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The new opcode for an old one (old & 0x1F).
uint8_t ConvertOldOpcode(uint8_t old);
// One old-format instruction word in its current numbering.
uint32_t ConvertOldInstruction(uint32_t word);

// CODE in the pre-scan: keeps the entry count and the offset table for the
// code objects and remembers the chunk as the region the patches may write.
[[nodiscard]] bool CODE_Scan(uint8_t* image, size_t imageSize, size_t data, uint32_t size, bool format15, std::string* error);
// CODE in the walk: converts the opcodes of old-format entries; checks the
// entries of new-format files.
[[nodiscard]] bool CODE_Load(uint8_t* image, size_t imageSize, bool format15, std::string* error);

// STRG in the pre-scan: installs the string table the interpreter reads.
[[nodiscard]] bool STRG_Scan(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);

[[nodiscard]] bool FUNC_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, bool format15, std::string* error);
// objectModel: the header's object-model flag ("arguments" is registered first).
[[nodiscard]] bool VARI_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, bool format15, bool objectModel,
               std::string* error);

// The counts the VARI chunk gave (the global object's slots).
int32_t VARI_GlobalCount();
int32_t VARI_InstanceCount();
// Whether a member id is the same in every run of the game: a built-in
// variable row, or an instance slot one of the chunk's names took when it was
// read. A name first used at run time takes the next free slot in the order
// that run uses names in.
bool VARI_IdIsFixed(int32_t id);

// Forgets the CODE region, the string table and the counts.
void CodeTables_Reset();
