// Document completions of the main window's hidden browsers, routed to their handlers.
#include "main/form.h"
#include "main/form_events.h"
#include "main/magnet_to_torrent.h"

void OnBrowserDocumentComplete(Form& form, WPARAM wParam, LPARAM lParam) {
  // Every completion is taken, wanted or not, so that its document is freed.
  std::unique_ptr<DocumentComplete> event = TakeDocumentComplete(lParam);
  switch (DocumentCompleteBrowserId(wParam)) {
    case kStatisticsBrowserId:
      // Statistics pages are loaded, never read.
      if (form.statisticsBrowser) form.statisticsBrowser->Accept(std::move(event));
      break;
    case kConversionBrowserId:
      if (Browser* browser = form.conversion.browser.get()) {
        if (const DocumentComplete* done = browser->Accept(std::move(event))) OnConversionPageComplete(form, *done);
      }
      break;
    default: break;
  }
}
