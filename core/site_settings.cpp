// The settings file: decoding, the [sites] section, and the test of each address.
#include "core/site_settings.h"

#include <cstdint>
#include <optional>

namespace core {

namespace {

// The release's addresses. The torrent site is the maker's own mirror of the search site; a user
// follows the site when it moves by setting TorrentSite in the settings file.
constexpr char kBuiltInTorrentSiteRoot[] = "http://bt.vorlek.com";
constexpr char kBuiltInMakerSiteRoot[] = "http://www.vorlek.com";
constexpr char kBuiltInClientDownloadPage[] = "https://pan.baidu.com/download?from=header";

// Encodes one code point in one to four bytes, chosen by its range; U+20AC, for example, gives E2
// 82 AC. Callers pass at most U+10FFFF, the largest value a surrogate pair can form, which the
// last branch covers.
void AppendUtf8(std::string& out, uint32_t codePoint) {
  if (codePoint < 0x80) {
    out += char(codePoint);
  } else if (codePoint < 0x800) {
    out += char(0xC0 | (codePoint >> 6));
    out += char(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += char(0xE0 | (codePoint >> 12));
    out += char(0x80 | ((codePoint >> 6) & 0x3F));
    out += char(0x80 | (codePoint & 0x3F));
  } else {
    out += char(0xF0 | (codePoint >> 18));
    out += char(0x80 | ((codePoint >> 12) & 0x3F));
    out += char(0x80 | ((codePoint >> 6) & 0x3F));
    out += char(0x80 | (codePoint & 0x3F));
  }
}

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD (no address can hold it anyway).
std::optional<std::string> Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  // An odd byte count cannot be whole code units; the empty result makes ReadSiteSettings mark the
  // file unusable.
  if (bytes.size() % 2 != 0) return std::nullopt;
  // Builds one 16-bit code unit from two bytes, taking the high byte first in big-endian order and
  // second in little-endian order.
  auto unit = [&](size_t i) {
    const auto hi = uint8_t(bytes[bigEndian ? i : i + 1]), lo = uint8_t(bytes[bigEndian ? i + 1 : i]);
    return uint32_t(hi << 8 | lo);
  };
  std::string out;
  // Half the byte count is only a first guess, since one unit may take up to three UTF-8 bytes.
  out.reserve(bytes.size() / 2);
  for (size_t i = 0; i < bytes.size(); i += 2) {
    uint32_t first = unit(i);
    // A high surrogate is joined with the next unit only when one follows and it is a low
    // surrogate: little-endian 3D D8 00 DE gives 0xD83D and 0xDE00, so 0x10000 + (0x3D << 10) +
    // 0x200 = U+1F600, and i steps two more to consume the pair.
    if (first >= 0xD800 && first < 0xDC00 && i + 2 < bytes.size()) {
      uint32_t second = unit(i + 2);
      if (second >= 0xDC00 && second < 0xE000) {
        AppendUtf8(out, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
        i += 2;
        continue;
      }
    }
    // Any surrogate that reaches this line is unpaired (a low one, or a high one without a low one
    // after it) and is written as U+FFFD.
    AppendUtf8(out, first >= 0xD800 && first < 0xE000 ? 0xFFFD : first);
  }
  return out;
}

// Picks the encoding by byte order mark, testing the UTF-8 mark first; without a mark the bytes
// are taken as UTF-8 unchecked. Only UTF-16 text can fail to decode.
std::optional<std::string> DecodeSettingsText(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE")) return Utf16ToUtf8(bytes.substr(2), false);
  if (bytes.starts_with("\xFE\xFF")) return Utf16ToUtf8(bytes.substr(2), true);
  return std::string(bytes);
}

// Trims only spaces and tabs; CR and LF never reach here because ReadSitesSection cuts lines at
// them. An all-blank text gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
  const char* blanks = " \t";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Folds only ASCII letters, so names match in any letter case while all other bytes must be equal.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// The values of the [sites] section by key, first occurrence of each key only.
struct SitesSection {
  std::optional<std::string> torrentSite, makerSite, clientDownloadPage;

  // Gives the field that stores a key's value, or null for a key the section does not know, which
  // the reader then skips.
  std::optional<std::string>* Slot(std::string_view key) {
    if (EqualsIgnoringCase(key, kKeyTorrentSite)) return &torrentSite;
    if (EqualsIgnoringCase(key, kKeyMakerSite)) return &makerSite;
    if (EqualsIgnoringCase(key, kKeyClientDownloadPage)) return &clientDownloadPage;
    return nullptr;
  }
};

SitesSection ReadSitesSection(std::string_view text) {
  SitesSection section;
  bool inSites = false;
  // Cuts one line per pass at the next CR or LF; a CR LF pair leaves an empty line between them,
  // which the blank-line test skips.
  while (!text.empty()) {
    size_t end = text.find_first_of("\r\n");
    std::string_view line = TrimBlanks(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    // A header sets the section for all following lines: "[ Sites ]" opens it, while a header
    // without ']' or with any other name closes it. Text after ']' is not read.
    if (line[0] == '[') {
      size_t close = line.find(']');
      inSites =
          close != std::string_view::npos && EqualsIgnoringCase(TrimBlanks(line.substr(1, close - 1)), kSitesSection);
      continue;
    }
    size_t equals = line.find('=');
    if (!inSites || equals == std::string_view::npos) continue;
    std::optional<std::string>* slot = section.Slot(TrimBlanks(line.substr(0, equals)));
    // A key seen before keeps its first value, even an empty one: "TorrentSite=" followed by a
    // valid TorrentSite line leaves the empty value, which ReadRoot later rejects.
    if (!slot || *slot) continue;
    std::string_view value = TrimBlanks(line.substr(equals + 1));
    // Only a pair of quote marks around the whole value is removed; a lone quote mark, or one at
    // one end only, stays in the value.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    *slot = std::string(value);
  }
  return section;
}

// Letters, digits, '-', '.' and '_' only, so a host holding '@' or any other sign fails.
bool IsHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
}

// host[:port], where host is a name, an IPv4 address or a bracketed IPv6 literal.
bool IsAuthority(std::string_view authority) {
  std::string_view host = authority, port;
  // A bracketed literal may hold only hex digits, ':' and '.', must not be empty ("[]" fails) and
  // may be followed only by a colon with a port.
  if (authority.starts_with('[')) {
    size_t close = authority.find(']');
    if (close == std::string_view::npos || close == 1) return false;
    for (char c : authority.substr(1, close - 1))
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.'))
        return false;
    host = authority.substr(0, close + 1);
    std::string_view rest = authority.substr(close + 1);
    if (!rest.empty() && (rest[0] != ':' || rest.size() == 1)) return false;
    if (!rest.empty()) port = rest.substr(1);
  } else {
    // Without brackets the first colon splits host from port; "h:" fails, and so does "h:1:2",
    // whose port then holds a non-digit.
    size_t colon = authority.find(':');
    if (colon != std::string_view::npos) {
      host = authority.substr(0, colon);
      port = authority.substr(colon + 1);
      if (port.empty()) return false;
    }
    if (host.empty()) return false;
    for (char c : host)
      if (!IsHostCharacter(c)) return false;
  }
  // Five digits at most keep the number far inside unsigned range; port 0 and values above 65535,
  // such as 65536, fail.
  if (port.size() > 5) return false;
  unsigned number = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + unsigned(c - '0');
  }
  return port.empty() || (number >= 1 && number <= 65535);
}

// A root without its trailing slashes, or nullopt when the value is no usable root.
std::optional<std::string> ReadRoot(std::string_view value) {
  // Trailing slashes go while a '/' remains after the scheme: with h/p// after the scheme the root
  // ends in h/p, and with h/ it ends in h, so a root never ends in '/'.
  if (!IsWebAddress(value, true)) return std::nullopt;
  while (WithoutScheme(value).find('/') != std::string_view::npos && value.ends_with('/')) value.remove_suffix(1);
  return std::string(value);
}

}  // namespace

SiteAddresses BuiltInSiteAddresses() {
  return {kBuiltInTorrentSiteRoot, kBuiltInMakerSiteRoot, kBuiltInClientDownloadPage};
}

// Cuts at the first "://" anywhere; an address without it is returned whole.
std::string_view WithoutScheme(std::string_view address) {
  size_t separator = address.find("://");
  return separator == std::string_view::npos ? address : address.substr(separator + 3);
}

bool IsWebAddress(std::string_view address, bool asRoot) {
  // The scheme test ignores letter case. Every byte must then be printable ASCII other than
  // backslash, double quote, '<' and '>', so spaces, control bytes and every UTF-8 byte fail. The
  // host part runs from after the scheme to the first '/', '?' or '#'; a root may hold no '?' or
  // '#' anywhere, a page address may.
  if (!StartsWithIgnoringCase(address, "http://") && !StartsWithIgnoringCase(address, "https://")) return false;
  for (char c : address)
    if (uint8_t(c) <= 0x20 || uint8_t(c) >= 0x7F || c == '\\' || c == '"' || c == '<' || c == '>') return false;
  std::string_view rest = WithoutScheme(address);
  if (asRoot && rest.find_first_of("?#") != std::string_view::npos) return false;
  return IsAuthority(rest.substr(0, rest.find_first_of("/?#")));
}

// Starts from the built-in addresses and replaces each only with a value that passes its test, so
// every rejected entry names the built-in address still in place.
SiteSettingsReading ReadSiteSettings(std::string_view fileBytes) {
  SiteSettingsReading reading;
  reading.sites = BuiltInSiteAddresses();
  std::optional<std::string> text;
  // A file over the size limit is not decoded at all; it and an odd-length UTF-16 file both leave
  // every address built in.
  if (fileBytes.size() <= kMaxSettingsFileBytes) text = DecodeSettingsText(fileBytes);
  if (!text) {
    reading.fileUnusable = true;
    return reading;
  }
  SitesSection section = ReadSitesSection(*text);

  if (section.torrentSite) {
    // The torrent root is tested in two steps, web address first and then "bt"; the "bt" test is
    // case-sensitive and runs on the whole root after its trailing slashes are removed.
    std::optional<std::string> root = ReadRoot(*section.torrentSite);
    if (!root)
      reading.rejected.push_back({kKeyTorrentSite, SettingProblem::kNotWebAddress, reading.sites.torrentSiteRoot});
    else if (root->find("bt") == std::string::npos)
      reading.rejected.push_back({kKeyTorrentSite, SettingProblem::kNoBt, reading.sites.torrentSiteRoot});
    else
      reading.sites.torrentSiteRoot = *root;
  }
  if (section.makerSite) {
    if (std::optional<std::string> root = ReadRoot(*section.makerSite))
      reading.sites.makerSiteRoot = *root;
    else
      reading.rejected.push_back({kKeyMakerSite, SettingProblem::kNotWebAddress, reading.sites.makerSiteRoot});
  }
  // The download page is kept whole: it may carry a query, and its trailing slashes stay.
  if (section.clientDownloadPage) {
    if (IsWebAddress(*section.clientDownloadPage, false))
      reading.sites.clientDownloadPage = *section.clientDownloadPage;
    else
      reading.rejected.push_back(
          {kKeyClientDownloadPage, SettingProblem::kNotWebAddress, reading.sites.clientDownloadPage});
  }
  return reading;
}

}  // namespace core
