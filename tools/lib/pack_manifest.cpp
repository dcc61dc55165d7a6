// The manifest's top level, its header, options and code sections, and the
// code references every other section uses. Sections that refer to each
// other by name are read in two passes: all names first (so a parent or a
// room's instance may name an object listed later), then the bodies.
#include "pack_manifest.h"

#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "assembler.h"
#include "game_chunks_writer.h"
#include "pack_context.h"
#include "pack_variant.h"

namespace kvtool {

namespace {

// Bit 15 of infoFlags. The header's "objectModel" key sets or clears this bit and leaves the
// others alone.
constexpr uint32_t kInfoObjectModel = 0x8000;
// The scope value that the assembler gives a reference to a local variable. LocalNamesOf compares
// against it to skip variables of other scopes.
constexpr int32_t kLocalScope = -7;

// Reads the whole file in binary mode, so line ends reach the assembler unchanged. Returns false
// when the file cannot be opened.
bool ReadFile(const std::string& path, std::string* out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *out = s.str();
    // Copying an empty file sets the fail state on the string stream, not on the input, so an
    // empty file still counts as read and gives an empty string.
    return bool(in) || in.eof();
}

bool EndsWith(const std::string& s, const char* suffix)
{
    const std::string t(suffix);
    // The size test must come first: with s = "a" and a four-letter suffix, the subtraction would
    // wrap to a huge offset and compare would throw.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// The names of local-scope variables in a listing, in order of first use.
std::vector<std::string> LocalNamesOf(const std::string& source)
{
    // A trial assembly made only to see which variables the listing mentions. The stub resolvers
    // accept every name and answer 0, so it needs neither the writer nor the real function and
    // variable tables.
    asmtool::Resolvers resolvers;
    resolvers.function = [](const std::string&, int32_t* index) { return *index = 0, true; };
    resolvers.variable = [](const std::string&, int32_t, int32_t* slot) { return *slot = 0, true; };
    std::vector<std::string> strings;
    const asmtool::Assembly a = asmtool::Assemble(source, resolvers, &strings);
    std::vector<std::string> names;
    std::set<std::string> seen;
    // insert().second is true only the first time a name turns up, so uses of x, y, x give the
    // list x, y.
    for (const asmtool::VariableRef& v : a.variables)
        if (v.scope == kLocalScope && seen.insert(v.name).second) names.push_back(v.name);
    return names;
}

// Writes straight into the writer's header, field by field, so values read before a failure stay
// there. Callers must drop the writer's contents when this returns false.
bool PackHeader(PackContext& ctx, json_object* header)
{
    HeaderSpec& s = ctx.writer->header;
    PackFields f(header, "header", &ctx.error);
    f.Int("version", &s.version);
    f.Int("major", &s.majorVersion);
    if (f.Has("version2")) {
        // Starts from the current major version, which was read just above. "version2" is a
        // shorthand for it: alone, true gives major 2 and false gives major 1. Beside "major" it
        // must agree, so major 4 with true passes and stays 4, while major 1 with true is an
        // error.
        bool v2 = s.majorVersion >= 2;
        const bool majorGiven = f.Has("major");
        f.Bool("version2", &v2);
        if (majorGiven && v2 != (s.majorVersion >= 2))
            return f.Fail("version2", "contradicts \"major\": " + std::to_string(s.majorVersion));
        if (!majorGiven) s.majorVersion = v2 ? 2 : 1;
    }
    f.Text("name", &s.gameName);
    f.Text("project", &s.projectName);
    f.Text("displayName", &s.displayName);
    f.Int("width", &s.windowWidth);
    f.Int("height", &s.windowHeight);
    f.Int("infoFlags", &s.infoFlags);
    if (f.Has("objectModel")) {
        // Must follow the read of "infoFlags", so that the named switch decides bit 15 when both
        // are given: infoFlags 0x8001 with objectModel false ends as 0x0001.
        bool on = (s.infoFlags & kInfoObjectModel) != 0;
        f.Bool("objectModel", &on);
        s.infoFlags = on ? (s.infoFlags | kInfoObjectModel) : (s.infoFlags & ~kInfoObjectModel);
    }
    f.Int("gameId", &s.gameId);
    // The field is unsigned but is read through a signed 64-bit value, and the range given below
    // starts at 0. The top bit therefore cannot be set from the manifest.
    int64_t optionFlags = int64_t(s.optionFlags);
    f.Int("optionFlags", &optionFlags, 0, std::numeric_limits<int64_t>::max());
    s.optionFlags = uint64_t(optionFlags);
    f.Int("steamAppId", &s.steamAppId);
    f.Int("debuggerPort", &s.debuggerPort);
    // The header keeps this as a number while the manifest gives a boolean, so it is converted
    // both ways and any non-zero value is stored as 1.
    bool debuggerDisabled = s.debuggerDisabled != 0;
    f.Bool("debuggerDisabled", &debuggerDisabled);
    s.debuggerDisabled = debuggerDisabled ? 1 : 0;
    f.Int("lastInstanceId", &s.lastInstanceId);
    f.Float("gameSpeed", &s.gameSpeed);
    // Room indexes, not names, appended in the order given. The top-level "roomOrder" is the other
    // way to state the order, and LoadPackManifest refuses a manifest that fills in both.
    if (json_object* rooms = f.Array("rooms")) {
        for (size_t i = 0; i < json_object_array_length(rooms); ++i) {
            json_object* v = json_object_array_get_idx(rooms, i);
            if (!json_object_is_type(v, json_type_int))
                return ctx.error.Set(IndexPath(f.PathOf("rooms"), i) + ": expected a room index");
            s.roomOrder.push_back(json_object_get_int(v));
        }
    }
    // The reads above are not checked one by one; the result of this call decides whether the
    // header is accepted.
    return f.Done();
}

// Adds the named listings in manifest order. It runs before the other sections that use code,
// because a reference by name finds only code that is already in ctx.code.
bool PackCode(PackContext& ctx, json_object* list)
{
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
        PackFields f(json_object_array_get_idx(list, i), IndexPath("code", i), &ctx.error);
        std::string name;
        f.Text("name", &name, false);
        if (!f.Has("name")) return f.Fail("name", "missing");
        // AddListing makes the same test, but here the error can point at the "name" field instead
        // of at "file".
        if (ctx.code.count(name)) return f.Fail("name", "duplicate code name \"" + name + "\"");
        if (!f.Has("file")) return f.Fail("file", "missing");
        if (ctx.AddCodeFrom(f, name) < 0 || !f.Done()) return false;
    }
    return true;
}

// Each script needs code, either from its own listing or by the name of existing code. A listing
// given by the script "jump" is registered as "zsl_Script_jump", which later sections can then
// name in "code".
bool PackScripts(PackContext& ctx, json_object* list)
{
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
        PackFields f(json_object_array_get_idx(list, i), IndexPath("scripts", i), &ctx.error);
        std::string name;
        f.Text("name", &name, false);
        if (!f.Has("name")) return f.Fail("name", "missing");
        int32_t index = -1;
        bool constructor = false;
        // With the flag set, code index 5 is passed to the writer as 0x80000005, which is negative
        // as an int32_t. The index must be resolved first, since the bit is added on top of it.
        f.Bool("constructor", &constructor);
        if (!ctx.CodeRef(f, "zsl_Script_" + name, true, &index) || !f.Done()) return false;
        // Bit 31 of the code index marks a constructor (code with statics).
        ctx.writer->AddScript(name, constructor ? int32_t(uint32_t(index) | 0x80000000u) : index);
    }
    return true;
}

// "globalInit" and "gameEnd": lists of code references.
bool PackCodeList(PackContext& ctx, PackFields& top, const char* key, bool gameEnd)
{
    json_object* list = top.Array(key);
    // The number after the prefix is the entry's place in the list, counting entries that merely
    // name existing code. If the second "globalInit" entry is a listing, its code is named
    // "zsl_GlobalScript_1" whatever the first one was.
    const std::string prefix = gameEnd ? "zsl_GameEnd_" : "zsl_GlobalScript_";
    for (size_t i = 0; list && i < json_object_array_length(list); ++i) {
        int32_t index = -1;
        if (!ctx.CodeRefValue(json_object_array_get_idx(list, i), IndexPath(key, i), prefix + std::to_string(i),
                              &index))
            return false;
        if (gameEnd) ctx.writer->AddGameEnd(index);
        else ctx.writer->AddGlobalInit(index);
    }
    // An absent key is fine, as the loop is then skipped. Checking the error state keeps a failed
    // read of the key from passing as an empty list.
    return !ctx.error.Failed();
}

}  // namespace

