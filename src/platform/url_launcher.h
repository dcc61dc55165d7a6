// Opening a URL in the user's browser: the URL's rewrite, the schemes that
// may be opened, and the launch, which runs one program (xdg-open) with the
// URL as its one argument. Nothing goes through a shell, so no character of
// the URL can change what runs. Tests install a launcher that records the
// argument vector instead of starting anything.
#pragma once

#include <string>
#include <vector>

// Backslashes become slashes; then every "//" at the very start or after a
// character other than ':' loses one slash, so a run of slashes right after
// a ':' shrinks to two and every other run to one.
std::string Url_Rewrite(const std::string& url);

// The URL's scheme (before its first ':', lower-cased) is http, https or
// mailto, or file when allowFile is set.
bool Url_SchemeAllowed(const std::string& url, bool allowFile);

// Runs argv[0] (looked up in PATH) with the rest as its arguments; true when
// the program was started. The launcher does not wait for it.
using UrlLaunchFunction = bool (*)(const std::vector<std::string>& argv);
struct UrlLauncherServices {
    UrlLaunchFunction launch = nullptr;  // null: the real one
};
extern UrlLauncherServices g_UrlLauncher;

// xdg-open with the URL as its one argument, through the installed launcher.
bool Url_Launch(const std::string& url);
