// Encoding sniffing as browsers do it for a page from the web: BOM, transport header, then the
// prescan of the first 1024 bytes for a <meta> that names the charset.
#include "core/charset.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace core {
namespace {

struct Label {
  std::string_view label;
  std::string_view name;
};

// The encoding labels a Chinese-language site may send, and the common Western and East Asian
// ones. Sorted by label for the binary search.
constexpr Label kLabels[] = {
    {"ansi_x3.4-1968", "windows-1252"},
    {"ascii", "windows-1252"},
    {"big5", "big5"},
    {"big5-hkscs", "big5"},
    {"chinese", "gbk"},
    {"cn-big5", "big5"},
    {"cp1250", "windows-1250"},
    {"cp1251", "windows-1251"},
    {"cp1252", "windows-1252"},
    {"cp819", "windows-1252"},
    {"csbig5", "big5"},
    {"cseuckr", "euc-kr"},
    {"cseucpkdfmtjapanese", "euc-jp"},
    {"csgb2312", "gbk"},
    {"csiso2022jp", "iso-2022-jp"},
    {"csiso58gb231280", "gbk"},
    {"csisolatin1", "windows-1252"},
    {"csisolatin2", "iso-8859-2"},
    {"cskoi8r", "koi8-r"},
    {"csksc56011987", "euc-kr"},
    {"csshiftjis", "shift_jis"},
    {"csunicode", "utf-16le"},
    {"euc-jp", "euc-jp"},
    {"euc-kr", "euc-kr"},
    {"gb18030", "gb18030"},
    {"gb2312", "gbk"},
    {"gb_2312", "gbk"},
    {"gb_2312-80", "gbk"},
    {"gbk", "gbk"},
    {"ibm819", "windows-1252"},
    {"iso-10646-ucs-2", "utf-16le"},
    {"iso-2022-jp", "iso-2022-jp"},
    {"iso-8859-1", "windows-1252"},
    {"iso-8859-15", "iso-8859-15"},
    {"iso-8859-2", "iso-8859-2"},
    {"iso-ir-100", "windows-1252"},
    {"iso-ir-149", "euc-kr"},
    {"iso-ir-58", "gbk"},
    {"iso8859-1", "windows-1252"},
    {"iso8859-15", "iso-8859-15"},
    {"iso8859-2", "iso-8859-2"},
    {"iso88591", "windows-1252"},
    {"iso885915", "iso-8859-15"},
    {"iso88592", "iso-8859-2"},
    {"iso_8859-1", "windows-1252"},
    {"iso_8859-15", "iso-8859-15"},
    {"iso_8859-1:1987", "windows-1252"},
    {"iso_8859-2", "iso-8859-2"},
    {"koi", "koi8-r"},
    {"koi8", "koi8-r"},
    {"koi8-r", "koi8-r"},
    {"koi8_r", "koi8-r"},
    {"korean", "euc-kr"},
    {"ks_c_5601-1987", "euc-kr"},
    {"ks_c_5601-1989", "euc-kr"},
    {"ksc5601", "euc-kr"},
    {"ksc_5601", "euc-kr"},
    {"l1", "windows-1252"},
    {"l2", "iso-8859-2"},
    {"latin1", "windows-1252"},
    {"latin2", "iso-8859-2"},
    {"ms932", "shift_jis"},
    {"ms_kanji", "shift_jis"},
    {"shift-jis", "shift_jis"},
    {"shift_jis", "shift_jis"},
    {"sjis", "shift_jis"},
    {"ucs-2", "utf-16le"},
    {"unicode", "utf-16le"},
    {"unicode-1-1-utf-8", "utf-8"},
    {"unicode11utf8", "utf-8"},
    {"unicode20utf8", "utf-8"},
    {"unicodefeff", "utf-16le"},
    {"unicodefffe", "utf-16be"},
    {"us-ascii", "windows-1252"},
    {"utf-16", "utf-16le"},
    {"utf-16be", "utf-16be"},
    {"utf-16le", "utf-16le"},
    {"utf-8", "utf-8"},
    {"utf8", "utf-8"},
    {"windows-1250", "windows-1250"},
    {"windows-1251", "windows-1251"},
    {"windows-1252", "windows-1252"},
    {"windows-31j", "shift_jis"},
    {"windows-874", "windows-874"},
    {"windows-949", "euc-kr"},
    {"x-cp1250", "windows-1250"},
    {"x-cp1251", "windows-1251"},
    {"x-cp1252", "windows-1252"},
    {"x-euc-jp", "euc-jp"},
    {"x-gbk", "gbk"},
    {"x-sjis", "shift_jis"},
    {"x-unicode20utf8", "utf-8"},
    {"x-user-defined", "x-user-defined"},
    {"x-x-big5", "big5"},
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view prefix) {
  if (text.size() - pos < prefix.size() || pos > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(text[pos + i]) != prefix[i]) return false;
  }
  return true;
}

