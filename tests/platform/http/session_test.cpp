#include "platform/http/http_session.h"

#include "platform/http/http_address.h"
#include "tests/http_server.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace std::chrono_literals;
using enum HttpEnd;
using Clock = std::chrono::steady_clock;

const std::string kOk = "HTTP/1.1 200 OK\r\n";
constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

HttpOptions Impatient() {
    HttpOptions options;
    options.connectLimit = 300ms;
    options.stallLimit = 1s;
    return options;
}

bool TakeAll(std::string_view) {
    return true;
}

struct Session : testing::Test {
    HttpEnd Get(const std::string& path, std::uint64_t maxBytes = kNoLimit) {
        body.clear();
        return session.Get(server.Url() + path, maxBytes, [this](std::string_view bytes) {
            body += bytes;
            return true;
        });
    }

    HttpServer server;
    HttpSession session{"AutoUpdateAgent", Impatient()};
    std::string body;
};

TEST_F(Session, EndsAsTheServerDoes) {
    std::string large;
    for (unsigned i = 0; i < 100000; ++i) large += static_cast<char>(i * i >> 3);

    const std::tuple<const char*, HttpAnswer, HttpEnd, std::string> cases[] = {
        {"every byte", {.body = large}, Complete, large},
        {"nothing", {}, Complete, ""},
        {"chunks", {.body = "0123456789", .isChunked = true}, Complete, "0123456789"},
        {"a body that ends early", {.body = "012", .toldLength = 10}, ReadFailed, "012"},
        {"cut chunks", {.raw = kOk + "Transfer-Encoding: chunked\r\n\r\n5\r\nab"}, ReadFailed, "ab"},
        {"no such file", {.status = 404, .body = "not here"}, NotOpened, ""},
        {"a broken server", {.status = 500, .body = "sorry"}, NotOpened, ""},
        {"another success", {.status = 206, .body = "part"}, NotOpened, ""},
        {"a redirect to nowhere", {.status = 302, .body = "moved"}, NotOpened, ""},
        {"no HTTP at all", {.raw = "SSH-2.0-OpenSSH\r\n"}, NotOpened, ""},
        {"endless headers", {.raw = kOk + std::string(70000, 'x') + ": y\r\n\r\nbody"}, ReadFailed, ""},
        {"packed, as it is", {.headers = "Content-Encoding: gzip\r\n", .body = "\x1f"}, Complete, "\x1f"},
    };
    for (const auto& [what, answer, end, expected] : cases) {
        SCOPED_TRACE(what);
        server.Answer("/file", answer);
        EXPECT_EQ(end, Get("file"));
        EXPECT_EQ(expected, body);
    }
}

TEST_F(Session, HandsOutNoMoreThanAskedFor) {
    server.AnswerText("/exact", "0123");
    server.AnswerText("/long", "01234");
    server.Answer("/chunks", {.body = "0123456", .isChunked = true});
    server.Answer("/endless", {.body = std::string(1000, '0'), .isEndless = true});
    EXPECT_EQ(Complete, Get("exact", 4));
    for (const char* path : {"long", "chunks", "endless"}) {
        EXPECT_EQ(TooLong, Get(path, 4)) << path;
        EXPECT_EQ(4u, body.size()) << path;
    }
    EXPECT_EQ(TooLong, Get("exact", 0));
    EXPECT_EQ("", body);
    const auto refuse = [](std::string_view) { return false; };
    EXPECT_EQ(Refused, session.Get(server.Url() + "endless", kNoLimit, refuse));
}

TEST_F(Session, AsksForTheServersOwnCopyUnderItsName) {
    Get("a/b%20c");
    ASSERT_EQ(1u, server.Requests().size());
    const std::string head = server.Requests().front();
    for (const char* line : {"GET /a/b%20c HTTP/1.1\r\n", "\r\nUser-Agent: AutoUpdateAgent\r\n",
                             "\r\nCache-Control: no-cache\r\n"})
        EXPECT_NE(std::string::npos, head.find(line)) << head;
}

TEST_F(Session, GivesUpOnServersThatStall) {
    const BlackHole hole;
    server.Answer("/trickle", {.body = std::string(100, '0'), .pause = 200ms});
    server.Answer("/silent", {.hangsAfterBody = true, .raw = ""});
    server.Answer("/half", {.hangsAfterBody = true, .raw = kOk + "Content-Length: 9\r\n\r\n0123"});
    server.Answer("/heads", {.hangsAfterBody = true, .raw = kOk + "Content-Le"});
    const std::pair<std::string, HttpEnd> cases[] = {
        {hole.Url(), NotOpened},
        {HttpServer().Url(), NotOpened},  // nobody is there any more
        {server.Url() + "silent", NotOpened},
        {server.Url() + "trickle", ReadFailed},
        {server.Url() + "half", ReadFailed},
        {server.Url() + "heads", ReadFailed},
    };
    for (const auto& [url, end] : cases) {
        const auto start = Clock::now();
        EXPECT_EQ(end, session.Get(url, kNoLimit, TakeAll)) << url;
        EXPECT_LT(Clock::now() - start, 10s) << url;
    }
}

TEST(HttpAddress, OnlySecureOnesOrThisMachine) {
    for (const char* url : {"https://update.tolvane.invalid/", "https://update.tolvane.invalid:8443/a/b?c",
                            "HTTPS://update.tolvane.invalid/", "http://127.0.0.1:8080/"})
        EXPECT_TRUE(IsFetchable(url)) << url;
    for (const char* url :
         {"http://update.tolvane.invalid/", "http://127.0.0.1.tolvane.invalid/",
          "http://127.0.0.1@tolvane.invalid/", "http://tolvane.invalid/127.0.0.1",
          "http://tolvane.invalid#@127.0.0.1/", "http://tolvane.invalid\\@127.0.0.1/", "http://127.0.0.2/",
          "http://localhost/", "http://[::1]/", "https://user@update.tolvane.invalid/",
          "https://user:word@update.tolvane.invalid/", "ftp://127.0.0.1/", "file:///etc/passwd",
          "update.tolvane.invalid", "127.0.0.1", "https://", "https://a b/", "https://a\r\nb/", ""})
        EXPECT_FALSE(IsFetchable(url)) << url;
}

TEST(HttpAddress, PathsKeepEveryByte) {
    constexpr std::pair<const char*, const char*> kCases[] = {
        {"plugins/a-b_c~1.tlp", "plugins/a-b_c~1.tlp"},
        {"a b", "a%20b"},
        {"a%2e.dll", "a%252e.dll"},
        {"a?b#c&d+e;f", "a%3Fb%23c%26d%2Be%3Bf"},
        {"\xE9\xC3\xA9", "%E9%C3%A9"},
        {"a\r\nHost: b", "a%0D%0AHost%3A%20b"},
    };
    for (const auto& [name, path] : kCases) EXPECT_EQ(path, EncodePath(name));
}

}  // namespace
