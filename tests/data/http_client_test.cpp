// The HTTP client against a scripted server on 127.0.0.1: results, headers,
// progress, growth of the data block, the worker limit, refused connections,
// bodies into buffers, credentials, POST bodies, redirects, early closes and
// the request header text. Events are drained by running the asynchronous
// pass frame by frame, as the game loop does.
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include "core/memory_manager.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/builtins_http.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/http_request.h"
#include "game/async_queue.h"
#include "game/frame_test_support.h"
#include "data/async_event_maps.h"
#include "support/http_test_server.h"
#include "support/recording_console.h"
#include "support/temp_game_folders.h"
#include "vm/string_values.h"

namespace {

using httptest::Piece;
using httptest::Reply;
using httptest::Response;

constexpr int32_t kOther = 7;

// What one ev_web_async event saw in async_load (and its header map).
struct Seen {
    std::map<std::string, std::string> text;
    std::map<std::string, double> real;
    std::map<std::string, std::string> headers;
    bool Progress() const { return real.count("status") && real.at("status") == 1; }
};

std::map<std::string, std::string> Texts(CDS_Map* m)
{
    std::map<std::string, std::string> out;
    if (!m) return out;
    m->ForEachEntry([&](const DsMapEntry& e) {
        if (e.key.Kind() == VALUE_STRING && e.value.Kind() == VALUE_STRING)
            out[e.key.str->text] = e.value.str && e.value.str->text ? e.value.str->text : "";
    });
    return out;
}

Seen Snapshot(int32_t mapId)
{
    Seen s;
    CDS_Map* m = DsMap_Get(mapId);
    if (!m) return s;
    s.text = Texts(m);
    m->ForEachEntry([&](const DsMapEntry& e) {
        if (e.key.Kind() == VALUE_STRING && e.value.Kind() == VALUE_REAL) s.real[e.key.str->text] = e.value.real;
    });
    if (s.real.count("response_headers"))
        s.headers = Texts(DsMap_Get(static_cast<int32_t>(s.real["response_headers"])));
    return s;
}

struct HttpArg {
    RValue value{};
    explicit HttpArg(double v) { value.kind = VALUE_REAL; value.real = v; }
    explicit HttpArg(const std::string& text) { value.kind = VALUE_UNDEFINED; CreateStringValue(&value, text.c_str()); }
    HttpArg(const HttpArg& other) { value.kind = VALUE_UNDEFINED; CopyValue(&value, &other.value); }
    HttpArg& operator=(const HttpArg&) = delete;
    ~HttpArg() { ReleaseValue(&value); }
};

using Handler = void (*)(RValue&, CInstance*, CInstance*, int32_t, RValue*);

double CallHttpBuiltin(Handler handler, std::vector<HttpArg> args)
{
    std::vector<RValue> raw;
    for (const HttpArg& a : args) raw.push_back(a.value);
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    handler(result, nullptr, nullptr, static_cast<int32_t>(raw.size()), raw.empty() ? nullptr : raw.data());
    const double out = result.Kind() == VALUE_REAL ? result.real : -12345;
    ReleaseValue(&result);
    return out;
}

std::vector<Seen> g_events;
// Events seen per pass, to check one progress event a frame.
std::vector<size_t> g_progressPerPass;

class HttpClientTest : public frametest::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // A proxy configured on the machine must not carry loopback requests.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        Http_ResetForTesting();
        g_events.clear();
        g_progressPerPass.clear();
        frametest::g_onEvent = [](CInstance*) { g_events.push_back(Snapshot(AsyncLoadMapId)); };
        On(Def(0, "obj_web"), kOther, ASYNC_WEB);
        Make(0);
        saved_ = DebugConsole;
        DebugConsole = &console_;
    }
    void TearDown() override
    {
        server.Release(1000);
        AsyncRequests_FreeAll();
        DebugConsole = saved_;
        Http_ResetForTesting();
        FreeAllBuffers();
        Ds_FreeAll();
        FrameTest::TearDown();
    }

    // One asynchronous pass; counts the progress events it raised.
    void Frame()
    {
        const size_t before = g_events.size();
        HandleHttpResults();
        size_t progress = 0;
        for (size_t i = before; i < g_events.size(); ++i) progress += g_events[i].Progress() ? 1 : 0;
        g_progressPerPass.push_back(progress);
    }

    // Frames until the condition holds (bounded: about 20 s).
    template <class F>
    bool FramesUntil(F&& done)
    {
        for (int i = 0; i < 10000; ++i) {
            Frame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    std::vector<Seen> Finals() const
    {
        std::vector<Seen> out;
        for (const Seen& s : g_events)
            if (!s.Progress()) out.push_back(s);
        return out;
    }

    bool FinalsReach(size_t n)
    {
        return FramesUntil([&] { return Finals().size() >= n; });
    }

    httptest::Server server;
    testsupport::RecordingConsole console_;
    tagIConsole* saved_ = nullptr;
};

TEST_F(HttpClientTest, GetDeliversBodyStatusAndFirstHeaderValues)
{
    server.Route("/text", Response(200, {"Content-Type: text/plain", "X-A: 1", "X-A: 2"}, "hello"));
    const double id = CallHttpBuiltin(F_HttpGet, {HttpArg(server.Url("/text"))});
    ASSERT_TRUE(FinalsReach(1));
    const Seen s = Finals()[0];
    EXPECT_EQ(s.real.at("id"), id);
    EXPECT_EQ(s.text.at("url"), server.Url("/text"));
    EXPECT_EQ(s.text.at("result"), "hello");
    EXPECT_EQ(s.real.at("http_status"), 200);
    EXPECT_EQ(s.real.at("status"), 0);
    EXPECT_EQ(s.headers.at("Content-Type"), "text/plain");
    EXPECT_EQ(s.headers.at("X-A"), "1");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "GET");
    EXPECT_EQ(server.Requests()[0].Header("User-Agent"), "Korvelt HTTP");
    EXPECT_EQ(AsyncRequests_Head(), nullptr);
}

