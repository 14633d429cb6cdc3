#pragma once
// A client that answers too slowly: its main window opens the download task window on the
// "new offline task" click, but the window's link box takes long to take a text and the window
// never reacts to a click. Lives on a thread of the test process.
#include <windows.h>

#include <atomic>
#include <thread>

namespace e2e {

class SlowClient {
 public:
  explicit SlowClient(int answerDelayMs);
  ~SlowClient();
  SlowClient(const SlowClient&) = delete;
  SlowClient& operator=(const SlowClient&) = delete;

  HWND Main() const { return main_; }
  int DownloadWindowsOpened() const { return downloadOpened_; }

 private:
  void Run(HANDLE ready);
  std::thread thread_;
  DWORD threadId_ = 0;
  HWND main_ = nullptr;
  int answerDelayMs_;
  std::atomic<int> downloadOpened_ = 0;
};

}  // namespace e2e
