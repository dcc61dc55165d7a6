// url_open, url_open_ext, url_open_full (and their Pellix_ names) and
// url_get_domain.
//
// A text without a scheme (no ':', or a drive letter's ':' as its second
// character) names a game file: one in the save area or the game's folder
// opens as a "file:/" URL of its path, any other is an error. Script text
// itself may only open http, https and mailto URLs; the browser is started
// as one program with the URL as its one argument, never through a shell.
#include <strings.h>

#include <string>

#include "core/console.h"
#include "data/file_sandbox.h"
#include "data/file_whole.h"
#include "net/platform_families.h"
#include "platform/url_launcher.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"

namespace {

using platsvc::SetString;

constexpr size_t kUrlBuffer = 1024;

// 0 once the browser was started; otherwise the message goes to the debug
// console and the call fails with "Could not launch openUrl".
bool OpenUrlInBrowser(const std::string& url, bool gameFile)
{
    const std::string rewritten = Url_Rewrite(url);
    if (!Url_SchemeAllowed(rewritten, gameFile)) {
        DebugConsole->Output("%s", "OpenURL: only http, https and mailto URLs are opened.\n");
        RaiseRuntimeError("Could not launch openUrl");
        return false;
    }
    if (!Url_Launch(rewritten)) {
        DebugConsole->Output("%s", "OpenURL: ShellExecute failed.\n");
        RaiseRuntimeError("Could not launch openUrl");
        return false;
    }
    return true;
}

// The game file's URL, or empty when the sandbox refused its path.
std::string GameFileUrl(const char* name)
{
    char path[kUrlBuffer] = {};
    if (File_ExistsInSaveArea(name)) File_ResolveSavePath(path, sizeof path, name);
    else File_ResolveBundlePath(path, sizeof path, name);
    if (path[0] == '\0') return "";
    // "file:/" and the absolute path without its own leading slash.
    return std::string("file:/") + (path[0] == '/' ? path + 1 : path);
}

void UrlHandler(RValue& result, int32_t argc, RValue* args)
{
    SetReal(result, 0.0);
    if (argc != 1) {
        RaiseRuntimeError("Illegal argument count");
        return;
    }
    if (args[0].Kind() != VALUE_STRING) {
        RaiseRuntimeError("Illegal argument type");
        return;
    }
    const std::string text = GetArgString(args, 0);
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 1) {
        if (!File_ExistsInSaveArea(text.c_str()) && !File_ExistsInBundle(text.c_str())) {
            RaiseRuntimeError("Protocol missing from URL. Should start with http, https, mailto etc or reference a "
                              "saved or included file.");
            return;
        }
        const std::string url = GameFileUrl(text.c_str());
        if (!url.empty()) {
            OpenUrlInBrowser(url, true);
            return;
        }
    }
    if (strncasecmp(text.c_str(), "file:/", 6) == 0) {
        RaiseRuntimeError("file URI protocol not support.");
        return;
    }
    OpenUrlInBrowser(text, false);
}

void F_UrlOpen(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args) { UrlHandler(result, argc, args); }

// The target and options arguments have no use here.
void F_UrlOpenMore(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    UrlHandler(result, argc < 1 ? argc : 1, args);
}

void F_UrlGetDomain(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetString(result, "localhost"); }

constexpr PlatformBuiltinRow kUrlRows[] = {
    {"Pellix_OpenURL", F_UrlOpen, 1},
    {"url_open", F_UrlOpen, 1},
    {"Pellix_OpenURL_ext", F_UrlOpenMore, 2},
    {"url_open_ext", F_UrlOpenMore, 2},
    {"Pellix_OpenURL_full", F_UrlOpenMore, 3},
    {"url_open_full", F_UrlOpenMore, 3},
    {"url_get_domain", F_UrlGetDomain, 1},
};

}  // namespace

void RegisterUrlBuiltins() { RegisterPlatformRows(kUrlRows); }
