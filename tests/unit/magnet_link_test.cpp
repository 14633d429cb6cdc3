#include "core/magnet_link.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/bencode.h"
#include "core/sha1.h"

namespace core {
namespace {

const std::string kHash = "0123456789abcdef0123456789ABCDEF01234567";
const std::string kLink = "magnet:?xt=urn:btih:" + kHash;

TEST(MagnetLink, AcceptanceTable) {
  struct Case {
    const char* name;
    std::string link;
    bool accepted;
  };
  const Case cases[] = {
      {"plain form", kLink, true},
      {"with display name", kLink + "&dn=name", false},
      {"with tracker", kLink + "&tr=udp://t", false},
      {"32-character hash", "magnet:?xt=urn:btih:" + kHash.substr(0, 32), false},
      {"upper-case prefix", "MAGNET:?XT=URN:BTIH:" + kHash, false},
      {"60 characters, prefix inside", "xmagnet:?xt=urn:btih" + kHash, true},
      {"hint text", "需要转换的磁力链接后点左侧的转换按钮", false},
      {"empty", "", false},
      // Characters, not bytes: 60 characters of which some are Chinese.
      {"60 characters with Chinese", "magnet:?xt=urn:btih:" + kHash.substr(0, 38) + "链接", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsAcceptedMagnetLink(c.link), c.accepted) << c.name;
}

TEST(MagnetLink, InfoHashIsTheLast40CharactersUnchanged) {
  EXPECT_EQ(MagnetInfoHash(kLink), kHash);
  EXPECT_EQ(MagnetInfoHash("xmagnet:?xt=urn:btih" + kHash), kHash);
}

// Links that pass the length test but whose last 40 characters are no hex hash: nothing of them
// may reach the service's address.
TEST(MagnetLink, ServiceAddressTakesOnlyAHexHash) {
  struct Case {
    const char* name;
    std::string link;
    bool converted;
  };
  const Case cases[] = {
      {"plain form", kLink, true},
      {"upper-case hash", "magnet:?xt=urn:btih:" + std::string(40, 'F'), true},
      {"parameter and fragment", "magnet:?xt=urn:btih:" + kHash.substr(0, 20) + "&x=1#" + kHash.substr(0, 15), false},
      {"base32 hash with a parameter", "magnet:?xt=urn:btih:" + std::string(32, 'Z') + "&dn=abcd", false},
      {"Chinese characters", "magnet:?xt=urn:btih:" + kHash.substr(0, 38) + "链接", false},
      {"blank inside", "magnet:?xt=urn:btih:" + kHash.substr(0, 39) + " ", false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(IsAcceptedMagnetLink(c.link)) << c.name;
    const std::string hash = MagnetInfoHash(c.link);
    EXPECT_EQ(IsHexInfoHash(hash), c.converted) << c.name;
    const std::optional<std::string> address = ConversionServiceAddress("http://h:1", hash);
    EXPECT_EQ(address.has_value(), c.converted) << c.name;
    if (address) {
      EXPECT_EQ(*address, "http://h:1/downclient.asp?url=magnet%3a%3fxt%3durn%3abtih%3a" + hash);
    }
  }
}

TEST(MagnetLink, TakingTheLinkFromTheBoxes) {
  struct Case {
    const char* name;
    std::string box;
    std::string fromRow;
    std::string fromPasted;
  };
  const Case cases[] = {
      {"labelled link", "磁力链接：" + kLink, kLink, kLink},
      {"bare link", kLink, kLink.substr(5), kLink},
      {"hint", "粘贴需要转换的磁力链接后点左侧的转换按钮", "换的磁力链接后点左侧的转换按钮",
       "换的磁力链接后点左侧的转换按钮"},
      {"initial row box", "磁力链接", "", ""},
      {"shorter than the label", "ab", "", ""},
      {"magnet without xt", "magnet:?dn=x", "t:?dn=x", "t:?dn=x"},
      // White space around a pasted link is invisible in the box; it is not part of the link.
      {"pasted with blanks", "  " + kLink + " ", "" + kLink.substr(3) + " ", kLink},
      {"pasted with tabs and line breaks", "\t\r\n" + kLink + "\r\n", kLink.substr(2) + "\r\n", kLink},
      // As a single-line box holds a link pasted with blanks, tabs and a line break around it:
      // the line break kept, or the text cut there.
      {"pasted into a single-line box", " \t " + kLink + "\t \r\n", kLink.substr(2) + "\t \r\n", kLink},
      {"pasted and cut at the line break", " \t " + kLink + "\t ", kLink.substr(2) + "\t ", kLink},
      {"pasted with ideographic spaces", "\xE3\x80\x80" + kLink + "\xE3\x80\x80", kLink.substr(4) + "\xE3\x80\x80",
       kLink},
      {"labelled link with a line break after it", "磁力链接：" + kLink + "\n", kLink + "\n", kLink},
      {"label, blanks, link", " 磁力链接： " + kLink, "：" + std::string(" ") + kLink, kLink},
      {"white space inside stays", kLink.substr(0, 30) + " " + kLink.substr(30),
       kLink.substr(5, 25) + " " + kLink.substr(30), kLink.substr(0, 30) + " " + kLink.substr(30)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LinkFromRowBox(c.box), c.fromRow) << c.name;
    EXPECT_EQ(LinkFromPastedBox(c.box), c.fromPasted) << c.name;
  }
}

TEST(MagnetLink, ServiceAddressAndAnswer) {
  EXPECT_EQ(*ConversionServiceAddress("http://127.0.0.1:18432", kHash),
            "http://127.0.0.1:18432/downclient.asp?url=magnet%3a%3fxt%3durn%3abtih%3a" + kHash);
  EXPECT_EQ(*ConversionServiceAddress("https://h/maker", kHash),
            "https://h/maker/downclient.asp?url=magnet%3a%3fxt%3durn%3abtih%3a" + kHash);
  EXPECT_TRUE(IsConversionServicePage(*ConversionServiceAddress("http://h:1", kHash), "http://h:1"));
  // The host decides, not the scheme: a redirect from http to https still lands on the service.
  EXPECT_TRUE(IsConversionServicePage("https://h:1/downclient.asp?url=x", "http://h:1"));
  EXPECT_FALSE(IsConversionServicePage("http://h:1/mirtel/tj.html", "http://h:1"));
  EXPECT_FALSE(IsConversionServicePage("http://other/downclient.asp?url=x", "http://h:1"));
  EXPECT_TRUE(IsConversionAnswer(std::string(75, 'a')));
  EXPECT_FALSE(IsConversionAnswer(std::string(74, 'a')));
  EXPECT_FALSE(IsConversionAnswer(std::string(76, 'a')));
  EXPECT_FALSE(IsConversionAnswer("error: no torrent for this link"));
}

TEST(MagnetLink, InfoHashesCompareWithoutCase) {
  EXPECT_TRUE(InfoHashesEqual("abcdef0123", "ABCDEF0123"));
  EXPECT_FALSE(InfoHashesEqual("abcdef0123", "abcdef0124"));
  EXPECT_FALSE(InfoHashesEqual("abc", "abcd"));
}

std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(VORLEK_TEST_DATA_DIR) + "/torrents/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The conversion checks a downloaded file by the SHA-1 of its info dictionary's bytes; these are
// the magnet hashes of the fixture torrents, computed independently with a Python bencode reader.
TEST(MagnetLink, InfoSpanHashOfFixtureTorrents) {
  struct Case {
    const char* name;
    const char* infoHash;
  };
  const Case cases[] = {
      {"alice.torrent", "722FE65B2AA26D14F35B4AD627D20236E481D924"},
      {"bunny.torrent", "af8f10f30bf9aefecf3686922bfa0d5bd290a395"},
      {"folder.torrent", "b88da2caac6648e6c7d7687e3f89085f7e230e6b"},
      {"leaves.torrent", "d2474e86c95b19b8bcfdb92bc12c9d44667cfa36"},
      {"numbers.torrent", "89d97c2261a21b040cf11caa661a3ba7233bb7e6"},
  };
  for (const Case& c : cases) {
    const char* name = c.name;
    const std::string bytes = ReadFixture(name);
    ASSERT_FALSE(bytes.empty()) << name;
    const std::optional<std::string_view> info = TorrentInfoBytes(bytes);
    ASSERT_TRUE(info.has_value()) << name;
    const std::string hex = Sha1Hex(*info);
    EXPECT_TRUE(InfoHashesEqual(hex, c.infoHash)) << name << ": " << hex;
  }
  EXPECT_FALSE(TorrentInfoBytes("").has_value());
  EXPECT_FALSE(TorrentInfoBytes("<html>404</html>").has_value());
}

// The hash of the info dictionary's bytes decides; the rules a strict reader applies to the rest
// of a file do not. Real files have unsorted and duplicated keys and lack fields nobody needs.
TEST(MagnetLink, InfoBytesAreTakenAsWritten) {
  const std::string info = "d6:lengthi5e4:name1:a12:piece lengthi16384e6:pieces20:aaaaaaaaaaaaaaaaaaaae";
  struct Case {
    const char* name;
    std::string torrent;
    std::optional<std::string> infoBytes;
  };
  const Case cases[] = {
      {"sorted, complete", "d8:announce3:url4:info" + info + "e", info},
      {"top-level keys unsorted", "d4:info" + info + "8:announce3:urle", info},
      {"keys inside info unsorted", "d4:infod4:name1:a6:lengthi5eee", "d4:name1:a6:lengthi5ee"},
      {"duplicate key inside info", "d4:infod4:name1:a4:name1:bee", "d4:name1:a4:name1:be"},
      {"duplicate info key: the first is the info", "d4:infod1:ai1ee4:infod1:bi2eee", "d1:ai1ee"},
      {"no name, no pieces", "d4:infod6:lengthi5eee", "d6:lengthi5ee"},
      {"no info", "d8:announce3:urle", std::nullopt},
      {"info not a dictionary", "d4:info3:abce", std::nullopt},
      {"top level a list", "l4:infod1:ai1eee", std::nullopt},
      {"truncated", "d4:infod4:name1:a", std::nullopt},
      {"trailing bytes", "d4:info" + info + "ex", std::nullopt},
      {"non-string key", "d4:infodi1e1:aee", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<std::string_view> bytes = TorrentInfoBytes(c.torrent);
    ASSERT_EQ(bytes.has_value(), c.infoBytes.has_value()) << c.name;
    if (bytes) {
      EXPECT_EQ(*bytes, *c.infoBytes) << c.name;
    }
  }
  // A fixture whose info dictionary lacks its name: it decodes, and the hash is left to judge it.
  EXPECT_TRUE(TorrentInfoBytes(ReadFixture("corrupt.torrent")).has_value());
}

}  // namespace
}  // namespace core