TEST_F(HttpClientTest, IdsRiseAcrossRequests)
{
    const double first = CallHttpBuiltin(F_HttpGet, {HttpArg(server.Url("/a"))});
    const double second = CallHttpBuiltin(F_HttpPostString, {HttpArg(server.Url("/b")), HttpArg(std::string("x=1"))});
    EXPECT_EQ(second, first + 1);
    ASSERT_TRUE(FinalsReach(2));
    const double third = CallHttpBuiltin(F_HttpGet, {HttpArg(server.Url("/c"))});
    EXPECT_EQ(third, second + 1);
    ASSERT_TRUE(FinalsReach(3));
}

class HttpRefusedUrlTest : public HttpClientTest, public testing::WithParamInterface<const char*> {};

TEST_P(HttpRefusedUrlTest, GivesMinusOneAndNoEvent)
{
    EXPECT_EQ(CallHttpBuiltin(F_HttpGet, {HttpArg(std::string(GetParam()))}), -1);
    EXPECT_EQ(CallHttpBuiltin(F_HttpPostString, {HttpArg(std::string(GetParam())), HttpArg(std::string("a"))}), -1);
    EXPECT_EQ(AsyncRequests_Head(), nullptr);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(g_events.empty());
    EXPECT_TRUE(Http_ErrorLogSet());
}
INSTANTIATE_TEST_SUITE_P(Urls, HttpRefusedUrlTest,
                         testing::Values("ftp://127.0.0.1/file", "file:///etc/passwd", "", "HTTP://x/",
                                         "gopher://127.0.0.1/"));

TEST_F(HttpClientTest, NumberInsteadOfUrlGivesMinusOne)
{
    EXPECT_EQ(CallHttpBuiltin(F_HttpGet, {HttpArg(5.0)}), -1);
    EXPECT_EQ(CallHttpBuiltin(F_HttpGet, {}), -1);
    EXPECT_EQ(AsyncRequests_Head(), nullptr);
}

TEST_F(HttpClientTest, RefusedConnectionGivesOneFailedEventAndLogsTheError)
{
    const std::string url = "http://127.0.0.1:" + std::to_string(httptest::Server::ClosedPort()) + "/x";
    CallHttpBuiltin(F_HttpGet, {HttpArg(url)});
    ASSERT_TRUE(FinalsReach(1));
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_EQ(g_events.size(), 1u);
    const Seen& s = g_events[0];
    EXPECT_EQ(s.real.at("status"), -1);
    EXPECT_EQ(s.real.at("http_status"), 200);
    EXPECT_EQ(s.text.at("result"), "");
    EXPECT_NE(console_.text.find("HttpError:InternetConnect: "), std::string::npos) << console_.text;
}