// The one place where a listing becomes code: the sections' listings all come through here.
// Returns the code index, or -1 with the error set. In the error returns, the comma operator
// records the message and then yields -1.
int32_t PackContext::AddListing(const std::string& path, const std::string& file, CodeSpec spec, bool namesGiven,
                                bool localsGiven)
{
    if (code.count(spec.name)) return error.Set(path + ": its code name \"" + spec.name + "\" is already used"), -1;
    if (!ReadFile(folder + "/" + file, &spec.source)) return error.Set(path + ": cannot read " + file), -1;
    // Names are worked out from the source only if the manifest gave none. An empty "localNames"
    // array counts as given and is kept empty.
    if (!namesGiven) spec.localNames = LocalNamesOf(spec.source);
    // Must come after the names are settled, because the count is taken from them: a listing that
    // uses the locals x and y gets 2. An explicit "locals" wins over this count.
    if (!localsGiven) spec.locals = uint16_t(spec.localNames.size());
    std::string why;
    const int32_t index = writer->AddCode(spec, &why);
    if (index < 0) return error.Set(path + ": " + file + ": " + why), -1;
    // Registered only once the writer has accepted the code, so every entry in the table holds a
    // valid index. Generated names go in too and share one namespace with those of the "code"
    // section.
    code[spec.name] = index;
    return index;
}

