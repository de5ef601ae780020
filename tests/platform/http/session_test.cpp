#include "platform/http/http_session.h"

#include "platform/http/http_address.h"
#include "tests/http_server.h"

#include <gtest/gtest.h>

#include <future>
#include <limits>

namespace {

using namespace std::chrono_literals;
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

class Session : public testing::Test {
protected:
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

    const struct {
        const char* what;
        HttpAnswer answer;
        HttpEnd end;
        std::string body;
    } cases[] = {
        {"every byte", {.body = large}, HttpEnd::Complete, large},
        {"nothing", {}, HttpEnd::Complete, ""},
        {"chunks", {.body = "0123456789", .isChunked = true}, HttpEnd::Complete, "0123456789"},
        {"a body that ends early", {.body = "012", .toldLength = 10}, HttpEnd::ReadFailed, "012"},
        {"chunks that end early",
         {.raw = kOk + "Transfer-Encoding: chunked\r\n\r\n5\r\nab"},
         HttpEnd::ReadFailed,
         "ab"},
        {"no such file", {.status = 404, .body = "not here"}, HttpEnd::NotOpened, ""},
        {"a broken server", {.status = 500, .body = "sorry"}, HttpEnd::NotOpened, ""},
        {"another success", {.status = 206, .body = "part"}, HttpEnd::NotOpened, ""},
        {"a redirect to nowhere", {.status = 302, .body = "moved"}, HttpEnd::NotOpened, ""},
        {"no HTTP at all", {.raw = "SSH-2.0-OpenSSH\r\n"}, HttpEnd::NotOpened, ""},
        {"endless headers",
         {.raw = kOk + std::string(70000, 'x') + ": y\r\n\r\nbody"},
         HttpEnd::ReadFailed,
         ""},
        {"packed, as it is",
         {.headers = "Content-Encoding: gzip\r\n", .body = "\x1f"},
         HttpEnd::Complete,
         "\x1f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.Answer("/file", c.answer);
        EXPECT_EQ(c.end, Get("file"));
        EXPECT_EQ(c.body, body);
    }
}

TEST_F(Session, HandsOutNoMoreThanAskedFor) {
    server.AnswerText("/exact", "0123");
    server.AnswerText("/long", "01234");
    server.Answer("/chunks", {.body = "0123456", .isChunked = true});
    server.Answer("/endless", {.body = std::string(1000, '0'), .isEndless = true});
    EXPECT_EQ(HttpEnd::Complete, Get("exact", 4));
    for (const char* path : {"long", "chunks", "endless"}) {
        EXPECT_EQ(HttpEnd::TooLong, Get(path, 4)) << path;
        EXPECT_EQ(4u, body.size()) << path;
    }
    EXPECT_EQ(HttpEnd::TooLong, Get("exact", 0));
    EXPECT_EQ("", body);
    const auto refuse = [](std::string_view) { return false; };
    EXPECT_EQ(HttpEnd::Refused, session.Get(server.Url() + "endless", kNoLimit, refuse));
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
        {hole.Url(), HttpEnd::NotOpened},
        {HttpServer().Url(), HttpEnd::NotOpened},  // nobody is there any more
        {server.Url() + "silent", HttpEnd::NotOpened},
        {server.Url() + "trickle", HttpEnd::ReadFailed},
        {server.Url() + "half", HttpEnd::ReadFailed},
        {server.Url() + "heads", HttpEnd::ReadFailed},
    };
    for (const auto& [url, end] : cases) {
        const auto start = Clock::now();
        EXPECT_EQ(end, session.Get(url, kNoLimit, TakeAll)) << url;
        EXPECT_LT(Clock::now() - start, 10s) << url;
    }
}

TEST(SessionCancel, IsQuickWhereverTheFetchIs) {
    const BlackHole hole;
    HttpServer server;
    server.Answer("/silent", {.hangsAfterBody = true, .raw = ""});
    server.Answer("/trickle", {.body = std::string(1000, '0'), .pause = 100ms});
    server.Answer("/endless", {.body = std::string(100, '0'), .isEndless = true});
    for (const std::string& url :
         {hole.Url(), server.Url() + "silent", server.Url() + "trickle", server.Url() + "endless",
          std::string("https://update.tolvane.invalid/")}) {
        SCOPED_TRACE(url);
        HttpSession session("AutoUpdateAgent");
        auto end = std::async(std::launch::async, [&] { return session.Get(url, kNoLimit, TakeAll); });
        end.wait_for(200ms);
        const auto start = Clock::now();
        session.Cancel();
        EXPECT_NE(HttpEnd::Complete, end.get());
        EXPECT_LT(Clock::now() - start, 500ms);
        EXPECT_EQ(HttpEnd::NotOpened, session.Get(server.Url(), 1, TakeAll)) << "and for good";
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
