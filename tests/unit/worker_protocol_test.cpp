#include "core/worker_protocol.h"

#include <gtest/gtest.h>

namespace core {
namespace {

const SearchHandles kHandles{101, 102, -103, 104, 105, 106, 2147483647};

TEST(SearchCommandLine, BuildsQuotedProgramModeKeywordAndSevenHandles) {
  EXPECT_EQ(BuildSearchCommandLine(R"(C:\Program Files\Vorlek)", "黑客帝国", kHandles),
            R"("C:\Program Files\Vorlek\Sarvik.exe" *黑客帝国@101@102@-103@104@105@106@2147483647)");
}

TEST(TransferCommandLine, BuildsQuotedProgramModeLinkAndHandle) {
  EXPECT_EQ(BuildTransferCommandLine(R"(C:\v)", "magnet:?xt=urn:btih:AB", -5),
            R"("C:\v\Sarvik.exe" -magnet:?xt=urn:btih:AB@-5)");
}

struct RoundTripCase {
  const char* name;
  std::string keyword;
};

class SearchRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(SearchRoundTrip, WorkerReadsBackWhatTheMainProgramWrote) {
  const std::string folder = R"(C:\My Programs\Vorlek v1)";
  std::string line = BuildSearchCommandLine(folder, GetParam().keyword, kHandles);
  WorkerCommand command = ParseWorkerArguments(ArgumentText(line, folder + R"(\Sarvik.exe)"));
  EXPECT_EQ(command.mode, WorkerMode::Search);
  EXPECT_EQ(command.keyword, GetParam().keyword);
  EXPECT_EQ(command.searchHandles, kHandles);
}

INSTANTIATE_TEST_SUITE_P(Keywords, SearchRoundTrip,
                         testing::Values(RoundTripCase{"plain", "linux"}, RoundTripCase{"at_sign", "a@b"},
                                         RoundTripCase{"many_at_signs", "@@x@12@"},
                                         RoundTripCase{"blanks", "  two words  "}, RoundTripCase{"empty", ""},
                                         RoundTripCase{"quote", "say \"hi\""}, RoundTripCase{"path_like", "../a/b?c#d"},
                                         RoundTripCase{"chinese", "电影 2024@高清"},
                                         RoundTripCase{"star_first", "*star"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TransferCase {
  const char* name;
  std::string link;
  int32_t handle;
};

class TransferRoundTrip : public testing::TestWithParam<TransferCase> {};

TEST_P(TransferRoundTrip, LinkSurvivesWhole) {
  std::string line = BuildTransferCommandLine(R"(C:\dir with blanks)", GetParam().link, GetParam().handle);
  WorkerCommand command = ParseWorkerArguments(ArgumentText(line, ""));
  EXPECT_EQ(command.mode, WorkerMode::Transfer);
  EXPECT_EQ(command.link, GetParam().link);
  EXPECT_EQ(command.statusBoxHandle, GetParam().handle);
}

INSTANTIATE_TEST_SUITE_P(
    Links, TransferRoundTrip,
    testing::Values(TransferCase{"magnet", "magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567", 7},
                    TransferCase{"at_sign", "magnet:?xt=urn:btih:AB&dn=a@b", 8}, TransferCase{"empty", "", 9},
                    TransferCase{"negative_handle", "x", -2000000000}),
    [](const auto& info) { return std::string(info.param.name); });

struct ArgumentTextCase {
  const char* commandLine;
  const char* ownPath;
  const char* expected;
};

TEST(ArgumentText, FindsTheArgumentsAfterTheProgramName) {
  const ArgumentTextCase cases[] = {
      {R"("C:\a b\Sarvik.exe" *kw@1)", R"(C:\a b\Sarvik.exe)", "*kw@1"},
      {R"(C:\a b\Sarvik.exe *kw@1)", R"(C:\a b\Sarvik.exe)", "*kw@1"},      // unquoted folder with a blank
      {R"(c:\A B\sarvik.EXE -link@2)", R"(C:\a b\Sarvik.exe)", "-link@2"},  // letter case of the path differs
      {R"(C:\ab\Sarvik.exe -x)", "", "-x"},                                 // own path unknown: first blank
      {R"(  "C:\x\Sarvik.exe"   *k)", "", "*k"},
      {R"("C:\x\Sarvik.exe")", "", ""},
      {R"(Sarvik.exe)", "", ""},
      {R"("C:\x\Sarvik.exe"*k)", "", "*k"},  // no blank after the quote
      {"", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ArgumentText(c.commandLine, c.ownPath), c.expected) << c.commandLine;
}

TEST(ParseWorkerArguments, EmptyTextMeansNoMode) { EXPECT_EQ(ParseWorkerArguments("").mode, WorkerMode::None); }

TEST(ParseWorkerArguments, AnyMarkOtherThanStarIsTransfer) {
  for (const char* text : {"-link@1", "xlink@1", "+link@1", "@"}) {
    EXPECT_EQ(ParseWorkerArguments(text).mode, WorkerMode::Transfer) << text;
  }
  EXPECT_EQ(ParseWorkerArguments("xlink@1").link, "link");
}

TEST(ParseWorkerArguments, ShortSearchLinesReadWhatIsThere) {
  WorkerCommand onlyKeyword = ParseWorkerArguments("*kw");
  EXPECT_EQ(onlyKeyword.keyword, "kw");
  EXPECT_EQ(onlyKeyword.searchHandles, SearchHandles{});

  WorkerCommand twoHandles = ParseWorkerArguments("*kw@5@6");
  EXPECT_EQ(twoHandles.keyword, "kw");
  EXPECT_EQ(twoHandles.searchHandles, (SearchHandles{5, 6, 0, 0, 0, 0, 0}));

  WorkerCommand onlyMark = ParseWorkerArguments("*");
  EXPECT_EQ(onlyMark.mode, WorkerMode::Search);
  EXPECT_EQ(onlyMark.keyword, "");
}

TEST(ParseWorkerArguments, TransferWithoutHandleKeepsTheLink) {
  WorkerCommand command = ParseWorkerArguments("-magnet:?xt=urn:btih:AB");
  EXPECT_EQ(command.link, "magnet:?xt=urn:btih:AB");
  EXPECT_EQ(command.statusBoxHandle, 0);
}

TEST(HandleText, IsSignedDecimalWithoutPadding) {
  EXPECT_EQ(HandleText(0), "0");
  EXPECT_EQ(HandleText(65816), "65816");
  EXPECT_EQ(HandleText(-1), "-1");
  EXPECT_EQ(HandleText(INT32_MIN), "-2147483648");
}

TEST(HandleFromField, ReadsTheNumberAtTheStart) {
  const std::pair<const char*, int32_t> cases[] = {
      {"123", 123},       {"  42", 42}, {"-7", -7}, {"12abc", 12}, {"", 0},
      {"abc", 0},         {"1.5", 2},   {"2.5", 2}, {"3.7e1", 37}, {"-2147483648", INT32_MIN},
      {"99999999999", 0}, {"+8", 8},    {"1e", 1},  {" - 5", 0},
  };
  for (const auto& [field, expected] : cases) EXPECT_EQ(HandleFromField(field), expected) << field;
}

// The file name is written out here on purpose: the programs and the end-to-end tests all take it
// from core, so this is the one place where a change to it shows.
TEST(ExchangeFile, NameIsAppendedToTheTempFolderAsIs) {
  EXPECT_EQ(ExchangeFilePath(R"(C:\Users\u\Temp)"), R"(C:\Users\u\Temp~dfb8423.tmp)");
  EXPECT_EQ(ExchangeFilePath(R"(C:\T\)"), R"(C:\T\~dfb8423.tmp)");
}

TEST(SlotIntake, OkEndsTheSearchOnlyAsTheFirstWriteSinceACommit) {
  SlotIntake intake;
  // A row titled "ok": slot 5 comes first, so slot 0's "ok" is a title.
  EXPECT_FALSE(intake.OnSlotWritten(5, "12"));
  EXPECT_FALSE(intake.OnSlotWritten(2, "magnet:"));
  EXPECT_FALSE(intake.OnSlotWritten(0, "ok"));
  EXPECT_FALSE(intake.OnSlotWritten(4, "d"));
  intake.OnCommit();
  // The end marker: slot 0 written alone after a commit.
  EXPECT_TRUE(intake.OnSlotWritten(0, "ok"));
}

TEST(SlotIntake, OtherTextsAndSlotsAreNeverTheMarker) {
  SlotIntake intake;
  EXPECT_FALSE(intake.OnSlotWritten(0, "OK"));
  intake.OnCommit();
  EXPECT_FALSE(intake.OnSlotWritten(0, "ok "));
  intake.OnCommit();
  EXPECT_FALSE(intake.OnSlotWritten(5, "ok"));
}

TEST(SlotIntake, ResetForgetsAHalfRowOfAStoppedWorker) {
  SlotIntake intake;
  intake.OnSlotWritten(5, "1");
  intake.OnSlotWritten(2, "m");
  intake.Reset();
  EXPECT_TRUE(intake.OnSlotWritten(0, "ok"));
}

TEST(SlotIntake, MarkerAtTheVeryStartEndsASearchWithNoRows) {
  SlotIntake intake;
  EXPECT_TRUE(intake.OnSlotWritten(0, "ok"));
  EXPECT_TRUE(intake.OnSlotWritten(0, "ok"));  // each marker stands alone
}

}  // namespace
}  // namespace core
