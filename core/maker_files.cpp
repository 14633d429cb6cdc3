#include "core/maker_files.h"

#include <cmath>
#include <cstdint>

#include "core/text.h"
#include "core/worker_protocol.h"

namespace core {

const int kRunningVersion = VORLEK_VERSION_NUMBER;

std::optional<UpdateOffer> ReadUpdateOffer(std::string_view versionFile) {
  if (versionFile.size() < 2 || versionFile.front() != '*' || versionFile.back() != '*') return std::nullopt;
  const std::vector<std::string> fields = SplitAt(versionFile.substr(1, versionFile.size() - 2), '@');
  if (fields.size() < 3) return std::nullopt;
  // Compared as a rounded double, so a number beyond 32 bits still counts as newer.
  const double number = std::nearbyint(ReadLeadingNumber(fields[0]));
  if (!(number > kRunningVersion)) return std::nullopt;
  if (fields[1].empty() || fields[2].empty()) return std::nullopt;
  return UpdateOffer{fields[1], fields[2]};
}

std::string AcceptBlacklist(std::string_view fetched) {
  if (!fetched.empty() && (fetched.front() == '*' || fetched.back() == '*')) return std::string(fetched);
  return std::string(kDefaultKeywordBlacklist);
}

namespace {

constexpr std::string_view kInstallerExtension = ".exe";

// The program's own files: an offer must never name one of them.
constexpr std::string_view kOwnProgramFiles[] = {"Vorlek.exe", kWorkerFileName};

// Names Windows takes for a device whatever extension follows them ("NUL.exe" is NUL).
constexpr std::string_view kDeviceNames[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
constexpr std::string_view kNumberedDevices[] = {"COM", "LPT"};

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (UpperAscii(c) >= 'A' && UpperAscii(c) <= 'Z'); }

// The length of the CJK ideograph (U+3400 to U+9FFF, three bytes of UTF-8) at the text's start, or
// 0. Ideographs have no case and no look-alikes among the characters Windows gives a meaning to.
size_t IdeographLength(std::string_view text) {
  if (text.size() < 3) return 0;
  const auto lead = uint8_t(text[0]), second = uint8_t(text[1]), third = uint8_t(text[2]);
  if (lead < 0xE3 || lead > 0xE9 || (second & 0xC0) != 0x80 || (third & 0xC0) != 0x80) return 0;
  const uint32_t codePoint = uint32_t(lead & 0x0F) << 12 | uint32_t(second & 0x3F) << 6 | (third & 0x3F);
  return codePoint >= 0x3400 && codePoint <= 0x9FFF ? 3 : 0;
}

// A stem of ASCII letters and digits, a few punctuation marks and CJK ideographs, which begins with
// a letter, digit or ideograph and does not end in a dot or blank (Windows drops those).
bool IsPlainStem(std::string_view stem) {
  if (stem.empty() || stem.back() == '.' || stem.back() == ' ') return false;
  for (size_t i = 0; i < stem.size();) {
    if (const size_t ideograph = IdeographLength(stem.substr(i))) {
      i += ideograph;
      continue;
    }
    const char c = stem[i];
    const bool punctuation = std::string_view("-_.()+ ").find(c) != std::string_view::npos;
    if (!IsAsciiAlnum(c) && (i == 0 || !punctuation)) return false;
    ++i;
  }
  return true;
}

// Whether Windows would open a device for this name: the part before the first dot, without the
// blanks that end it, is a device name (case does not matter).
bool NamesDevice(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  for (std::string_view device : kDeviceNames)
    if (EqualsIgnoringAsciiCase(base, device)) return true;
  for (std::string_view family : kNumberedDevices)
    if (base.size() == 4 && EqualsIgnoringAsciiCase(base.substr(0, 3), family) && base[3] >= '0' && base[3] <= '9')
      return true;
  return false;
}

}  // namespace

std::optional<std::string> InstallerFileName(std::string_view address) {
  const size_t slash = address.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view name = address.substr(slash + 1);
  if (name.size() <= kInstallerExtension.size()) return std::nullopt;
  const std::string_view stem = name.substr(0, name.size() - kInstallerExtension.size());
  if (!EqualsIgnoringAsciiCase(name.substr(stem.size()), kInstallerExtension) || !IsPlainStem(stem))
    return std::nullopt;
  if (NamesDevice(name)) return std::nullopt;
  for (std::string_view own : kOwnProgramFiles)
    if (EqualsIgnoringAsciiCase(name, own)) return std::nullopt;
  return std::string(name);
}

}  // namespace core
