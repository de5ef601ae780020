#include "platform/http/http_address.h"

#include <gtest/gtest.h>

namespace {

TEST(HttpAddress, OnlySecureOnesOrThisMachine) {
    constexpr struct {
        const char* url;
        bool isFetchable;
    } kCases[] = {
        {"https://update.tolvane.invalid/", true},
        {"https://update.tolvane.invalid:8443/a/b?c", true},
        {"HTTPS://update.tolvane.invalid/", true},
        {"http://127.0.0.1:8080/", true},
        {"http://update.tolvane.invalid/", false},
        {"http://127.0.0.1.tolvane.invalid/", false},
        {"http://127.0.0.1@tolvane.invalid/", false},
        {"http://tolvane.invalid/127.0.0.1", false},
        {"http://tolvane.invalid#@127.0.0.1/", false},
        {"http://tolvane.invalid\\@127.0.0.1/", false},
        {"http://127.0.0.2/", false},
        {"http://localhost/", false},
        {"http://[::1]/", false},
        {"https://user@update.tolvane.invalid/", false},
        {"https://user:word@update.tolvane.invalid/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"update.tolvane.invalid", false},
        {"127.0.0.1", false},
        {"https://", false},
        {"https://a b/", false},
        {"https://a\r\nb/", false},
        {"", false},
    };
    for (const auto& c : kCases) EXPECT_EQ(c.isFetchable, IsFetchable(c.url)) << c.url;
}

TEST(HttpAddress, PathsKeepEveryByte) {
    constexpr struct {
        const char* name;
        const char* path;
    } kCases[] = {
        {"plugins/a-b_c~1.tlp", "plugins/a-b_c~1.tlp"},
        {"a b", "a%20b"},
        {"a%2e.dll", "a%252e.dll"},
        {"a?b#c&d+e;f", "a%3Fb%23c%26d%2Be%3Bf"},
        {"\xE9\xC3\xA9", "%E9%C3%A9"},
        {"a\r\nHost: b", "a%0D%0AHost%3A%20b"},
        {"", ""},
    };
    for (const auto& c : kCases) EXPECT_EQ(c.path, EncodePath(c.name));
}

}  // namespace
