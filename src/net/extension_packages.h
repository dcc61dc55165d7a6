// A game's extension packages (the EXTN chunk): packages hold files, files
// hold functions with their argument and result kinds and name an
// initialisation and a finalisation function.
//
// While the game is prepared every function is defined as an external
// function (net/external_functions.h) and each native library that exports
// the initialisation entry is handed the interface table once
// (net/extension_interface.h, include/korvelt_extension.h). The files'
// initialisation functions run at game start and their finalisation
// functions at game end. Scripts call extension functions as id + 500000.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/value.h"

class CInstance;
class CExtensionPackage;

inline constexpr int32_t kExtensionArgumentKinds = 16;
inline constexpr int32_t kExtensionKindString = 1;  // every other kind is a real
inline constexpr int32_t kExtensionKindReal = 2;
// Function ids index per-id tables; larger ids are refused when read.
inline constexpr uint32_t kExtensionMaxId = 1u << 20;
inline constexpr const char* kExtensionInitialiseSymbol = "?QvExtensionInitialise@@YAXPBUQvTrovikInterface@@I@Z";

class CExtensionFunction {
public:
    virtual ~CExtensionFunction() = default;
    std::string name;
    std::string externalName;
    int32_t callType = 0;
    int32_t id = 0;
    int32_t argumentCount = -1;
    int32_t argumentKinds[kExtensionArgumentKinds] = {
        kExtensionKindReal, kExtensionKindReal, kExtensionKindReal, kExtensionKindReal,
        kExtensionKindReal, kExtensionKindReal, kExtensionKindReal, kExtensionKindReal,
        kExtensionKindReal, kExtensionKindReal, kExtensionKindReal, kExtensionKindReal,
        kExtensionKindReal, kExtensionKindReal, kExtensionKindReal, kExtensionKindReal};
    int32_t resultKind = kExtensionKindReal;
    std::string help;
    CExtensionPackage* package = nullptr;  // set when the function is defined
};

class CExtensionConstant {
public:
    virtual ~CExtensionConstant() = default;
    std::string name;
    std::string value;
};

class CExtensionFile {
public:
    virtual ~CExtensionFile() = default;
    // Drops the elements from n on and makes fresh ones up to n.
    void SetFunctionCount(size_t n);
    void SetConstantCount(size_t n);

    std::string fileName;
    int32_t kind = 0;
    std::string initName;
    std::string finalName;
    std::vector<std::unique_ptr<CExtensionFunction>> functions;
    std::vector<std::unique_ptr<CExtensionConstant>> constants;
};

class CExtensionPackage {
public:
    // Named "temp%d" with a random number below 999.
    CExtensionPackage();
    virtual ~CExtensionPackage() = default;
    void SetFileCount(size_t n);

    std::string name;
    std::string secondName;
    std::string thirdName;
    std::vector<std::unique_ptr<CExtensionFile>> files;
};

// Reads the chunk into the package list (replacing it). Every offset and
// count is checked against the chunk and the image; a bad record leaves no
// packages and gives false with "EXTN chunk at offset N: <field>".
bool EXTN_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);

// Appends a package to the list (tests, and games made in code).
void Extension_AddPackage(std::unique_ptr<CExtensionPackage> package);
// The list in chunk order; an entry is null where a record was absent or a
// package was dropped.
const std::vector<std::unique_ptr<CExtensionPackage>>& Extension_Packages();
// Forgets the packages and the per-id tables (the libraries stay with the
// external-function table).
void Extension_FreeAll();

// Drops "PellixGames" packages, adds the constants, defines every function
// and hands each library exporting the initialisation entry the interface
// table. Always true.
bool Extension_DefineNative();
// The start-up step: Extension_DefineNative.
bool Extension_Prepare();

// True when every function ran; a missing one raises a runtime error.
bool Extension_RunInitFunctions();
bool Extension_RunFinalFunctions();

// True when the id has a defined function, after calling it.
bool Extension_CallFunction(CInstance* self, CInstance* other, int32_t id, int32_t argc, RValue* args,
                            RValue* result);
bool Extension_CallById(CInstance* self, CInstance* other, int32_t scriptId, int32_t argc, RValue* args,
                        RValue* result);
// The id of the first function of that exact name over packages, files and
// functions in order; -1 when none.
int32_t Extension_FindFunction(const char* name);
// The argument count of the id's function (see the source); -100 for none.
int32_t Extension_GetArgCount(int32_t id);
// The external-function index defined for the id; -1 when none.
int32_t Extension_ExternalIndex(int32_t id);
