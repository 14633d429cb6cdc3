// Search mode: result pages of the torrent site, read item by item and handed to the main window.
#include <string>

#include "core/result_page_reader.h"
#include "core/result_row.h"
#include "core/url_encoding.h"
#include "shared/browser.h"
#include "shared/controls.h"
#include "shared/site_settings.h"
#include "worker/modes.h"
#include "worker/window_messages.h"
#include "worker/worker_form.h"

namespace {

HWND SlotWindow(const WorkerForm& worker, int slot) {
  return HwndFromInt32(worker.command.searchHandles[size_t(slot)]);
}
HWND CommitWindow(const WorkerForm& worker) { return HwndFromInt32(worker.command.searchHandles[core::kSlotCount]); }

// One row into the main window's mailbox, in the protocol's slot order.
void SendResultRow(const WorkerForm& worker, const core::ResultRow& row) {
  for (int slot : core::kRowSendOrder) SendTextToWindow(SlotWindow(worker, slot), row.slots[size_t(slot)]);
  ClickButtonWindow(CommitWindow(worker));
}

class RowSender final : public core::ResultPageVisitor {
 public:
  explicit RowSender(WorkerForm& worker) : worker_(worker) {}

  bool OnResultRow(const core::ResultRow& row) override {
    SendResultRow(worker_, row);
    return true;
  }

  bool OnPager(std::string_view pagerMarkup) override {
    core::PagerDecision decision = core::FollowNextPage(pagerMarkup);
    switch (decision.kind) {
      case core::PagerDecision::Kind::kNavigate:
        // The walk goes on over the document it holds; the next page's walk starts when that page
        // completes, which cannot happen before this walk has returned to the message loop.
        worker_.resultPageBrowser->Navigate(Sites().torrentSiteRoot + decision.address);
        return true;
      case core::PagerDecision::Kind::kEndSearch:
        // No further page: the main window learns that the search is over, and the walk stops
        // here, so nothing after the pager is read before the worker ends.
        TellSearchEnded(worker_);
        ended_ = true;
        return false;
      case core::PagerDecision::Kind::kStop: return true;
    }
    return true;
  }

  SearchProgress Progress() const { return ended_ ? SearchProgress::Ended : SearchProgress::GoesOn; }

 private:
  WorkerForm& worker_;
  bool ended_ = false;
};

// Walks the document the result page browser holds. It never pumps the worker's messages (the
// sends to the main window do not dispatch posted messages either), so no timer tick or page
// completion runs in the middle of a walk.
SearchProgress ReadResultPage(WorkerForm& worker) {
  RowSender sender(worker);
  core::WalkResultPage(worker.resultPageBrowser->CurrentDocument(), sender);
  return sender.Progress();
}

}  // namespace

void OpenSearchPage(WorkerForm& worker, const std::string& keyword) {
  // The keyword is one path segment, whatever it holds: "/", "?", "#" or "%" in it cannot lead the
  // browser to another address of the site or elsewhere.
  worker.resultPageBrowser->Navigate(core::SearchPageAddress(Sites().torrentSiteRoot, keyword, 1));
}

void TellSearchEnded(const WorkerForm& worker) {
  SendTextToWindow(SlotWindow(worker, core::kSlotTitle), std::string(core::kEndOfSearchMarker));
}

SearchProgress OnBrowserDocumentComplete(WorkerForm& worker, std::unique_ptr<DocumentComplete> event) {
  if (!event) return SearchProgress::GoesOn;
  Browser* browser = event->browserId == kResultPageBrowserId ? worker.resultPageBrowser.get()
                     : event->browserId == kPopupBrowserId    ? worker.popupBrowser.get()
                                                              : nullptr;
  if (!browser) return SearchProgress::GoesOn;
  const DocumentComplete* done = browser->Accept(std::move(event));
  if (!done || browser != worker.resultPageBrowser.get()) return SearchProgress::GoesOn;
  if (!core::IsResultPageAddress(done->url)) return SearchProgress::GoesOn;
  // A page the server never answered is completed empty; there is nothing in it to read, and the
  // time limit ends the search as it would for a page that never completes.
  return ReadResultPage(worker);
}
