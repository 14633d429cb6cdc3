#pragma once
// A scaled display for the programs a test starts: Wine reads the DPI ("LogPixels") once, when
// a process starts, so every program started while the scope lives sees the chosen DPI, while
// this test process keeps the one it started with.
#include <windows.h>

#include <optional>

namespace e2e {

class ScopedLogPixels {
 public:
  explicit ScopedLogPixels(DWORD dpi);
  ~ScopedLogPixels();  // the value from before, or none when there was none
  ScopedLogPixels(const ScopedLogPixels&) = delete;
  ScopedLogPixels& operator=(const ScopedLogPixels&) = delete;
  bool Set() const { return set_; }

 private:
  std::optional<DWORD> previous_;
  bool set_ = false;
};

}  // namespace e2e