// "charset=" inside a meta content value, as the standard extracts it.
std::string CharsetFromMetaContent(std::string_view s) {
  std::size_t pos = 0;
  while (true) {
    std::size_t found = std::string_view::npos;
    for (std::size_t i = pos; i + 7 <= s.size(); ++i) {
      if (StartsWithNoCase(s, i, "charset")) {
        found = i;
        break;
      }
    }
    if (found == std::string_view::npos) return {};
    pos = found + 7;
    while (pos < s.size() && IsSpace(s[pos])) ++pos;
    if (pos < s.size() && s[pos] == '=') break;
  }
  ++pos;
  while (pos < s.size() && IsSpace(s[pos])) ++pos;
  if (pos >= s.size()) return {};
  if (s[pos] == '"' || s[pos] == '\'') {
    std::size_t end = s.find(s[pos], pos + 1);
    if (end == std::string_view::npos) return {};
    return std::string(s.substr(pos + 1, end - pos - 1));
  }
  std::size_t end = pos;
  while (end < s.size() && !IsSpace(s[end]) && s[end] != ';') ++end;
  return std::string(s.substr(pos, end - pos));
}

struct PrescanAttribute {
  std::string name;
  std::string value;
};

// The prescan's "get an attribute": false when the tag has no further attribute.
bool GetAttribute(std::string_view s, std::size_t& pos, PrescanAttribute& attribute) {
  attribute.name.clear();
  attribute.value.clear();
  while (pos < s.size() && (IsSpace(s[pos]) || s[pos] == '/')) ++pos;
  if (pos >= s.size() || s[pos] == '>') return false;
  while (pos < s.size()) {
    char c = s[pos];
    if (c == '=' && !attribute.name.empty()) {
      ++pos;
      goto value;
    }
    if (IsSpace(c)) {
      while (pos < s.size() && IsSpace(s[pos])) ++pos;
      if (pos < s.size() && s[pos] == '=') {
        ++pos;
        goto value;
      }
      return true;
    }
    if (c == '/' || c == '>') return true;
    attribute.name.push_back(Lower(c));
    ++pos;
  }
  return true;
value:
  while (pos < s.size() && IsSpace(s[pos])) ++pos;
  if (pos >= s.size()) return true;
  if (s[pos] == '"' || s[pos] == '\'') {
    char quote = s[pos++];
    while (pos < s.size() && s[pos] != quote) attribute.value.push_back(Lower(s[pos++]));
    if (pos < s.size()) ++pos;
    return true;
  }
  if (s[pos] == '>') return true;
  while (pos < s.size() && !IsSpace(s[pos]) && s[pos] != '>') attribute.value.push_back(Lower(s[pos++]));
  return true;
}

std::string CharsetFromMeta(std::string_view s, std::size_t& pos) {
  std::vector<std::string> seen;
  bool got_pragma = false;
  int need_pragma = -1;  // -1 unknown, 0 no, 1 yes
  std::string charset;
  PrescanAttribute attribute;
  while (GetAttribute(s, pos, attribute)) {
    if (std::find(seen.begin(), seen.end(), attribute.name) != seen.end()) continue;
    seen.push_back(attribute.name);
    if (attribute.name == "http-equiv") {
      if (attribute.value == "content-type") got_pragma = true;
    } else if (attribute.name == "content") {
      if (charset.empty()) {
        std::string found = CanonicalCharset(CharsetFromMetaContent(attribute.value));
        if (!found.empty()) {
          charset = found;
          need_pragma = 1;
        }
      }
    } else if (attribute.name == "charset") {
      charset = CanonicalCharset(attribute.value);
      need_pragma = 0;
    }
  }
  if (need_pragma < 0 || (need_pragma == 1 && !got_pragma) || charset.empty()) return {};
  if (charset == "utf-16le" || charset == "utf-16be") return "utf-8";
  if (charset == "x-user-defined") return "windows-1252";
  return charset;
}

}  // namespace