// Reads the listing's members from an object that may hold other keys as well, such as a script's
// or an event's. For that reason it does not call Done; the caller does so after reading its own
// keys.
int32_t PackContext::AddCodeFrom(PackFields& f, const std::string& name)
{
    CodeSpec spec;
    spec.name = name;
    std::string file;
    f.Text("file", &file, false);
    f.Int("locals", &spec.locals);
    f.Int("arguments", &spec.argumentWord);
    if (json_object* names = f.Array("localNames")) {
        for (size_t k = 0; k < json_object_array_length(names); ++k) {
            json_object* n = json_object_array_get_idx(names, k);
            if (!json_object_is_type(n, json_type_string))
                return f.Fail("localNames", "expected an array of strings"), -1;
            spec.localNames.push_back(json_object_get_string(n));
        }
    }
    // Stops on any bad member before the listing file is opened, so the first error is the one
    // reported.
    if (error.Failed()) return -1;
    return AddListing(f.PathOf("file"), file, std::move(spec), f.Has("localNames"), f.Has("locals"));
}

// Resolves the code of an entry from "file" (a new listing, named autoName) or "code" (the name of
// existing code). With neither, an optional reference succeeds with *index at -1, so callers
// passing required = false must test for that.
bool PackContext::CodeRef(PackFields& f, const std::string& autoName, bool required, int32_t* index)
{
    const bool hasFile = f.Has("file"), hasCode = f.Has("code");
    if (hasFile && hasCode) return f.Fail("code", "give either \"file\" or \"code\", not both");
    if (hasFile) return (*index = AddCodeFrom(f, autoName)) >= 0;
    // These keys describe a new listing. Beside "code", or with no code at all, they would have no
    // effect, so they are refused.
    for (const char* key : {"locals", "localNames", "arguments"})
        if (f.Has(key)) return f.Fail(key, "only goes with \"file\"");
    if (hasCode) return Lookup(f, "code", code, "code", index);
    *index = -1;
    return required ? f.Fail("file", "missing (or \"code\")") : true;
}

// The form used where a bare value stands for code. It accepts an object with the members CodeRef
// reads, a string ending in ".asm" for a listing, or any other string as a code name.
bool PackContext::CodeRefValue(json_object* v, const std::string& path, const std::string& autoName, int32_t* index)
{
    if (error.Failed()) return false;
    if (json_object_is_type(v, json_type_object)) {
        PackFields sub(v, path, &error);
        // This object holds nothing but the code reference, so Done is called here and not left to
        // the caller.
        return CodeRef(sub, autoName, true, index) && sub.Done();
    }
    if (!json_object_is_type(v, json_type_string))
        return error.Set(path + ": expected a listing file (\".asm\"), a code name or {\"file\": ...}");
    const std::string text = json_object_get_string(v);
    // The suffix decides, and its case matters. Code whose own name ends in ".asm" cannot be
    // reached by a bare string; it has to be written as {"code": "..."}.
    if (EndsWith(text, ".asm")) {
        CodeSpec spec;
        spec.name = autoName;
        return (*index = AddListing(path, text, std::move(spec), false, false)) >= 0;
    }
    auto it = code.find(text);
    if (it == code.end()) return error.Set(path + ": no code named \"" + text + "\"");
    *index = it->second;
    return true;
}

// For an optional member. If it is absent, *index is left as the caller set it and the result is
// true, so the caller must give it a starting value.
bool PackContext::CodeRefMember(PackFields& f, const char* key, const std::string& autoName, int32_t* index)
{
    json_object* v = f.Raw(key);
    if (error.Failed()) return false;
    return !v || CodeRefValue(v, f.PathOf(key), autoName, index);
}

