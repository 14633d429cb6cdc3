#include "core/authenticode.h"

#include <gtest/gtest.h>

namespace core {
namespace {

void PutU16(std::string& file, size_t at, uint32_t value) {
  file[at] = char(value & 0xFF);
  file[at + 1] = char(value >> 8 & 0xFF);
}

void PutU32(std::string& file, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) file[at + i] = char(value >> (8 * i) & 0xFF);
}

struct PeShape {
  uint32_t magic = 0x20B;
  uint32_t optionalSize = 240;
  uint32_t directoryCount = 16;
  size_t bodySize = 0x200;
  std::string certTable = std::string("\x10\x00\x00\x00\x00\x02\x02\x00", 8) + "PKCS7SIG";
  size_t trailing = 0;  // bytes after the certificate table
};

constexpr size_t kPeOffset = 0x40;
constexpr size_t kOptional = kPeOffset + 24;

size_t SecurityEntry(uint32_t magic) { return kOptional + (magic == 0x20B ? 112 : 96) + 32; }

std::string MakePe(const PeShape& shape) {
  std::string file(shape.bodySize, '\x90');
  file[0] = 'M', file[1] = 'Z';
  PutU32(file, 0x3C, kPeOffset);
  file.replace(kPeOffset, 4, std::string("PE\0\0", 4));
  PutU16(file, kPeOffset + 20, shape.optionalSize);
  PutU16(file, kOptional, shape.magic);
  PutU32(file, kOptional + 64, 0xDEADBEEF);  // checksum
  PutU32(file, kOptional + (shape.magic == 0x20B ? 108 : 92), shape.directoryCount);
  PutU32(file, SecurityEntry(shape.magic), uint32_t(file.size()));
  PutU32(file, SecurityEntry(shape.magic) + 4, uint32_t(shape.certTable.size()));
  file += shape.certTable;
  file += std::string(shape.trailing, '\0');
  return file;
}

TEST(PeSignatureLayout, FindsTheFieldsOfBothFormats) {
  for (uint32_t magic : {0x20Bu, 0x10Bu}) {
    PeShape shape;
    shape.magic = magic;
    shape.optionalSize = magic == 0x20B ? 240 : 224;
    const std::string file = MakePe(shape);
    const std::optional<PeSignatureLayout> layout = ReadPeSignatureLayout(file);
    ASSERT_TRUE(layout.has_value()) << magic;
    EXPECT_EQ(layout->checksumOffset, kOptional + 64);
    EXPECT_EQ(layout->securityEntryOffset, SecurityEntry(magic));
    EXPECT_EQ(layout->certTableOffset, shape.bodySize);
    EXPECT_EQ(layout->certTableSize, shape.certTable.size());
    EXPECT_EQ(SignedDataOfCertTable(file, *layout), std::optional<std::string_view>("PKCS7SIG"));

    // The hashed ranges leave out exactly the checksum, the entry and the table.
    std::string hashed;
    for (const auto& [offset, length] : AuthenticodeHashRanges(*layout)) hashed += file.substr(offset, length);
    EXPECT_EQ(hashed.size(), file.size() - 4 - 8 - shape.certTable.size());
    std::string expected = file.substr(0, shape.bodySize);
    expected.erase(layout->securityEntryOffset, 8);
    expected.erase(layout->checksumOffset, 4);
    EXPECT_EQ(hashed, expected);
  }
}

TEST(PeSignatureLayout, RefusesWhatCannotBeCheckedWhole) {
  struct Case {
    const char* name;
    std::string file;
  };
  PeShape trailing;
  trailing.trailing = 16;
  PeShape noDirectory;
  noDirectory.directoryCount = 4;
  PeShape shortOptional;
  shortOptional.optionalSize = 100;
  PeShape unsigned_;
  unsigned_.certTable.clear();
  PeShape badMagic;
  badMagic.magic = 0x107;
  std::string noMz = MakePe({});
  noMz[0] = 'X';
  std::string noPe = MakePe({});
  noPe[kPeOffset] = 'Q';
  std::string farHeader = MakePe({});
  PutU32(farHeader, 0x3C, 0xFFFFFFF0);
  const Case cases[] = {
      {"bytes after the table", MakePe(trailing)},
      {"no security directory", MakePe(noDirectory)},
      {"entry outside the optional header", MakePe(shortOptional)},
      {"no table", MakePe(unsigned_)},
      {"unknown optional header", MakePe(badMagic)},
      {"no MZ", noMz},
      {"no PE signature", noPe},
      {"header offset past the end", farHeader},
      {"empty", ""},
  };
  for (const Case& c : cases) EXPECT_FALSE(ReadPeSignatureLayout(c.file).has_value()) << c.name;
}

TEST(PeSignatureLayout, CertificateEntryMustBeSignedData) {
  struct Case {
    const char* name;
    std::string table;
    bool accepted;
  };
  const Case cases[] = {
      {"revision 2, PKCS", std::string("\x0C\x00\x00\x00\x00\x02\x02\x00", 8) + "SIGN", true},
      {"padded table", std::string("\x0C\x00\x00\x00\x00\x02\x02\x00", 8) + "SIGN" + std::string(4, '\0'), true},
      {"revision 1", std::string("\x0C\x00\x00\x00\x00\x01\x02\x00", 8) + "SIGN", false},
      {"X.509 type", std::string("\x0C\x00\x00\x00\x00\x02\x01\x00", 8) + "SIGN", false},
      {"length past the table", std::string("\x40\x00\x00\x00\x00\x02\x02\x00", 8) + "SIGN", false},
      {"empty entry", std::string("\x08\x00\x00\x00\x00\x02\x02\x00", 8), false},
  };
  for (const Case& c : cases) {
    PeShape shape;
    shape.certTable = c.table;
    const std::string file = MakePe(shape);
    const std::optional<PeSignatureLayout> layout = ReadPeSignatureLayout(file);
    ASSERT_TRUE(layout.has_value()) << c.name;
    const std::optional<std::string_view> signedData = SignedDataOfCertTable(file, *layout);
    EXPECT_EQ(signedData.has_value(), c.accepted) << c.name;
    if (signedData) {
      EXPECT_EQ(*signedData, "SIGN");
    }
  }
}

std::string Der(uint8_t tag, const std::string& value) {
  std::string out(1, char(tag));
  if (value.size() < 0x80) {
    out += char(value.size());
  } else if (value.size() < 0x100) {
    out += '\x81', out += char(value.size());
  } else {
    out += '\x82', out += char(value.size() >> 8), out += char(value.size() & 0xFF);
  }
  return out + value;
}

const std::string kOidPeImage("\x2B\x06\x01\x04\x01\x82\x37\x02\x01\x0F", 10);
const std::string kOidSha256Bytes("\x60\x86\x48\x01\x65\x03\x04\x02\x01", 9);

std::string IndirectContents(const std::string& digest) {
  const std::string data = Der(0x30, Der(0x06, kOidPeImage) + Der(0x30, Der(0x03, std::string("\x00", 1))));
  const std::string digestInfo = Der(0x30, Der(0x30, Der(0x06, kOidSha256Bytes) + Der(0x05, "")) + Der(0x04, digest));
  return data + digestInfo;
}

TEST(IndirectData, ReadsBothFormsTheCryptoApiMayReturn) {
  const std::string digest(32, '\xAB');
  const std::string contents = IndirectContents(digest);
  const std::string whole = Der(0x30, contents);
  for (const std::string& form : {whole, contents}) {
    const std::optional<IndirectData> data = ReadIndirectData(form);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->dataType, kOidSpcPeImageData);
    EXPECT_EQ(data->digestAlgorithm, kOidSha256);
    EXPECT_EQ(data->digest, digest);
    // The signer's message digest covers the contents without the outer tag and length.
    EXPECT_EQ(IndirectDataDigestedBytes(form), contents);
  }
}

