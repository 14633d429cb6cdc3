#pragma once
// Message digests from the system's crypto provider (BCrypt).
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// The digest (raw bytes) of the pieces taken one after the other, with the algorithm an OID names
// (SHA-1 or SHA-256); nothing for another algorithm or when the provider fails.
std::optional<std::string> DigestOfPieces(std::string_view algorithmOid,
                                          std::initializer_list<std::string_view> pieces);
std::optional<std::string> DigestOf(std::string_view algorithmOid, std::string_view data);
