#include "shared/browser.h"

#include <atomic>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "shared/browser_fetch.h"
#include "shared/handles.h"

// One navigation in flight. Shared by the browser and its thread, so that either may go first.
struct Browser::Fetch {
  HWND owner = nullptr;
  int browserId = 0;
  std::uint64_t navigation = 0;
  std::string url;
  FetchCancel cancel;
  UniqueHandle thread;
};

namespace {

// How long a closing browser waits for its threads. Their network calls were aborted, so they end
// at once unless they are parsing a page; a thread still busy after this holds only its own
// shared state and posts nothing.
constexpr DWORD kThreadJoinMs = 5000;

// Navigation numbers are unique in the process, so a completion still queued for a browser that has
// since been replaced by a new one with the same id is never taken for the new one's.
std::atomic<std::uint64_t> lastNavigation{0};

// Completions posted and not yet taken, by the token their message carries (the navigation
// number). Any program on the desktop can post a message with our number, so the message carries
// no pointer: a token nobody issued, or one already taken, finds nothing.
struct PostedCompletion {
  HWND owner = nullptr;
  int browserId = 0;
  std::unique_ptr<DocumentComplete> event;
};
std::mutex postedMutex;
std::map<std::uint64_t, PostedCompletion> posted;  // guarded by postedMutex

}  // namespace

DWORD WINAPI Browser::RunFetch(void* parameter) {
  std::shared_ptr<Fetch> fetch = std::move(*static_cast<std::shared_ptr<Fetch>*>(parameter));
  delete static_cast<std::shared_ptr<Fetch>*>(parameter);

  std::unique_ptr<DocumentComplete> event = LoadDocumentCancellable(fetch->url, fetch->cancel);
  if (!event) return 0;  // stalled or abandoned: a browser never completes such a page
  event->browserId = fetch->browserId;
  event->navigation = fetch->navigation;

  // Posting under the lock: once the owner has abandoned the fetch, nothing more reaches its window.
  std::lock_guard lock(fetch->cancel.Mutex());
  if (fetch->cancel.AbandonedLocked()) return 0;
  const std::uint64_t token = fetch->navigation;
  {
    std::lock_guard postedLock(postedMutex);
    posted[token] = PostedCompletion{fetch->owner, fetch->browserId, std::move(event)};
  }
  if (!PostMessageW(fetch->owner, kDocumentCompleteMessage, WPARAM(fetch->browserId), LPARAM(token))) {
    std::lock_guard postedLock(postedMutex);
    posted.erase(token);
  }
  return 0;
}

std::unique_ptr<DocumentComplete> TakeDocumentComplete(LPARAM lParam) {
  std::lock_guard lock(postedMutex);
  const auto found = posted.find(std::uint64_t(lParam));
  if (found == posted.end()) return nullptr;
  std::unique_ptr<DocumentComplete> event = std::move(found->second.event);
  posted.erase(found);
  return event;
}

Browser::Browser(HWND owner, int id) : owner_(owner), id_(id) {}

Browser::~Browser() {
  if (pending_) {
    pending_->cancel.Abandon();
    if (pending_->thread) WaitForSingleObject(pending_->thread.Get(), kThreadJoinMs);
  }
  // Completions of this browser still queued will find nothing when their message arrives.
  std::lock_guard lock(postedMutex);
  std::erase_if(posted,
                [&](const auto& entry) { return entry.second.owner == owner_ && entry.second.browserId == id_; });
}

void Browser::Navigate(const std::string& url) {
  // The before-navigate decision: this browser refuses every navigation and keeps what it holds.
  if (cancelEveryNavigation_) return;

  // The pending navigation is replaced: it delivers nothing, and its network calls are aborted so
  // that its thread ends soon.
  if (pending_) pending_->cancel.Abandon();

  auto fetch = std::make_shared<Fetch>();
  fetch->owner = owner_;
  fetch->browserId = id_;
  fetch->navigation = latestNavigation_ = ++lastNavigation;
  fetch->url = url;
  auto* handoff = new std::shared_ptr<Fetch>(fetch);
  fetch->thread.Reset(CreateThread(nullptr, 0, RunFetch, handoff, 0, nullptr));
  if (!fetch->thread) {
    delete handoff;
    return;
  }
  pending_ = std::move(fetch);
}

const DocumentComplete* Browser::Accept(std::unique_ptr<DocumentComplete> event) {
  if (!event || event->browserId != id_ || event->navigation != latestNavigation_) return nullptr;
  pending_.reset();
  current_ = std::move(event);
  return current_.get();
}

const core::html::Document& Browser::CurrentDocument() const {
  static const core::html::Document blank = core::html::ParseDocument("", "about:blank");
  return current_ ? current_->document : blank;
}

std::string Browser::BodyText() const { return core::html::BodyText(CurrentDocument()); }
