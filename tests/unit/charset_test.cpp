// Choosing the page encoding before decoding.
#include <gtest/gtest.h>

#include "core/charset.h"

namespace core {
namespace {

struct Case {
  const char* text;
  const char* expected;
};

TEST(Charset, Labels) {
  const Case cases[] = {
      {"GB2312", "gbk"},      {" x-gbk ", "gbk"}, {"GBK", "gbk"},
      {"gb18030", "gb18030"}, {"UTF8", "utf-8"},  {"iso-8859-1", "windows-1252"},
      {"no-such-thing", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CanonicalCharset(c.text), c.expected) << c.text;
}

TEST(Charset, ContentType) {
  const Case cases[] = {
      {"text/html; charset=GB2312", "gbk"},
      {"text/html;CHARSET=\"utf-8\"", "utf-8"},
      {"text/html; q=1 ; charset = gb18030 ", "gb18030"},
      {"text/html", ""},
      {"text/html; charset=bogus", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CharsetFromContentType(c.text), c.expected) << c.text;
}

TEST(Charset, MetaPrescan) {
  const Case cases[] = {
      {"<meta charset=gbk>", "gbk"},
      {"<html><head><META CHARSET='gb2312'/>", "gbk"},
      {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">", "gbk"},
      {"<meta content=\"text/html; charset=gb2312\" http-equiv=\"Content-Type\">", "gbk"},
      {"<meta content=\"text/html; charset=gb2312\">", ""},  // content without the pragma
      {"<!-- <meta charset=gbk> --><meta charset=utf-8>", "utf-8"},
      {"<meta charset=utf-16le>", "utf-8"},
      {"<title x='<meta charset=gbk>'></title>", ""},
      {"<metax charset=gbk>", ""},
      {"<p>no meta at all</p>", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CharsetFromMetaPrescan(c.text), c.expected) << c.text;
  std::string late(1100, ' ');
  late += "<meta charset=gbk>";
  EXPECT_EQ(CharsetFromMetaPrescan(late), "");  // only the first 1024 bytes count
}

TEST(Charset, BomThenHeaderThenMeta) {
  EXPECT_EQ(DetectCharset("text/html; charset=gbk", "\xEF\xBB\xBF<meta charset=big5>"), "utf-8");
  EXPECT_EQ(DetectCharset("text/html; charset=gbk", "<meta charset=big5>"), "gbk");
  EXPECT_EQ(DetectCharset("text/html", "<meta charset=big5>"), "big5");
  EXPECT_EQ(DetectCharset("text/html", "<p>", "gbk"), "gbk");
}

}  // namespace
}  // namespace core
