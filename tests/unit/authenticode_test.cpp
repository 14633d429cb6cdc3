/*
 * Tests the Authenticode helpers on PE images built in memory and on one signed file read from the
 * test data. MakePe writes the DOS stub, the PE and optional headers, and a certificate table
 * described by a PeShape. The tests check four things. ReadPeSignatureLayout finds the checksum,
 * the security entry and the table. AuthenticodeHashRanges leave those three out.
 * SignedDataOfCertTable accepts a table only when it holds one PKCS entry with at most eight zero
 * bytes after its DER sequence. The remaining tests cover the IndirectData, DER, OID and pin
 * readers, each with a table of accepted and refused inputs.
 */
#include "core/authenticode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace core {
namespace {

// Writes little-endian and keeps only the low 16 bits, so 0x20B becomes the bytes 0B 02; at + 1
// must lie inside the file.
void PutU16(std::string& file, size_t at, uint32_t value) {
  file[at] = char(value & 0xFF);
  file[at + 1] = char(value >> 8 & 0xFF);
}

// Little-endian, low byte first: the checksum 0xDEADBEEF is stored as EF BE AD DE.
void PutU32(std::string& file, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) file[at + i] = char(value >> (8 * i) & 0xFF);
}

// Builds one definite-length DER element: short form below 0x80, 0x81 plus one byte up to 0xFF,
// otherwise 0x82 plus two bytes, so a 300-byte value gets the header 82 01 2C.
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

// A stand-in for the PKCS#7 SignedData: one DER SEQUENCE.
const std::string kSignature = Der(0x30, "SIG");

// The defaults describe a PE32+ image whose table holds a single WIN_CERTIFICATE: dwLength 0x0D (8
// header bytes plus the 5-byte sequence), revision 0x0200 and type 0x0002.
struct PeShape {
  uint32_t magic = 0x20B;
  uint32_t optionalSize = 240;
  uint32_t directoryCount = 16;
  size_t bodySize = 0x200;
  std::string certTable = std::string("\x0D\x00\x00\x00\x00\x02\x02\x00", 8) + kSignature;
  size_t trailing = 0;  // bytes after the certificate table
};

// The word at 0x3C points to the PE signature at 0x40; the optional header follows the 4-byte
// signature and the 20-byte file header, at 0x58.
constexpr size_t kPeOffset = 0x40;
constexpr size_t kOptional = kPeOffset + 24;

// The data directories begin 112 bytes (PE32+) or 96 bytes (PE32) into the optional header, and
// the security entry is index 4 of 8-byte entries; for PE32+ that is 0x58 + 112 + 32 = 0xE8.
size_t SecurityEntry(uint32_t magic) { return kOptional + (magic == 0x20B ? 112 : 96) + 32; }

// The body must be long enough for every header write; the table is appended right after the body,
// so its offset always equals bodySize.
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

// The expected layout fields come from the same constants MakePe used, for both PE32+ and PE32.
TEST(PeSignatureLayout, FindsTheFieldsOfBothFormats) {
  for (uint32_t magic : {0x20Bu, 0x10Bu}) {
    PeShape shape;
    shape.magic = magic;
    // 240 = 112 + 16 × 8 and 224 = 96 + 16 × 8, so both headers end exactly after their sixteen
    // directories.
    shape.optionalSize = magic == 0x20B ? 240 : 224;
    const std::string file = MakePe(shape);
    const std::optional<PeSignatureLayout> layout = ReadPeSignatureLayout(file);
    ASSERT_TRUE(layout.has_value()) << magic;
    EXPECT_EQ(layout->checksumOffset, kOptional + 64);
    EXPECT_EQ(layout->securityEntryOffset, SecurityEntry(magic));
    EXPECT_EQ(layout->certTableOffset, shape.bodySize);
    EXPECT_EQ(layout->certTableSize, shape.certTable.size());
    EXPECT_EQ(SignedDataOfCertTable(file, *layout), std::optional<std::string_view>(kSignature));

    // The hashed ranges leave out exactly the checksum, the entry and the table.
    std::string hashed;
    for (const auto& [offset, length] : AuthenticodeHashRanges(*layout)) hashed += file.substr(offset, length);
    EXPECT_EQ(hashed.size(), file.size() - 4 - 8 - shape.certTable.size());
    // The entry at 0xE8 is erased before the checksum at 0x98, so the earlier offset still points
    // at the same bytes.
    std::string expected = file.substr(0, shape.bodySize);
    expected.erase(layout->securityEntryOffset, 8);
    expected.erase(layout->checksumOffset, 4);
    EXPECT_EQ(hashed, expected);
  }
}

// Each case needs only the layout to fail. With four directories there is no index 4. A 100-byte
// optional header ends before the entry. The magic 0x107 is neither format.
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
  // 0xFFFFFFF0 points far beyond the 0x20D-byte image.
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

