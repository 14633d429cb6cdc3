#include "core/maker_files.h"

#include <cmath>

#include "core/text.h"

namespace core {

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

std::optional<std::string> InstallerFileName(std::string_view address) {
  const size_t slash = address.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view name = address.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return std::nullopt;
    if (std::string_view("\\/:*?\"<>|").find(char(c)) != std::string_view::npos) return std::nullopt;
  }
  // Windows drops trailing dots and blanks, which would make two names one file.
  if (name.back() == '.' || name.back() == ' ') return std::nullopt;
  return std::string(name);
}

}  // namespace core
