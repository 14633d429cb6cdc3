#include "shared/browser_fetch.h"

#include "core/charset.h"
#include "shared/wide.h"

namespace {

// Every page the programs load: one fixed agent name, always from the server (a result page must
// never come out of a cache), and no dialog either.
constexpr UrlRequestOptions kPageRequest{
    .agent = L"Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.1)",
    .flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_UI};
constexpr size_t kReadPiece = 16384;
// A page larger than this is cut here: a browser would show the start of it too, and a hostile or
// broken server cannot make the program take all memory.
constexpr size_t kMaxPageBytes = size_t(64) << 20;

struct CodePageOf {
  std::string_view charset;
  UINT codePage;
};

// The encodings core::CanonicalCharset names, with the Windows code page that decodes each.
constexpr CodePageOf kCodePages[] = {
    {"gbk", 936},           {"gb18030", 54936},     {"big5", 950},          {"shift_jis", 932},
    {"euc-jp", 20932},      {"euc-kr", 949},        {"windows-1250", 1250}, {"windows-1251", 1251},
    {"windows-1252", 1252}, {"windows-1253", 1253}, {"windows-1254", 1254}, {"windows-1255", 1255},
    {"windows-1256", 1256}, {"windows-1257", 1257}, {"windows-1258", 1258}, {"windows-874", 874},
    {"koi8-r", 20866},      {"koi8-u", 21866},      {"iso-8859-2", 28592},  {"iso-8859-5", 28595},
    {"iso-8859-7", 28597},  {"iso-8859-8", 28598},  {"iso-8859-15", 28605}, {"iso-2022-jp", 50220},
};

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::wstring wide(bytes.size() / 2, L'\0');
  for (size_t i = 0; i < wide.size(); ++i) {
    auto high = static_cast<unsigned char>(bytes[2 * i + (bigEndian ? 0 : 1)]);
    auto low = static_cast<unsigned char>(bytes[2 * i + (bigEndian ? 1 : 0)]);
    wide[i] = wchar_t((high << 8) | low);
  }
  return Narrow(wide);
}

std::string CodePageToUtf8(std::string_view bytes, UINT codePage) {
  if (bytes.empty()) return {};
  int length = MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
  if (length <= 0) return std::string(bytes);  // the system lacks the code page: show the bytes
  std::wstring wide(size_t(length), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), wide.data(), length);
  return Narrow(wide);
}

std::unique_ptr<DocumentComplete> Completed(const std::string& url, std::string_view utf8, bool failed) {
  auto event = std::make_unique<DocumentComplete>();
  event->url = url;
  event->document = core::html::ParseDocument(utf8, url);
  event->failed = failed;
  return event;
}

}  // namespace

std::string DecodePageText(std::string_view bytes, std::string_view contentType) {
  std::string charset = core::DetectCharset(contentType, bytes);
  auto startsWith = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  if (charset == "utf-16le" || charset == "utf-16be") {
    if (startsWith("\xFF\xFE") || startsWith("\xFE\xFF")) bytes.remove_prefix(2);
    return Utf16ToUtf8(bytes, charset == "utf-16be");
  }
  for (const CodePageOf& entry : kCodePages)
    if (entry.charset == charset) return CodePageToUtf8(bytes, entry.codePage);
  // UTF-8, and every encoding we cannot decode: the parser turns invalid sequences into U+FFFD.
  if (startsWith("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return std::string(bytes);
}

std::unique_ptr<DocumentComplete> LoadDocumentCancellable(const std::string& url, FetchCancel& cancel) {
  struct CloseAtEnd {
    FetchCancel& cancel;
    ~CloseAtEnd() { cancel.CloseAll(); }
  } closeAtEnd{cancel};

  DWORD error = 0;
  HINTERNET request = OpenUrl(url, kPageRequest, cancel, error);
  if (!request) {
    if (cancel.Abandoned() || error == ERROR_INTERNET_TIMEOUT) return nullptr;
    // Unreachable or refused: a browser completes with its error page at the same address. An
    // empty document stands for it; it holds nothing a page reader looks for.
    return Completed(url, {}, true);
  }

  std::string bytes;
  const BodyEnd end = ReadBody(
      request, kReadPiece,
      [&](const char* data, DWORD size) {
        bytes.append(data, size);
        return bytes.size() < kMaxPageBytes;
      },
      error);
  // A page whose server stops sending never completes; one whose connection breaks shows what
  // arrived, as a browser does.
  if (end == BodyEnd::ReadFailed && error == ERROR_INTERNET_TIMEOUT) return nullptr;
  if (cancel.Abandoned()) return nullptr;
  std::string finalUrl = FinalUrlOf(request, url);
  std::string text = DecodePageText(bytes, ContentTypeOf(request));
  return Completed(finalUrl, text, false);
}
