// The file family of built-in functions: binary and text file handles, file
// and folder management, file names, parameters, INI documents, HTTP
// requests, JSON, zip extraction and CSV loading.
#pragma once

// Closes every file slot (without saving) and the open INI document, then
// registers the family in its fixed order.
void InitFileFunctions();

// The INI document the ini_ built-ins work on; null when none is open.
class IniFile;
IniFile* FileBuiltins_OpenIniFile();
