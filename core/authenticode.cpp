/*
 * Locates a PE file's signature, derives the bytes its image hash covers, and decodes the few DER
 * structures inside the signature. ReadPeSignatureLayout runs first, and the layout it returns
 * feeds both AuthenticodeHashRanges and SignedDataOfCertTable. ReadDerElement and TakeElement walk
 * DER sequences by slicing string_views, so each decoded element is a view into the caller's
 * buffer and must not outlive it. HexOfBytes and PinMatches compare a raw digest against a hex
 * pin.
 */
#include "core/authenticode.h"

namespace core {

namespace {

constexpr uint8_t kTagSequence = 0x30;
constexpr uint8_t kTagOid = 0x06;
constexpr uint8_t kTagOctetString = 0x04;
// Certificate table entries are aligned to 8 bytes with zeros; a signer may add up to 8.
constexpr size_t kMaxCertTablePadding = 8;

// Reads little-endian; the offset > size test comes first so that size - offset cannot wrap
// around. For example, bytes 34 12 give 0x1234.
bool ReadU16(std::string_view file, size_t offset, uint32_t& out) {
  if (offset > file.size() || file.size() - offset < 2) return false;
  out = uint32_t(uint8_t(file[offset])) | uint32_t(uint8_t(file[offset + 1])) << 8;
  return true;
}

bool ReadU32(std::string_view file, size_t offset, uint32_t& out) {
  if (offset > file.size() || file.size() - offset < 4) return false;
  out = 0;
  for (size_t i = 0; i < 4; ++i) out |= uint32_t(uint8_t(file[offset + i])) << (8 * i);
  return true;
}

// Reads one element of a sequence's contents and moves past it.
std::optional<DerElement> TakeElement(std::string_view& rest) {
  // On failure rest is left untouched, and the caller sees the failure through the empty optional.
  std::optional<DerElement> element = ReadDerElement(rest);
  if (element) rest.remove_prefix(element->whole.size());
  return element;
}

// The contents of the SpcIndirectDataContent SEQUENCE, whichever form the caller holds.
std::string_view IndirectContents(std::string_view content) {
  // The encoded SEQUENCE is recognised when its first element is a SEQUENCE spanning all of
  // content and its own value holds more than one element; otherwise content is taken to be the
  // contents already.
  const std::optional<DerElement> first = ReadDerElement(content);
  if (first && first->tag == kTagSequence && first->whole.size() == content.size()) {
    // Contents alone hold two elements; one element spanning everything is the wrapper.
    std::string_view inner = first->value;
    std::optional<DerElement> innerFirst = ReadDerElement(inner);
    if (innerFirst && innerFirst->whole.size() < inner.size()) return inner;
  }
  return content;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<PeSignatureLayout> ReadPeSignatureLayout(std::string_view file) {
  // The DOS header must reach 0x3C, where the 32-bit offset of the PE signature is kept.
  if (file.size() < 0x40 || file[0] != 'M' || file[1] != 'Z') return std::nullopt;
  uint32_t peOffset = 0;
  if (!ReadU32(file, 0x3C, peOffset)) return std::nullopt;
  // 24 is the 4-byte signature plus the 20-byte COFF header, so the optional header starts there;
  // its size field sits at COFF offset 16, which is peOffset + 20.
  if (size_t(peOffset) + 24 > file.size() || file.substr(peOffset, 4) != std::string_view("PE\0\0", 4))
    return std::nullopt;
  uint32_t optionalSize = 0, magic = 0;
  const size_t optional = size_t(peOffset) + 24;
  if (!ReadU16(file, size_t(peOffset) + 20, optionalSize) || !ReadU16(file, optional, magic)) return std::nullopt;
  size_t countField = 0, directories = 0;
  // Magic 0x10B is PE32 and 0x20B is PE32+; they differ only in where the directory count and the
  // directories sit, and CheckSum is at 64 in both.
  if (magic == 0x10B)
    countField = 92, directories = 96;
  else if (magic == 0x20B)
    countField = 108, directories = 112;
  else
    return std::nullopt;
  uint32_t directoryCount = 0;
  // The security directory is entry index 4, so fewer than 5 entries means there is none.
  if (!ReadU32(file, optional + countField, directoryCount) || directoryCount < 5) return std::nullopt;
  PeSignatureLayout layout;
  layout.checksumOffset = optional + 64;
  // Each data directory entry is 8 bytes, so entry 4 lies 32 bytes into the array.
  layout.securityEntryOffset = optional + directories + 4 * 8;
  // The entry must lie inside the optional header as its own size field declares it.
  if (layout.securityEntryOffset + 8 > optional + optionalSize) return std::nullopt;
  uint32_t tableOffset = 0, tableSize = 0;
  if (!ReadU32(file, layout.securityEntryOffset, tableOffset) ||
      !ReadU32(file, layout.securityEntryOffset + 4, tableSize))
    return std::nullopt;
  // The table must hold the 8-byte WIN_CERTIFICATE header and start after the security entry,
  // which keeps the third hash range's length from going negative.
  if (tableSize < 8 || tableOffset < layout.securityEntryOffset + 8) return std::nullopt;
  // Adding in size_t keeps offset + size from wrapping in 32 bits.
  if (size_t(tableOffset) + size_t(tableSize) != file.size()) return std::nullopt;
  layout.certTableOffset = tableOffset;
  layout.certTableSize = tableSize;
  return layout;
}

// For a PE32 with the signature at 0x80, the optional header is at 0x98, CheckSum at 0xD8 and the
// entry at 0x118, giving {0,0xD8}, {0xDC,0x3C} and {0x120, tableOffset-0x120}.
std::vector<std::pair<size_t, size_t>> AuthenticodeHashRanges(const PeSignatureLayout& layout) {
  return {
      {0, layout.checksumOffset},
      {layout.checksumOffset + 4, layout.securityEntryOffset - (layout.checksumOffset + 4)},
      {layout.securityEntryOffset + 8, layout.certTableOffset - (layout.securityEntryOffset + 8)},
  };
}

std::optional<std::string_view> SignedDataOfCertTable(std::string_view file, const PeSignatureLayout& layout) {
  uint32_t length = 0, revision = 0, type = 0;
  const size_t at = layout.certTableOffset;
  if (!ReadU32(file, at, length) || !ReadU16(file, at + 4, revision) || !ReadU16(file, at + 6, type))
    return std::nullopt;
  // The length counts the 8-byte header as well, so 8 or less leaves no signature.
  if (revision != 0x0200 || type != 0x0002 || length <= 8 || length > layout.certTableSize) return std::nullopt;
  // The signature is one DER SEQUENCE; the table may hold nothing else but the zero bytes that
  // align it. The hash covers no byte of the table, so anything more (slack, bytes counted in the
  // entry past the signature, a second entry) would ride along in a trusted file unchecked.
  const std::optional<DerElement> signedData = ReadDerElement(file.substr(at + 8, length - 8));
  if (!signedData || signedData->tag != kTagSequence) return std::nullopt;
  // This remainder runs from the end of the SEQUENCE to the end of the table. For example, a table
  // of 1000 bytes holding a 985-byte signature leaves 7 bytes, and all of them must be zero.
  const std::string_view rest =
      file.substr(at + 8 + signedData->whole.size(), layout.certTableSize - 8 - signedData->whole.size());
  if (rest.size() > kMaxCertTablePadding || rest.find_first_not_of('\0') != std::string_view::npos) return std::nullopt;
  return signedData->whole;
}

std::optional<DerElement> ReadDerElement(std::string_view input) {
  if (input.size() < 2) return std::nullopt;
  const uint8_t tag = uint8_t(input[0]);
  // A low five bits of 0x1F marks the multi-byte tag form, which is not parsed.
  if ((tag & 0x1F) == 0x1F) return std::nullopt;
  size_t length = uint8_t(input[1]);
  size_t header = 2;
  if (length & 0x80) {
    const size_t bytes = length & 0x7F;
    // Zero length bytes would be the indefinite form; more than 4 could overflow the accumulated
    // length.
    if (bytes == 0 || bytes > 4 || input.size() < 2 + bytes) return std::nullopt;
    length = 0;
    for (size_t i = 0; i < bytes; ++i) length = (length << 8) | uint8_t(input[2 + i]);
    // For example, 81 05 is refused because 5 fits the short form, and 82 00 90 is refused for its
    // leading zero.
    if (length < 0x80 || (bytes > 1 && uint8_t(input[2]) == 0)) return std::nullopt;  // not the shortest form
    header += bytes;
  }
  if (input.size() - header < length) return std::nullopt;
  return DerElement{tag, input.substr(header, length), input.substr(0, header + length)};
}

// Each arc is base-128 with the high bit marking continuation; at most 9 groups keeps an arc
// within 63 bits. For example, 2A 86 48 gives 42 = 1*40+2, then (6<<7)|0x48 = 840, so "1.2.840".
std::optional<std::string> DecodeOidValue(std::string_view value) {
  if (value.empty()) return std::nullopt;
  std::string dotted;
  uint64_t arc = 0;
  bool first = true;
  size_t arcBytes = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    const uint8_t byte = uint8_t(value[i]);
    if (arcBytes == 0 && byte == 0x80) return std::nullopt;  // leading zero group
    if (++arcBytes > 9) return std::nullopt;
    arc = (arc << 7) | (byte & 0x7F);
    if (byte & 0x80) continue;
    if (first) {
      // The first group packs two arcs; values of 80 and above all go under top arc 2.
      const uint64_t top = arc < 40 ? 0 : arc < 80 ? 1 : 2;
      dotted = std::to_string(top) + "." + std::to_string(arc - 40 * top);
      first = false;
    } else {
      dotted += "." + std::to_string(arc);
    }
    arc = 0;
    arcBytes = 0;
  }
  if (arcBytes != 0) return std::nullopt;  // the last group never ended
  return dotted;
}

std::optional<IndirectData> ReadIndirectData(std::string_view content) {
  std::string_view rest = IndirectContents(content);
  const std::optional<DerElement> data = TakeElement(rest);
  const std::optional<DerElement> digestInfo = TakeElement(rest);
  // The contents must be exactly two SEQUENCEs, the data and the DigestInfo, with nothing after
  // them.
  if (!data || !digestInfo || !rest.empty() || data->tag != kTagSequence || digestInfo->tag != kTagSequence)
    return std::nullopt;

  std::string_view dataRest = data->value;
  const std::optional<DerElement> dataType = TakeElement(dataRest);
  // Only the type OID is read; whatever follows it in the data SEQUENCE is ignored.
  if (!dataType || dataType->tag != kTagOid) return std::nullopt;

  std::string_view digestRest = digestInfo->value;
  const std::optional<DerElement> algorithm = TakeElement(digestRest);
  const std::optional<DerElement> digest = TakeElement(digestRest);
  if (!algorithm || !digest || !digestRest.empty() || algorithm->tag != kTagSequence || digest->tag != kTagOctetString)
    return std::nullopt;
  std::string_view algorithmRest = algorithm->value;
  const std::optional<DerElement> algorithmOid = TakeElement(algorithmRest);
  // Algorithm parameters after the OID are not examined.
  if (!algorithmOid || algorithmOid->tag != kTagOid) return std::nullopt;

  IndirectData out;
  std::optional<std::string> typeText = DecodeOidValue(dataType->value);
  std::optional<std::string> algorithmText = DecodeOidValue(algorithmOid->value);
  if (!typeText || !algorithmText) return std::nullopt;
  out.dataType = *typeText;
  out.digestAlgorithm = *algorithmText;
  out.digest = std::string(digest->value);
  return out;
}

std::string_view IndirectDataDigestedBytes(std::string_view content) { return IndirectContents(content); }

std::optional<std::string_view> ReadOctetString(std::string_view der) {
  const std::optional<DerElement> element = ReadDerElement(der);
  // The element must span all of der, so trailing bytes are refused.
  if (!element || element->tag != kTagOctetString || element->whole.size() != der.size()) return std::nullopt;
  return element->value;
}

std::string HexOfBytes(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 0xF];
  }
  return hex;
}

bool PinMatches(std::string_view pinHex, std::string_view digest) {
  std::string pinned;
  int high = -1;
  for (char c : pinHex) {
    // Separators are skipped anywhere, even between a byte's two digits, so "a:b" reads as 0xab.
    if (c == ':' || c == ' ') continue;
    const int digit = HexDigit(c);
    if (digit < 0) return false;
    if (high < 0) {
      high = digit;
    } else {
      pinned += char(high << 4 | digit);
      high = -1;
    }
  }
  // An odd number of digits leaves high set and fails.
  return high < 0 && !pinned.empty() && pinned == digest;
}

}  // namespace core
