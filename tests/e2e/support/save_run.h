#pragma once
// A save run as a user makes it: rows in Vorlek's list, the save button, the confirmation, and
// the wait for the run's end; plus the scene every save test starts from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/transfer_outcome.h"
#include "support/client_fixture.h"
#include "support/vorlek_app.h"

namespace e2e {

inline constexpr wchar_t kSaveIdle[] = L"保存到网盘";
inline constexpr wchar_t kSaveRunning[] = L"停止保存";
inline constexpr wchar_t kConfirmText[] = L"是否确认在当前网盘保存文件";
inline constexpr wchar_t kQuotaText[] = L"百度云盘已达转存上限，请换帐号重试，或明天再来！";
inline constexpr wchar_t kNotRunningText[] = L"百度云盘客户端没有开启！";

// A magnet link with a display name, unique per number.
std::wstring TestMagnet(int number, const std::wstring& tag = L"row");

// Appends rows to the list the way the search worker does (SendRow).
void AddRows(const VorlekApp& app, const std::vector<std::wstring>& links);
// Sets a row's check mark as a click on its box would.
bool SetRowChecked(const VorlekApp& app, int row, bool checked);

HWND SaveButton(const VorlekApp& app);
// Presses the save button; the press is posted, so boxes it opens do not block the test.
void PressSave(const VorlekApp& app);
// Waits for the confirmation box and answers it; false when it did not come or had other text.
bool Confirm(const VorlekApp& app, int answer = IDOK);
// Waits until the save button reads "保存到网盘" again.
bool WaitRunEnded(const VorlekApp& app, milliseconds timeout);
// Answers the next box of that title (of that process, when pid is set) and returns its text.
std::wstring AnswerBox(const wchar_t* title, int answer, DWORD pid = 0, milliseconds timeout = kDefaultTimeout);

// The summary a run ends with, as the program words it for these outcomes of its rows.
std::wstring ExpectedSummary(core::RunEnd end, const std::vector<core::RowOutcome>& outcomes, int notReached = 0);
// Answers the run's summary box (the last box of a run) and returns its text.
std::wstring AnswerSummary(const VorlekApp& app, milliseconds timeout = 20s);
// The lines the client's journal holds once these links are saved, in the same order.
std::vector<std::string> JournalLines(const std::vector<std::wstring>& links);
// The list's check marks, row by row.
std::vector<bool> CheckMarks(const VorlekApp& app);

// Every save test's surroundings: nothing of an earlier test running, no uninstall entry, no
// exchange file; the same again afterwards.
class SaveTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Installs and registers the stand-in and starts it with these switches.
  void StartClient(const std::wstring& name, const std::vector<std::wstring>& switches = {});
  // Installs and registers the stand-in, starts it with these switches, starts Vorlek with the
  // real worker and gives it these rows.
  void StartScene(const std::wstring& name, const std::vector<std::wstring>& clientSwitches,
                  const std::vector<std::wstring>& links);

  InstalledClient client_;
  Process clientProcess_;
  VorlekApp app_;
};

}  // namespace e2e
