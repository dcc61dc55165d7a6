// Built-in handlers of the file family: each checks its arguments, calls the
// file slots or the INI document, and converts the result. Runtime errors
// are raised here, never in the engine code; RaiseRuntimeError returns only
// while errors are suppressed, so every raise is followed by a return.
#include "data/builtins_file.h"

#include <cstdio>
#include <string>

#include "core/value.h"
#include "data/builtins_file_common.h"
#include "data/builtins_file_system.h"
#include "data/builtins_http.h"
#include "data/builtins_json.h"
#include "data/file_handles.h"
#include "data/file_slots.h"
#include "data/ini_file.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "vm/value_conversions.h"

namespace {

// At most one INI document is open at a time, and this pointer owns it; null means none. Whoever
// destroys the document must also reset the pointer, since every INI handler decides by it whether
// there is something to work on.
IniFile* s_iniFile = nullptr;

using file_builtins::ArgString;
using file_builtins::SetFileText;

std::string Format(const char* format, double value)
{
    // The first call writes nothing and returns the length without the terminator. For "%g " and
    // 2.5 that is 4, so the string gets four characters and the second call is given a size of 5;
    // the closing zero lands on the string's own terminator. The format must consume exactly one
    // double. An error or an empty text gives an empty string.
    const int length = std::snprintf(nullptr, 0, format, value);
    if (length <= 0) return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, value);
    return text;
}

void SetOpenResult(RValue& result, int32_t slot)
{
    // The result is stored before the raise, so the script still sees -1 when errors are
    // suppressed and the raise returns. Every other slot value is passed on unchanged.
    SetReal(result, slot == kFileNoFreeSlot ? -1 : slot);
    if (slot == kFileNoFreeSlot) RaiseRuntimeError("Cannot open another file (maximum exceeded).");
}

// ---- binary files ----------------------------------------------------------

LoadSaveFile* OpenBinary(RValue* args)
{
    // Null is returned only after the error has been raised, so callers just test the pointer and
    // leave.
    LoadSaveFile* file = FileBin_Handle(GetArgInt32(args, 0));
    if (!file) RaiseRuntimeError("File is not opened.");
    return file;
}

void F_FileBinOpen(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const char* name = GetArgString(args, 0);
    SetOpenResult(result, FileBin_Open(name, GetArgInt32(args, 1)));
}

void F_FileBinRewrite(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (!FileBin_Rewrite(GetArgInt32(args, 0))) RaiseRuntimeError("Trying to rewrite unopened file.");
}

void F_FileBinClose(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (!FileBin_Close(GetArgInt32(args, 0))) RaiseRuntimeError("Trying to close unopened file.");
}

void F_FileBinPosition(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (LoadSaveFile* file = OpenBinary(args)) SetReal(result, static_cast<double>(LoadSaveFile_Tell(file)));
}

void F_FileBinSize(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (LoadSaveFile* file = OpenBinary(args)) SetReal(result, static_cast<double>(FileBin_Size(file)));
}

void F_FileBinSeek(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The offset is read as 64 bits, so positions past 2147483647 can be reached.
    if (LoadSaveFile* file = OpenBinary(args)) LoadSaveFile_Seek(file, GetArgInt64(args, 1), 0);
}

void F_FileBinReadByte(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    LoadSaveFile* file = OpenBinary(args);
    if (!file) return;
    // The mode is kept per slot and not in the file object, so the slot number is read again.
    // Reading is allowed in modes 0 and 2, writing in 1 and 2.
    const int32_t mode = FileBin_Mode(GetArgInt32(args, 0));
    uint8_t byte = 0;
    // The mode is tested first, so in a mode without reading the file is not touched and its
    // position does not move. A wrong mode and a read that yields no byte, as at the end of the
    // file, raise the same error.
    if ((mode != 0 && mode != 2) || LoadSaveFile_Read(&byte, 1, 1, file) != 1) {
        RaiseRuntimeError("Error reading byte.");
        return;
    }
    SetReal(result, byte);
}

void F_FileBinWriteByte(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    LoadSaveFile* file = OpenBinary(args);
    if (!file) return;
    const int32_t mode = FileBin_Mode(GetArgInt32(args, 0));
    // In a mode without writing the call returns quietly; only reading raises an error for the
    // wrong mode.
    if (mode != 1 && mode != 2) return;
    // Only the low eight bits are written: 256 is stored as 0, 300 as 44 and -1 as 255.
    const uint8_t byte = static_cast<uint8_t>(GetArgInt32(args, 1) & 0xFF);
    LoadSaveFile_Write(&byte, 1, 1, file);
}

