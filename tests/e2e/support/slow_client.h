#pragma once
// A client that answers too slowly: its main window opens the download task window on the
// "new offline task" click, but that window takes long to paint each image asked of it and never
// reacts to a click. Lives on a thread of the test process.
#include <windows.h>

#include <thread>

namespace e2e {

class SlowClient {
 public:
  explicit SlowClient(int paintDelayMs);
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
  int paintDelayMs_;
  volatile int downloadOpened_ = 0;
};

}  // namespace e2e