// The layout reader accepts all of these tables; only SignedDataOfCertTable judges their contents.
TEST(PeSignatureLayout, CertificateEntryMustBeSignedData) {
  struct Case {
    const char* name;
    std::string table;
    bool accepted;
  };
  // The length 0x10 = 8 + 5 + 3 counts three padding bytes, 0x0C leaves only four bytes for a
  // five-byte sequence, and 0x40 runs past the 13-byte table.
  const std::string header("\x0D\x00\x00\x00\x00\x02\x02\x00", 8);
  const Case cases[] = {
      {"revision 2, PKCS", header + kSignature, true},
      {"padded table", header + kSignature + std::string(3, '\0'), true},
      {"padding counted in the entry",
       std::string("\x10\x00\x00\x00\x00\x02\x02\x00", 8) + kSignature + std::string(3, '\0'), true},
      {"eight bytes of padding", header + kSignature + std::string(8, '\0'), true},
      {"nine bytes of padding", header + kSignature + std::string(9, '\0'), false},
      {"padding that is not zero", header + kSignature + std::string("\0\0x", 3), false},
      {"junk counted in the entry", std::string("\x10\x00\x00\x00\x00\x02\x02\x00", 8) + kSignature + "xyz", false},
      {"no DER sequence", header + "SIGNA", false},
      {"DER of another kind", header + Der(0x31, "SIG"), false},
      {"sequence longer than the entry", std::string("\x0C\x00\x00\x00\x00\x02\x02\x00", 8) + kSignature, false},
      {"revision 1", std::string("\x0D\x00\x00\x00\x00\x01\x02\x00", 8) + kSignature, false},
      {"X.509 type", std::string("\x0D\x00\x00\x00\x00\x02\x01\x00", 8) + kSignature, false},
      {"length past the table", std::string("\x40\x00\x00\x00\x00\x02\x02\x00", 8) + kSignature, false},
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
      EXPECT_EQ(*signedData, kSignature);
    }
  }
}