TEST_F(HttpClientTest, BodyWithoutLengthGivesOneProgressEventAFrame)
{
    const std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
    server.Route("/stream", Reply{{Piece{head + std::string(1000, 'a')}, Piece{std::string(500, 'b'), true}}});
    CallHttpBuiltin(F_HttpGet, {HttpArg(server.Url("/stream"))});
    ASSERT_TRUE(FramesUntil(
        [] { return !g_events.empty() && g_events.back().real.at("sizeDownloaded") == 1000; }));
    // Held half-sent: each further frame raises its own progress event.
    g_events.clear();
    for (int i = 0; i < 3; ++i) Frame();
    for (size_t n : g_progressPerPass) EXPECT_LE(n, 1u);
    ASSERT_EQ(g_events.size(), 3u);
    for (const Seen& s : g_events) {
        ASSERT_TRUE(s.Progress());
        EXPECT_EQ(s.real.at("contentLength"), -1);
        EXPECT_EQ(s.real.at("sizeDownloaded"), 1000);
    }
    server.Release();
    ASSERT_TRUE(FinalsReach(1));
    EXPECT_EQ(Finals()[0].text.at("result"), std::string(1000, 'a') + std::string(500, 'b'));
    EXPECT_EQ(Finals()[0].real.at("status"), 0);
}

// The data block's capacity when the result arrived.
int32_t g_capacity = 0;
int32_t g_length = 0;
int32_t CapacityResult(HTTP_REQ_CONTEXT* record, void*, int32_t* mapId)
{
    g_capacity = record->capacity;
    g_length = record->length;
    *mapId = -1;
    return ASYNC_WEB;
}

struct GrowthCase {
    bool declared;
    int32_t capacity;
};

class HttpGrowthTest : public HttpClientTest, public testing::WithParamInterface<GrowthCase> {};

TEST_P(HttpGrowthTest, BlockGrowsByHalfOrTakesTheDeclaredLength)
{
    const std::string body(300000, 'z');
    server.Route("/big", Response(200, {}, body, GetParam().declared));
    g_capacity = 0;
    Http_Get(server.Url("/big").c_str(), CapacityResult, nullptr, nullptr);
    ASSERT_TRUE(FinalsReach(1));
    EXPECT_EQ(g_length, 300000);
    // Without a length: 131,072 -> 196,608 -> 294,912 -> 442,368.
    EXPECT_EQ(g_capacity, GetParam().capacity);
}
INSTANTIATE_TEST_SUITE_P(Lengths, HttpGrowthTest,
                         testing::Values(GrowthCase{false, 442368}, GrowthCase{true, 300001}));

TEST_F(HttpClientTest, DeclaredLengthAboveTheLimitDoesNotPresize)
{
    // The server claims 100 MiB and closes after a few bytes: the block must
    // not have been sized from the claim.
    server.Route("/liar", "HTTP/1.1 200 OK\r\nContent-Length: 104857600\r\n\r\nshort");
    g_capacity = 0;
    Http_Get(server.Url("/liar").c_str(), CapacityResult, nullptr, nullptr);
    ASSERT_TRUE(FinalsReach(1));
    EXPECT_EQ(g_capacity, kHttpBlockSize);
    EXPECT_EQ(g_length, 5);
}

