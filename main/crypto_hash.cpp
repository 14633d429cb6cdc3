#include "main/crypto_hash.h"

#include "core/authenticode.h"
#include "shared/handles.h"

std::optional<std::string> DigestOfPieces(std::string_view algorithmOid,
                                          std::initializer_list<std::string_view> pieces) {
  const wchar_t* algorithm = nullptr;
  if (algorithmOid == core::kOidSha1)
    algorithm = BCRYPT_SHA1_ALGORITHM;
  else if (algorithmOid == core::kOidSha256)
    algorithm = BCRYPT_SHA256_ALGORITHM;
  else
    return std::nullopt;

  BCRYPT_ALG_HANDLE rawProvider = nullptr;
  if (BCryptOpenAlgorithmProvider(&rawProvider, algorithm, nullptr, 0) < 0) return std::nullopt;
  UniqueBcryptAlgorithm provider(rawProvider);
  DWORD digestSize = 0, got = 0;
  if (BCryptGetProperty(provider.Get(), BCRYPT_HASH_LENGTH, reinterpret_cast<PUCHAR>(&digestSize), sizeof digestSize,
                        &got, 0) < 0)
    return std::nullopt;
  BCRYPT_HASH_HANDLE rawHash = nullptr;
  if (BCryptCreateHash(provider.Get(), &rawHash, nullptr, 0, nullptr, 0, 0) < 0) return std::nullopt;
  UniqueBcryptHash hash(rawHash);
  for (std::string_view piece : pieces) {
    // BCryptHashData takes a 32-bit length: long pieces go in parts.
    while (!piece.empty()) {
      const size_t part = piece.size() < (1u << 30) ? piece.size() : (1u << 30);
      if (BCryptHashData(hash.Get(), reinterpret_cast<PUCHAR>(const_cast<char*>(piece.data())), ULONG(part), 0) < 0)
        return std::nullopt;
      piece.remove_prefix(part);
    }
  }
  std::string digest(digestSize, '\0');
  if (BCryptFinishHash(hash.Get(), reinterpret_cast<PUCHAR>(digest.data()), digestSize, 0) < 0) return std::nullopt;
  return digest;
}

std::optional<std::string> DigestOf(std::string_view algorithmOid, std::string_view data) {
  return DigestOfPieces(algorithmOid, {data});
}
