#include "support/result_rows.h"

#include <cwctype>
#include <string_view>

#include "driver/listview.h"

namespace e2e {

namespace {

std::wstring Base64(std::wstring_view ascii) {
  static constexpr wchar_t kDigits[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::wstring out;
  size_t i = 0;
  // Each full group of three characters gives four digits; for example, "AAm" (0x41 0x41 0x6D)
  // gives the sextets 16, 20, 5 and 45, which is "QUFt".
  for (; i + 2 < ascii.size(); i += 3) {
    unsigned v = (unsigned(ascii[i]) << 16) | (unsigned(ascii[i + 1]) << 8) | unsigned(ascii[i + 2]);
    for (int shift : {18, 12, 6, 0}) out += kDigits[(v >> shift) & 63];
  }
  // One or two leftover characters give two or three digits, padded with '=' to four; "A" alone
  // gives "QQ==".
  if (size_t rest = ascii.size() - i) {
    unsigned v = unsigned(ascii[i]) << 16 | (rest == 2 ? unsigned(ascii[i + 1]) << 8 : 0);
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += rest == 2 ? kDigits[(v >> 6) & 63] : L'=';
    out += L'=';
  }
  return out;
}

bool AllOf(std::wstring_view text, int (*test)(wint_t)) {
  // Empty text fails, so an empty heat column counts as a fault.
  if (text.empty()) return false;
  for (wchar_t c : text)
    if (!test(wint_t(c))) return false;
  return true;
}

bool IsDate(std::wstring_view text) {
  // Only the shape is checked: "2015-03-08" passes and "2015-3-8" fails on length, but month and
  // day ranges are not checked.
  if (text.size() != 10 || text[4] != L'-' || text[7] != L'-') return false;
  return AllOf(text.substr(0, 4), iswdigit) && AllOf(text.substr(5, 2), iswdigit) && AllOf(text.substr(8, 2), iswdigit);
}

bool IsSize(std::wstring_view text) {
  for (std::wstring_view unit : {L" B", L" KB", L" MB", L" GB", L" TB"}) {
    // The first unit that ends the text decides the result, and the number may hold only digits
    // and dots: "1.2 GB" passes, "1,2 GB" fails.
    if (text.size() > unit.size() && text.substr(text.size() - unit.size()) == unit) {
      std::wstring_view number = text.substr(0, text.size() - unit.size());
      return !number.empty() && number.find_first_not_of(L"0123456789.") == std::wstring_view::npos;
    }
  }
  return false;
}

}  // namespace

std::vector<ListedRow> ListedRows(HWND list) {
  std::vector<ListedRow> rows;
  std::vector<std::vector<std::wstring>> texts = LvGetRows(list);
  std::vector<bool> checks = LvGetChecks(list);
  for (size_t i = 0; i < texts.size(); ++i) {
    std::vector<std::wstring>& t = texts[i];
    // Short rows are padded to six columns so missing cells read as empty, and a row beyond the
    // end of the check marks counts as unchecked.
    t.resize(6);
    rows.push_back({t[0], t[1], t[2], t[3], t[4], t[5], i < checks.size() && checks[i]});
  }
  return rows;
}

std::wstring MagnetHash(const std::wstring& magnet) {
  static constexpr std::wstring_view kPrefix = L"magnet:?xt=urn:btih:";
  // The whole link must be exactly the prefix plus 40 characters, so a link with more parameters,
  // such as "&dn=...", gives an empty hash.
  if (magnet.size() != kPrefix.size() + 40 || magnet.compare(0, kPrefix.size(), kPrefix) != 0) return {};
  std::wstring hash = magnet.substr(kPrefix.size());
  // Only lower-case hex digits pass; "ABCD..." gives an empty hash.
  return hash.find_first_not_of(L"0123456789abcdef") == std::wstring::npos ? hash : std::wstring();
}

std::wstring RowFaults(const ListedRow& row) {
  std::wstring faults;
  if (MagnetHash(row.magnet).empty()) faults += L" magnet '" + row.magnet + L"'";
  if (row.thunder != L"thunder://" + Base64(L"AA" + row.magnet + L"ZZ")) faults += L" thunder '" + row.thunder + L"'";
  if (!IsSize(row.size)) faults += L" size '" + row.size + L"'";
  if (!IsDate(row.date)) faults += L" date '" + row.date + L"'";
  if (!AllOf(row.heat, iswdigit)) faults += L" heat '" + row.heat + L"'";
  if (!row.checked) faults += L" unchecked";
  return faults;
}

std::wstring DescribeRows(const std::vector<ListedRow>& rows) {
  std::wstring text;
  for (size_t i = 0; i < rows.size(); ++i) {
    const ListedRow& r = rows[i];
    text += std::to_wstring(i) + L": " + r.title + L" | " + r.size + L" | " + r.heat + L" | " + r.date + L" | " +
            r.magnet + L"\n";
  }
  return text;
}

}  // namespace e2e