TEST_F(HttpClientTest, NinthRequestWaitsAndStartsInTheFrameThatCollectsAFinishedOne)
{
    server.Route("/slow", Reply{{Piece{Response(200, {}, "done"), true}}});
    for (int i = 0; i < 9; ++i) CallHttpBuiltin(F_HttpGet, {HttpArg(server.Url("/slow"))});
    HTTP_REQ_CONTEXT* ninth = AsyncRequests_Head();  // the newest is linked first
    EXPECT_EQ(ninth->state.load(), ASYNC_STATE_GET_WAITING);
    EXPECT_EQ(Http_RunningWorkers(), 8);
    ASSERT_TRUE(server.WaitForRequests(1));
    server.Release(1);
    bool sameFrame = false;
    ASSERT_TRUE(FramesUntil([&] {
        if (Finals().empty()) return false;
        sameFrame = ninth->state.load() != ASYNC_STATE_GET_WAITING;
        return true;
    }));
    EXPECT_TRUE(sameFrame);
    EXPECT_EQ(Finals().size(), 1u);
    EXPECT_EQ(Http_RunningWorkers(), 8);
    server.Release(8);
    ASSERT_TRUE(FinalsReach(9));
    for (const Seen& s : Finals()) EXPECT_EQ(s.text.at("result"), "done");
}

TEST_F(HttpClientTest, RequestIntoAnEmptyBufferLeavesTheBodyThere)
{
    server.Route("/bin", Response(200, {}, std::string("\x01\x02\x00\x03", 4) + "tail"));
    const int32_t buffer = CreateBuffer(1, BUFFER_GROW, 1);
    ASSERT_GE(buffer, 0);
    CallHttpBuiltin(F_HttpRequest, {HttpArg(server.Url("/bin")), HttpArg(std::string("GET")), HttpArg(-1.0), HttpArg(double(buffer))});
    EXPECT_EQ(GetBuffer(buffer)->inUseCount, 1);
    ASSERT_TRUE(FinalsReach(1));
    const Seen s = Finals()[0];
    IBuffer* b = GetBuffer(buffer);
    EXPECT_EQ(s.real.at("result"), 8);
    EXPECT_EQ(b->position, 8);
    EXPECT_EQ(s.real.at("contentLength"), 8);
    EXPECT_EQ(s.real.at("sizeDownloaded"), 8);
    EXPECT_EQ(s.real.at("status"), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b->data), 8), std::string("\x01\x02\x00\x03", 4) + "tail");
    EXPECT_EQ(b->usedSize, 8);
    EXPECT_EQ(b->inUseCount, 0);
}

TEST_F(HttpClientTest, RequestSendsABufferBodyCutToTheDeclaredLength)
{
    const int32_t buffer = CreateBuffer(16, BUFFER_GROW, 1);
    GetBuffer(buffer)->WriteBufferBytes("0123456789", 1, 10);
    const int32_t headers = DsMap_Create();
    DsMapAddStringByKey(headers, "Content-Length", "4");
    DsMapAddStringByKey(headers, "X-Game", "yes");
    CallHttpBuiltin(F_HttpRequest, {HttpArg(server.Url("/put")), HttpArg(std::string("PUT")), HttpArg(double(headers)), HttpArg(double(buffer))});
    ASSERT_TRUE(FinalsReach(1));
    const httptest::SeenRequest r = server.Requests().at(0);
    EXPECT_EQ(r.method, "PUT");
    EXPECT_EQ(r.body, "0123");
    EXPECT_EQ(r.Header("Content-Length"), "4");
    EXPECT_EQ(r.Header("X-Game"), "yes");
    EXPECT_EQ(r.Header("Accept"), "*/*");
}

TEST_F(HttpClientTest, RequestHeadersHoldingLineBreaksAreLeftOut)
{
    const int32_t headers = DsMap_Create();
    DsMapAddStringByKey(headers, "X-Ok", "fine");
    DsMapAddStringByKey(headers, "X-Bad", "a\r\nX-Injected: 1");
    DsMapAddStringByKey(headers, "X-Evil\nX-Injected", "2");
    CallHttpBuiltin(F_HttpRequest, {HttpArg(server.Url("/h")), HttpArg(std::string("POST")), HttpArg(double(headers)), HttpArg(std::string("b=1"))});
    ASSERT_TRUE(FinalsReach(1));
    const httptest::SeenRequest r = server.Requests().at(0);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.body, "b=1");
    EXPECT_EQ(r.Header("X-Ok"), "fine");
    EXPECT_EQ(r.Header("X-Bad"), "");
    EXPECT_EQ(r.Header("X-Injected"), "");
}