TEST(IndirectData, RefusesMalformedContent) {
  const std::string contents = IndirectContents(std::string(20, 'x'));
  const std::string cases[] = {
      "",
      contents.substr(0, contents.size() - 1),
      contents + Der(0x05, ""),
      Der(0x31, contents),
      Der(0x30, Der(0x06, kOidPeImage)),
  };
  for (const std::string& c : cases) EXPECT_FALSE(ReadIndirectData(c).has_value()) << HexOfBytes(c);
}

TEST(Der, ElementsAndOids) {
  EXPECT_FALSE(ReadDerElement(std::string("\x04\x80", 2)).has_value());              // indefinite length
  EXPECT_FALSE(ReadDerElement(std::string("\x04\x81\x05xxxxx", 8)).has_value());     // long form for a short length
  EXPECT_FALSE(ReadDerElement(std::string("\x04\x05xx", 4)).has_value());            // runs past the input
  EXPECT_FALSE(ReadDerElement(std::string("\x1F\x01\x00", 3)).has_value());          // high tag number
  EXPECT_EQ(ReadOctetString(Der(0x04, "digest")), std::optional<std::string_view>("digest"));
  EXPECT_FALSE(ReadOctetString(Der(0x04, "digest") + "x").has_value());
  EXPECT_FALSE(ReadOctetString(Der(0x03, "digest")).has_value());
  const std::string big(300, 'z');
  EXPECT_EQ(ReadOctetString(Der(0x04, big)), std::optional<std::string_view>(big));

  struct Case {
    std::string value;
    const char* dotted;  // nullptr: malformed
  };
  const Case cases[] = {
      {kOidPeImage, "1.3.6.1.4.1.311.2.1.15"},
      {kOidSha256Bytes, "2.16.840.1.101.3.4.2.1"},
      {std::string("\x2B\x0E\x03\x02\x1A", 5), "1.3.14.3.2.26"},
      {std::string("\x88\x37", 2), "2.999"},
      {"", nullptr},
      {std::string("\x2B\x86", 2), nullptr},   // last group never ends
      {std::string("\x2B\x80\x01", 3), nullptr},  // leading zero group
  };
  for (const Case& c : cases) {
    const std::optional<std::string> dotted = DecodeOidValue(c.value);
    if (c.dotted) {
      EXPECT_EQ(dotted, std::optional<std::string>(c.dotted));
    } else {
      EXPECT_FALSE(dotted.has_value()) << *dotted;
    }
  }
}

TEST(PinMatches, Table) {
  const std::string digest("\x01\xAB\xFF", 3);
  struct Case {
    const char* pin;
    bool matches;
  };
  const Case cases[] = {
      {"01abff", true},  {"01ABFF", true}, {"01:ab:ff", true}, {"01 AB FF", true},
      {"", false},       {"01abfe", false}, {"01abff00", false}, {"01abf", false}, {"01abfg", false},
  };
  for (const Case& c : cases) EXPECT_EQ(PinMatches(c.pin, digest), c.matches) << c.pin;
  EXPECT_FALSE(PinMatches("", ""));  // an empty pin trusts nothing, not even nothing
  EXPECT_EQ(HexOfBytes(digest), "01abff");
}

}  // namespace
}  // namespace core
