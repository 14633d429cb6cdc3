// Magnet link to .torrent file against the stand-in conversion service: every way in saves the
// catalogue's own file, byte for byte; malformed links, cancels and failed answers are told apart,
// and both converter buttons are usable again after every answer.
#include <windows.h>

#include <gtest/gtest.h>

#include "shared/browser.h"
#include "support/maker_site.h"
#include "support/vorlek_test.h"

namespace e2e {
namespace {

struct CatalogueTorrent {
  const wchar_t* hash;
  const wchar_t* fixture;  // the same file under tests\unit\data\torrents
};
constexpr CatalogueTorrent kAlice{L"722fe65b2aa26d14f35b4ad627d20236e481d924", L"alice.torrent"};
constexpr CatalogueTorrent kBunny{L"af8f10f30bf9aefecf3686922bfa0d5bd290a395", L"bunny.torrent"};
constexpr wchar_t kUnknownHash[] = L"0123456789abcdef0123456789abcdef01234567";
constexpr wchar_t kDialogTitle[] = L"要保存的文件名";

std::wstring Link(const std::wstring& hash) { return L"magnet:?xt=urn:btih:" + hash; }

std::string FixtureBytes(const CatalogueTorrent& torrent) {
  return FileReadBytes(SourcePath(std::wstring(L"tests\\unit\\data\\torrents\\") + torrent.fixture)).value_or("");
}

// The ways in: the converter box and its button (the link typed bare, or pasted with white space
// around it), the row's button and the row's menu entry.
enum class Entry { ConverterButton, ConverterPasted, RowButton, RowMenu };

class MagnetConvert : public VorlekTest {
 protected:
  void SetUp() override {
    VorlekTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartApp(L"magnet-app", {.worker = WorkerKind::Recorder}));
    out_ = ScratchDir(L"magnet-out");
    ASSERT_FALSE(out_.empty());
  }
  DWORD Pid() const { return app_.process.Pid(); }
  HWND RowButton() const { return app_.Child(kIdMagnetTorrentButton); }
  HWND ConverterButton() const { return app_.Child(kIdConverterButton); }

  // Puts the link into the clicked row's magnet box the way a user gets it there: a result row
  // from the (recorded) worker, clicked.
  void ShowRowWithLink(const std::wstring& link) {
    if (!search_) {
      search_ = StartRecordedSearch(app_, L"转换");
      ASSERT_TRUE(search_.has_value());
    }
    SendRow(search_->searchHandles, {L"标题", L"1 MB", link, L"thunder://x", L"2024-01-01", L"1"});
    const int row = LvRowCount(app_.ListView()) - 1;
    ASSERT_TRUE(LvClickRow(app_.ListView(), row));
    ASSERT_TRUE(HwndWaitText(app_.MagnetBox(), L"磁力链接：" + link, 5s));
  }

  // Starts a conversion of the link through one entry; returns the button that started it.
  HWND Start(Entry entry, const std::wstring& link) {
    switch (entry) {
      case Entry::ConverterButton:
        HwndSetText(app_.ConverterBox(), link);
        ButtonClick(ConverterButton());
        return ConverterButton();
      case Entry::ConverterPasted:
        // As pasted from a page or a chat: blanks, a tab and a line break around it, invisible in
        // the box (a single-line box may keep the line break or cut the text there).
        HwndSetText(app_.ConverterBox(), L" \t " + link + L"\t \r\n");
        ButtonClick(ConverterButton());
        return ConverterButton();
      case Entry::RowButton:
        ShowRowWithLink(link);
        ButtonClick(RowButton());
        return RowButton();
      case Entry::RowMenu: {
        ShowRowWithLink(link);
        const int row = LvRowCount(app_.ListView()) - 1;
        EXPECT_TRUE(LvClickRow(app_.ListView(), row, MouseButton::Right));
        HWND menu = MenuWaitOpen(Pid(), 5s);
        EXPECT_NE(menu, nullptr);
        SleepPumping(300ms);  // the menu's tracking loop takes the keys once it runs
        EXPECT_TRUE(MenuPick(menu, L"保存种子文件"));
        return RowButton();
      }
    }
    return nullptr;
  }

  // Answers the save dialog with a file in the output folder; checks the proposed name.
  std::wstring SaveAs(const std::wstring& hash, const std::wstring& name) {
    HWND dialog = SaveDialogWait(kDialogTitle, Pid(), 10s);
    EXPECT_NE(dialog, nullptr) << "no save dialog";
    if (!dialog) return {};
    EXPECT_EQ(SaveDialogGetFileName(dialog), hash + L".torrent");
    const std::wstring path = PathJoin(out_, name);
    EXPECT_TRUE(SaveDialogSave(dialog, path));
    return path;
  }

  void ExpectButtonsEnabled() {
    EXPECT_TRUE(WaitUntil([&] { return HwndIsEnabled(RowButton()) && HwndIsEnabled(ConverterButton()); }, 5s))
        << "BT文件 " << HwndIsEnabled(RowButton()) << ", 磁力转种子 " << HwndIsEnabled(ConverterButton());
  }

