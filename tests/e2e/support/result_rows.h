#pragma once
// Vorlek's result list as a user reads it, and the rules every row of the stand-in torrent site
// keeps, so that a test can check rows it did not write itself.
#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// One row of the result list, by column: title, size, heat, date added, magnet link, Thunder link.
struct ListedRow {
  std::wstring title;
  std::wstring size;
  std::wstring heat;
  std::wstring date;
  std::wstring magnet;
  std::wstring thunder;
  bool checked = false;
  bool operator==(const ListedRow&) const = default;
};

std::vector<ListedRow> ListedRows(HWND list);

// The info hash of a magnet link "magnet:?xt=urn:btih:<40 hex>"; empty when the link has another form.
std::wstring MagnetHash(const std::wstring& magnet);

// What is wrong with a row as the stand-in torrent site serves it (empty when nothing is): a
// 40-digit lower-case magnet link, the Thunder link made of it ("thunder://" + Base64("AA" + magnet
// + "ZZ")), a size with its unit, a YYYY-MM-DD date, a decimal heat, a check mark.
std::wstring RowFaults(const ListedRow& row);

// "N: title | size | heat | date | magnet" lines, for failure messages.
std::wstring DescribeRows(const std::vector<ListedRow>& rows);

}  // namespace e2e
