#pragma once
// The portable half of checking a signed installer: where a PE file keeps its signature, which of
// its bytes the Authenticode image hash covers, and the few DER structures of the signature that
// the Windows crypto API hands back undecoded. The cryptography itself runs on the platform.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

inline constexpr std::string_view kOidSha1 = "1.3.14.3.2.26";
inline constexpr std::string_view kOidSha256 = "2.16.840.1.101.3.4.2.1";
inline constexpr std::string_view kOidSpcIndirectData = "1.3.6.1.4.1.311.2.1.4";
inline constexpr std::string_view kOidSpcPeImageData = "1.3.6.1.4.1.311.2.1.15";
inline constexpr std::string_view kOidMessageDigest = "1.2.840.113549.1.9.4";

struct PeSignatureLayout {
  size_t checksumOffset = 0;       // the optional header's CheckSum field, 4 bytes
  size_t securityEntryOffset = 0;  // the security data directory entry, 8 bytes
  size_t certTableOffset = 0;      // the attribute certificate table: offset and size in the file
  size_t certTableSize = 0;
};

// Finds the signature's place in a PE image (PE32 or PE32+). Nothing when the file is no PE, has
// no certificate table, or the table is not the last thing in the file: bytes after it would be
// covered by no hash, so such a file is refused rather than half checked.
std::optional<PeSignatureLayout> ReadPeSignatureLayout(std::string_view file);

// The byte ranges [offset, offset + length) the image hash covers, in order: everything but the
// CheckSum field, the security directory entry and the certificate table.
std::vector<std::pair<size_t, size_t>> AuthenticodeHashRanges(const PeSignatureLayout& layout);

// The PKCS#7 SignedData (one DER SEQUENCE) of the table's only entry, a WIN_CERTIFICATE of revision
// 2.0 and type PKCS_SIGNED_DATA. Nothing when the entry is malformed or of another kind, or when
// the table holds anything after the signature but at most 8 bytes of zero padding, inside the
// entry's length or after it: no hash covers those bytes.
std::optional<std::string_view> SignedDataOfCertTable(std::string_view file, const PeSignatureLayout& layout);

// One DER element: tag byte, and the value's bytes.
struct DerElement {
  uint8_t tag = 0;
  std::string_view value;
  std::string_view whole;  // tag, length and value
};

// Reads the DER element at the start of `input` (definite lengths only, low tag numbers only).
std::optional<DerElement> ReadDerElement(std::string_view input);

// An OBJECT IDENTIFIER's value bytes in dotted form ("1.2.840..."); nothing when malformed.
std::optional<std::string> DecodeOidValue(std::string_view value);

// What the signed SpcIndirectDataContent says of the image.
struct IndirectData {
  std::string dataType;         // kOidSpcPeImageData for a PE image
  std::string digestAlgorithm;  // kOidSha1, kOidSha256, ...
  std::string digest;           // the image hash, raw bytes
};

// Decodes SpcIndirectDataContent, given either the encoded SEQUENCE or just its contents (the
// crypto API returns one or the other depending on the implementation).
std::optional<IndirectData> ReadIndirectData(std::string_view content);

// The bytes a PKCS#7 signer's message digest covers for non-data content: the SEQUENCE's
// contents without its tag and length. Accepts the contents alone as well.
std::string_view IndirectDataDigestedBytes(std::string_view content);

// The octets of a DER OCTET STRING (a message digest attribute's value); nothing when malformed.
std::optional<std::string_view> ReadOctetString(std::string_view der);

// Lowercase hex of raw bytes, and whether a pin in hex (any case, ":" or blanks between bytes
// allowed) names exactly those bytes. An empty pin names nothing.
std::string HexOfBytes(std::string_view bytes);
bool PinMatches(std::string_view pinHex, std::string_view digest);

}  // namespace core
