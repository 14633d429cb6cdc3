#pragma once
// Downloaded code is never run unchecked: an installer is trusted only when its Authenticode
// signature holds and it was signed with the publisher certificate pinned in the build.
#include <string>
#include <string_view>

// The pinned publisher certificate: SHA-256 of its DER bytes, hex (a build setting).
std::string_view PinnedPublisherCertificate();

// True when `image` (a whole PE file) carries a PKCS#7 signature whose signer's signature verifies,
// whose signed message digest covers the signed SpcIndirectDataContent, whose image hash (SHA-1 or
// SHA-256, as signed) equals the file's own Authenticode hash, and whose signing certificate's
// SHA-256 equals `pinnedCertSha256`. An empty pin trusts nothing. Checked with the system's crypto
// API alone, not WinVerifyTrust, so it works the same where the trust provider is incomplete.
bool InstallerIsTrusted(std::string_view image, std::string_view pinnedCertSha256);
