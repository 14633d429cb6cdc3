/*
 * Cuts magnet links out of box texts and accepts only the 60-character info-hash form. It takes
 * the 40-character hash, builds the conversion service's address from it, and judges the service's
 * answer and a downloaded torrent's info bytes. Character counts skip UTF-8 continuation bytes, so
 * dropping leading characters never splits a multi-byte character.
 */
#include "core/magnet_link.h"

#include "core/bencode.h"
#include "core/site_settings.h"
#include "core/text.h"

namespace core {

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte offset where the character numbered `count` (from 0) starts; the size when there are fewer.
size_t OffsetOfCharacter(std::string_view text, size_t count) {
  size_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsContinuationByte(text[i])) continue;
    // Only lead bytes are counted, so for "磁力链接：" (five three-byte characters) and count 5 this
    // returns 15.
    if (seen == count) return i;
    ++seen;
  }
  return text.size();
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // U+3000

bool IsAsciiWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view TrimWhiteSpace(std::string_view text) {
  // One unit comes off either end per turn, so mixed runs of blanks and ideographic spaces are
  // stripped in any order. The three-byte U+3000 is only matched whole.
  for (;;) {
    if (!text.empty() && IsAsciiWhiteSpace(text.front()))
      text.remove_prefix(1);
    else if (!text.empty() && IsAsciiWhiteSpace(text.back()))
      text.remove_suffix(1);
    else if (text.starts_with(kIdeographicSpace))
      text.remove_prefix(kIdeographicSpace.size());
    else if (text.ends_with(kIdeographicSpace))
      text.remove_suffix(kIdeographicSpace.size());
    else
      return text;
  }
}

}  // namespace

std::string DropLeadingCharacters(std::string_view text, size_t count) {
  return std::string(text.substr(OffsetOfCharacter(text, count)));
}

std::string LinkFromRowBox(std::string_view boxText) { return DropLeadingCharacters(boxText, 5); }

std::string LinkFromPastedBox(std::string_view boxText) {
  const std::string_view text = TrimWhiteSpace(boxText);
  // The first ten bytes are compared case-sensitively; a text shorter than ten simply fails the
  // test.
  if (text.substr(0, 10) == "magnet:?xt") return std::string(text);
  // Trimmed again, since blanks between the label and the link become leading once the label is
  // gone.
  return std::string(TrimWhiteSpace(DropLeadingCharacters(text, 5)));
}

bool IsAcceptedMagnetLink(std::string_view link) {
  return link.find(kMagnetHashPrefix) != std::string_view::npos && CountCodePoints(link) == kAcceptedMagnetLength;
}

std::string MagnetInfoHash(std::string_view link) {
  const size_t characters = CountCodePoints(link);
  // A 60-character link has 20 characters dropped, leaving its last 40.
  if (characters <= kInfoHashLength) return std::string(link);
  return DropLeadingCharacters(link, characters - kInfoHashLength);
}

bool IsHexInfoHash(std::string_view hash) {
  // Size is counted in bytes, so any non-ASCII character already fails this or the digit test.
  if (hash.size() != kInfoHashLength) return false;
  for (char c : hash)
    if (!((c >= '0' && c <= '9') || (AsciiLower(c) >= 'a' && AsciiLower(c) <= 'f'))) return false;
  return true;
}

std::optional<std::string> ConversionServiceAddress(std::string_view makerSiteRoot, std::string_view infoHash) {
  if (!IsHexInfoHash(infoHash)) return std::nullopt;
  return std::string(makerSiteRoot) + "/downclient.asp?url=magnet%3a%3fxt%3durn%3abtih%3a" + std::string(infoHash);
}

bool IsConversionServicePage(std::string_view documentAddress, std::string_view makerSiteRoot) {
  return documentAddress.find(std::string(WithoutScheme(makerSiteRoot)) + "/downclient.asp?") != std::string_view::npos;
}

bool IsConversionAnswer(std::string_view bodyText) { return CountCodePoints(bodyText) == kConversionAnswerLength; }

std::optional<std::string_view> TorrentInfoBytes(std::string_view torrent) {
  const std::optional<std::pair<size_t, size_t>> span = TorrentInfoSpan(torrent);
  if (!span) return std::nullopt;
  // The span's second offset is one past the dictionary's last byte.
  return torrent.substr(span->first, span->second - span->first);
}

bool InfoHashesEqual(std::string_view a, std::string_view b) {
  // Only ASCII letters are folded; texts of different byte length never match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

}  // namespace core
