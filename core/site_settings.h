#pragma once
// The addresses of the outside web sites, read at start-up from the settings file "Vorlek.ini"
// (section [sites]) so that a user can follow a site that moves without a new build. Both programs
// read the same file. A missing file or key means the built-in address; a value that cannot be
// used is reported by key and replaced by the built-in address.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct SiteAddresses {
  // Scheme, host and path prefix of the torrent search site, no trailing "/"; the result pages
  // live under "<root>/search/". Its pages are accepted only when their address contains "bt".
  std::string torrentSiteRoot;
  // Scheme and host (and an optional path prefix) of the maker's web server, no trailing "/":
  // version file, blacklist, statistics, help and the magnet-to-torrent service live under it.
  std::string makerSiteRoot;
  // The cloud drive web site's page that offers the desktop client for download, whole.
  std::string clientDownloadPage;
};

inline constexpr char kSettingsFileName[] = "Vorlek.ini";
inline constexpr char kSitesSection[] = "sites";
inline constexpr char kKeyTorrentSite[] = "TorrentSite";
inline constexpr char kKeyMakerSite[] = "MakerSite";
inline constexpr char kKeyClientDownloadPage[] = "ClientDownloadPage";
// A settings file is a few lines; anything bigger is not one, and is not read at all.
inline constexpr size_t kMaxSettingsFileBytes = 64 * 1024;

// The release's own addresses, used for every key the file does not set.
SiteAddresses BuiltInSiteAddresses();

enum class SettingProblem {
  kNotWebAddress,  // not an http:// or https:// address (or a root with a query or fragment)
  kNoBt,           // a torrent-site root without "bt": none of its pages would ever be read
};

struct RejectedSetting {
  std::string key;
  SettingProblem problem;
  std::string replacement;  // the built-in address used instead
};

struct SiteSettingsReading {
  SiteAddresses sites;
  std::vector<RejectedSetting> rejected;  // in the order of the keys above, each key once
  bool fileUnusable = false;              // larger than kMaxSettingsFileBytes, or not decodable: all defaults
};

// Reads the bytes of a settings file: UTF-8 (with or without its byte order mark) or UTF-16 with
// its byte order mark; lines end in CR, LF or CR LF; ";" and "#" start comment lines; section and
// key names ignore letter case; the first occurrence of a key counts; a value may stand in double
// quotes. Other sections and unknown keys are ignored.
SiteSettingsReading ReadSiteSettings(std::string_view fileBytes);

// True for an http:// or https:// address with a host, printable ASCII without spaces or
// backslashes. A root (`asRoot`) further has no query or fragment.
bool IsWebAddress(std::string_view address, bool asRoot);

// The address with its scheme and "://" removed: "http://h:1/p" gives "h:1/p".
std::string_view WithoutScheme(std::string_view address);

}  // namespace core
