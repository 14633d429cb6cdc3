#pragma once
// The maker's two text files: the version file ("*number@message@installer address*") and the
// keyword blacklist ("*piece@piece@...*"), and the name a downloaded installer gets on disk.
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The version number of this program, compared with the version file's.
extern const int kRunningVersion;  // from the build's version setting

// The pieces refused when the maker's list cannot be had.
inline constexpr std::string_view kDefaultKeywordBlacklist = "露点@走光@性爱@法轮@偷拍@成人区@淫乱@颠覆@枪支@假币@性交";

struct UpdateOffer {
  std::string message;
  std::string installerAddress;
};

// The offer the version file makes to this version: present when the text begins and ends with
// "*", holds at least three "@"-fields between the markers, its number (read leniently from the
// start of field 0 and rounded) is above kRunningVersion, and the message and address are both
// non-empty. A text with fewer fields offers nothing rather than reading fields that are not there.
std::optional<UpdateOffer> ReadUpdateOffer(std::string_view versionFile);

// The blacklist to use: the fetched text, whole and with its markers, when it begins or ends with
// "*"; otherwise the built-in list.
std::string AcceptBlacklist(std::string_view fetched);

// The file name an installer is saved under: the text after the address's last "/", when that is
// a plain "name.exe" (any case of ".exe") in the program's folder. The name comes from the network
// and must not choose which file it lands in: nothing when there is no "/", when the name is not
// ASCII letters, digits, "-_.()+ " and CJK ideographs ending in ".exe" (no stream, path, drive,
// query, look-alike letter or name that Windows shortens), when Windows would take it for a device
// ("NUL.exe", "COM1.exe"), or when it names one of the program's own files ("Sarvik.exe").
std::optional<std::string> InstallerFileName(std::string_view address);

}  // namespace core
