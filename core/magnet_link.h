#pragma once
// The magnet links the .torrent conversion takes, the address of the maker's conversion service,
// and the checks on its answer. Texts are UTF-8; "characters" are code points, as the user sees them.
#include <optional>
#include <string>
#include <string_view>

namespace core {

inline constexpr std::string_view kMagnetHashPrefix = "magnet:?xt=urn:btih";
inline constexpr size_t kAcceptedMagnetLength = 60;
inline constexpr size_t kInfoHashLength = 40;
// The conversion service answers with the address of the .torrent file, always this long.
inline constexpr size_t kConversionAnswerLength = 75;

// A text without its first `count` characters; empty when it has no more than that.
std::string DropLeadingCharacters(std::string_view text, size_t count);

// The link in the row's magnet box: the box's text without its label "磁力链接：".
std::string LinkFromRowBox(std::string_view boxText);
// The link pasted into the converter box, without the white space around it (blanks, tabs, line
// breaks, ideographic spaces: invisible in the box): the whole text when it starts with
// "magnet:?xt", otherwise the text without its first five characters (a link copied together
// with its label).
std::string LinkFromPastedBox(std::string_view boxText);

// Exactly 60 characters holding "magnet:?xt=urn:btih" (case-sensitive): the plain info-hash form.
bool IsAcceptedMagnetLink(std::string_view link);
// The last 40 characters of an accepted link, unchanged.
std::string MagnetInfoHash(std::string_view link);
// Whether a text is an info hash as 40 hex digits (either case): the only hash a link that passes
// the test above can carry whole, and the only one that goes into an address or a file name.
bool IsHexInfoHash(std::string_view hash);

// "<maker site root>/downclient.asp?url=magnet%3a%3fxt%3durn%3abtih%3a<hash>"; nothing unless the
// hash is 40 hex digits, so nothing else of a link ever reaches the service's address.
std::optional<std::string> ConversionServiceAddress(std::string_view makerSiteRoot, std::string_view infoHash);
// Whether a loaded document is the conversion service's answer page: its address holds the maker
// site's host (and path prefix) followed by "/downclient.asp?".
bool IsConversionServicePage(std::string_view documentAddress, std::string_view makerSiteRoot);
// The answer names a .torrent file when its body text has exactly 75 characters.
bool IsConversionAnswer(std::string_view bodyText);

// The bytes of a downloaded .torrent file whose SHA-1 is its info hash: the top-level "info"
// dictionary of a file that decodes as bencode; nothing for anything else. Key order and the
// fields inside are not judged: the hash of these bytes against the link's is the check.
std::optional<std::string_view> TorrentInfoBytes(std::string_view torrent);

// Whether two info hashes in hex are the same, whatever the case of their letters.
bool InfoHashesEqual(std::string_view a, std::string_view b);

}  // namespace core
