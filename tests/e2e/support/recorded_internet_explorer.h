#pragma once
// Internet Explorer in the Wine prefix replaced by the recorder for one test, so the test can read
// the command line a program opened a page with; the prefix's own program is put back afterwards.
#include <string>

namespace e2e {

class RecordedInternetExplorer {
 public:
  RecordedInternetExplorer();
  ~RecordedInternetExplorer();
  RecordedInternetExplorer(const RecordedInternetExplorer&) = delete;
  RecordedInternetExplorer& operator=(const RecordedInternetExplorer&) = delete;

  bool Ready() const { return ready_; }
  const std::wstring& Program() const { return program_; }
  // The recorded command lines; waits up to 10 s for the first. Empty when none came.
  std::string Log() const;

 private:
  std::wstring program_, saved_, log_;
  bool ready_ = false;
};

}  // namespace e2e