  // Waits for the answer box; checks, while it is open, that only the starting button is disabled.
  std::wstring AnswerWhileOnlyStarterDisabled(HWND starter) {
    HWND box = DialogWait(L"Vorlek", Pid(), 15s);
    if (!box) return L"(no box)";
    const std::wstring text = MessageBoxText(box);
    EXPECT_FALSE(HwndIsEnabled(starter)) << "the starting button was usable during the conversion";
    HWND other = starter == RowButton() ? ConverterButton() : RowButton();
    EXPECT_TRUE(HwndIsEnabled(other)) << "the other button was disabled";
    EXPECT_TRUE(DialogPressButton(box, IDOK));
    return text;
  }

  std::optional<core::WorkerCommand> search_;
  std::wstring out_;
};

class MagnetEntry : public MagnetConvert, public testing::WithParamInterface<Entry> {};

// The box's text reaches the link rules of core/magnet_link (a label, blanks, tabs, line breaks:
// the LinkFromPastedBox and LinkFromRowBox tables); the pasted entry proves the converter box's
// text goes through them. A bare link in the box is every other test's way in.
TEST_P(MagnetEntry, SavesTheCatalogueTorrentByteForByte) {
  HWND starter = Start(GetParam(), Link(kAlice.hash));
  const std::wstring path = SaveAs(kAlice.hash, L"已保存 alice.torrent");
  EXPECT_EQ(AnswerWhileOnlyStarterDisabled(starter), path + L"下载完成！");
  ExpectButtonsEnabled();
  const auto saved = FileReadBytes(path);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(*saved, FixtureBytes(kAlice));
  EXPECT_FALSE(FileExists(path + L".download"));
}

std::string EntryName(const testing::TestParamInfo<Entry>& info) {
  static const char* const kNames[] = {"ConverterButton", "ConverterPasted", "RowButton", "RowMenu"};
  return kNames[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Entries, MagnetEntry,
                         testing::Values(Entry::ConverterPasted, Entry::RowButton, Entry::RowMenu), EntryName);

// The hash is taken unchanged, so the proposed name keeps its capitals; the downloaded file's
// info hash matches it whatever the case of its letters.
TEST_F(MagnetConvert, UpperCaseHashConvertsToTheSameTorrent) {
  std::wstring upper = kAlice.hash;
  for (wchar_t& c : upper) c = wchar_t(towupper(c));
  HWND starter = Start(Entry::ConverterButton, Link(upper));
  const std::wstring path = SaveAs(upper, L"upper.torrent");
  EXPECT_EQ(AnswerWhileOnlyStarterDisabled(starter), path + L"下载完成！");
  EXPECT_EQ(FileReadBytes(path).value_or(""), FixtureBytes(kAlice));
  ExpectButtonsEnabled();
}

// Any program on the desktop can post the browser layer's message: made-up tokens take nothing,
// and a real conversion afterwards completes as always.
TEST_F(MagnetConvert, ForgedCompletionMessagesAreIgnored) {
  for (LPARAM forged : {LPARAM(1), LPARAM(0x10000), LPARAM(0x7FFE0000), LPARAM(-1), LPARAM(app_.form)}) {
    for (WPARAM browser : {WPARAM(kStatisticsBrowserId), WPARAM(kConversionBrowserId), WPARAM(99)})
      ASSERT_TRUE(PostMessageW(app_.form, kDocumentCompleteMessage, browser, forged));
  }
  SleepPumping(1000ms);
  ASSERT_TRUE(ProcessIsRunning(app_.process)) << "Vorlek ended on a forged message";
  HWND starter = Start(Entry::ConverterButton, Link(kAlice.hash));
  const std::wstring path = SaveAs(kAlice.hash, L"forged.torrent");
  EXPECT_EQ(AnswerWhileOnlyStarterDisabled(starter), path + L"下载完成！");
  EXPECT_EQ(FileReadBytes(path).value_or(""), FixtureBytes(kAlice));
}

// Which links are refused is the AcceptanceTable's and ServiceAddressTakesOnlyAHexHash's matter;
// here one link fails each of the two checks, and the hint shows the quote is the link as taken.
TEST_F(MagnetConvert, MalformedLinksAreRefusedQuotingTheLinkAsTaken) {
  const int serviceBefore = MakerRequestCount("/downclient.asp");
  struct Case {
    std::wstring converterBox;
    std::wstring quoted;
  };
  const Case cases[] = {
      {Link(kAlice.hash) + L"&dn=alice", Link(kAlice.hash) + L"&dn=alice"},
      {L"粘贴需要转换的磁力链接后点左侧的转换按钮", L"换的磁力链接后点左侧的转换按钮"},
      // 60 characters, but a parameter and a fragment where the hash's tail would be.
      {L"magnet:?xt=urn:btih:" + std::wstring(kAlice.hash).substr(0, 20) + L"&x=1#" +
           std::wstring(kAlice.hash).substr(0, 15),
       L"magnet:?xt=urn:btih:" + std::wstring(kAlice.hash).substr(0, 20) + L"&x=1#" +
           std::wstring(kAlice.hash).substr(0, 15)},
  };
  for (const Case& c : cases) {
    HwndSetText(app_.ConverterBox(), c.converterBox);
    ButtonClick(ConverterButton());
    EXPECT_EQ(AnswerVorlekBox(Pid(), IDOK, 10s), L"磁力链接：\"" + c.quoted + L"\"格式不正确！");
    EXPECT_EQ(SaveDialogWait(kDialogTitle, Pid(), 0ms), nullptr);
    ExpectButtonsEnabled();
  }
  EXPECT_EQ(MakerRequestCount("/downclient.asp"), serviceBefore);
}

TEST_F(MagnetConvert, CancelledDialogAsksNothingOfTheService) {
  const int serviceBefore = MakerRequestCount("/downclient.asp");
  Start(Entry::ConverterButton, Link(kAlice.hash));
  HWND dialog = SaveDialogWait(kDialogTitle, Pid(), 10s);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(SaveDialogCancel(dialog));
  SleepPumping(1s);
  EXPECT_TRUE(DialogsFind(L"Vorlek", Pid()).empty());
  ExpectButtonsEnabled();
  EXPECT_EQ(MakerRequestCount("/downclient.asp"), serviceBefore);
}

struct OutcomeCase {
  const char* name;
  const char* knob;
  const char* value;
  const wchar_t* hash;
  const wchar_t* suffix;
};

class MagnetOutcome : public MagnetConvert, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(MagnetOutcome, FailuresAreToldAndLeaveNoFile) {
  const OutcomeCase& c = GetParam();
  if (c.knob) SetMakerKnob(c.knob, c.value);
  HWND starter = Start(Entry::ConverterButton, Link(c.hash));
  const std::wstring path = SaveAs(c.hash, L"out.torrent");
  EXPECT_EQ(AnswerWhileOnlyStarterDisabled(starter), path + c.suffix);
  ExpectButtonsEnabled();
  EXPECT_FALSE(FileExists(path));
  EXPECT_FALSE(FileExists(path + L".download"));
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, MagnetOutcome,
    testing::Values(OutcomeCase{"UnknownHash", nullptr, nullptr, kUnknownHash, L"转换BT失败！"},
                    OutcomeCase{"ServiceFails", "downclient", "fail", kAlice.hash, L"转换BT失败！"},
                    OutcomeCase{"TorrentMissing", "torrent_file", "404", kAlice.hash, L"下载失败！"},
                    OutcomeCase{"ConnectionReset", "torrent_file", "reset", kAlice.hash, L"下载失败！"}),
    [](const testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

TEST_F(MagnetConvert, SecondStartWhileWaitingReplacesThePendingConversion) {
  SetMakerKnob("downclient", "slow");
  SetMakerKnob("slow_ms", "3000");
  HWND first = Start(Entry::ConverterButton, Link(kAlice.hash));
  const std::wstring firstPath = SaveAs(kAlice.hash, L"first.torrent");
  ASSERT_TRUE(WaitUntil([&] { return !HwndIsEnabled(first); }, 5s));
  EXPECT_TRUE(HwndIsEnabled(RowButton())) << "the other button must stay usable while one conversion waits";

  HWND second = Start(Entry::RowButton, Link(kBunny.hash));
  const std::wstring secondPath = SaveAs(kBunny.hash, L"second.torrent");
  HWND box = DialogWait(L"Vorlek", Pid(), 20s);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(MessageBoxText(box), secondPath + L"下载完成！");
  EXPECT_FALSE(HwndIsEnabled(second));
  ASSERT_TRUE(DialogPressButton(box, IDOK));
  ExpectButtonsEnabled();
  EXPECT_EQ(FileReadBytes(secondPath).value_or(""), FixtureBytes(kBunny));
  EXPECT_FALSE(FileExists(firstPath));
  // Only the newest answer is handled: no second box follows.
  SleepPumping(4s);
  EXPECT_TRUE(DialogsFind(L"Vorlek", Pid()).empty());
}

TEST_F(MagnetConvert, CancelledSecondStartLetsTheWaitingAnswerSaveNothing) {
  SetMakerKnob("downclient", "slow");
  SetMakerKnob("slow_ms", "3000");
  Start(Entry::ConverterButton, Link(kAlice.hash));
  const std::wstring firstPath = SaveAs(kAlice.hash, L"first.torrent");
  Start(Entry::RowButton, Link(kBunny.hash));
  HWND dialog = SaveDialogWait(kDialogTitle, Pid(), 10s);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(SaveDialogCancel(dialog));
  // The first answer arrives with no path to save to: no box, nothing saved, both buttons usable.
  ExpectButtonsEnabled();
  EXPECT_TRUE(WaitUntil([&] { return HwndIsEnabled(ConverterButton()); }, 10s));
  SleepPumping(1s);
  EXPECT_TRUE(DialogsFind(L"Vorlek", Pid()).empty());
  EXPECT_FALSE(FileExists(firstPath));
}

}  // namespace
}  // namespace e2e