// ---- text files ------------------------------------------------------------

LoadSaveFile* TextReader(RValue* args)
{
    // Readers and writers are looked up by separate functions, each with its own message. As with
    // binary files, null means the error has already been raised.
    LoadSaveFile* file = FileText_Reader(GetArgInt32(args, 0));
    if (!file) RaiseRuntimeError("File is not opened for reading.");
    return file;
}

LoadSaveFile* TextWriter(RValue* args)
{
    LoadSaveFile* file = FileText_Writer(GetArgInt32(args, 0));
    if (!file) RaiseRuntimeError("File not opened for writing.");
    return file;
}

void F_FileTextOpenFromString(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const bool isString = argc > 0 && args[0].Kind() == VALUE_STRING;
    // An argument that is not a string becomes null instead of going through GetArgString, so the
    // slot code decides what to do with it.
    SetOpenResult(result, FileText_OpenFromString(isString ? GetArgString(args, 0) : nullptr));
}

void F_FileTextOpenRead(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetOpenResult(result, FileText_OpenRead(GetArgString(args, 0)));
}

void F_FileTextOpenWrite(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetOpenResult(result, FileText_OpenWrite(GetArgString(args, 0)));
}

void F_FileTextOpenAppend(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetOpenResult(result, FileText_OpenAppend(GetArgString(args, 0)));
}

void F_FileTextClose(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (!FileText_Close(GetArgInt32(args, 0))) RaiseRuntimeError("Trying to close text file that has not been opened.");
}

void F_FileTextReadString(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The returned text is a temporary that lives until the end of this statement, so its pointer
    // is good for the SetFileText call and no longer.
    if (LoadSaveFile* file = TextReader(args)) SetFileText(result, LoadSaveFile_ReadString(file).c_str());
}

void F_FileTextReadReal(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    LoadSaveFile* file = TextReader(args);
    if (!file) return;
    // The outcome of the read is not tested; when no number is stored, the script gets this 0.
    double value = 0;
    LoadSaveFile_ReadReal(file, &value);
    SetReal(result, value);
}

void F_FileTextReadln(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (LoadSaveFile* file = TextReader(args)) SetFileText(result, LoadSaveFile_ReadLine(file).c_str());
}

void F_FileTextEof(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (LoadSaveFile* file = TextReader(args)) SetReal(result, LoadSaveFile_AtEnd(file) ? 1 : 0);
}

void F_FileTextEoln(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (LoadSaveFile* file = TextReader(args)) SetReal(result, LoadSaveFile_AtLineEnd(file) ? 1 : 0);
}

void F_FileTextWriteString(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // The file is looked up first, so an unopened file raises its error whatever the text is.
    // ArgString can return null, and then nothing is written.
    LoadSaveFile* file = TextWriter(args);
    const char* text = ArgString(argc, args, 1);
    if (file && text) LoadSaveFile_WriteText(file, text);
}

void F_FileTextWriteReal(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The trailing space separates numbers written one after another: 1 and 2.5 give "1 2.5 ". The
    // %g format keeps six significant digits, so 1234567 is written as 1.23457e+06.
    if (LoadSaveFile* file = TextWriter(args)) LoadSaveFile_WriteText(file, Format("%g ", GetArgReal(args, 1)).c_str());
}

void F_FileTextWriteln(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (LoadSaveFile* file = TextWriter(args)) LoadSaveFile_WriteText(file, "\n");
}

// ---- INI documents ---------------------------------------------------------

// The open document is written (when dirty) and destroyed.
void CloseIni()
{
    if (!s_iniFile) return;
    // Serializing has to come before the destroy, which takes the contents with it. The returned
    // text is not needed here; only ini_close hands it to the script.
    IniFile_Serialize(s_iniFile);
    IniFile_Destroy(s_iniFile);
    s_iniFile = nullptr;
}

IniFile* IniForReading()
{
    // The three lookups differ only in their message. Each returns null after raising, which the
    // handlers test before they read their own arguments.
    if (!s_iniFile) RaiseRuntimeError("Trying to read from undefined INI file");
    return s_iniFile;
}

IniFile* IniForWriting()
{
    if (!s_iniFile) RaiseRuntimeError("Trying to write to undefined INI file");
    return s_iniFile;
}

IniFile* IniForChanging()
{
    if (!s_iniFile) RaiseRuntimeError("Trying to change undefined INI file");
    return s_iniFile;
}

