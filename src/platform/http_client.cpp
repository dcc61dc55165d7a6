// libcurl behind the HTTP client. A transfer runs with curl_easy_perform on
// the worker's thread; the header callback collects each response's header
// block and hands over only the final one (interim 1xx blocks and redirects
// that are followed are dropped), the write callback passes the body on in
// chunks of at most kHttpChunkSize bytes.
#include "platform/http_client.h"

#include "platform/curl_library.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Only reached once HttpClient_Open or HttpTransfer_Create found the library.
const CurlLibrary& Curl() { return *CurlLibrary_Get(); }

constexpr const char* kUserAgent = "Korvelt HTTP";
constexpr long kMaxRedirects = 30;

struct UrlDeleter {
    void operator()(CURLU* u) const { Curl().url_cleanup(u); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { Curl().slist_free_all(l); }
};
using UrlPtr = std::unique_ptr<CURLU, UrlDeleter>;
using SlistPtr = std::unique_ptr<curl_slist, SlistDeleter>;

// Copies one part out of the parsed URL and frees libcurl's own string. A part that is absent or
// cannot be read comes back as "", so callers cannot tell it from an empty one.
std::string TakeUrlPart(CURLU* u, CURLUPart part, unsigned flags = 0)
{
    char* text = nullptr;
    std::string out;
    if (Curl().url_get(u, part, &text, flags) == CURLUE_OK && text) out = text;
    Curl().free(text);
    return out;
}

bool EqualsNoCase(const std::string& a, const char* b)
{
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    // The casts matter: std::tolower is undefined for a negative char, which a byte above 127 can
    // be.
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A method is one token: letters, digits and the token punctuation.
bool IsToken(const char* text)
{
    if (!text || !*text) return false;
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (std::isalnum(c)) continue;
        // strchr would also match the terminating zero, but the loop condition has already ruled
        // that character out.
        if (!std::strchr("!#$%&'*+-.^_`|~", c)) return false;
    }
    return true;
}

// Removes every copy of a secret from a text that may be shown or logged.
void Redact(std::string* text, const std::string& secret)
{
    // An empty string is found at every position, so without this return the loop would insert
    // asterisks instead of replacing anything.
    if (secret.empty()) return;
    // The search resumes behind the three asterisks just written. With the secret "*", "a*b"
    // becomes "a***b" and the loop ends; resuming at the same place would match the replacement
    // again and never finish.
    for (size_t at = text->find(secret); at != std::string::npos; at = text->find(secret, at + 3))
        text->replace(at, secret.size(), "***");
}

// The state of one HttpTransfer_Perform call, living on its stack and handed to the libcurl
// callbacks as their user pointer.
struct Transfer {
    HttpResponseSink* sink = nullptr;
    CURL* curl = nullptr;
    std::string block;          // the header block being received
    bool blockHasLocation = false;
    bool anyBlock = false;      // a status line has arrived
    // Set once per transfer; it keeps OnHeaders to a single call and tells StepOf whether a
    // failure belongs to the body.
    bool headersDelivered = false;
    bool sinkRefused = false;
};

// The body length the headers promise, or -1 when unknown. Only the first Content-Length counts; a
// negative, overflowing or non-numeric value leaves -1, and chunked encoding overrides any length.
// The status line is passed over because it holds no ": ".
int64_t DeclaredLength(const std::string& raw)
{
    int64_t length = -1;
    bool chunked = false;
    bool seen = false;
    HttpHeaders_ForEach(raw, [&](const std::string& key, const std::string& value) {
        if (EqualsNoCase(key, "Transfer-Encoding") && value.find("chunked") != std::string::npos) chunked = true;
        if (!seen && EqualsNoCase(key, "Content-Length")) {
            seen = true;
            char* end = nullptr;
            errno = 0;
            const long long n = std::strtoll(value.c_str(), &end, 10);
            if (errno == 0 && end != value.c_str() && n >= 0) length = n;
        }
    });
    return chunked ? -1 : length;
}

void DeliverHeaders(Transfer* t)
{
    long code = 0;
    if (Curl().easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK) code = 0;
    // Set before the sink is called, so the other two places that may deliver find it done.
    t->headersDelivered = true;
    t->sink->OnHeaders(static_cast<int32_t>(code), t->block, DeclaredLength(t->block));
}

// Called by libcurl once per header line, line ending included. Lines gather in the block until a
// blank line decides whether that block is the final one.
size_t OnHeaderLine(char* text, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string line(text, n);
    // A status line starts a new response, so whatever an earlier one left is dropped: after a 100
    // and then a 200, only the 200's lines remain.
    if (line.rfind("HTTP/", 0) == 0) {
        t->anyBlock = true;
        t->block.clear();
        t->blockHasLocation = false;
    }
    if (line == "\r\n" || line == "\n") {
        long code = 0;
        Curl().easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &code);
        const bool interim = code >= 100 && code < 200;
        // A redirect status without a Location line gives libcurl nowhere to go, so that response
        // counts as final and is delivered.
        const bool followed = t->blockHasLocation && (code == 301 || code == 302 || code == 303 || code == 307 ||
                                                      code == 308);
        // Trailers after a chunked body also arrive through this callback; the flag keeps them
        // from causing a second delivery.
        if (!interim && !followed && !t->headersDelivered) DeliverHeaders(t);
        return n;
    }
    const size_t colon = line.find(':');
    if (colon != std::string::npos && EqualsNoCase(line.substr(0, colon), "Location")) t->blockHasLocation = true;
    t->block += line;
    return n;
}

