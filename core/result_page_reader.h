#pragma once
// The rules by which the search worker reads one result page of the torrent search site: which
// elements are result items, how a ResultRow is filled from one, and how the bottom pager decides
// between the next page and the end of the search. Portable: the worker only wires these to its
// browser and to the window messages.
#include <optional>
#include <string>
#include <string_view>

#include "core/html/document.h"
#include "core/result_row.h"

namespace core {

// Receives what the walk finds, in document order. Returning false stops the walk at once (the
// worker ends its process when the search ends, so nothing after that point may be read).
class ResultPageVisitor {
 public:
  virtual ~ResultPageVisitor() = default;
  virtual bool OnResultRow(const ResultRow& row) = 0;
  // `pager_markup` is the inner HTML of the element of class "bottom-pager".
  virtual bool OnPager(std::string_view pager_markup) = 0;
};

// Walks every element of the document once, in document order: class "search-item" gives a row,
// class "bottom-pager" gives the pager's markup. Class names compare with the whole attribute.
void WalkResultPage(const html::Document& document, ResultPageVisitor& visitor);

// Builds the row of one result item; nullopt when a step fails and the item must not be sent
// (a "download" element without a link property).
std::optional<ResultRow> ReadResultItem(const html::Document& document, const html::Node& item);

struct PagerDecision {
  enum class Kind {
    kNavigate,   // load root address + `address`
    kEndSearch,  // no next page: send "ok" and end
    kStop,       // the markup could not be read: neither navigate nor end (the time limit ends it)
  };
  Kind kind = Kind::kStop;
  std::string address;  // for kNavigate, e.g. "/search/word-first-asc-3"
  bool operator==(const PagerDecision&) const = default;
};

// Reads the next page's address out of the pager's markup. Characters are counted as Unicode code
// points of the UTF-8 text, as the browser's string functions count them.
PagerDecision FollowNextPage(std::string_view pager_markup);

// A completed document is read only when its address contains "bt" (case-sensitive).
bool IsResultPageAddress(std::string_view url);

}  // namespace core
