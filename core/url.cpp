// A small URL resolver for the addresses result pages carry: the special schemes are parsed and
// serialised the way a browser's URL parser does for ordinary input (slashes and backslashes,
// dot segments, default ports, percent-encoding of spaces and non-ASCII); every other scheme is
// opaque and kept as written.
#include "core/url.h"

#include <vector>

namespace core {
namespace {

struct Url {
  std::string scheme;
  std::string authority;  // [userinfo@]host[:port], host lowered, default port dropped
  std::string path;       // begins with '/'
  std::string query;      // without '?'
  std::string fragment;   // without '#'
  bool has_query = false;
  bool has_fragment = false;
};

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
bool IsSlash(char c) { return c == '/' || c == '\\'; }

std::string_view DefaultPort(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return "80";
  if (scheme == "https" || scheme == "wss") return "443";
  if (scheme == "ftp") return "21";
  return {};
}

bool IsSpecial(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "ws" || scheme == "wss" ||
         scheme == "file";
}

// Leading and trailing C0 controls and spaces go, and so do tabs and newlines anywhere.
std::string CleanInput(std::string_view in) {
  std::size_t b = 0, e = in.size();
  while (b < e && static_cast<unsigned char>(in[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(in[e - 1]) <= 0x20) --e;
  std::string out;
  out.reserve(e - b);
  for (std::size_t i = b; i < e; ++i) {
    if (in[i] != '\t' && in[i] != '\n' && in[i] != '\r') out.push_back(in[i]);
  }
  return out;
}

// The scheme, lowered, when `in` starts with one followed by ':'.
std::string SchemeOf(std::string_view in, std::size_t* after_colon) {
  if (in.empty() || !IsAlpha(in[0])) return {};
  std::size_t i = 1;
  while (i < in.size() && (IsAlpha(in[i]) || IsDigit(in[i]) || in[i] == '+' || in[i] == '-' || in[i] == '.')) ++i;
  if (i >= in.size() || in[i] != ':') return {};
  std::string scheme;
  for (std::size_t k = 0; k < i; ++k) scheme.push_back(Lower(in[k]));
  *after_colon = i + 1;
  return scheme;
}

void PercentEncode(std::string& out, std::string_view text, std::string_view also) {
  static const char kHex[] = "0123456789ABCDEF";
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x21 || b > 0x7E || also.find(c) != std::string_view::npos) {
      out.push_back('%');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 15]);
    } else {
      out.push_back(c);
    }
  }
}

bool IsSingleDot(std::string_view s) { return s == "." || s == "%2e" || s == "%2E"; }
bool IsDoubleDot(std::string_view s) {
  if (s.size() < 2 || s.size() > 6) return false;
  std::string lowered;
  for (char c : s) lowered.push_back(Lower(c));
  return lowered == ".." || lowered == ".%2e" || lowered == "%2e." || lowered == "%2e%2e";
}

// Joins segments, resolving "." and "..", and percent-encodes what a path may not hold.
std::string NormalizePath(std::string_view raw) {
  std::vector<std::string_view> segments;
  std::size_t start = raw.empty() || IsSlash(raw[0]) ? 1 : 0;
  bool trailing_empty = false;
  while (start <= raw.size()) {
    std::size_t end = start;
    while (end < raw.size() && !IsSlash(raw[end])) ++end;
    std::string_view segment = raw.substr(start, end - start);
    bool last = end >= raw.size();
    if (IsDoubleDot(segment)) {
      if (!segments.empty()) segments.pop_back();
      trailing_empty = last;
    } else if (IsSingleDot(segment)) {
      trailing_empty = last;
    } else {
      segments.push_back(segment);
      trailing_empty = false;
    }
    start = end + 1;
  }
  std::string out;
  for (std::string_view segment : segments) {
    out.push_back('/');
    PercentEncode(out, segment, "\"#<>?`{}");
  }
  if (trailing_empty || out.empty()) out.push_back('/');
  return out;
}

bool IsHexDigit(char c) { return IsDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'f'); }

// Appends the host, lowered. A bracketed IPv6 literal holds hex digits, ':' and '.' only; any other
// host holds no control byte, blank or character that delimits a URL's parts (':', '[', ']'
// among them), so the serialised address parses back to the same host.
bool AppendHost(std::string_view host, std::string* out) {
  if (!host.empty() && host.front() == '[') {
    if (host.size() < 3 || host.back() != ']') return false;
    for (char c : host.substr(1, host.size() - 2)) {
      if (!IsHexDigit(c) && c != ':' && c != '.') return false;
    }
  } else {
    for (char c : host) {
      const auto b = static_cast<unsigned char>(c);
      if (b <= 0x20 || b == 0x7F) return false;
      if (std::string_view("#%/:<>?@[\\]^|").find(c) != std::string_view::npos) return false;
    }
  }
  for (char c : host) out->push_back(Lower(c));
  return true;
}