size_t OnBodyBytes(char* bytes, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Guarantees that the sink sees OnHeaders before its first OnBody, even if the blank line held
    // the block back.
    if (!t->headersDelivered) DeliverHeaders(t);
    // A buffer of 70000 bytes would reach the sink as 32768, 32768 and 4464.
    for (size_t at = 0; at < n; at += kHttpChunkSize) {
        const size_t piece = std::min(kHttpChunkSize, n - at);
        if (!t->sink->OnBody(reinterpret_cast<const uint8_t*>(bytes) + at, piece)) {
            t->sinkRefused = true;
            // Any count other than the one received makes libcurl stop with a write error;
            // sinkRefused lets the caller replace that text.
            return 0;
        }
    }
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A nonzero result makes libcurl abandon the transfer.
    return static_cast<Transfer*>(user)->sink->Cancelled() ? 1 : 0;
}

HttpStep StepOf(CURLcode code, const Transfer& t)
{
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        if (t.headersDelivered) return HttpStep::ReadBody;
        // A URL error before any status line concerns the caller's URL. Once a response has
        // arrived, it comes from a redirect target, so the request step is blamed instead.
        return t.anyBlock ? HttpStep::SendRequest : HttpStep::CrackUrl;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return HttpStep::Connect;
    default:
        return t.headersDelivered ? HttpStep::ReadBody : HttpStep::SendRequest;
    }
}

}  // namespace

struct HttpTransferHandle {
    CURL* curl = nullptr;
};

const char* HttpStep_Name(HttpStep step)
{
    switch (step) {
    case HttpStep::CrackUrl: return "InternetCanonicalizeUrl";
    case HttpStep::Connect: return "InternetConnect";
    case HttpStep::OpenRequest: return "HttpOpenRequest";
    case HttpStep::SendRequest: return "HttpSendRequest";
    case HttpStep::ReadBody: return "InternetReadFile";
    case HttpStep::None: break;
    }
    return "";
}

bool HttpClient_Open(std::string* errorText)
{
    const CurlLibrary* library = CurlLibrary_Get();
    if (!library) {
        if (errorText) *errorText = "The HTTP library (libcurl.so.4) could not be loaded";
        return false;
    }
    // A function-local static runs global_init once, even when threads race here, and remembers
    // the result, so later calls repeat the first outcome, failure included.
    static const CURLcode started = library->global_init(CURL_GLOBAL_DEFAULT);
    if (started == CURLE_OK) return true;
    if (errorText) *errorText = library->easy_strerror(started);
    return false;
}

