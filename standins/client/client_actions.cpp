#include "client_actions.h"

#include "client_windows.h"
#include "shared/wide.h"

namespace {

UINT_PTR TimerOf(WindowKind kind) { return UINT_PTR(kind) + 1; }

const OpenDelay& DelayOf(const Script& script, WindowKind kind) {
  if (kind == WindowKind::Download) return script.downloadDelay;
  if (kind == WindowKind::Bt) return script.btDelay;
  return script.taskListDelay;
}

std::string LinkBoxText(const ClientState& state) {
  std::wstring text(size_t(GetWindowTextLengthW(state.linkEdit)) + 1, L'\0');
  text.resize(size_t(GetWindowTextW(state.linkEdit, text.data(), int(text.size()))));
  return Narrow(text);
}

void OpenTaskWindow(ClientState& state, WindowKind kind) {
  if (kind == WindowKind::Bt) {
    // A new link gets a fresh window: nothing of an earlier link's notice stays.
    CloseClientWindow(state, kind, "replaced");
    state.btNotice = LinkMatchesAny(state.script.saved, state.btLink) ? BtNotice::AlreadySaved : BtNotice::None;
    state.btCapturesSinceNotice = 0;
  }
  if (kind == WindowKind::Download && !state.Window(kind)) state.linkRejected = false;
  OpenClientWindow(state, kind);
  if (kind == WindowKind::Bt && state.btNotice == BtNotice::AlreadySaved)
    state.events.Write(NameOf(kind), "already-saved", state.btLink);
}

// Opens a task window after its scripted delay; the timer lives on the main window, which
// outlives every task window.
// Whether the link's own rules keep the window from opening.
bool WithheldForLink(const ClientState& state, WindowKind kind) {
  if (kind == WindowKind::Bt) return LinkMatchesAny(state.script.btNever, state.btLink);
  if (kind == WindowKind::TaskList) return LinkMatchesAny(state.script.taskListNever, state.btLink);
  return false;
}

void OpenTaskWindowLater(ClientState& state, WindowKind kind) {
  const OpenDelay& delay = DelayOf(state.script, kind);
  HWND main = state.Window(WindowKind::Main);
  if (delay.never || WithheldForLink(state, kind)) {
    state.events.Write(NameOf(kind), "withheld", "never");
  } else if (delay.ms == 0 || !main) {
    OpenTaskWindow(state, kind);
  } else {
    state.events.Write(NameOf(kind), "pending", std::to_string(delay.ms) + " ms");
    SetTimer(main, TimerOf(kind), UINT(delay.ms), nullptr);
  }
}

void ShowBtNotice(ClientState& state, BtNotice notice, std::string_view event) {
  state.btNotice = notice;
  state.btCapturesSinceNotice = 0;
  state.events.Write(NameOf(WindowKind::Bt), event, state.btLink);
  InvalidateRect(state.Window(WindowKind::Bt), nullptr, FALSE);
}

void SubmitLink(ClientState& state) {
  std::string link = LinkBoxText(state);
  state.events.Write(NameOf(WindowKind::Download), "submit", link);
  // The real client refuses an empty box as it refuses a malformed link.
  if (link.empty() || LinkMatchesAny(state.script.invalid, link)) {
    state.linkRejected = true;
    state.events.Write(NameOf(WindowKind::Download), "rejected", link);
    InvalidateRect(state.Window(WindowKind::Download), nullptr, FALSE);
    return;
  }
  state.btLink = link;
  CloseClientWindow(state, WindowKind::Download, "submitted");
  OpenTaskWindowLater(state, WindowKind::Bt);
}

void AddTask(ClientState& state) {
  const std::string& link = state.btLink;
  if (!AppendToFile(state.journalPath, JournalLine(link)))
    state.events.Write("client", "journal-write-failed", std::to_string(GetLastError()));
  state.addedLinks.push_back(link);
  state.events.Write(NameOf(WindowKind::Bt), "added", link);
  CloseClientWindow(state, WindowKind::Bt, "added");
  OpenTaskWindowLater(state, WindowKind::TaskList);
}

void ConfirmBtTask(ClientState& state) {
  if (state.btNotice == BtNotice::AlreadySaved) {
    state.events.Write(NameOf(WindowKind::Bt), "confirm-ignored", "already saved");
  } else if (state.script.quota && int(state.addedLinks.size()) >= *state.script.quota) {
    ShowBtNotice(state, BtNotice::Quota, "quota");
  } else if (LinkMatchesAny(state.script.unknownError, state.btLink)) {
    ShowBtNotice(state, BtNotice::UnknownError, "unknown-error");
  } else {
    AddTask(state);
  }
}

// What a click at that point of the window hits, and what it does.
struct ClickTarget {
  const char* name;
  void (*act)(ClientState&, WindowKind);
};

ClickTarget TargetAt(WindowKind kind, POINT point) {
  static constexpr ClickTarget nothing{"nothing", nullptr};
  if (kind != WindowKind::Main && kind != WindowKind::Login && RectHolds(CloseCornerOf(ShapeOf(kind).width), point)) {
    return {"corner", [](ClientState& state, WindowKind kind) {
              if (kind == WindowKind::Bt && state.script.btIgnoresCorner)
                state.events.Write(NameOf(kind), "corner-ignored");
              else
                CloseClientWindow(state, kind, "corner");
            }};
  }
  switch (kind) {
    case WindowKind::Main:
      if (RectHolds(kMainDriveTab, point)) return {"drive-tab", nullptr};
      if (RectHolds(kMainNewTaskButton, point))
        return {"new-task", [](ClientState& state, WindowKind) { OpenTaskWindowLater(state, WindowKind::Download); }};
      break;
    case WindowKind::Login:
      if (RectHolds(kLoginButton, point)) {
        return {"login", [](ClientState& state, WindowKind kind) {
                  OpenClientWindow(state, WindowKind::Main);
                  CloseClientWindow(state, kind, "logged in");
                }};
      }
      break;
    case WindowKind::Download:
      if (RectHolds(kDownloadSubmit, point))
        return {"submit", [](ClientState& state, WindowKind) { SubmitLink(state); }};
      if (RectHolds(kDownloadCancel, point))
        return {"cancel", [](ClientState& state, WindowKind kind) { CloseClientWindow(state, kind, "cancel"); }};
      break;
    case WindowKind::Bt:
      if (RectHolds(kBtConfirm, point))
        return {"confirm", [](ClientState& state, WindowKind) { ConfirmBtTask(state); }};
      break;
    case WindowKind::TaskList:
      if (RectHolds(kTaskListAcknowledge, point)) {
        return {"acknowledge",
                [](ClientState& state, WindowKind kind) { CloseClientWindow(state, kind, "acknowledged"); }};
      }
      break;
  }
  return nothing;
}

}  // namespace

