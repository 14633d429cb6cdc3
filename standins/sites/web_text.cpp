#include "standins/sites/web_text.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <iterator>

namespace sites {

namespace {

// Value of one hex digit in either case, or -1, which every caller here tests for before using the
// value.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Both following characters must be hex digits, or the '%' is copied as it is and scanning
    // goes on at the next character. Decoded bytes are not scanned again: "%2541" gives "%41", and
    // "%4" or "%zz" stay as written.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string PercentEncode(std::string_view text) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  // Reading bytes as unsigned keeps c >> 4 in 0..15 for bytes above 0x7F: UTF-8 bytes C3 A9 become
  // "%C3%A9", and a space becomes "%20".
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kDigits[c >> 4];
      out += kDigits[c & 15];
    }
  }
  return out;
}

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string HumanSize(int64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " B";
  static const char* kUnits[] = {"KB", "MB", "GB", "TB", "PB"};
  double value = static_cast<double>(bytes) / 1024;
  size_t unit = 0;
  // The value starts in KB and is divided while it is at least 1024, stopping at PB, so larger
  // sizes show a big PB figure: 364032 bytes is 355.5 after the first division and prints "355.5
  // KB".
  while (value >= 1024 && unit + 1 < std::size(kUnits)) {
    value /= 1024;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  return text;
}

std::string DateFromDays(int64_t days) {
  // Howard Hinnant's civil-from-days.
  days += 719468;
  // Shifting negative counts down by 146096 before dividing makes the era division round toward
  // minus infinity. Traced for days = 0: era 4, day_of_era 135080, year_of_era 369, day_of_year
  // 306, mp 10, so month 1, day 1, year 1970.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t day_of_era = days - era * 146097;
  const int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t mp = (5 * day_of_year + 2) / 153;
  const int64_t day = day_of_year - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = year_of_era + era * 400 + (month <= 2);
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(year), static_cast<long long>(month),
                static_cast<long long>(day));
  return text;
}

std::string Base64Encode(std::string_view bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t n = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  // One leftover byte gives two characters and "==", two give three characters and "="; empty
  // input gives "". Example: "Ma" is 0x4D6100, whose 6-bit groups 19, 22 and 4 give "TWE=".
  if (i + 1 == bytes.size()) {
    const uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    const uint32_t n = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8;
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += '=';
  }
  return out;
}

std::string HexLower(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

std::string Utf8ToGbk(std::string_view utf8) {
  // When iconv offers no UTF-8 to GBK converter, the input comes back unchanged.
  iconv_t converter = iconv_open("GBK", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::string(utf8);
  std::string out;
  char buffer[4096];
  char* in = const_cast<char*>(utf8.data());
  size_t in_left = utf8.size();
  while (in_left > 0) {
    char* dest = buffer;
    size_t dest_left = sizeof buffer;
    // Each pass converts as much as fits in the 4096-byte buffer and appends what was written;
    // E2BIG only means the buffer filled, so the loop goes round again.
    const size_t result = iconv(converter, &in, &in_left, &dest, &dest_left);
    out.append(buffer, dest - buffer);
    if (result == static_cast<size_t>(-1) && errno != E2BIG) {
      // Unconvertible or broken sequence: skip one whole UTF-8 character and mark it.
      out += '?';
      ++in;
      --in_left;
      // Continuation bytes have the form 10xxxxxx; skipping them too gives one '?' per character
      // instead of one per byte.
      while (in_left > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80) {
        ++in;
        --in_left;
      }
    }
  }
  iconv_close(converter);
  return out;
}

bool GbkToUtf8(std::string_view gbk, std::string& utf8) {
  iconv_t converter = iconv_open("UTF-8", "GBK");
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  std::string out;
  char buffer[4096];
  char* in = const_cast<char*>(gbk.data());
  size_t in_left = gbk.size();
  bool valid = true;
  // Stops at the first failure other than E2BIG, a truncated final character included; utf8 is
  // assigned only on success, so the caller's string is unchanged on false.
  while (in_left > 0 && valid) {
    char* dest = buffer;
    size_t dest_left = sizeof buffer;
    const size_t result = iconv(converter, &in, &in_left, &dest, &dest_left);
    out.append(buffer, dest - buffer);
    valid = result != static_cast<size_t>(-1) || errno == E2BIG;
  }
  iconv_close(converter);
  if (valid) utf8 = std::move(out);
  return valid;
}

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    // Bytes 0x80 to 0xBF and 0xF8 and above start no sequence and fail at once.
    if (lead < 0x80)
      length = 1;
    else if ((lead & 0xE0) == 0xC0)
      length = 2;
    else if ((lead & 0xF0) == 0xE0)
      length = 3;
    else if ((lead & 0xF8) == 0xF0)
      length = 4;
    else
      return false;
    // The lead byte's payload bits: all of an ASCII byte, fewer the longer the sequence.
    uint32_t code = lead & (0x7F >> (length == 1 ? 0 : length));
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Example: C0 80 decodes to 0, below 0x80, so it is an overlong form and fails; ED A0 80
    // decodes to 0xD800 and fails as a surrogate.
    if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    i += length;
  }
  return true;
}

std::vector<std::string> SplitTerms(std::string_view keyword) {
  static const std::string_view kIdeographicSpace = "\xE3\x80\x80";
  std::vector<std::string> terms;
  std::string current;
  // Bytes are compared one at a time, so only the exact three-byte ideographic space splits, and
  // other multibyte characters pass through whole. Runs of blanks give no empty terms: "a  b"
  // gives {"a", "b"}, and an all-blank keyword gives an empty list.
  for (size_t i = 0; i < keyword.size();) {
    const char c = keyword[i];
    size_t blank = 0;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
      blank = 1;
    else if (keyword.substr(i, 3) == kIdeographicSpace)
      blank = 3;
    if (blank) {
      if (!current.empty()) terms.push_back(std::move(current));
      current.clear();
      i += blank;
    } else {
      current += c;
      ++i;
    }
  }
  if (!current.empty()) terms.push_back(std::move(current));
  return terms;
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool IsHex40(std::string_view text) {
  if (text.size() != 40) return false;
  for (char c : text)
    if (HexValue(c) < 0) return false;
  return true;
}

}  // namespace sites