bool ParseAuthority(std::string_view scheme, std::string_view raw, std::string* out) {
  std::string_view userinfo, hostport = raw;
  if (std::size_t at = raw.rfind('@'); at != std::string_view::npos) {
    userinfo = raw.substr(0, at);
    hostport = raw.substr(at + 1);
  }
  std::string_view host = hostport, port;
  std::size_t colon = hostport.rfind(':');
  std::size_t bracket = hostport.rfind(']');
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
    host = hostport.substr(0, colon);
    port = hostport.substr(colon + 1);
  }
  if (host.empty() && scheme != "file") return false;
  for (char c : port) {
    if (!IsDigit(c)) return false;
  }
  while (port.size() > 1 && port[0] == '0') port.remove_prefix(1);
  if (port.size() > 5 || (port.size() == 5 && port > "65535")) return false;
  out->clear();
  if (!userinfo.empty()) {
    PercentEncode(*out, userinfo, "\"#<>?`{}/:;=@[\\]^|");
    out->push_back('@');
  }
  if (!AppendHost(host, out)) return false;
  if (!port.empty() && port != DefaultPort(scheme)) {
    out->push_back(':');
    out->append(port);
  }
  return true;
}

std::string_view SplitQueryAndFragment(std::string_view rest, Url* url);

// A file address without a host: all of it is the path.
bool ParsePathOnly(std::string_view rest, Url* url) {
  url->authority.clear();
  url->path = NormalizePath(SplitQueryAndFragment(rest, url));
  return true;
}

// Splits off "?query" and "#fragment" from the end of `rest` into the URL.
std::string_view SplitQueryAndFragment(std::string_view rest, Url* url) {
  if (std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
    url->has_fragment = true;
    url->fragment.clear();
    PercentEncode(url->fragment, rest.substr(hash + 1), "\"<>`");
    rest = rest.substr(0, hash);
  }
  if (std::size_t q = rest.find('?'); q != std::string_view::npos) {
    url->has_query = true;
    url->query.clear();
    PercentEncode(url->query, rest.substr(q + 1), "\"#<>'");
    rest = rest.substr(0, q);
  }
  return rest;
}

bool ParseAbsolute(std::string_view scheme, std::string_view rest, Url* url) {
  url->scheme = std::string(scheme);
  std::size_t i = 0;
  if (scheme == "file") {
    // Two slashes open the host, which may be empty; further slashes belong to the path.
    if (rest.size() >= 2 && IsSlash(rest[0]) && IsSlash(rest[1]))
      i = 2;
    else
      return ParsePathOnly(rest, url);
  } else {
    while (i < rest.size() && IsSlash(rest[i])) ++i;
  }
  std::size_t end = i;
  while (end < rest.size() && !IsSlash(rest[end]) && rest[end] != '?' && rest[end] != '#') ++end;
  if (!ParseAuthority(scheme, rest.substr(i, end - i), &url->authority)) return false;
  std::string_view path = SplitQueryAndFragment(rest.substr(end), url);
  url->path = NormalizePath(path);
  return true;
}

std::string Serialize(const Url& url) {
  std::string out = url.scheme + "://" + url.authority + url.path;
  if (url.has_query) out += "?" + url.query;
  if (url.has_fragment) out += "#" + url.fragment;
  return out;
}

}  // namespace

std::optional<std::string> ResolveUrl(std::string_view base_text, std::string_view href_text) {
  std::string href = CleanInput(href_text);
  std::size_t after = 0;
  std::string scheme = SchemeOf(href, &after);
  if (!scheme.empty() && !IsSpecial(scheme)) return href;  // magnet:, thunder:, mailto: ...

  std::string base_clean = CleanInput(base_text);
  std::size_t base_after = 0;
  std::string base_scheme = SchemeOf(base_clean, &base_after);
  Url base;
  bool have_base =
      IsSpecial(base_scheme) && ParseAbsolute(base_scheme, std::string_view(base_clean).substr(base_after), &base);

  std::string_view rest = href;
  if (!scheme.empty()) {
    rest.remove_prefix(after);
    // "http:path" is relative to a base of the same scheme; with slashes it is absolute.
    if (!(have_base && scheme == base.scheme && (rest.empty() || !IsSlash(rest[0])))) {
      Url url;
      if (!ParseAbsolute(scheme, rest, &url)) return std::nullopt;
      return Serialize(url);
    }
  }
  if (!have_base) return std::nullopt;

  Url url = base;
  if (rest.size() >= 2 && IsSlash(rest[0]) && IsSlash(rest[1])) {
    Url absolute;
    if (!ParseAbsolute(base.scheme, rest, &absolute)) return std::nullopt;
    return Serialize(absolute);
  }
  url.has_fragment = false;
  url.fragment.clear();
  if (rest.empty()) return Serialize(url);
  if (rest[0] == '#') {
    SplitQueryAndFragment(rest, &url);
    return Serialize(url);
  }
  if (rest[0] == '?') {
    SplitQueryAndFragment(rest, &url);
    return Serialize(url);
  }
  url.has_query = false;
  url.query.clear();
  std::string_view path = SplitQueryAndFragment(rest, &url);
  if (IsSlash(path[0])) {
    url.path = NormalizePath(path);
  } else {
    std::string joined = base.path.substr(0, base.path.rfind('/') + 1);
    joined.append(path);
    url.path = NormalizePath(joined);
  }
  return Serialize(url);
}

}  // namespace core