TEST_F(HttpClientTest, HeaderTextFollowsTheMapAndTheSmallerContentLength)
{
    const int32_t map = DsMap_Create();
    DsMapAddStringByKey(map, "Content-Length", "7");
    int32_t length = 10;
    char* text = Http_BuildHeaderText(map, &length);
    EXPECT_STREQ(text, "Content-Length: 7\r\n");
    EXPECT_EQ(length, 7);
    KV_FREE(text);
    length = 3;
    text = Http_BuildHeaderText(map, &length);
    EXPECT_STREQ(text, "Content-Length: 3\r\n");
    KV_FREE(text);
    length = -1;
    text = Http_BuildHeaderText(12345, &length);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(length, -1);
    KV_FREE(text);
}

TEST_F(HttpClientTest, CredentialsInTheUrlReachTheServerAsBasicAuthorisation)
{
    server.Route("/auth", Response(200, {}, "ok"));
    const std::string url = "http://user:pass@127.0.0.1:" + std::to_string(server.Port()) + "/auth";
    CallHttpBuiltin(F_HttpGet, {HttpArg(url)});
    ASSERT_TRUE(FinalsReach(1));
    EXPECT_EQ(server.Requests().at(0).Header("Authorization"), "Basic dXNlcjpwYXNz");
    EXPECT_EQ(Finals()[0].text.at("result"), "ok");
}

TEST_F(HttpClientTest, PostStringArrivesWithTheFormContentType)
{
    server.Fallback([](const httptest::SeenRequest& r) { return Response(200, {}, "got " + r.body); });
    CallHttpBuiltin(F_HttpPostString, {HttpArg(server.Url("/form")), HttpArg(std::string("name=korvelt&x=1"))});
    ASSERT_TRUE(FinalsReach(1));
    const httptest::SeenRequest r = server.Requests().at(0);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.body, "name=korvelt&x=1");
    EXPECT_EQ(Finals()[0].text.at("result"), "got name=korvelt&x=1");
}