std::string CanonicalCharset(std::string_view label) {
  while (!label.empty() && IsSpace(label.front())) label.remove_prefix(1);
  while (!label.empty() && IsSpace(label.back())) label.remove_suffix(1);
  std::string lowered;
  for (char c : label) lowered.push_back(Lower(c));
  auto it = std::lower_bound(std::begin(kLabels), std::end(kLabels), lowered,
                             [](const Label& l, const std::string& key) { return l.label < key; });
  if (it != std::end(kLabels) && it->label == lowered) return std::string(it->name);
  return {};
}

std::string CharsetFromContentType(std::string_view content_type) {
  std::size_t pos = content_type.find(';');
  while (pos != std::string_view::npos) {
    std::size_t end = content_type.find(';', pos + 1);
    std::string_view param = content_type.substr(pos + 1, end == std::string_view::npos ? end : end - pos - 1);
    std::size_t eq = param.find('=');
    if (eq != std::string_view::npos) {
      std::string_view key = param.substr(0, eq);
      while (!key.empty() && IsSpace(key.front())) key.remove_prefix(1);
      while (!key.empty() && IsSpace(key.back())) key.remove_suffix(1);
      if (key.size() == 7 && StartsWithNoCase(key, 0, "charset")) {
        std::string_view value = param.substr(eq + 1);
        while (!value.empty() && IsSpace(value.front())) value.remove_prefix(1);
        while (!value.empty() && IsSpace(value.back())) value.remove_suffix(1);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
          value = value.substr(1, value.size() - 2);
        }
        return CanonicalCharset(value);
      }
    }
    pos = end;
  }
  return {};
}

std::string CharsetFromMetaPrescan(std::string_view bytes) {
  std::string_view s = bytes.substr(0, std::min<std::size_t>(bytes.size(), 1024));
  std::size_t pos = 0;
  while (pos < s.size()) {
    if (s.compare(pos, 4, "<!--") == 0) {
      std::size_t end = s.find("-->", pos + 2);
      if (end == std::string_view::npos) return {};
      pos = end + 3;
    } else if (StartsWithNoCase(s, pos, "<meta") && pos + 5 < s.size() && (IsSpace(s[pos + 5]) || s[pos + 5] == '/')) {
      pos += 6;
      std::string found = CharsetFromMeta(s, pos);
      if (!found.empty()) return found;
    } else if (s[pos] == '<' && pos + 1 < s.size() &&
               (((s[pos + 1] | 0x20) >= 'a' && (s[pos + 1] | 0x20) <= 'z') ||
                (s[pos + 1] == '/' && pos + 2 < s.size() && (s[pos + 2] | 0x20) >= 'a' &&
                 (s[pos + 2] | 0x20) <= 'z'))) {
      while (pos < s.size() && !IsSpace(s[pos]) && s[pos] != '>') ++pos;
      PrescanAttribute attribute;
      while (GetAttribute(s, pos, attribute)) {
      }
    } else if (s[pos] == '<' && pos + 1 < s.size() && (s[pos + 1] == '!' || s[pos + 1] == '/' || s[pos + 1] == '?')) {
      std::size_t end = s.find('>', pos);
      if (end == std::string_view::npos) return {};
      pos = end + 1;
    } else {
      ++pos;
    }
  }
  return {};
}

std::string DetectCharset(std::string_view content_type, std::string_view bytes, std::string_view fallback) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return "utf-8";
  if (bytes.substr(0, 2) == "\xFE\xFF") return "utf-16be";
  if (bytes.substr(0, 2) == "\xFF\xFE") return "utf-16le";
  if (std::string header = CharsetFromContentType(content_type); !header.empty()) return header;
  if (std::string meta = CharsetFromMetaPrescan(bytes); !meta.empty()) return meta;
  return std::string(fallback);
}

}  // namespace core
