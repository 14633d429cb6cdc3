/*
 * Shows progress on the taskbar button through one ITaskbarList3 that OnButtonCreated creates and
 * initialises the first time the shell announces the button. Until then, or when creation or
 * HrInit fails, list_ stays null and Show, Pause, Error and Clear do nothing. The destructor
 * releases that one reference.
 */
#include "main/taskbar_progress.h"

#include <shobjidl.h>

TaskbarProgress::~TaskbarProgress() {
  if (list_) list_->Release();
}

UINT TaskbarProgress::ButtonCreatedMessage() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarButtonCreated");
  return message;
}

void TaskbarProgress::OnButtonCreated(HWND window) {
  window_ = window;
  if (list_) return;  // the button is made again when Explorer restarts; the list stays valid
  ITaskbarList3* list = nullptr;
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                              reinterpret_cast<void**>(&list))) ||
      !list)
    return;
  if (FAILED(list->HrInit())) {
    list->Release();
    return;
  }
  list_ = list;
}

void TaskbarProgress::Show(int done, int total) {
  // A negative done shows as 0; a total of 0 or less leaves no range, so nothing changes.
  if (!list_ || total <= 0) return;
  list_->SetProgressState(window_, TBPF_NORMAL);
  list_->SetProgressValue(window_, ULONGLONG(done < 0 ? 0 : done), ULONGLONG(total));
}

void TaskbarProgress::Pause() {
  if (list_) list_->SetProgressState(window_, TBPF_PAUSED);
}

void TaskbarProgress::Error() {
  if (list_) list_->SetProgressState(window_, TBPF_ERROR);
}

void TaskbarProgress::Clear() {
  if (list_) list_->SetProgressState(window_, TBPF_NOPROGRESS);
}
