#pragma once
// The save run's progress on the window's taskbar button. The taskbar list is looked up at run
// time, after the shell has announced the button; where the system has none, every call does
// nothing.
#include <windows.h>

struct ITaskbarList3;

class TaskbarProgress {
 public:
  TaskbarProgress() = default;
  ~TaskbarProgress();
  TaskbarProgress(const TaskbarProgress&) = delete;
  TaskbarProgress& operator=(const TaskbarProgress&) = delete;

  // The registered message with which the shell announces the window's taskbar button.
  static UINT ButtonCreatedMessage();
  void OnButtonCreated(HWND window);

  void Show(int done, int total);
  void Pause();
  void Error();
  void Clear();

 private:
  HWND window_ = nullptr;
  ITaskbarList3* list_ = nullptr;
};
