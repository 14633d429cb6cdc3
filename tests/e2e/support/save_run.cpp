#include "support/save_run.h"

#include <gtest/gtest.h>

#include "main/form.h"

namespace e2e {

std::wstring TestMagnet(int number, const std::wstring& tag) {
  wchar_t hash[41] = {};
  // %040X zero-pads to 40 upper-case hex digits, so 26 gives 38 zeros and then "1A"; the
  // 41-character buffer holds those digits plus the terminator.
  swprintf(hash, 41, L"%040X", number);
  return L"magnet:?xt=urn:btih:" + std::wstring(hash) + L"&dn=" + tag + std::to_wstring(number);
}

void AddRows(const VorlekApp& app, const std::vector<std::wstring>& links) {
  core::SearchHandles handles{};
  auto mailbox = app.Mailbox();
  // Each mailbox window handle is narrowed to 32 bits into its slot, and the commit button goes in
  // the kSlotCount slot after them.
  for (size_t slot = 0; slot < mailbox.size(); ++slot)
    handles[slot] = int32_t(reinterpret_cast<intptr_t>(mailbox[slot]));
  handles[core::kSlotCount] = int32_t(reinterpret_cast<intptr_t>(app.CommitButton()));
  for (size_t i = 0; i < links.size(); ++i) {
    std::wstring title = L"资源 " + std::to_wstring(i + 1);
    SendRow(handles,
            SlotTexts{title, L"1.2 GB", links[i], L"thunder://row" + std::to_wstring(i + 1), L"2015-03-08", L"42"});
  }
}

bool SetRowChecked(const VorlekApp& app, int row, bool checked) {
  // Set through the list's own message, not the mouse: the client's windows open on top of
  // Vorlek's during a run and would take a click meant for a check box.
  HWND list = app.ListView();
  LVITEMW item{};
  item.stateMask = LVIS_STATEIMAGEMASK;
  // In a list view with check boxes, state image 2 is checked and 1 is unchecked.
  item.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
  // LVM_SETITEMSTATE reads the item from the list's own process, so the item is written into
  // memory allocated there.
  RemoteBuffer buffer(HwndGetProcessId(list), sizeof item);
  if (!buffer || !buffer.Write(0, &item, sizeof item)) return false;
  SendMessageW(list, LVM_SETITEMSTATE, WPARAM(row), LPARAM(buffer.Address()));
  // Success is read back from the list instead of being taken from the message.
  return LvIsChecked(list, row) == checked;
}

HWND SaveButton(const VorlekApp& app) { return app.Child(kIdSaveButton); }

void PressSave(const VorlekApp& app) { ButtonClick(SaveButton(app)); }

bool Confirm(const VorlekApp& app, int answer) {
  HWND box = DialogWait(L"Vorlek", app.process.Pid(), 20s);
  if (!box) return false;
  // Any other box is recorded as a test failure and left open.
  if (MessageBoxText(box) != kConfirmText) {
    ADD_FAILURE() << "unexpected box: " << Narrow(MessageBoxText(box));
    return false;
  }
  return DialogPressButton(box, answer);
}

bool WaitRunEnded(const VorlekApp& app, milliseconds timeout) {
  return HwndWaitText(SaveButton(app), kSaveIdle, timeout);
}

std::wstring AnswerBox(const wchar_t* title, int answer, DWORD pid, milliseconds timeout) {
  HWND box = DialogWait(title, pid, timeout);
  // When no box comes within the timeout, the text "(no box)" comes back instead of an empty
  // string.
  if (!box) return L"(no box)";
  std::wstring text = MessageBoxText(box);
  DialogPressButton(box, answer);
  return text;
}

std::wstring ExpectedSummary(core::RunEnd end, const std::vector<core::RowOutcome>& outcomes, int notReached) {
  core::TransferTally tally;
  // Builds the tally from the outcomes in their order, then adds the rows the run never reached.
  for (core::RowOutcome outcome : outcomes) tally.Add(outcome);
  tally.SetNotReached(notReached);
  return Widen(tally.Summary(end));
}

std::wstring AnswerSummary(const VorlekApp& app, milliseconds timeout) {
  return AnswerBox(L"Vorlek", IDOK, app.process.Pid(), timeout);
}

std::vector<std::string> JournalLines(const std::vector<std::wstring>& links) {
  std::vector<std::string> lines;
  for (const std::wstring& link : links) lines.push_back(Narrow(link));
  return lines;
}

std::vector<bool> CheckMarks(const VorlekApp& app) {
  std::vector<bool> marks;
  for (int row = 0, rows = LvRowCount(app.ListView()); row < rows; ++row)
    marks.push_back(LvIsChecked(app.ListView(), row));
  return marks;
}

void SaveTest::SetUp() {
  KillHelperProcesses();
  ClientUnregister();
  ExchangeRemove();
}

void SaveTest::TearDown() {
  KillHelperProcesses();
  ClientUnregister();
  ExchangeRemove();
}

void SaveTest::StartClient(const std::wstring& name, const std::vector<std::wstring>& switches) {
  client_ = ClientInstall(name + L"-client");
  // An ASSERT in a void helper returns only from this function, so a caller has to check for fatal
  // failures, as StartScene does with ASSERT_NO_FATAL_FAILURE.
  ASSERT_TRUE(ClientRegister(client_.program));
  clientProcess_ = ClientStart(client_, switches);
}

void SaveTest::StartScene(const std::wstring& name, const std::vector<std::wstring>& clientSwitches,
                          const std::vector<std::wstring>& links) {
  ASSERT_NO_FATAL_FAILURE(StartClient(name, clientSwitches));
  app_ = VorlekStart(name + L"-app");
  ASSERT_NE(app_.form, nullptr);
  AddRows(app_, links);
  // The row count confirms that every row arrived before a test presses save.
  ASSERT_EQ(LvRowCount(app_.ListView()), int(links.size()));
}

}  // namespace e2e
