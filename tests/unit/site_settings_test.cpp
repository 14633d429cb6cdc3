/*
 * Tests how site settings file bytes become the three site addresses. Each file case sets an
 * address only where it is valid, and otherwise keeps the built-in one. Every rejected key is
 * recorded with its problem and the built-in replacement. The helpers build UTF-16 files from
 * ASCII text and flatten the rejections into a short string for comparison. Further tests pin the
 * size limit of the file, check that the built-in addresses pass the same address check, and check
 * how the scheme is stripped.
 */
#include "core/site_settings.h"

#include <gtest/gtest.h>

namespace core {
namespace {

// Writes a byte order mark, then each ASCII character as one two-byte code unit with a zero high
// byte. For example, "A" gives 'A','\0' in little-endian and '\0','A' in big-endian. Non-ASCII
// input would not give valid UTF-16.
std::string Utf16(std::string_view ascii, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : ascii) {
    if (bigEndian) out += '\0';
    out += c;
    if (!bigEndian) out += '\0';
  }
  return out;
}

// Joins the rejected keys, each followed by a space, and marks a missing "bt" with "(bt)". A
// torrent root without bt plus a bad maker address gives "TorrentSite(bt) MakerSite ". It also
// checks that each rejection's replacement is the built-in address for its key; any other key is
// compared with the download page.
std::string Keys(const SiteSettingsReading& reading) {
  std::string keys;
  const SiteAddresses builtIn = BuiltInSiteAddresses();
  for (const RejectedSetting& r : reading.rejected) {
    keys += r.key + (r.problem == SettingProblem::kNoBt ? "(bt) " : " ");
    const std::string& expected = r.key == kKeyTorrentSite ? builtIn.torrentSiteRoot
                                  : r.key == kKeyMakerSite ? builtIn.makerSiteRoot
                                                           : builtIn.clientDownloadPage;
    EXPECT_EQ(r.replacement, expected) << r.key;
  }
  return keys;
}

TEST(ReadSiteSettings, FilesAndEncodings) {
  const SiteAddresses builtIn = BuiltInSiteAddresses();
  const std::string standIns =
      "[sites]\r\nTorrentSite=http://127.0.0.1:18431/bt\r\nMakerSite=http://127.0.0.1:18432\r\n"
      "ClientDownloadPage=https://127.0.0.1:18433/download?from=header\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    // An empty field means the case expects the built-in address.
    std::string torrent, maker, client;  // empty: the built-in address
    std::string rejected;
  };
  const Case cases[] = {
      {"no file at all", "", "", "", "", ""},
      {"all three, CR LF", standIns, "http://127.0.0.1:18431/bt", "http://127.0.0.1:18432",
       "https://127.0.0.1:18433/download?from=header", ""},
      {"UTF-8 byte order mark", "\xEF\xBB\xBF[sites]\nMakerSite=http://m.example\n", "", "http://m.example", "", ""},
      {"UTF-16 LE", Utf16("[sites]\r\nMakerSite=http://m.example\r\n", false), "", "http://m.example", "", ""},
      {"UTF-16 BE", Utf16("[sites]\rMakerSite=http://m.example\r", true), "", "http://m.example", "", ""},
      {"UTF-16 of odd length", Utf16("[sites]\nMakerSite=http://m.example\n", false) + "x", "", "", "", ""},
      {"comments, blanks, case, spaces and quotes",
       "; addresses\n\n  [ SITES ]  \n# the maker\n\tmakersite =  \"http://m.example\"  \n", "", "http://m.example", "",
       ""},
      {"first occurrence wins", "[sites]\nMakerSite=http://one\nMakerSite=http://two\n", "", "http://one", "", ""},
      {"other sections and unknown keys are ignored",
       "[other]\nMakerSite=http://wrong\n[sites]\nColour=red\nno equals sign\n[more]\nTorrentSite=ftp://x\n", "", "",
       "", ""},
      {"trailing slashes of a root go", "[sites]\nTorrentSite=http://h/bt//\nMakerSite=https://m/\n", "http://h/bt",
       "https://m", "", ""},
      {"torrent root without bt", "[sites]\nTorrentSite=http://127.0.0.1:18431/search\n", "", "", "",
       "TorrentSite(bt) "},
      {"upper-case BT is not bt", "[sites]\nTorrentSite=http://BT.example\n", "", "", "", "TorrentSite(bt) "},
      {"bad addresses, each named once",
       "[sites]\nTorrentSite=bt.example\nMakerSite=ftp://m\nClientDownloadPage=https://pan example/\n", "", "", "",
       "TorrentSite MakerSite ClientDownloadPage "},
      {"empty value", "[sites]\nMakerSite=\n", "", "", "", "MakerSite "},
      {"a root may not carry a query", "[sites]\nMakerSite=http://m/?x=1\nTorrentSite=http://h/bt#top\n", "", "", "",
       "TorrentSite MakerSite "},
      {"the download page may", "[sites]\nClientDownloadPage=https://pan/download?from=header\n", "", "",
       "https://pan/download?from=header", ""},
      {"non-ASCII in an address", "[sites]\nMakerSite=http://例子.测试\n", "", "", "", "MakerSite "},
      {"hosts and ports",
       "[sites]\nTorrentSite=http://[::1]:8080/bt\nMakerSite=http://m:0\nClientDownloadPage=http://:80/x\n",
       "http://[::1]:8080/bt", "", "", "MakerSite ClientDownloadPage "},
      {"user info is refused", "[sites]\nMakerSite=http://user@m\n", "", "", "", "MakerSite "},
      {"too large: not read at all", "[sites]\nMakerSite=http://m\n" + std::string(kMaxSettingsFileBytes, ';'), "", "",
       "", ""},
  };
  // SCOPED_TRACE adds the case name to every failure inside the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SiteSettingsReading reading = ReadSiteSettings(c.bytes);
    EXPECT_EQ(reading.sites.torrentSiteRoot, c.torrent.empty() ? builtIn.torrentSiteRoot : c.torrent);
    EXPECT_EQ(reading.sites.makerSiteRoot, c.maker.empty() ? builtIn.makerSiteRoot : c.maker);
    EXPECT_EQ(reading.sites.clientDownloadPage, c.client.empty() ? builtIn.clientDownloadPage : c.client);
    EXPECT_EQ(Keys(reading), c.rejected);
  }
}

