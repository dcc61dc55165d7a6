// HTTP transfers over libcurl: the only code (with curl_library) that
// includes the curl headers.
//
// One transfer handle carries one request on the thread that performs it
// (a worker of the runtime's HTTP client). Only http:// and https:// are
// spoken, redirects included; certificates are checked; a URL on port 443 is
// spoken over TLS whatever its scheme says; the URL's user name and password
// go to the server as credentials and are never part of an error text.
// Nothing is cached. The response reaches the caller through a sink: once
// the final response's headers are in (status, raw header lines, declared
// length), then its body in chunks of at most kHttpChunkSize bytes.
//
// A failure names the step that failed in the runtime's own terms, so the
// recorded error reads "<step>: <library text>".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kHttpChunkSize = 32768;

enum class HttpStep : int32_t {
    None,
    CrackUrl,     // the URL does not parse, or names another scheme
    Connect,      // name resolution or the connection failed
    OpenRequest,  // the request could not be prepared (bad method, no handle)
    SendRequest,  // sending, TLS, or no usable response headers
    ReadBody,     // the body failed after the headers arrived
};

// "InternetCanonicalizeUrl", "InternetConnect", "HttpOpenRequest",
// "HttpSendRequest", "InternetReadFile"; "" for None.
const char* HttpStep_Name(HttpStep step);

// What a transfer hands back, on the performing thread.
class HttpResponseSink {
public:
    virtual ~HttpResponseSink() = default;
    // The request is prepared and about to be sent.
    virtual void OnRequestOpened() {}
    // The final response's status line and header lines (CR LF separated,
    // the status line first) and its declared length (-1: none, or chunked).
    virtual void OnHeaders(int32_t status, const std::string& rawHeaders, int64_t contentLength) = 0;
    // False stops the transfer (it then fails at the body step).
    virtual bool OnBody(const uint8_t* bytes, size_t count) = 0;
    // Polled while the transfer runs; true abandons it.
    virtual bool Cancelled() { return false; }
};

struct HttpRequestSpec {
    const char* url = nullptr;
    const char* method = "GET";
    // Extra request header lines separated by CR LF (or null). A
    // "Content-Length" line is left out: the body's own length is sent.
    const char* headerText = nullptr;
    const uint8_t* body = nullptr;  // sent when bodyLength > 0 or the method is POST
    size_t bodyLength = 0;
    bool sendBody = false;          // send body (even empty) as the request body
    const char* accept = nullptr;   // null: the library's default
};

// Once per process, before the first transfer (main thread). False (with the
// library's text) when the library cannot start.
bool HttpClient_Open(std::string* errorText);

struct HttpTransferHandle;

// A handle for one request; null when the library refuses.
HttpTransferHandle* HttpTransfer_Create();
void HttpTransfer_Close(HttpTransferHandle* handle);

// Performs the request on the calling thread. True when the whole response
// was read; otherwise *failedStep and *errorText say why.
bool HttpTransfer_Perform(HttpTransferHandle* handle, const HttpRequestSpec& request, HttpResponseSink& sink,
                          HttpStep* failedStep, std::string* errorText);

// Splits raw header text into lines at CR and LF and calls f(key, value) for
// every line holding ": " (key before the first one, value after it).
template <class F>
void HttpHeaders_ForEach(const std::string& raw, F&& f)
{
    size_t start = 0;
    while (start < raw.size()) {
        size_t end = raw.find_first_of("\r\n", start);
        if (end == std::string::npos) end = raw.size();
        const size_t colon = raw.find(": ", start);
        if (colon != std::string::npos && colon < end)
            f(raw.substr(start, colon - start), raw.substr(colon + 2, end - colon - 2));
        start = end + 1;
    }
}