void F_IniOpenFromString(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const char* text = ArgString(argc, args, 0);
    CloseIni();
    s_iniFile = new IniFile();
    // Missing text opens an empty document, so after this call there is always one open. ini_open
    // differs: without a name it opens nothing.
    IniFile_OpenFromText(s_iniFile, text ? text : "");
}

void F_IniOpen(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const char* name = ArgString(argc, args, 0);
    // Returns before CloseIni, so a missing or empty name leaves the current document open with
    // its changes still in memory.
    if (!name || !*name) return;
    std::string kept(name);  // the argument's scratch text may not outlive the close
    CloseIni();
    // The old document is written before the new one is read, so opening the same file again sees
    // the changes just made.
    s_iniFile = IniFile_Open(kept.c_str(), false);
}

void F_IniClose(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    // Closing with nothing open is no error and yields an empty string.
    if (!s_iniFile) {
        SetFileText(result, "");
        return;
    }
    // The text is held in a string of its own, so it is still there for the result after the
    // document has been destroyed.
    const std::string text = IniFile_Serialize(s_iniFile);
    IniFile_Destroy(s_iniFile);
    s_iniFile = nullptr;
    SetFileText(result, text.c_str());
}

void F_IniReadString(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    IniFile* ini = IniForReading();
    if (!ini) return;
    // Null is passed as the default so that a missing key can be told from an empty one: a key
    // with an empty value returns a pointer to "" and is answered here, not with the script's
    // default.
    if (const char* value = IniFile_ReadString(ini, GetArgString(args, 0), GetArgString(args, 1), nullptr)) {
        SetFileText(result, value);
        return;
    }
    TextBuffer text;
    // The default is turned into text only when the key is missing, and it may be of another kind
    // than string, such as a number. Without a third argument nothing is appended.
    if (argc > 2) AppendValueText(text, args[2]);
    // The buffer's base is null when nothing was appended. Result must be set before the free, as
    // the pointer leads into the buffer.
    SetFileText(result, text.base ? text.base : "");
    TextBuffer_Free(text);
}

void F_IniReadReal(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    IniFile* ini = IniForReading();
    if (!ini) return;
    if (const char* value = IniFile_ReadString(ini, GetArgString(args, 0), GetArgString(args, 1), nullptr)) {
        // A key that exists but holds no readable number gives this 0, not the default.
        double number = 0;
        TextToReal(value, &number);
        SetReal(result, number);
        return;
    }
    // The default is read only here, so one of the wrong type raises its error only when the key
    // is missing.
    SetReal(result, GetArgReal(args, 2));
}

void F_IniWriteString(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (IniFile* ini = IniForWriting()) {
        // This changes the document in memory; the file is written when the document is serialized
        // on closing.
        IniFile_SetValue(ini, GetArgString(args, 0), GetArgString(args, 1), ArgString(argc, args, 2));
    }
}

void F_IniWriteReal(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (IniFile* ini = IniForWriting()) {
        // %f writes six decimals: 0.5 becomes "0.500000", and 0.0000001 becomes "0.000000". The
        // named string keeps the text alive while the other arguments are fetched and the value is
        // set.
        const std::string value = Format("%f", GetArgReal(args, 2));
        IniFile_SetValue(ini, GetArgString(args, 0), GetArgString(args, 1), value.c_str());
    }
}

void F_IniKeyExists(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (IniFile* ini = IniForReading()) {
        // The pointer found is reduced to 1 or 0, so a key with an empty value still counts as
        // existing.
        SetReal(result, IniFile_FindKey(ini, GetArgString(args, 0), GetArgString(args, 1)) ? 1 : 0);
    }
}

void F_IniSectionExists(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (IniFile* ini = IniForReading()) SetReal(result, IniFile_FindSection(ini, GetArgString(args, 0)) ? 1 : 0);
}

void F_IniKeyDelete(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (IniFile* ini = IniForChanging()) IniFile_DeleteKey(ini, GetArgString(args, 0), GetArgString(args, 1));
}

void F_IniSectionDelete(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (IniFile* ini = IniForChanging()) IniFile_DeleteSection(ini, GetArgString(args, 0));
}

// One row of the table below. Many handlers read args without looking at argc, so they depend on
// the count given here; a row whose count is lower than what its handler reads would let it run
// past the arguments.
struct FileBuiltin {
    const char* name;
    BuiltinFunctionHandler handler;
    int32_t argumentCount;
};