// Finds a name in one of the context's tables. *index is written only on success, and the match is
// exact, including case.
bool PackContext::Lookup(PackFields& f, const char* key, const std::map<std::string, int32_t>& table,
                         const char* what, int32_t* index)
{
    json_object* v = f.Raw(key);
    const char* name = v && json_object_is_type(v, json_type_string) ? json_object_get_string(v) : nullptr;
    if (!name) return f.Fail(key, std::string("expected the name of a ") + what);
    auto it = table.find(name);
    if (it == table.end()) return f.Fail(key, std::string("no ") + what + " named \"" + name + "\"");
    *index = it->second;
    return true;
}

// The first pass over a section. A name maps to its entry's position, so rooms "a", "b" become 0
// and 1. The second pass must build its entries in the same order, or references would point at
// the wrong ones.
bool PackCollectNames(PackContext& ctx, json_object* list, const std::string& path,
                      std::map<std::string, int32_t>* table)
{
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
        json_object* entry = json_object_array_get_idx(list, i);
        PackFields f(entry, IndexPath(path, i), &ctx.error);
        json_object* name = f.Raw("name");
        if (ctx.error.Failed()) return false;
        if (!name || !json_object_is_type(name, json_type_string) || json_object_get_string_len(name) == 0)
            return f.Fail("name", "missing (a non-empty string)");
        // emplace leaves the first entry in place when the name is already there, and its false
        // result reports the duplicate.
        if (!table->emplace(json_object_get_string(name), int32_t(i)).second)
            return f.Fail("name", std::string("duplicate name \"") + json_object_get_string(name) + "\"");
    }
    return true;
}

bool PackOptions(PackContext& ctx, json_object* options)
{
    OptionsSpec s;
    PackFields f(options, "options", &ctx.error);
    f.Bool("newLayout", &s.newLayout);
    f.Bool("fullScreen", &s.fullScreen);
    f.Bool("loadAudioGroups", &s.loadAudioGroups);
    // Read second, so it decides the bit if both keys are present.
    f.Bool("newAudio", &s.loadAudioGroups);  // the same option bit: the new audio system
    f.Bool("showCursor", &s.showCursor);
    f.Bool("changeDisplayMode", &s.changeDisplayMode);
    f.Bool("allowFullScreenSwitch", &s.allowFullScreenSwitch);
    f.Bool("pauseWhenUnfocused", &s.pauseWhenUnfocused);
    f.Bool("errorsAlwaysFatal", &s.errorsAlwaysFatal);
    f.Bool("unsetVariablesReadAsValue", &s.unsetVariablesReadAsValue);
    f.Bool("noFileSandbox", &s.noFileSandbox);
    f.Int("otherFlags", &s.otherFlags);
    // The colour is read through a signed value and cast back, which keeps all 32 bits.
    int32_t windowColour = int32_t(s.windowColour);
    f.Colour("windowColour", &windowColour);
    s.windowColour = uint32_t(windowColour);
    f.Int("colourDepthCode", &s.colourDepthCode);
    f.Int("resolutionCode", &s.resolutionCode);
    f.Int("frequencyCode", &s.frequencyCode);
    if (json_object* constants = f.Raw("constants")) {
        if (!json_object_is_type(constants, json_type_object)) return f.Fail("constants", "expected a JSON object");
        // Listed in the manifest's order; the values are the constants' texts.
        json_object_object_foreach(constants, name, value)
        {
            // Numbers are not converted: a constant of 3 has to be written as "3".
            if (!json_object_is_type(value, json_type_string))
                return f.Fail("constants", std::string("\"") + name + "\": expected a string");
            s.constants.emplace_back(name, json_object_get_string(value));
        }
    }
    if (!f.Done()) return false;
    // These two settings are refused with the old layout, and the check stands before the chunk is
    // set, so the writer receives no options from a rejected section.
    if (!s.newLayout && (s.noFileSandbox || s.otherFlags))
        return f.Fail("newLayout", "noFileSandbox and otherFlags need the new layout");
    SetOptionsChunk(*ctx.writer, s);
    return true;
}

bool LoadPackManifest(const std::string& json, const std::string& folder, DataFileWriter* writer, std::string* error)
{
    return LoadPackManifest(json, folder, "", writer, error);
}

