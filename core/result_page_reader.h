#pragma once
// The rules by which the search worker reads one result page of the torrent search site: which
// elements are result items, how a ResultRow is filled from one, and how the bottom pager decides
// between the next page and the end of the search. Portable: the worker only wires these to its
// browser and to the window messages.
#include <cstddef>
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

// The text of one slot (a rendered text or a link address) is cut at this many bytes, at a
// character boundary. Titles and links of real result pages are a few hundred bytes.
constexpr std::size_t kSlotTextLimit = 16 * 1024;

// What one walk may spend, in bytes serialised, nodes and text bytes read for rendered texts and
// bytes handed to the visitor together: four times the page's size plus 1 MiB. A page that needs more (only
// hostile pages do: nested items or pagers, whose texts and markup would be read once per
// ancestor) is walked until the budget is spent; the walk then ends without reading further.
std::size_t WalkBudget(const html::Document& document);

// Walks every element of the document once, in document order: class "search-item" gives a row,
// class "bottom-pager" gives the pager's markup. Class names compare with the whole attribute.
// A row is built from the item's contents: the title, the three labelled pills and the download
// links; an item holding a "download" element without a link property is not sent. The walk's
// cost is linear in the page's size, however its items and pagers nest: each subtree is
// serialised once, and the contents of an item are found by index instead of by a pass over them.
void WalkResultPage(const html::Document& document, ResultPageVisitor& visitor);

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