// Registration order gives the function indices: keep it.
const FileBuiltin kFileBuiltins[] = {
    {"file_bin_open", F_FileBinOpen, 2},
    {"file_bin_rewrite", F_FileBinRewrite, 1},
    {"file_bin_close", F_FileBinClose, 1},
    {"file_bin_position", F_FileBinPosition, 1},
    {"file_bin_size", F_FileBinSize, 1},
    {"file_bin_seek", F_FileBinSeek, 2},
    {"file_bin_read_byte", F_FileBinReadByte, 1},
    {"file_bin_write_byte", F_FileBinWriteByte, 2},
    {"file_text_open_from_string", F_FileTextOpenFromString, 1},
    {"file_text_open_read", F_FileTextOpenRead, 1},
    {"file_text_open_write", F_FileTextOpenWrite, 1},
    {"file_text_open_append", F_FileTextOpenAppend, 1},
    {"file_text_close", F_FileTextClose, 1},
    {"file_text_read_string", F_FileTextReadString, 1},
    {"file_text_read_real", F_FileTextReadReal, 1},
    {"file_text_readln", F_FileTextReadln, 1},
    {"file_text_eof", F_FileTextEof, 1},
    {"file_text_eoln", F_FileTextEoln, 1},
    {"file_text_write_string", F_FileTextWriteString, 2},
    {"file_text_write_real", F_FileTextWriteReal, 2},
    {"file_text_writeln", F_FileTextWriteln, 1},
    {"file_exists", F_FileExists, 1},
    {"file_delete", F_FileDelete, 1},
    {"file_rename", F_FileRename, 2},
    {"file_copy", F_FileCopy, 2},
    {"directory_exists", F_DirectoryExists, 1},
    {"directory_create", F_DirectoryCreate, 1},
    {"directory_destroy", F_DirectoryDestroy, 1},
    {"file_find_first", F_FileFindFirst, 2},
    {"file_find_next", F_FileFindNext, 0},
    {"file_find_close", F_FileFindClose, 0},
    {"file_attributes", F_FileAttributes, 2},
    {"filename_name", F_FilenameName, 1},
    {"filename_path", F_FilenamePath, 1},
    {"filename_dir", F_FilenameDir, 1},
    {"filename_drive", F_FilenameDrive, 1},
    {"filename_ext", F_FilenameExt, 1},
    {"filename_change_ext", F_FilenameChangeExt, 2},
    {"parameter_count", F_ParameterCount, 0},
    {"parameter_string", F_ParameterString, 1},
    {"environment_get_variable", F_EnvironmentGetVariable, 1},
    {"ini_open_from_string", F_IniOpenFromString, 1},
    {"ini_open", F_IniOpen, 1},
    {"ini_close", F_IniClose, 0},
    {"ini_read_string", F_IniReadString, 3},
    {"ini_read_real", F_IniReadReal, 3},
    {"ini_write_string", F_IniWriteString, 3},
    {"ini_write_real", F_IniWriteReal, 3},
    {"ini_key_exists", F_IniKeyExists, 2},
    {"ini_section_exists", F_IniSectionExists, 1},
    {"ini_key_delete", F_IniKeyDelete, 2},
    {"ini_section_delete", F_IniSectionDelete, 1},
    {"http_post_string", F_HttpPostString, 2},
    {"http_get", F_HttpGet, 1},
    {"http_get_file", F_HttpGetFile, 2},
    {"http_request", F_HttpRequest, 4},
    {"http_get_request_crossorigin", F_HttpGetRequestCrossorigin, 0},
    {"http_set_request_crossorigin", F_HttpSetRequestCrossorigin, 1},
    {"json_encode", F_JsonEncode, 1},
    {"json_decode", F_JsonDecode, 1},
    {"json_stringify", F_JsonStringify, 1},
    {"json_parse", F_JsonParse, 1},
    {"zip_unzip", F_ZipUnzip, 2},
    {"load_csv", F_LoadCsv, 1},
};

}  // namespace

void InitFileFunctions()
{
    FileSlots_Clear();
    FileFind_Reset();
    // Destroyed without serializing, so changes not yet written are dropped, unlike in CloseIni.
    // On the first start the pointer is still null, which IniFile_Destroy therefore has to accept.
    IniFile_Destroy(s_iniFile);
    s_iniFile = nullptr;
    // The rows are registered in table order, so a new row in the middle shifts the index of each
    // one after it.
    for (const FileBuiltin& b : kFileBuiltins) RegisterBuiltinFunction(b.name, b.handler, b.argumentCount, 0);
}

// The document stays owned by this module: the caller may use the pointer but not destroy it. It
// is null when nothing is open, and it goes stale with the next ini_open, ini_open_from_string,
// ini_close or InitFileFunctions, so it should be fetched anew and not stored.
IniFile* FileBuiltins_OpenIniFile()
{
    return s_iniFile;
}
