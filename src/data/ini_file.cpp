/*
 * Reads, edits and writes INI documents held in memory as linked lists of sections, each with a
 * list of keys. Text from a file or from the caller is parsed once and then dropped, so the lists
 * are what lookups and edits work on. New sections and keys go to the front, which makes the list
 * order the reverse of the text and lets a lookup find the latest of several equal names. Edits
 * only set the dirty flag; IniFile_Serialize is what writes the file, so changes not serialized
 * before IniFile_Destroy are lost.
 */
#include "data/ini_file.h"

#include <cstring>

#include "core/memory_manager.h"
#include "data/file_whole.h"

namespace {

// Comment openers count as blanks so that the loop in SkipBlanks enters on them and steps over the
// comment. ReadEntry also trims key ends with this test, so "rate;" before the '=' reads as
// "rate".
bool IsIniBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '#' || c == ';'; }

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Parser state lives in the document; these read it.
class IniParser {
public:
    explicit IniParser(IniFile& doc) : doc_(doc), text_(doc.text), length_(static_cast<int32_t>(doc.text.size())) {}

    void Run()
    {
        // A reference, so every step moves the document's own position. Keys before the first
        // section header are passed over, and a text without a header gives nothing.
        int32_t& pos = doc_.position;
        pos = 0;
        doc_.lineCounter = 0;
        // Steps over a UTF-8 byte order mark.
        if (length_ >= 3 && text_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
        if (!ReadSection()) return;
        while (pos < length_) {
            IniKey entry;
            const Entry got = ReadEntry(&entry);
            if (got == Entry::Stop) return;
            if (got == Entry::Got) {
                // The front section is the one ReadSection added last, so the key lands under the
                // header it follows.
                doc_.sections.front().keys.push_front(std::move(entry));
            } else if (pos < length_ && text_[pos] == '[') {
                if (!ReadSection()) return;
            }
        }
    }

private:
    enum class Entry { Got, None, Stop };

    // Comments run to the end of their line; the line end is taken whole
    // (CR LF, LF or CR) and counted once.
    void SkipBlanks()
    {
        // The line counter also steers the parser: ReadEntry compares it before and after this
        // call to learn whether a line end was crossed.
        int32_t& pos = doc_.position;
        while (pos < length_ && IsIniBlank(text_[pos])) {
            const char c = text_[pos];
            if (c == '#' || c == ';') {
                while (pos < length_ && !IsLineEnd(text_[pos])) ++pos;
                if (pos >= length_) return;
                if (text_[pos] == '\r') ++pos;
                if (pos < length_ && text_[pos] == '\n') ++pos;
                ++doc_.lineCounter;
            } else {
                if (c == '\n') ++doc_.lineCounter;
                ++pos;
            }
        }
    }

    bool ReadSection()
    {
        int32_t& pos = doc_.position;
        SkipBlanks();
        while (pos < length_ && text_[pos] != '[') ++pos;
        if (pos >= length_) return false;
        // The name is kept as written, so "[ a ]" gives " a " with its blanks. A header that is
        // never closed ends the parse; what was read before it stays.
        const size_t close = text_.find(']', static_cast<size_t>(pos) + 1);
        if (close == std::string::npos) return false;
        IniSection section;
        section.name = text_.substr(static_cast<size_t>(pos) + 1, close - static_cast<size_t>(pos) - 1);
        doc_.sections.push_front(std::move(section));
        pos = static_cast<int32_t>(close) + 1;
        return true;
    }

    Entry ReadEntry(IniKey* entry)
    {
        int32_t& pos = doc_.position;
        SkipBlanks();
        if (pos >= length_ || text_[pos] == '[') return Entry::None;
        const size_t equals = text_.find('=', static_cast<size_t>(pos));
        // Without a '=' in the rest of the text no further key can follow, so the parse ends here.
        if (equals == std::string::npos) {
            pos = length_;
            return Entry::Stop;
        }
        // Trims the end of the key: "speed  = 4" gives "speed".
        size_t keyEnd = equals;
        while (keyEnd > static_cast<size_t>(pos) && IsIniBlank(text_[keyEnd - 1])) --keyEnd;
        entry->key = text_.substr(static_cast<size_t>(pos), keyEnd - static_cast<size_t>(pos));
        pos = static_cast<int32_t>(equals) + 1;

        const int32_t line = doc_.lineCounter;
        SkipBlanks();
        // An empty value needs quotes: a="" gives a key with empty text, while a= followed by CR
        // LF gives no key. The position is then already past the line end, so Run goes on with
        // what follows.
        if (doc_.lineCounter != line) return Entry::None;  // no value on the key's line

        // Inside quotes ';', '#' and blanks belong to the value, and there are no escapes. The
        // value ends at the same quote character or at the line end, and the rest of the line is
        // dropped: "a;b" x gives a;b.
        if (pos < length_ && (text_[pos] == '"' || text_[pos] == '\'')) {
            const char quote = text_[pos++];
            const int32_t start = pos;
            while (pos < length_ && text_[pos] != quote && !IsLineEnd(text_[pos])) ++pos;
            entry->value = text_.substr(static_cast<size_t>(start), static_cast<size_t>(pos - start));
            while (pos < length_ && !IsLineEnd(text_[pos])) ++pos;
        } else {
            // Without quotes a comment ends the value and blanks before it are cut: speed = 4 ;
            // fast gives "4".
            const int32_t start = pos;
            while (pos < length_ && text_[pos] != ';' && text_[pos] != '#' && !IsLineEnd(text_[pos])) ++pos;
            int32_t end = pos;
            while (end > start && (text_[end - 1] == ' ' || text_[end - 1] == '\t')) --end;
            entry->value = text_.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
        }
        return Entry::Got;
    }

    IniFile& doc_;
    const std::string& text_;
    const int32_t length_;
};

bool LoadText(IniFile* document)
{
    if (!document->hasFileName) return false;
    const char* name = document->fileName.c_str();
    size_t size = 0;
    // The save area comes first, so a file the game has written hides the bundled one of the same
    // name.
    char* data = File_ExistsInSaveArea(name) ? File_LoadFromSaveArea(name, &size) : File_LoadFromBundle(name, &size);
    if (!data) return false;
    // The parser's positions are 32-bit.
    if (size > 0x7FFFFFFEu) size = 0x7FFFFFFE;
    document->text.assign(data, size);
    document->hasText = true;
    MemoryManager::Free(data);
    return true;
}

// Reads leading digits and ignores the rest: "12px" gives 12 and "abc" gives 0. Numbers out of
// range are held at the nearest limit, so "3000000000" gives 2147483647.
int32_t ParseInt(const char* text)
{
    const char* p = text;
    while (*p == ' ' || (*p >= 9 && *p <= 13)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    while (*p >= '0' && *p <= '9') {
        // Digits are added only while the value is at most 2147483648, so the 64-bit sum cannot
        // overflow. A larger value is already past both limits, and further digits would not
        // change the result.
        if (value <= 0x80000000LL) value = value * 10 + (*p - '0');
        ++p;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

// Gives a document even when the file is missing. It is then empty but keeps the name, so values
// set later can still be written there. The caller releases it with IniFile_Destroy.
IniFile* IniFile_Open(const char* utf8Name, bool loadNow)
{
    IniFile* document = new IniFile();
    if (utf8Name) {
        document->fileName = utf8Name;
        document->hasFileName = true;
    }
    if (loadNow) LoadText(document);
    IniFile_Parse(document);
    return document;
}

// Sections already in the document stay, with the new ones placed ahead of them; call
// IniFile_Clear first for a fresh start. hasText must be set before the parse, or the parse would
// load the file instead.
void IniFile_OpenFromText(IniFile* document, const char* text)
{
    document->text = text ? text : "";
    document->hasText = true;
    IniFile_Parse(document);
}

// The file name and the dirty flag go too, as the whole document is replaced by a default one.
void IniFile_Clear(IniFile* document)
{
    *document = IniFile();
}

// False only when no text is held and none can be loaded. Malformed text still gives true, with
// whatever could be read.
bool IniFile_Parse(IniFile* document)
{
    if (!document->hasText && !LoadText(document)) return false;
    IniParser(*document).Run();
    document->text.clear();
    document->text.shrink_to_fit();
    document->hasText = false;
    return true;
}

// Exact, case-sensitive match. The pointer stays valid while other sections are added or removed,
// since list nodes do not move.
IniSection* IniFile_FindSection(IniFile* document, const char* section)
{
    if (!document || !section) return nullptr;
    for (IniSection& s : document->sections) {
        if (s.name == section) return &s;
    }
    return nullptr;
}

// Searches only the first section of that name; keys of an equal-named section further down the
// list are not seen.
IniKey* IniFile_FindKey(IniFile* document, const char* section, const char* key)
{
    IniSection* s = IniFile_FindSection(document, section);
    if (!s || !key) return nullptr;
    for (IniKey& k : s->keys) {
        if (k.key == key) return &k;
    }
    return nullptr;
}

// The result points into the stored value, so it holds only until that key is changed or removed
// or the document goes. A key with an empty value gives "", not the default.
const char* IniFile_ReadString(IniFile* document, const char* section, const char* key, const char* defaultText)
{
    IniKey* k = IniFile_FindKey(document, section, key);
    return k ? k->value.c_str() : defaultText;
}

int32_t IniFile_ReadInt(IniFile* document, const char* section, const char* key, int32_t defaultValue)
{
    IniKey* k = IniFile_FindKey(document, section, key);
    return k ? ParseInt(k->value.c_str()) : defaultValue;
}

bool IniFile_SetValue(IniFile* document, const char* section, const char* key, const char* value)
{
    // Set before the command check below, because IniFile_Serialize writes only a dirty document.
    // A flush thus writes even when nothing else changed, provided the document has a file name.
    document->dirty = true;
    if (!section || !key) return false;
    // This section name is a command channel: nothing under it is stored.
    if (std::strcmp(section, "SYSTEM_COMMAND") == 0) {
        if (std::strcmp(key, "INI_FILE_FLUSH") == 0 && value && std::strcmp(value, "NOW") == 0) {
            IniFile_Serialize(document);
        }
        return true;
    }
    IniSection* s = IniFile_FindSection(document, section);
    if (!s) {
        document->sections.push_front(IniSection{section, {}});
        s = &document->sections.front();
    }
    IniKey* k = IniFile_FindKey(document, section, key);
    if (!k) {
        s->keys.push_front(IniKey{key, {}});
        k = &s->keys.front();
    }
    k->value = value ? value : "";
    return true;
}

bool IniFile_DeleteKey(IniFile* document, const char* section, const char* key)
{
    IniSection* s = IniFile_FindSection(document, section);
    if (!s || !key) return false;
    // A singly linked list erases the node after a given one, so before trails one step behind it.
    auto before = s->keys.before_begin();
    for (auto it = s->keys.begin(); it != s->keys.end(); before = it++) {
        if (it->key == key) {
            s->keys.erase_after(before);
            document->dirty = true;
            return true;
        }
    }
    return false;
}

// Removes the first match with all its keys. An equal-named section further down the list becomes
// the one that lookups find.
bool IniFile_DeleteSection(IniFile* document, const char* section)
{
    if (!document || !section) return false;
    auto before = document->sections.before_begin();
    for (auto it = document->sections.begin(); it != document->sections.end(); before = it++) {
        if (it->name == section) {
            document->sections.erase_after(before);
            document->dirty = true;
            return true;
        }
    }
    return false;
}

std::string IniFile_Serialize(IniFile* document)
{
    std::string out;
    for (const IniSection& s : document->sections) {
        out += '[';
        out += s.name;
        out += "]\r\n";
        for (const IniKey& k : s.keys) {
            out += k.key;
            // Always quoted, so that empty values and values with ';', '#' or outer blanks survive
            // the next parse.
            out += "=\"";
            out += k.value;
            out += "\"\r\n";
        }
    }
    if (document->dirty && document->hasFileName) {
        // A file that cannot be written is not reported.
        File_SaveToSaveArea(document->fileName.c_str(), out.data(), out.size());
        // Cleared whether or not the write worked, so the file is not tried again until another
        // change.
        document->dirty = false;
    }
    return out;
}

void IniFile_Destroy(IniFile* document)
{
    delete document;
}

// Replaces the text in *slot by a trimmed copy: "  ab " gives "ab" in a 3-byte block. Null text
// leaves the slot null, while text of blanks alone gives an empty string.
void String_AssignTrimmed(char** slot, const char* text)
{
    // The old block goes before text is read, so text must not point into it.
    MemoryManager::Free(*slot);
    *slot = nullptr;
    if (!text) return;
    size_t begin = 0, end = std::strlen(text);
    while (begin < end && static_cast<signed char>(text[begin]) <= 32) ++begin;
    while (end > begin && static_cast<signed char>(text[end - 1]) <= 32) --end;
    char* copy = static_cast<char*>(KV_ALLOC(end - begin + 1, false));
    if (!copy) return;
    if (end > begin) std::memcpy(copy, text + begin, end - begin);
    copy[end - begin] = 0;
    *slot = copy;
}