HttpTransferHandle* HttpTransfer_Create()
{
    if (!CurlLibrary_Get()) return nullptr;
    CURL* curl = Curl().easy_init();
    if (!curl) return nullptr;
    return new HttpTransferHandle{curl};
}

void HttpTransfer_Close(HttpTransferHandle* handle)
{
    if (!handle) return;
    Curl().easy_cleanup(handle->curl);
    delete handle;
}

// Checks and rewrites the URL, sets up the handle from scratch, then blocks until the transfer
// ends. The sink is called on this thread, and the request's pointers must stay valid until the
// return.
bool HttpTransfer_Perform(HttpTransferHandle* handle, const HttpRequestSpec& request, HttpResponseSink& sink,
                          HttpStep* failedStep, std::string* errorText)
{
    auto fail = [&](HttpStep step, const std::string& text) {
        *failedStep = step;
        *errorText = text;
        return false;
    };
    *failedStep = HttpStep::None;
    errorText->clear();

    // The URL: only http and https, credentials taken out of it, and port
    // 443 spoken over TLS.
    if (!CurlLibrary_Get()) return fail(HttpStep::OpenRequest, "The HTTP library could not be loaded");
    UrlPtr url(Curl().url());
    if (!url || !request.url) return fail(HttpStep::CrackUrl, "The URL is invalid");
    const CURLUcode parsed = Curl().url_set(url.get(), CURLUPART_URL, request.url, 0);
    if (parsed != CURLUE_OK) return fail(HttpStep::CrackUrl, Curl().url_strerror(parsed));
    const std::string scheme = TakeUrlPart(url.get(), CURLUPART_SCHEME);
    if (scheme != "http" && scheme != "https") return fail(HttpStep::CrackUrl, "Unsupported protocol");
    // Decoded, because the credential options take plain text: "p%40ss" in the URL must be sent as
    // "p@ss".
    const std::string user = TakeUrlPart(url.get(), CURLUPART_USER, CURLU_URLDECODE);
    const std::string password = TakeUrlPart(url.get(), CURLUPART_PASSWORD, CURLU_URLDECODE);
    // Cleared only after both were read, and before the target is put together, so that the target
    // carries neither.
    Curl().url_set(url.get(), CURLUPART_USER, nullptr, 0);
    Curl().url_set(url.get(), CURLUPART_PASSWORD, nullptr, 0);
    if (scheme == "http" && TakeUrlPart(url.get(), CURLUPART_PORT) == "443")
        Curl().url_set(url.get(), CURLUPART_SCHEME, "https", 0);
    const std::string target = TakeUrlPart(url.get(), CURLUPART_URL);
    if (TakeUrlPart(url.get(), CURLUPART_HOST).empty()) return fail(HttpStep::Connect, "No host name in the URL");

    if (!handle || !handle->curl) return fail(HttpStep::OpenRequest, "No transfer handle");
    const char* method = request.method ? request.method : "GET";
    if (!IsToken(method)) return fail(HttpStep::OpenRequest, "The request method is invalid");

    CURL* curl = handle->curl;
    // Drops every option an earlier request left on the handle, while live connections stay
    // available for reuse.
    Curl().easy_reset(curl);
    Transfer t;
    t.sink = &sink;
    t.curl = curl;
    // Starts empty so that, after a failure, an empty first byte shows that libcurl wrote no
    // detail.
    char libraryText[CURL_ERROR_SIZE] = {0};

    SlistPtr headers;
    auto addHeader = [&](const std::string& line) {
        if (curl_slist* l = Curl().slist_append(headers.get(), line.c_str())) {
            // The new head already contains the old list, so ownership is released first; a plain
            // reset would free nodes still in use. A null result leaves the list as it was.
            headers.release();
            headers.reset(l);
        }
    };
    bool hasContentType = false;
    if (request.headerText) {
        // Every line is taken alone, so no text can add lines of its own.
        const std::string text = request.headerText;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find_first_of("\r\n", start);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(start, end - start);
            // Steps over one character only, so the LF of a CR LF pair yields an empty line,
            // skipped below. In "A: 1\r\nB: 2" the lines start at 0, 5 (empty) and 6.
            start = end + 1;
            const size_t colon = line.find(':');
            if (line.empty() || colon == std::string::npos || colon == 0) continue;
            const std::string key = line.substr(0, colon);
            // The length is set from bodyLength further down; a second one from the caller could
            // contradict it.
            if (EqualsNoCase(key, "Content-Length")) continue;
            if (EqualsNoCase(key, "Content-Type")) hasContentType = true;
            addHeader(line);
        }
    }
    // Bodies go out at once, never after a 100-continue wait, and carry no
    // content type the caller did not ask for.
    addHeader("Expect:");
    // A name with nothing after the colon removes the header libcurl would add itself, here the
    // form content type it gives to posted fields.
    if (!hasContentType) addHeader("Content-Type:");
    if (request.accept) addHeader(std::string("Accept: ") + request.accept);

    // libcurl copies string options such as this one, but not the header list, the error buffer or
    // the posted body, which must outlive the transfer.
    Curl().easy_setopt(curl, CURLOPT_URL, target.c_str());
    Curl().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    Curl().easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    Curl().easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate match the host name.
    Curl().easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Transfers run on worker threads, and signals, which libcurl may otherwise use for timeouts,
    // affect the whole process.
    Curl().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(curl, CURLOPT_BUFFERSIZE, static_cast<long>(kHttpChunkSize));
    Curl().easy_setopt(curl, CURLOPT_ERRORBUFFER, libraryText);
    if (!user.empty() || !password.empty()) {
        Curl().easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
        Curl().easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    }
    Curl().easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeaderLine);
    Curl().easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    Curl().easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBodyBytes);
    Curl().easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // Progress calls are off by default; without this OnProgress would never run and Cancelled
    // would never be asked.
    Curl().easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    Curl().easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    Curl().easy_setopt(curl, CURLOPT_XFERINFODATA, &t);

    const bool sendBody = request.sendBody || request.bodyLength > 0;
    if (sendBody) {
        // An explicit size lets the body contain zero bytes; otherwise libcurl would measure it
        // with strlen.
        Curl().easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.bodyLength));
        // A null pointer here would make libcurl fetch the body through its read callback, so an
        // empty body is passed as "".
        Curl().easy_setopt(curl, CURLOPT_POSTFIELDS, request.body ? reinterpret_cast<const char*>(request.body) : "");
        if (std::strcmp(method, "POST") != 0) Curl().easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
    } else if (std::strcmp(method, "HEAD") == 0) {
        // NOBODY tells libcurl that no body follows. Merely renaming a GET to HEAD would leave it
        // waiting for the announced bytes.
        Curl().easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
        Curl().easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        if (std::strcmp(method, "GET") != 0) Curl().easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
    }
    Curl().easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());

    // Everything that can fail before sending has returned by now, so a sink that hears this call
    // knows the request was prepared.
    sink.OnRequestOpened();
    const CURLcode code = Curl().easy_perform(curl);
    // Covers a successful transfer with no body whose header block was held back, so success
    // always means that OnHeaders was called.
    if (code == CURLE_OK && !t.headersDelivered) DeliverHeaders(&t);
    // The buffer and the header list end with this call while the handle lives on, so it must not
    // keep pointing at them.
    Curl().easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    Curl().easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    if (code == CURLE_OK) return true;

    // The buffer's text is more specific than the general one for the code, so it is preferred
    // when present.
    std::string text = libraryText[0] ? libraryText : Curl().easy_strerror(code);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // libcurl would only report a failed write, which hides that the sink ended the transfer.
    if (t.sinkRefused) text = "The response was refused while it was read";
    Redact(&text, password);
    return fail(StepOf(code, t), text);
}