// Runs the sections in dependency order: name tables, then code, then the bodies that refer to
// both. Sections are written as they are read, so after a false result the writer may be partly
// filled and should not be used.
bool LoadPackManifest(const std::string& json, const std::string& folder, const std::string& variant,
                      DataFileWriter* writer, std::string* error)
{
    JsonPtr root = ParseJson(json, error);
    if (!root) return false;
    if (!json_object_is_type(root.get(), json_type_object)) {
        *error = "manifest: not a JSON object";
        return false;
    }
    // The variant is merged before any field is looked up, so everything below sees one combined
    // manifest, and duplicate names or bad references are caught across both parts.
    if (!ApplyPackVariant(root.get(), variant, error)) return false;
    PackContext ctx;
    ctx.writer = writer;
    ctx.folder = folder;
    PackFields top(root.get(), "", &ctx.error);
    // The sections report into ctx.error, and this copies the text out to the caller's string. The
    // earlier steps write to *error directly and return without it.
    auto fail = [&] {
        *error = ctx.error.text;
        return false;
    };
    json_object* objects = top.Array("objects");
    json_object* timelines = top.Array("timelines");
    json_object* rooms = top.Array("rooms");
    json_object* code = top.Array("code");
    json_object* scripts = top.Array("scripts");
    json_object* order = top.Array("roomOrder");
    json_object* sounds = top.Array("sounds");
    json_object* audioGroups = top.Array("audioGroups");
    json_object* sprites = top.Array("sprites");
    json_object* backgrounds = top.Array("backgrounds");
    json_object* fonts = top.Array("fonts");
    json_object* paths = top.Array("paths");
    json_object* shaders = top.Array("shaders");
    json_object* effects = top.Array("effects");
    json_object* curves = top.Array("curves");
    json_object* sequences = top.Array("sequences");
    json_object* extensions = top.Array("extensions");
    json_object* header = top.Raw("header");
    json_object* options = top.Raw("options");
    // The members are all fetched before the first section runs, so one of the wrong type is
    // reported while the writer is still untouched.
    if (ctx.error.Failed()) return fail();
    if (header && !PackHeader(ctx, header)) return fail();
    if (options && !PackOptions(ctx, options)) return fail();
    if (sprites && !PackCollectNames(ctx, sprites, "sprites", &ctx.sprites)) return fail();
    if (backgrounds && !PackCollectNames(ctx, backgrounds, "backgrounds", &ctx.backgrounds)) return fail();
    if (objects && !PackCollectNames(ctx, objects, "objects", &ctx.objects)) return fail();
    if (timelines && !PackCollectNames(ctx, timelines, "timelines", &ctx.timelines)) return fail();
    if (rooms && !PackCollectNames(ctx, rooms, "rooms", &ctx.rooms)) return fail();
    if (sequences && !PackCollectNames(ctx, sequences, "sequences", &ctx.sequences)) return fail();
    // Code goes first, then scripts and the two lists, as each may name code registered by an
    // earlier step. Moving a body above these lines would break its references by name.
    if (code && !PackCode(ctx, code)) return fail();
    if (scripts && !PackScripts(ctx, scripts)) return fail();
    if (!PackCodeList(ctx, top, "globalInit", false) || !PackCodeList(ctx, top, "gameEnd", true)) return fail();
    if (objects && !PackObjects(ctx, objects)) return fail();
    if (timelines && !PackTimelines(ctx, timelines)) return fail();
    if (rooms && !PackRooms(ctx, rooms)) return fail();
    if (sounds && !PackSounds(ctx, sounds)) return fail();
    if (audioGroups && !PackAudioGroups(ctx, audioGroups)) return fail();
    if (sprites && !PackSprites(ctx, sprites)) return fail();
    if (backgrounds && !PackBackgrounds(ctx, backgrounds)) return fail();
    if (fonts && !PackFonts(ctx, fonts)) return fail();
    if (paths && !PackPaths(ctx, paths)) return fail();
    if (shaders && !PackShaders(ctx, shaders)) return fail();
    if (effects && !PackEffects(ctx, effects)) return fail();
    if (curves && !PackCurves(ctx, curves)) return fail();
    if (sequences && !PackSequences(ctx, sequences)) return fail();
    if (extensions && !PackExtensions(ctx, extensions)) return fail();
    // Testing the header's own "rooms" key avoids blaming it for an order that was already in the
    // writer. An empty header.rooms does not conflict.
    if (order && !writer->header.roomOrder.empty() && header && json_object_object_get_ex(header, "rooms", nullptr))
        return top.Fail("roomOrder", "give the room order once, here or in header.rooms"), fail();
    if (order ? !PackRoomOrder(ctx, order) : false) return fail();
    // With no order given anywhere, rooms run as listed: three rooms give 0, 1, 2.
    if (!order && rooms && writer->header.roomOrder.empty())
        for (size_t i = 0; i < json_object_array_length(rooms); ++i) writer->header.roomOrder.push_back(int32_t(i));
    if (!top.Done()) return fail();
    return true;
}

}  // namespace kvtool
