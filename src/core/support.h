// Small support routines: the folder part of a path, the legacy
// '#'-as-newline conversion of dialog texts, a text copy and two numeric
// helpers. Texts are UTF-8; texts given back are new tracked blocks.
#pragma once

#include <cstddef>
#include <cstdint>

// The path up to its last '\' or '/', with that separator when keepSeparator
// is set; a new empty text when there is none or the part would be empty.
char* Filename_Path(const char* utf8Path, bool keepSeparator);

// In games older than major version 2 every '#' becomes a line feed and "\#"
// becomes '#'; newer games keep the text. Changes the text in place (it never
// grows) and gives its code-point count; 0 for null.
int Text_HashToNewline(char* utf8Text);

// A new tracked block holding the length bytes of text and a zero; null when
// the block cannot be had.
char* Text_Copy(const char* text, size_t length);

// The smallest power of two not below n; 0 for n = 0 and for n above 2^31.
uint32_t NextPowerOfTwo(uint32_t n);

bool Platform_IsBigEndian();
