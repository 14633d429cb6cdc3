// The whole way a user goes: a real search on the stand-in torrent site fills the list, some rows
// are unchecked, and the save run lands exactly the checked rows' magnet links in the stand-in
// client, in list order.
#include <gtest/gtest.h>

#include "support/save_run.h"
#include "support/search_session.h"
#include "support/standin_sites.h"

namespace e2e {
namespace {

class SearchThenSave : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    SitesReset();
  }
};

TEST_F(SearchThenSave, EveryCheckedRowOfARealSearchBecomesATaskOnce) {
  client_ = ClientInstall(L"search-save-client");
  ASSERT_TRUE(ClientRegister(client_.program));
  clientProcess_ = ClientStart(client_);
  app_ = VorlekStart(L"search-save-app");
  ASSERT_NE(app_.form, nullptr);

  SearchOutcome search = SearchRunToEnd(app_, L"Mountain");
  ASSERT_TRUE(search.finished);
  ASSERT_GE(search.rows.size(), 5u) << "the shipped catalogue holds several \"Mountain\" torrents";
  ASSERT_TRUE(SetRowChecked(app_, 1, false));
  ASSERT_TRUE(SetRowChecked(app_, 3, false));

  std::vector<std::string> expected;
  std::vector<ListedRow> rows = ListedRows(app_.ListView());
  for (const ListedRow& row : rows)
    if (row.checked) expected.push_back(Narrow(row.magnet));
  ASSERT_EQ(expected.size(), rows.size() - 2);

  PressSave(app_);
  ASSERT_TRUE(Confirm(app_));
  ASSERT_TRUE(WaitRunEnded(app_, 180s)) << ClientEvents(client_);
  const std::wstring summary = AnswerSummary(app_);
  EXPECT_EQ(summary, ExpectedSummary(core::RunEnd::AllRowsDone,
                                     std::vector<core::RowOutcome>(expected.size(), core::RowOutcome::Saved)));
  FileWriteBytes(ArtifactPath(L"search-then-save-summary.txt"), Narrow(summary));
  EXPECT_EQ(CheckMarks(app_), std::vector<bool>(rows.size(), false));
  WindowSavePng(app_.form, L"search-then-save.png");
  std::vector<std::string> journal = ClientJournal(client_);
  EXPECT_EQ(journal, expected);
  std::string journalText;
  for (const std::string& line : journal) journalText += line + "\n";
  FileWriteBytes(ArtifactPath(L"search-then-save-journal.txt"), journalText);
  EXPECT_EQ(HwndGetText(app_.ProgressLabel()),
            L"文件转存进度：" + std::to_wstring(rows.size()) + L"/" + std::to_wstring(rows.size()));
}

}  // namespace
}  // namespace e2e
