// The catalogue and its importer and generator, on temporary SQLite files.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "standins/sites/catalogue.h"
#include "standins/sites/importer.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own database file, named after the process id and the test name, so tests and
// parallel runs never share rows.
class Catalogue : public testing::Test {
 protected:
  void SetUp() override {
    path_ = fs::temp_directory_path() / ("standin-catalogue-" + std::to_string(getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
    // Removed first so a file left by an earlier crashed run cannot add rows.
    fs::remove(path_);
    std::string error;
    db_ = sites::OpenCatalogue(path_.string(), true, error);
    ASSERT_TRUE(db_) << error;
  }
  void TearDown() override {
    // The handle is closed before the file is deleted.
    db_.reset();
    fs::remove(path_);
  }

  // Names in the order SearchCatalogue returns them; the default limit of 100 is above any result
  // count used here.
  std::vector<std::string> Names(const std::string& keyword, int64_t offset = 0, int64_t limit = 100) {
    std::vector<std::string> names;
    for (const sites::CatalogueEntry& entry : sites::SearchCatalogue(db_.get(), keyword, offset, limit).entries)
      names.push_back(entry.name);
    return names;
  }

  fs::path path_;
  sites::Database db_;
};

TEST_F(Catalogue, ImportRefusesTheCorruptFileAndCountsDuplicates) {
  std::ostringstream log;
  const sites::ImportReport first =
      sites::ImportTorrentFiles(db_.get(), {VORLEK_TORRENT_FIXTURES, "/nonexistent/file.torrent"}, log);
  EXPECT_EQ(first.added, 5);
  EXPECT_EQ(first.refused, 2);  // corrupt.torrent and the missing file
  EXPECT_NE(log.str().find("corrupt.torrent: info dictionary has no name"), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("/nonexistent/file.torrent"), std::string::npos) << log.str();

  // A second import of the same folder adds nothing, and every good fixture counts as a duplicate.
  const sites::ImportReport second = sites::ImportTorrentFiles(db_.get(), {VORLEK_TORRENT_FIXTURES}, log);
  EXPECT_EQ(second.added, 0);
  EXPECT_EQ(second.duplicates, 5);
  // The duplicates did not add rows.
  EXPECT_EQ(sites::CatalogueSize(db_.get()), 5);
}

TEST_F(Catalogue, TorrentBytesAreKeptWholeAndFoundByAnyCaseOfHash) {
  std::ostringstream log;
  sites::ImportTorrentFiles(db_.get(), {VORLEK_TORRENT_FIXTURES}, log);
  // The hash is given in uppercase, which also checks that lookup ignores case.
  const auto bytes = sites::TorrentBytes(db_.get(), "AF8F10F30BF9AEFECF3686922BFA0D5BD290A395");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 17058u);  // bunny.torrent
  EXPECT_FALSE(sites::TorrentBytes(db_.get(), std::string(40, '0')));
}

TEST_F(Catalogue, EveryTermMustMatchNameOrFilePath) {
  std::ostringstream log;
  sites::ImportTorrentFiles(db_.get(), {VORLEK_TORRENT_FIXTURES}, log);
  struct Case {
    const char* keyword;
    std::vector<std::string> names;
  };
  // The cases cover several terms that must all match, ASCII case being ignored, matches in file
  // paths, and blank or empty keywords that find nothing.
  const Case cases[] = {
      {"leaves", {"Leaves of Grass by Walt Whitman.epub"}},
      {"WALT grass", {"Leaves of Grass by Walt Whitman.epub"}},
      {"walt alice", {}},
      {"txt", {"folder", "numbers", "alice.txt"}},  // file paths count
      {"file.txt", {"folder"}},
      {"of", {"Leaves of Grass by Walt Whitman.epub"}},  // two characters: scanned
      {"3", {"numbers", "bbb_sunflower_1080p_30fps_stereo_abl.mp4"}},
      {"   ", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected = c.names;
    std::vector<std::string> actual = Names(c.keyword);
    // Order is by date added; compare as sets here and check the order separately below.
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, expected) << c.keyword;
  }
}

TEST_F(Catalogue, ResultsComeInDateOrderAndPageByOffset) {
  std::ostringstream log;
  // Thirty generated torrents with seed 3, all carrying one tag, so they form one result set.
  sites::GenerateTorrents(db_.get(), 30, "orderword", 3, log);
  const sites::CataloguePage all = sites::SearchCatalogue(db_.get(), "orderword", 0, 100);
  ASSERT_EQ(all.total, 30);
  ASSERT_EQ(all.entries.size(), 30u);
  for (size_t i = 1; i < all.entries.size(); ++i) {
    const auto& before = all.entries[i - 1];
    const auto& after = all.entries[i];
    // Sorted by date added, with equal dates ordered by info hash.
    EXPECT_TRUE(before.added < after.added || (before.added == after.added && before.info_hash < after.info_hash));
  }
  // Offset 20 with limit 10 is the third page of ten; the total still counts all 30 matches, not
  // just the page.
  const sites::CataloguePage third = sites::SearchCatalogue(db_.get(), "orderword", 20, 10);
  EXPECT_EQ(third.total, 30);
  ASSERT_EQ(third.entries.size(), 10u);
  EXPECT_EQ(third.entries[0].info_hash, all.entries[20].info_hash);
}

TEST_F(Catalogue, GeneratorIsDeterministicPerSeed) {
  std::ostringstream log;
  // Forty torrents from seed 11, none refused.
  const sites::ImportReport report = sites::GenerateTorrents(db_.get(), 40, "seedword", 11, log);
  EXPECT_EQ(report.added, 40);
  EXPECT_EQ(report.refused, 0) << log.str();
  // The same seed again only finds duplicates; another seed gives new torrents.
  EXPECT_EQ(sites::GenerateTorrents(db_.get(), 40, "seedword", 11, log).duplicates, 40);
  EXPECT_EQ(sites::GenerateTorrents(db_.get(), 40, "seedword", 12, log).added, 40);
  // Every name carries the tag; some are Chinese.
  EXPECT_EQ(sites::SearchCatalogue(db_.get(), "seedword", 0, 1).total, 80);
  bool chinese = false;
  // A first byte of 0x80 or above means the name starts with a non-ASCII character; one such name
  // is enough.
  for (const std::string& name : Names("seedword")) chinese = chinese || static_cast<unsigned char>(name[0]) >= 0x80;
  EXPECT_TRUE(chinese);
}

}  // namespace