void HandleClick(ClientState& state, WindowKind kind, POINT point) {
  ClickTarget target = TargetAt(kind, point);
  state.events.Write(NameOf(kind), "click",
                     std::to_string(point.x) + "," + std::to_string(point.y) + " " + target.name);
  if (target.act) target.act(state, kind);
}

void HandleOpenTimer(ClientState& state, UINT_PTR timer) {
  for (WindowKind kind : {WindowKind::Download, WindowKind::Bt, WindowKind::TaskList}) {
    if (timer != TimerOf(kind)) continue;
    KillTimer(state.Window(WindowKind::Main), timer);
    OpenTaskWindow(state, kind);
  }
}

void HandleLinkChanged(ClientState& state) {
  const std::string text = LinkBoxText(state);
  state.events.Write(NameOf(WindowKind::Download), "text", text);
  if (!state.script.stall.empty() && LinkMatchesAny(state.script.stall, text)) {
    // The change arrives inside the sender's WM_SETTEXT: holding it here holds the sender.
    state.events.Write(NameOf(WindowKind::Download), "stall", std::to_string(kStallMs) + " ms");
    Sleep(kStallMs);
  }
  if (state.linkRejected) {
    state.linkRejected = false;
    InvalidateRect(state.Window(WindowKind::Download), nullptr, FALSE);
  }
}

void NoteCapture(ClientState& state, WindowKind kind) {
  if (kind == WindowKind::Bt) ++state.btCapturesSinceNotice;
}

bool NoticeStripVisible(const ClientState& state, ImageUse use) {
  int captures = 0;
  if (state.btNotice == BtNotice::Quota)
    captures = state.script.quotaMarkCaptures;
  else if (state.btNotice == BtNotice::UnknownError)
    captures = state.script.errorMarkCaptures;
  else
    return false;
  return use == ImageUse::Screen || captures == 0 || state.btCapturesSinceNotice < captures;
}
