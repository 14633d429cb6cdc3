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
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveUrl(c.base, c.href), c.expected) << c.base << " + " << c.href;
}

}  // namespace
}  // namespace core