// A small program signed by the test publisher with osslsigncode (see data/signing/README.md),
// and the same file with foreign bytes put into its certificate table after signing. The image
// hash covers none of the table, so each of these would still pass the signature check.
std::string ReadSignedFixture() {
  // If the file cannot be opened, this returns an empty string, which the layout reader refuses;
  // the first assert below then reports the fixture as missing.
  std::ifstream in(std::string(VORLEK_TEST_DATA_DIR) + "/signing/tiny-signed.exe", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads the little-endian word that PutU32 writes.
uint32_t GetU32(const std::string& file, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= uint32_t(uint8_t(file[at + i])) << (8 * i);
  return value;
}

TEST(PeSignatureLayout, SignedFileTrustsOnlyItsOneEntry) {
  const std::string signedFile = ReadSignedFixture();
  const std::optional<PeSignatureLayout> original = ReadPeSignatureLayout(signedFile);
  ASSERT_TRUE(original.has_value()) << "fixture missing";
  const size_t table = original->certTableOffset;
  // The first entry's dwLength, which counts the 8-byte header and possibly its padding.
  const uint32_t entryLength = GetU32(signedFile, table);
  const std::optional<std::string_view> signature = SignedDataOfCertTable(signedFile, *original);
  ASSERT_TRUE(signature.has_value());
  ASSERT_EQ(uint8_t((*signature)[0]), 0x30);
  ASSERT_LE(original->certTableSize - 8 - signature->size(), 8u);  // osslsigncode pads within the entry

  // Grows the table by `extra`, optionally counting the bytes in the first entry too.
  const auto grown = [&](const std::string& extra, bool inEntry) {
    // Appends the extra bytes and widens the directory size to match, so the table still ends at
    // the file's end and only SignedDataOfCertTable can refuse it.
    std::string file = signedFile + extra;
    PutU32(file, original->securityEntryOffset + 4, uint32_t(original->certTableSize + extra.size()));
    if (inEntry) PutU32(file, table, uint32_t(entryLength + extra.size()));
    return file;
  };
  const std::string foreign(4096, 'F');
  // A copy of the whole first entry, placed after it as a second entry.
  std::string secondEntry = signedFile.substr(table, entryLength);
  struct Case {
    const char* name;
    std::string file;
    bool accepted;
  };
  std::string entryWithoutPadding = signedFile;
  // Shrinks dwLength to header plus signature, which leaves the padding outside the entry but
  // still inside the table.
  PutU32(entryWithoutPadding, table, uint32_t(8 + signature->size()));
  const Case cases[] = {
      {"as signed", signedFile, true},
      {"entry length without its padding", entryWithoutPadding, true},
      {"slack after the entry", grown(foreign, false), false},
      {"zero slack after the entry", grown(std::string(4096, '\0'), false), false},
      {"junk counted in the entry", grown(foreign, true), false},
      {"a second entry", grown(secondEntry, false), false},
  };
  for (const Case& c : cases) {
    const std::optional<PeSignatureLayout> layout = ReadPeSignatureLayout(c.file);
    ASSERT_TRUE(layout.has_value()) << c.name;
    const std::optional<std::string_view> signedData = SignedDataOfCertTable(c.file, *layout);
    EXPECT_EQ(signedData.has_value(), c.accepted) << c.name;
    if (signedData) {
      EXPECT_EQ(*signedData, *signature) << c.name;
    }
  }
  // The same bytes after the table were always refused.
  EXPECT_FALSE(ReadPeSignatureLayout(signedFile + foreign).has_value());
}

const std::string kOidPeImage("\x2B\x06\x01\x04\x01\x82\x37\x02\x01\x0F", 10);
const std::string kOidSha256Bytes("\x60\x86\x48\x01\x65\x03\x04\x02\x01", 9);

// Builds the contents of the indirect data without its outer SEQUENCE. The first sequence holds
// the PE-image type and a one-byte BIT STRING. The second is a DigestInfo: a SHA-256 algorithm
// with NULL parameters, then the digest as an OCTET STRING.
std::string IndirectContents(const std::string& digest) {
  const std::string data = Der(0x30, Der(0x06, kOidPeImage) + Der(0x30, Der(0x03, std::string("\x00", 1))));
  const std::string digestInfo = Der(0x30, Der(0x30, Der(0x06, kOidSha256Bytes) + Der(0x05, "")) + Der(0x04, digest));
  return data + digestInfo;
}

TEST(IndirectData, ReadsBothFormsTheCryptoApiMayReturn) {
  const std::string digest(32, '\xAB');
  const std::string contents = IndirectContents(digest);
  const std::string whole = Der(0x30, contents);
  // Each form must yield the same fields and the same digested bytes, with or without the outer
  // SEQUENCE.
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

// The refused inputs are empty, cut short by one byte, followed by an extra NULL, wrapped in a SET
// (0x31), or holding only the type OID.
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
  EXPECT_FALSE(ReadDerElement(std::string("\x04\x80", 2)).has_value());           // indefinite length
  EXPECT_FALSE(ReadDerElement(std::string("\x04\x81\x05xxxxx", 8)).has_value());  // long form for a short length
  EXPECT_FALSE(ReadDerElement(std::string("\x04\x05xx", 4)).has_value());         // runs past the input
  EXPECT_FALSE(ReadDerElement(std::string("\x1F\x01\x00", 3)).has_value());       // high tag number
  // The reader must consume the whole input and require tag 0x04: a trailing byte or the BIT
  // STRING tag 0x03 is refused.
  EXPECT_EQ(ReadOctetString(Der(0x04, "digest")), std::optional<std::string_view>("digest"));
  EXPECT_FALSE(ReadOctetString(Der(0x04, "digest") + "x").has_value());
  EXPECT_FALSE(ReadOctetString(Der(0x03, "digest")).has_value());
  const std::string big(300, 'z');
  // 300 bytes take the two-byte long form, 82 01 2C.
  EXPECT_EQ(ReadOctetString(Der(0x04, big)), std::optional<std::string_view>(big));

  struct Case {
    std::string value;
    const char* dotted;  // nullptr: malformed
  };
  // The first byte joins two arcs: 0x2B = 43 = 1 × 40 + 3 gives "1.3". 88 37 is the base-128 group
  // 8 × 128 + 0x37 = 1079, and values of 80 and above mean arc 2, so 1079 − 80 = 999.
  const Case cases[] = {
      {kOidPeImage, "1.3.6.1.4.1.311.2.1.15"},
      {kOidSha256Bytes, "2.16.840.1.101.3.4.2.1"},
      {std::string("\x2B\x0E\x03\x02\x1A", 5), "1.3.14.3.2.26"},
      {std::string("\x88\x37", 2), "2.999"},
      {"", nullptr},
      {std::string("\x2B\x86", 2), nullptr},      // last group never ends
      {std::string("\x2B\x80\x01", 3), nullptr},  // leading zero group
  };
  for (const Case& c : cases) {
    const std::optional<std::string> dotted = DecodeOidValue(c.value);
    if (c.dotted) {
      EXPECT_EQ(dotted, std::optional<std::string>(c.dotted));
    } else {
      // GoogleTest builds the failure message only when the expectation fails, so *dotted is read
      // only when a value exists.
      EXPECT_FALSE(dotted.has_value()) << *dotted;
    }
  }
}

// A pin matches when its hex digits, in either case and with colons or spaces between bytes, spell
// exactly the digest. Extra, missing or non-hex digits refuse it.
TEST(PinMatches, Table) {
  const std::string digest("\x01\xAB\xFF", 3);
  struct Case {
    const char* pin;
    bool matches;
  };
  const Case cases[] = {
      {"01abff", true},  {"01ABFF", true},    {"01:ab:ff", true}, {"01 AB FF", true}, {"", false},
      {"01abfe", false}, {"01abff00", false}, {"01abf", false},   {"01abfg", false},
  };
  for (const Case& c : cases) EXPECT_EQ(PinMatches(c.pin, digest), c.matches) << c.pin;
  EXPECT_FALSE(PinMatches("", ""));  // an empty pin trusts nothing, not even nothing
  // The digest's hex form is lowercase with no separators.
  EXPECT_EQ(HexOfBytes(digest), "01abff");
}

}  // namespace
}  // namespace core
