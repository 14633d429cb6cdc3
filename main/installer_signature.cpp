/*
 * Checks a downloaded PE file's Authenticode signature with the system's crypto message functions
 * alone. The PE layout locates the certificate table, and its PKCS#7 SignedData is decoded into
 * one crypto message. The checks then run in a fixed order: signed indirect data with a single
 * signer, signer certificate matched to the pin, signature over the signed attributes, the signed
 * message digest against the content, and the content's image hash against the file's own hash.
 * Every helper returns an empty result instead of throwing, and any failed step makes
 * InstallerIsTrusted return false.
 */
#include "main/installer_signature.h"

#include <optional>
#include <vector>

#include "core/authenticode.h"
#include "main/crypto_hash.h"
#include "shared/handles.h"

namespace {

constexpr DWORD kEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;

// A message parameter's bytes; nothing when the message has no such parameter.
std::optional<std::vector<BYTE>> MessageParam(HCRYPTMSG message, DWORD type, DWORD index = 0) {
  DWORD size = 0;
  // The first call passes no buffer and only learns the size; the second fills the buffer.
  if (!CryptMsgGetParam(message, type, index, nullptr, &size)) return std::nullopt;
  std::vector<BYTE> bytes(size);
  if (!CryptMsgGetParam(message, type, index, bytes.data(), &size)) return std::nullopt;
  // The second call reports how many bytes it actually wrote, which is the length kept.
  bytes.resize(size);
  return bytes;
}

std::string_view BytesOf(const std::vector<BYTE>& bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

UniqueCryptMsg DecodeSignedData(std::string_view signedData) {
  // A message type of 0 lets the decoder take the type from the data itself; IsSignedIndirectData
  // checks that type afterwards.
  UniqueCryptMsg message(CryptMsgOpenToDecode(kEncoding, 0, 0, 0, nullptr, nullptr));
  if (!message) return message;
  // TRUE marks the whole SignedData as the final and only block. A failed decode resets the owner,
  // so the caller gets an empty handle.
  if (!CryptMsgUpdate(message.Get(), reinterpret_cast<const BYTE*>(signedData.data()), DWORD(signedData.size()), TRUE))
    message.Reset();
  return message;
}

bool IsSignedIndirectData(HCRYPTMSG message) {
  DWORD type = 0, size = sizeof type;
  if (!CryptMsgGetParam(message, CMSG_TYPE_PARAM, 0, &type, &size) || type != CMSG_SIGNED) return false;
  DWORD signers = 0;
  size = sizeof signers;
  // One signer: a second one would be a signature nobody here checks.
  if (!CryptMsgGetParam(message, CMSG_SIGNER_COUNT_PARAM, 0, &signers, &size) || signers != 1) return false;
  const std::optional<std::vector<BYTE>> innerType = MessageParam(message, CMSG_INNER_CONTENT_TYPE_PARAM);
  if (!innerType) return false;
  // The parameter is a zero-terminated object identifier string, so it is read up to its
  // terminator.
  return std::string_view(reinterpret_cast<const char*>(innerType->data())) == core::kOidSpcIndirectData;
}

// The certificate that made the one signer's signature, from the certificates the message carries.
UniqueCertContext SignerCertificate(HCRYPTMSG message, HCERTSTORE store) {
  const std::optional<std::vector<BYTE>> info = MessageParam(message, CMSG_SIGNER_CERT_INFO_PARAM);
  if (!info) return UniqueCertContext();
  // The parameter is a CERT_INFO holding the signer's issuer and serial number, and the lookup
  // matches these against the message's own certificates.
  return UniqueCertContext(CertGetSubjectCertificateFromStore(
      store, kEncoding, reinterpret_cast<PCERT_INFO>(const_cast<BYTE*>(info->data()))));
}

// The signer's hash algorithm and the message digest its signed attributes hold.
bool SignedMessageDigest(HCRYPTMSG message, std::string& algorithm, std::string& digest) {
  const std::optional<std::vector<BYTE>> signer = MessageParam(message, CMSG_SIGNER_INFO_PARAM);
  const std::optional<std::vector<BYTE>> attributes = MessageParam(message, CMSG_SIGNER_AUTH_ATTR_PARAM);
  if (!signer || !attributes) return false;
  const auto* signerInfo = reinterpret_cast<const CMSG_SIGNER_INFO*>(signer->data());
  if (!signerInfo->HashAlgorithm.pszObjId) return false;
  algorithm = signerInfo->HashAlgorithm.pszObjId;
  const auto* list = reinterpret_cast<const CRYPT_ATTRIBUTES*>(attributes->data());
  for (DWORD i = 0; i < list->cAttr; ++i) {
    const CRYPT_ATTRIBUTE& attribute = list->rgAttr[i];
    if (!attribute.pszObjId || attribute.pszObjId != core::kOidMessageDigest) continue;
    // An attribute with more or fewer than one value is rejected rather than picking one of its
    // values.
    if (attribute.cValue != 1) return false;
    const std::optional<std::string_view> octets = core::ReadOctetString(
        std::string_view(reinterpret_cast<const char*>(attribute.rgValue[0].pbData), attribute.rgValue[0].cbData));
    if (!octets) return false;
    digest = std::string(*octets);
    return true;
  }
  // A signer without a message-digest attribute has signed no digest here.
  return false;
}

std::optional<std::string> ImageHash(std::string_view image, const core::PeSignatureLayout& layout,
                                     std::string_view algorithm) {
  // The ranges are (offset, length) pairs, and DigestOfPieces hashes the three pieces in order as
  // one stream.
  const auto ranges = core::AuthenticodeHashRanges(layout);
  return DigestOfPieces(
      algorithm, {image.substr(ranges[0].first, ranges[0].second), image.substr(ranges[1].first, ranges[1].second),
                  image.substr(ranges[2].first, ranges[2].second)});
}

}  // namespace

std::string_view PinnedPublisherCertificate() { return VORLEK_PUBLISHER_CERT_SHA256; }

bool InstallerIsTrusted(std::string_view image, std::string_view pinnedCertSha256) {
  if (pinnedCertSha256.empty()) return false;
  const std::optional<core::PeSignatureLayout> layout = core::ReadPeSignatureLayout(image);
  if (!layout) return false;
  const std::optional<std::string_view> signedData = core::SignedDataOfCertTable(image, *layout);
  if (!signedData) return false;

  UniqueCryptMsg message = DecodeSignedData(*signedData);
  if (!message || !IsSignedIndirectData(message.Get())) return false;
  // This store holds only the certificates carried inside the message. No chain to a system root
  // is built, so trust in the certificate rests on the pin alone.
  UniqueCertStore store(CertOpenStore(CERT_STORE_PROV_MSG, kEncoding, 0, 0, message.Get()));
  if (!store) return false;
  UniqueCertContext signer = SignerCertificate(message.Get(), store.Get());
  if (!signer) return false;

  // Who signed: the pinned publisher, by the hash of the whole certificate.
  const std::optional<std::string> certificateHash = DigestOf(
      core::kOidSha256,
      std::string_view(reinterpret_cast<const char*>(signer.Get()->pbCertEncoded), signer.Get()->cbCertEncoded));
  if (!certificateHash || !core::PinMatches(pinnedCertSha256, *certificateHash)) return false;

  // The signature over the signed attributes holds for that certificate's key.
  if (!CryptMsgControl(message.Get(), 0, CMSG_CTRL_VERIFY_SIGNATURE, signer.Get()->pCertInfo)) return false;

  // The signed attributes name the digest of the content: check it here rather than trust every
  // implementation of the verification above to have done so.
  const std::optional<std::vector<BYTE>> content = MessageParam(message.Get(), CMSG_CONTENT_PARAM);
  if (!content) return false;
  std::string signerAlgorithm, signedDigest;
  if (!SignedMessageDigest(message.Get(), signerAlgorithm, signedDigest)) return false;
  const std::optional<std::string> contentDigest =
      DigestOf(signerAlgorithm, core::IndirectDataDigestedBytes(BytesOf(*content)));
  if (!contentDigest || *contentDigest != signedDigest) return false;

  // The content names the image hash: it must be this file's.
  const std::optional<core::IndirectData> indirect = core::ReadIndirectData(BytesOf(*content));
  // Only content describing PE image data is accepted.
  if (!indirect || indirect->dataType != core::kOidSpcPeImageData) return false;
  const std::optional<std::string> imageHash = ImageHash(image, *layout, indirect->digestAlgorithm);
  // Both values are raw digest bytes and must be equal byte for byte.
  return imageHash && *imageHash == indirect->digest;
}
