/*
 * Tidies a URL, tests its scheme and hands it to the desktop's opener. The three steps are
 * independent: Url_Launch neither rewrites the URL nor checks the scheme, so both are up to its
 * caller.
 */
#include "platform/url_launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

extern char** environ;

UrlLauncherServices g_UrlLauncher;

namespace {

constexpr const char* kOpener = "xdg-open";

// posix_spawnp, no shell; a detached thread reaps the child so no zombie is
// left behind while the program runs on.
bool SpawnProgram(const std::vector<std::string>& argv)
{
    if (argv.empty()) return false;
    std::vector<char*> args;
    // The pointers borrow argv's strings, which have to outlive the spawn call; the list ends with
    // a null, as exec requires.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // The child id is captured by value because this thread outlives the function's frame.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

}  // namespace

std::string Url_Rewrite(const std::string& url)
{
    std::string text = url;
    for (char& c : text)
        if (c == '\\') c = '/';
    size_t from = 0;
    for (size_t at = text.find("//", from); at != std::string::npos; at = text.find("//", from)) {
        if (at == 0 || text[at - 1] != ':') {
            text.erase(at, 1);
            from = at;
        } else {
            from = at + 1;
        }
    }
    return text;
}

bool Url_SchemeAllowed(const std::string& url, bool allowFile)
{
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string scheme = url.substr(0, colon);
    // The cast to unsigned char matters: tolower is undefined for negative values other than EOF,
    // which bytes above 127 can become.
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme == "http" || scheme == "https" || scheme == "mailto") return true;
    return allowFile && scheme == "file";
}

bool Url_Launch(const std::string& url)
{
    const std::vector<std::string> argv = {kOpener, url};
    return g_UrlLauncher.launch ? g_UrlLauncher.launch(argv) : SpawnProgram(argv);
}
