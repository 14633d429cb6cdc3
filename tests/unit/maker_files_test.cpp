#include "core/maker_files.h"

#include <gtest/gtest.h>

#include "core/fetched_text.h"

namespace core {
namespace {

TEST(ReadUpdateOffer, Table) {
  struct Case {
    const char* text;
    bool offered;
    const char* message;
    const char* address;
  };
  const Case cases[] = {
      {"*1101@新版本@http://h/a/setup.exe*", true, "新版本", "http://h/a/setup.exe"},
      {"*1100@新版本@http://h/setup.exe*", false, "", ""},         // same version
      {"*1100.4@m@http://h/s.exe*", false, "", ""},                // rounds down to 1100
      {"*1100.6@m@http://h/s.exe*", true, "m", "http://h/s.exe"},  // rounds up to 1101
      {"*1100.5@m@http://h/s.exe*", false, "", ""},                // a half rounds to even: 1100
      {"*1101.5@m@http://h/s.exe*", true, "m", "http://h/s.exe"},
      {"*  1200abc@m@http://h/s.exe*", true, "m", "http://h/s.exe"},       // leading blanks, trailing junk
      {"*v1200@m@http://h/s.exe*", false, "", ""},                         // no number reads as 0
      {"*99999999999999@m@http://h/s.exe*", true, "m", "http://h/s.exe"},  // beyond 32 bits is still newer
      {"*1101@@http://h/s.exe*", false, "", ""},                           // no message
      {"*1101@m@*", false, "", ""},                                        // no address
      {"*1101@m@noslash*", true, "m", "noslash"},  // the offer stands; the name is refused later
      {"*1101@m@http://h/s.exe@extra*", true, "m", "http://h/s.exe"},
      {"1101@m@http://h/s.exe*", false, "", ""},  // both markers needed
      {"*1101@m@http://h/s.exe", false, "", ""},
      {"*1101@m*", false, "", ""},                     // too few fields
      {"  *1101@m@http://h/s.exe*  ", false, "", ""},  // blanks outside the markers
      {"*", false, "", ""},
      {"**", false, "", ""},
      {"", false, "", ""},
      {"*1100@@*", false, "", ""},  // the stand-in's default
  };
  for (const Case& c : cases) {
    const std::optional<UpdateOffer> offer = ReadUpdateOffer(c.text);
    ASSERT_EQ(offer.has_value(), c.offered) << c.text;
    if (!offer) continue;
    EXPECT_EQ(offer->message, c.message) << c.text;
    EXPECT_EQ(offer->installerAddress, c.address) << c.text;
  }
}

TEST(AcceptBlacklist, Table) {
  const std::string builtIn(kDefaultKeywordBlacklist);
  struct Case {
    const char* fetched;
    std::string expected;
  };
  const Case cases[] = {
      {"*a@b*", "*a@b*"},
      {"*a@b", "*a@b"},  // one marker is enough, and it stays
      {"a@b*", "a@b*"},
      {"*", "*"},
      {"*测试词@abc", "*测试词@abc"},
      {"abc@测试词*", "abc@测试词*"},
      {"a@b", builtIn},
      {"abc@测试词", builtIn},
      {"", builtIn},
      {"<html>404</html>", builtIn},
  };
  for (const Case& c : cases) EXPECT_EQ(AcceptBlacklist(c.fetched), c.expected) << c.fetched;
  EXPECT_EQ(builtIn, "露点@走光@性爱@法轮@偷拍@成人区@淫乱@颠覆@枪支@假币@性交");
}

TEST(InstallerFileName, Table) {
  struct Case {
    const char* address;
    const char* name;  // nullptr: refused
  };
  const Case cases[] = {
      {"http://h/files/VorlekSetup.exe", "VorlekSetup.exe"},
      {"http://h/新版本.exe", "新版本.exe"},
      {"http://h/VORLEKSETUP.EXE", "VORLEKSETUP.EXE"},
      {"http://h/Vorlek Setup (1.2)-x64_b+.exe", "Vorlek Setup (1.2)-x64_b+.exe"},
      {"http://h/CONSOLE.exe", "CONSOLE.exe"},  // only the device name itself is one
      {"http://h/COM10.exe", "COM10.exe"},
      {"http://h/Vorlek.exe.exe", "Vorlek.exe.exe"},
      // Not a file in the program's folder, or not one name.
      {"noslash", nullptr},
      {"http://h/files/", nullptr},
      {"http://h/..", nullptr},
      {"http://h/.", nullptr},
      {"http://h/..\\..\\Windows\\evil.exe", nullptr},
      {"http://h/C:evil.exe", nullptr},
      {"http://h/setup.exe?v=2", nullptr},
      {"http://h/a.exe:x", nullptr},
      {"http://h/a.exe::$DATA", nullptr},
      {"http://h/a|b.exe", nullptr},
      {"http://h/a\tb.exe", nullptr},
      {"http://h/setup%2Eexe", nullptr},
      // Not a plain program file.
      {"http://h/a/b/c/x", nullptr},
      {"http://h/IsT.Dll", nullptr},
      {"http://h/setup.msi", nullptr},
      {"http://h/setup.exe.txt", nullptr},
      {"http://h/.exe", nullptr},
      {"http://h/..exe", nullptr},
      {"http://h/-rf.exe", nullptr},
      {"http://h/setup.exe.", nullptr},
      {"http://h/setup.exe ", nullptr},
      {"http://h/setup .exe", nullptr},
      {"http://h/setup..exe", nullptr},
      {"http://h/VORLEK~1.EXE", nullptr},  // a short name may stand for another file
      // The program's own files, in any case.
      {"http://h/Sarvik.exe", nullptr},
      {"http://h/sarvik.EXE", nullptr},
      {"http://h/Vorlek.exe", nullptr},
      {"http://h/VORLEK.exe", nullptr},
      // Look-alikes: long s, Cyrillic e, full-width S (split where a letter would extend the escape).
      {"http://h/\xC5\xBF"
       "arvik.exe",
       nullptr},
      {"http://h/Vorl\xD0\xB5k.exe", nullptr},
      {"http://h/\xEF\xBC\xB3"
       "arvik.exe",
       nullptr},
      // Devices, with any extension, case and trailing blanks; COM with a superscript digit.
      {"http://h/CON", nullptr},
      {"http://h/NUL.exe", nullptr},
      {"http://h/nul.EXE", nullptr},
      {"http://h/NUL .exe", nullptr},
      {"http://h/Nul.tar.exe", nullptr},
      {"http://h/COM1", nullptr},
      {"http://h/com1.exe", nullptr},
      {"http://h/LPT9.exe", nullptr},
      {"http://h/COM\xC2\xB9.exe", nullptr},
      {"http://h/CONIN$", nullptr},
      {"http://h/conout$.exe", nullptr},
      {"http://h/AUX.exe", nullptr},
      {"http://h/prn.exe", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> name = InstallerFileName(c.address);
    if (c.name) {
      ASSERT_TRUE(name.has_value()) << c.address;
      EXPECT_EQ(*name, c.name);
    } else {
      EXPECT_FALSE(name.has_value()) << c.address << " gave " << name.value_or("");
    }
  }
}

TEST(ShapeFetchedBody, Table) {
  const std::string long256(256, 'x');
  struct Case {
    const char* name;
    std::string body;
    std::string expected;
  };
  const Case cases[] = {
      {"short reply is trimmed", "  *1100@@*  ", "*1100@@*"},
      {"line break is kept", "*a@b*\r\n", "*a@b*\r\n"},
      {"only spaces are trimmed", "\t*a*\t", "\t*a*\t"},
      {"empty", "", ""},
      {"nul cuts", std::string("ab \0cd", 6), "ab"},
      {"long reply is kept as sent", " " + long256 + " ", " " + long256 + " "},
      {"exactly 256 bytes untrimmed", " " + std::string(254, 'y') + " ", " " + std::string(254, 'y') + " "},
      {"255 bytes trimmed", " " + std::string(253, 'y') + " ", std::string(253, 'y')},
      {"long reply with a nul is cut and trimmed", " a " + std::string(1, '\0') + long256, "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShapeFetchedBody(c.body), c.expected) << c.name;
}

TEST(IsValidUtf8, Table) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"*ascii@only*", true},
      {"露点@走光", true},
      {"\xF0\x9F\x98\x80", true},   // U+1F600
      {"\xC2\xB6\xCE\xF7", false},  // "禁止" in GBK
      {"\xC0\xAF", false},          // overlong "/"
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
      {"\xE9\x9C", false},          // cut short
      {"\x80", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

}  // namespace
}  // namespace core