TEST_F(HttpClientTest, RedirectIsFollowedAndTheFinalHeadersKept)
{
    server.Route("/moved", Response(302, {"Location: /final", "X-Step: first"}, ""));
    server.Route("/final", Response(200, {"X-Step: second"}, "arrived"));
    CallHttpBuiltin(F_HttpGet, {HttpArg(server.Url("/moved"))});
    ASSERT_TRUE(FinalsReach(1));
    const Seen s = Finals()[0];
    EXPECT_EQ(s.text.at("result"), "arrived");
    EXPECT_EQ(s.real.at("http_status"), 200);
    EXPECT_EQ(s.headers.at("X-Step"), "second");
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(HttpClientTest, RedirectToAnotherSchemeFails)
{
    server.Route("/away", Response(302, {"Location: ftp://127.0.0.1/file"}, ""));
    CallHttpBuiltin(F_HttpGet, {HttpArg(server.Url("/away"))});
    ASSERT_TRUE(FinalsReach(1));
    EXPECT_EQ(Finals()[0].real.at("status"), -1);
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_NE(console_.text.find("HttpError:HttpSendRequest: "), std::string::npos) << console_.text;
}

TEST_F(HttpClientTest, ChunkedBodyArrivesWhole)
{
    std::string body;
    for (int i = 0; i < 5000; ++i) body += static_cast<char>('a' + i % 26);
    server.Route("/chunked", httptest::ChunkedResponse(body, 777));
    CallHttpBuiltin(F_HttpGet, {HttpArg(server.Url("/chunked"))});
    ASSERT_TRUE(FinalsReach(1));
    EXPECT_EQ(Finals()[0].text.at("result"), body);
    for (const Seen& s : g_events) {
        if (s.Progress()) {
            EXPECT_EQ(s.real.at("contentLength"), -1);
        }
    }
}

TEST_F(HttpClientTest, EarlyCloseKeepsWhatArrivedAndRecordsTheReadError)
{
    server.Route("/cut", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly-half");
    CallHttpBuiltin(F_HttpGet, {HttpArg(server.Url("/cut"))});
    ASSERT_TRUE(FinalsReach(1));
    EXPECT_EQ(Finals()[0].text.at("result"), "only-half");
    EXPECT_EQ(Finals()[0].real.at("status"), 0);
    EXPECT_NE(console_.text.find("HttpError:InternetReadFile: "), std::string::npos) << console_.text;
}

TEST_F(HttpClientTest, ErrorStatusStillDeliversTheBody)
{
    server.Route("/missing", Response(404, {}, "nope"));
    CallHttpBuiltin(F_HttpGet, {HttpArg(server.Url("/missing"))});
    ASSERT_TRUE(FinalsReach(1));
    EXPECT_EQ(Finals()[0].real.at("http_status"), 404);
    EXPECT_EQ(Finals()[0].text.at("result"), "nope");
}

TEST_F(HttpClientTest, GetFileSavesTheBodyInTheSaveArea)
{
    testsupport::TempGameFolders folders;
    ASSERT_NO_FATAL_FAILURE(folders.Enter("korvelt_http_"));
    server.Route("/file", Response(200, {}, "file body"));
    CallHttpBuiltin(F_HttpGetFile, {HttpArg(server.Url("/file")), HttpArg(std::string("downloads/got.txt"))});
    ASSERT_TRUE(FinalsReach(1));
    EXPECT_EQ(Finals()[0].real.at("status"), 0);
    EXPECT_NE(Finals()[0].text.at("result").find("downloads/got.txt"), std::string::npos);
    FILE* f = std::fopen((folders.save + "/downloads/got.txt").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char text[32] = {0};
    EXPECT_EQ(std::fread(text, 1, sizeof text, f), 9u);
    std::fclose(f);
    EXPECT_STREQ(text, "file body");
    folders.Leave();
}

TEST_F(HttpClientTest, StoppingAbandonsARunningTransfer)
{
    server.Route("/hold", Reply{{Piece{"HTTP/1.1 200 OK\r\n\r\nsome"}, Piece{"more", true}}});
    CallHttpBuiltin(F_HttpGet, {HttpArg(server.Url("/hold"))});
    ASSERT_TRUE(FramesUntil([] { return !g_events.empty(); }));
    Http_StopWorkers();
    EXPECT_EQ(Http_RunningWorkers(), 0);
    ASSERT_TRUE(FinalsReach(1));
}

TEST_F(HttpClientTest, HttpsSpeaksTlsAndAPlainServerFailsIt)
{
    server.Route("/plain", Response(200, {}, "plain text"));
    CallHttpBuiltin(F_HttpGet, {HttpArg("https://127.0.0.1:" + std::to_string(server.Port()) + "/plain")});
    ASSERT_TRUE(FinalsReach(1));
    EXPECT_EQ(Finals()[0].real.at("status"), -1);
    EXPECT_EQ(Finals()[0].text.at("result"), "");
    EXPECT_NE(console_.text.find("HttpError:HttpSendRequest: "), std::string::npos) << console_.text;
}

TEST_F(HttpClientTest, MethodThatIsNoTokenFailsToOpenTheRequest)
{
    CallHttpBuiltin(F_HttpRequest, {HttpArg(server.Url("/m")), HttpArg(std::string("GET / HTTP/1.0\r\nX:")), HttpArg(-1.0), HttpArg(-1.0)});
    ASSERT_TRUE(FinalsReach(1));
    EXPECT_EQ(Finals()[0].real.at("status"), -1);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_NE(console_.text.find("HttpError:HttpOpenRequest: "), std::string::npos) << console_.text;
}

TEST_F(HttpClientTest, PasswordNeverAppearsInTheErrorText)
{
    const std::string url =
        "http://player:s3cretword@127.0.0.1:" + std::to_string(httptest::Server::ClosedPort()) + "/x";
    CallHttpBuiltin(F_HttpGet, {HttpArg(url)});
    ASSERT_TRUE(FinalsReach(1));
    EXPECT_NE(console_.text.find("HttpError:InternetConnect: "), std::string::npos) << console_.text;
    EXPECT_EQ(console_.text.find("s3cretword"), std::string::npos) << console_.text;
}

TEST_F(HttpClientTest, CrossOriginSettingsDoNothing)
{
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    F_HttpGetRequestCrossorigin(result, nullptr, nullptr, 0, nullptr);
    ASSERT_EQ(result.Kind(), VALUE_STRING);
    EXPECT_STREQ(result.str->text, "");
    ReleaseValue(&result);
}

}  // namespace
