// Link resolution as a browser's a.href does it.
#include <gtest/gtest.h>

#include "core/url.h"

namespace core {
namespace {

TEST(Url, Resolve) {
  struct Case {
    const char* base;
    const char* href;
    std::optional<std::string> expected;
  } cases[] = {
      {"http://h/bt/a/b", "c", "http://h/bt/a/c"},
      {"http://h/bt/a/b", "/search/w-first-asc-2", "http://h/search/w-first-asc-2"},
      {"http://h/bt/a/b", "//other:8080/x", "http://other:8080/x"},
      {"http://h/bt/a/b", "?q", "http://h/bt/a/b?q"},
      {"http://h/bt/a/b?x#y", "#f", "http://h/bt/a/b?x#f"},
      {"http://h/a/b/c", "../../d/./e", "http://h/d/e"},
      {"http://h/a/b/c", "../../../../d", "http://h/d"},
      {"http://h/a/", "x/..", "http://h/a/"},
      {"http://H:80/a", "b\\c", "http://h/b/c"},
      {"http://h/", "a b/\xE4\xB8\xAD?q=\xE4\xB8\xAD d", "http://h/a%20b/%E4%B8%AD?q=%E4%B8%AD%20d"},
      {"http://h/", "HTTPS://Example.COM:443/P", "https://example.com/P"},
      {"http://h/", "http:rel", "http://h/rel"},
      {"http://h/", " \t/x\n/y ", "http://h/x/y"},
      {"http://h/", "magnet:?xt=urn:btih:X&dn=a b", "magnet:?xt=urn:btih:X&dn=a b"},
      {"http://h/", "Thunder://QUFh", "Thunder://QUFh"},
      {"http://h/", "http://h:99999/", std::nullopt},
      {"http://h/", "http://:80/", std::nullopt},
      {"", "relative", std::nullopt},
      {"about:blank", "relative", std::nullopt},
      // Hosts: ':', '[' and ']' only around an IPv6 literal, no control bytes or blanks.
      {"http://h/", "http://a::/x", std::nullopt},
      {"http://h/", "http://a:/x", "http://a/x"},
      {"http://h/", "http://a:b:80/x", std::nullopt},
      {"http://h/", "http://a[b]/x", std::nullopt},
      {"http://h/", "http://a]:80/x", std::nullopt},
      {"http://h/", "http://[::1]:8080/x", "http://[::1]:8080/x"},
      {"http://h/", "http://[::1]/x", "http://[::1]/x"},
      {"http://h/", "http://[::1/x", std::nullopt},
      {"http://h/", "http://[::g]/x", std::nullopt},
      {"http://h/",
       "http://a\x01"
       "b/x",
       std::nullopt},
      {"http://h/", "http://a\x7F/x", std::nullopt},
      // File addresses: two slashes open a host that may be empty; the path keeps its own slashes.
      {"http://h/", "file:////x", "file:////x"},
      {"http://h/", "file:///C:/a//b", "file:///C:/a//b"},
      {"http://h/", "file://server/share", "file://server/share"},
      {"http://h/", "file:/x", "file:///x"},
      {"file:////x/y", "z", "file:////x/z"},
      {"file:///a/b", "//srv/c", "file://srv/c"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveUrl(c.base, c.href), c.expected) << c.base << " + " << c.href;
}

// A resolved address resolves to itself, against any base: what a page shows is what it links to.
TEST(Url, ResolvingAResolvedAddressKeepsIt) {
  const char* bases[] = {"http://h/bt/a/b", "file:///C:/pages/p.html", "file:////srv/p"};
  const char* hrefs[] = {
      "http://a::/x",   "http://a:b:80/x",         "http://a:/x",      "file:////x",
      "file://///x//y", "file:/x/../..",           "//other:0080/x",   "../../x/%2e%2E/y",
      "a b?c d#e f",    "http://u:p@h/",           "http://[::1]:80/", "?q#f",
      "file:x",         "\\\\srv\\share",          "http:rel",         "HTTPS://Example.COM:443/P",
      "/x/./y/",        "http://h/\xE4\xB8\xAD\"",
  };
  for (const char* base : bases) {
    for (const char* href : hrefs) {
      const std::optional<std::string> once = ResolveUrl(base, href);
      if (!once) continue;
      EXPECT_EQ(ResolveUrl(base, *once), once) << base << " + " << href;
      EXPECT_EQ(ResolveUrl("http://elsewhere/", *once), once) << base << " + " << href;
    }
  }
}

}  // namespace
}  // namespace core
