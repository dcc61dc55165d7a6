// IniFile: an in-memory INI document of named sections holding key/value
// texts, with a tolerant parser and a writer.
//
// Order: a section or key met while parsing, or added by a write, goes to the
// front of its list; lookups take the first match. So of two sections (or two
// keys of a section) with one name the one later in the file wins, and the
// document is written back in the reverse of the order it was read in.
// Names compare byte for byte, case-sensitively.
//
// The writer always emits "[name]\r\n" and "key=\"value\"\r\n". A document is
// written (to the save area, under the name it was opened with) only when it
// is dirty: something was set or deleted since the last write. A document
// made from a text has no name and is never written. Loading never fails: a
// missing file is an empty document that keeps its name.
#pragma once

#include <cstdint>
#include <forward_list>
#include <string>

struct IniKey {
    std::string key;
    std::string value;
};

struct IniSection {
    std::string name;
    std::forward_list<IniKey> keys;
};

class IniFile {
public:
    std::string fileName;
    bool hasFileName = false;
    std::string text;  // the raw text while it waits to be parsed
    bool hasText = false;
    std::forward_list<IniSection> sections;
    int32_t position = 0;
    int32_t lineCounter = 0;
    bool dirty = false;
};

// A new document for the name (a null name gives a document without one);
// the text comes from the save area when the file is there, else from the
// game folder, and is parsed.
IniFile* IniFile_Open(const char* utf8Name, bool loadNow);
void IniFile_OpenFromText(IniFile* document, const char* text);
// Every field empty: no sections, no name, not dirty.
void IniFile_Clear(IniFile* document);
// False when no text could be loaded. The text is freed afterwards.
bool IniFile_Parse(IniFile* document);

IniSection* IniFile_FindSection(IniFile* document, const char* section);
IniKey* IniFile_FindKey(IniFile* document, const char* section, const char* key);
// The stored value or the default (which may be null).
const char* IniFile_ReadString(IniFile* document, const char* section, const char* key, const char* defaultText);
// The stored value as a decimal integer (leading white space and a sign
// allowed, stopping at the first non-digit, 0 without digits, clamped to
// the 32-bit range), or the default.
int32_t IniFile_ReadInt(IniFile* document, const char* section, const char* key, int32_t defaultValue);
// Section "SYSTEM_COMMAND" is a command: key "INI_FILE_FLUSH" with value
// "NOW" writes the document at once; nothing is stored. False for a missing
// section name or key (the document is dirty all the same).
bool IniFile_SetValue(IniFile* document, const char* section, const char* key, const char* value);
bool IniFile_DeleteKey(IniFile* document, const char* section, const char* key);
bool IniFile_DeleteSection(IniFile* document, const char* section);
// The document's text; a dirty named document is written first.
std::string IniFile_Serialize(IniFile* document);
void IniFile_Destroy(IniFile* document);

// Frees the tracked text in the slot and stores a tracked copy of text
// without its leading and trailing bytes that, read as signed 8-bit numbers,
// are 32 or less (so bytes 0x80..0xFF at the ends go too). Null text gives a
// null slot.
void String_AssignTrimmed(char** slot, const char* text);