// An empty input counts as having no file, not as a bad file. The size limit is inclusive: exactly
// kMaxSettingsFileBytes bytes is read, and one more byte makes the file unusable. A UTF-16 mark
// followed by an odd number of bytes is also unusable.
TEST(ReadSiteSettings, UnusableFileIsToldApart) {
  EXPECT_FALSE(ReadSiteSettings("").fileUnusable);
  EXPECT_TRUE(ReadSiteSettings(std::string(kMaxSettingsFileBytes + 1, '\n')).fileUnusable);
  EXPECT_FALSE(ReadSiteSettings(std::string(kMaxSettingsFileBytes, '\n')).fileUnusable);
  EXPECT_TRUE(ReadSiteSettings("\xFF\xFE[").fileUnusable);
}

// The two roots are checked with true and the download page with false, because the file cases
// show a query refused for a root but accepted for the download page.
TEST(ReadSiteSettings, BuiltInAddressesPassTheirOwnTests) {
  const SiteAddresses builtIn = BuiltInSiteAddresses();
  EXPECT_TRUE(IsWebAddress(builtIn.torrentSiteRoot, true));
  EXPECT_NE(builtIn.torrentSiteRoot.find("bt"), std::string::npos);
  EXPECT_TRUE(IsWebAddress(builtIn.makerSiteRoot, true));
  EXPECT_TRUE(IsWebAddress(builtIn.clientDownloadPage, false));
  EXPECT_TRUE(builtIn.clientDownloadPage.starts_with("https://"));
  EXPECT_TRUE(builtIn.clientDownloadPage.ends_with("/download?from=header"));
}

// The scheme is matched in any case, and text without "://" comes back unchanged.
TEST(WithoutScheme, Table) {
  EXPECT_EQ(WithoutScheme("http://h:1/p"), "h:1/p");
  EXPECT_EQ(WithoutScheme("HTTPS://h"), "h");
  EXPECT_EQ(WithoutScheme("h/p"), "h/p");
}

}  // namespace
}  // namespace core
