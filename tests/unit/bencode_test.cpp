#include "core/bencode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "core/sha1.h"

namespace {

std::string ReadFixture(const std::string& name) {
  std::ifstream file(std::string(VORLEK_TEST_DATA_DIR) + "/torrents/" + name, std::ios::binary);
  EXPECT_TRUE(file) << name;
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(Bencode, DecodesEveryKindWithItsByteSpan) {
  const std::string input = "d4:listli-42e0:e3:numi7e3:str5:a:b:ce";
  core::BencodeValue root;
  std::string error;
  ASSERT_TRUE(core::DecodeBencode(input, root, error)) << error;
  ASSERT_EQ(root.kind, core::BencodeValue::Kind::Dict);
  EXPECT_EQ(root.keys, (std::vector<std::string>{"list", "num", "str"}));

  const core::BencodeValue* list = root.Find("list");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->items.size(), 2u);
  EXPECT_EQ(list->items[0].integer, -42);
  EXPECT_EQ(list->items[1].string, "");
  EXPECT_EQ(input.substr(list->begin, list->end - list->begin), "li-42e0:e");

  EXPECT_EQ(root.Find("num")->integer, 7);
  EXPECT_EQ(root.Find("str")->string, "a:b:c");
  EXPECT_EQ(root.Find("missing"), nullptr);
  EXPECT_EQ(list->Find("anything"), nullptr);
}

TEST(Bencode, AcceptsTheIntegerExtremes) {
  core::BencodeValue value;
  std::string error;
  ASSERT_TRUE(core::DecodeBencode("i9223372036854775807e", value, error)) << error;
  EXPECT_EQ(value.integer, INT64_MAX);
  ASSERT_TRUE(core::DecodeBencode("i-9223372036854775808e", value, error)) << error;
  EXPECT_EQ(value.integer, INT64_MIN);
  ASSERT_TRUE(core::DecodeBencode("i0e", value, error)) << error;
  EXPECT_EQ(value.integer, 0);
}

// An input a reader must refuse, with a reason; the label names the test case.
struct RefusedCase {
  const char* label;
  std::string input;
};

std::string CaseLabel(const testing::TestParamInfo<RefusedCase>& info) { return info.param.label; }

class BencodeMalformed : public testing::TestWithParam<RefusedCase> {};

TEST_P(BencodeMalformed, IsRefusedWithAReason) {
  core::BencodeValue value;
  std::string error;
  EXPECT_FALSE(core::DecodeBencode(GetParam().input, value, error));
  EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BencodeMalformed,
    testing::Values(RefusedCase{"empty", ""}, RefusedCase{"truncated_integer", "i12"},
                    RefusedCase{"integer_without_digits", "ie"}, RefusedCase{"minus_only", "i-e"},
                    RefusedCase{"leading_zero_integer", "i03e"}, RefusedCase{"negative_zero", "i-0e"},
                    RefusedCase{"integer_overflow", "i9223372036854775808e"},
                    RefusedCase{"integer_underflow", "i-9223372036854775809e"}, RefusedCase{"plus_sign", "i+1e"},
                    RefusedCase{"string_too_long", "5:abc"},
                    RefusedCase{"huge_string_length", "99999999999999999999999:a"},
                    RefusedCase{"leading_zero_length", "03:abc"}, RefusedCase{"length_without_colon", "3abc"},
                    RefusedCase{"unterminated_list", "li1e"}, RefusedCase{"unterminated_dict", "d1:ai1e"},
                    RefusedCase{"dict_key_not_string", "di1ei2ee"}, RefusedCase{"dict_key_without_value", "d1:ae"},
                    RefusedCase{"unsorted_keys", "d1:bi1e1:ai2ee"}, RefusedCase{"duplicate_keys", "d1:ai1e1:ai2ee"},
                    RefusedCase{"unknown_type", "x"}, RefusedCase{"stray_end", "e"},
                    RefusedCase{"trailing_garbage", "i1ei2e"}, RefusedCase{"trailing_newline", "de\n"},
                    RefusedCase{"too_deep", std::string(core::kBencodeMaxDepth + 1, 'l') +
                                                std::string(core::kBencodeMaxDepth + 1, 'e')},
                    RefusedCase{"hostile_depth", std::string(1000000, 'l')}),
    CaseLabel);

TEST(BencodeInfoSpan, KeysAsWrittenTakeUnsortedAndDuplicateKeysAndTheFirstInfo) {
  struct Case {
    std::string torrent;
    std::string info;
  };
  const Case cases[] = {
      {"d4:infod1:bi1e1:ai2ee1:ai1ee", "d1:bi1e1:ai2ee"},
      {"d4:infod1:ai1e1:ai2eee", "d1:ai1e1:ai2ee"},
      {"d4:infod1:ai1ee4:infod1:bi2eee", "d1:ai1ee"},
  };
  for (const Case& c : cases) {
    size_t begin = 0, end = 0;
    std::string error;
    EXPECT_FALSE(core::FindInfoSpan(c.torrent, begin, end, error)) << c.torrent;
    ASSERT_TRUE(core::FindInfoSpan(c.torrent, begin, end, error, core::DictKeys::AsWritten))
        << c.torrent << ": " << error;
    EXPECT_EQ(c.torrent.substr(begin, end - begin), c.info);
  }
  // Everything else stays as strict as before.
  for (const std::string input :
       {"d4:infodi1ei2eee", "d4:infod1:aee", "d4:infod1:bi1e", "d4:infod1:bi01eee", "d4:infodee1", "d1:bi1e1:ai1ee"}) {
    size_t begin = 0, end = 0;
    std::string error;
    EXPECT_FALSE(core::FindInfoSpan(input, begin, end, error, core::DictKeys::AsWritten)) << input;
  }
}

TEST(Bencode, AcceptsNestingUpToTheLimit) {
  const std::string input = std::string(core::kBencodeMaxDepth, 'l') + std::string(core::kBencodeMaxDepth, 'e');
  core::BencodeValue value;
  std::string error;
  EXPECT_TRUE(core::DecodeBencode(input, value, error)) << error;
}

TEST(BencodeInfoSpan, RefusesTorrentsWithoutAnInfoDictionary) {
  for (const std::string input : {"li1ee", "d4:infoi1ee", "d4:name1:ae", "d4:infod", "d4:infodee1"}) {
    size_t begin = 0, end = 0;
    std::string error;
    EXPECT_FALSE(core::FindInfoSpan(input, begin, end, error)) << input;
    EXPECT_FALSE(error.empty()) << input;
  }
}

TEST(BencodeInfoSpan, IsTheExactBytesOfTheInfoValue) {
  const std::string input = "d8:announce3:url4:infod4:name1:xe5:zzzzzi0ee";
  size_t begin = 0, end = 0;
  std::string error;
  ASSERT_TRUE(core::FindInfoSpan(input, begin, end, error)) << error;
  EXPECT_EQ(input.substr(begin, end - begin), "d4:name1:xe");
}

TEST(Sha1, MatchesTheStandardVectors) {
  EXPECT_EQ(core::Sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(core::Sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // 56 bytes: the length no longer fits in the first padding block.
  EXPECT_EQ(core::Sha1Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
  EXPECT_EQ(core::Sha1Hex(std::string(1000000, 'a')), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

// The hashes published with these torrents' magnet links, so the parser and the hash are checked
// against an outside source, not against themselves.
struct FixtureCase {
  const char* file;
  const char* magnet_hash;
  const char* name;
  int64_t total_length;
  size_t file_count;
};

class BencodeFixture : public testing::TestWithParam<FixtureCase> {};

TEST_P(BencodeFixture, InfoHashEqualsTheMagnetLinkHash) {
  const FixtureCase& c = GetParam();
  const std::string torrent = ReadFixture(c.file);
  core::TorrentSummary summary;
  std::string error;
  ASSERT_TRUE(core::ReadTorrentSummary(torrent, summary, error)) << error;
  EXPECT_EQ(core::Sha1Hex(std::string_view(torrent).substr(summary.info_begin, summary.info_end - summary.info_begin)),
            c.magnet_hash);
  EXPECT_EQ(summary.name, c.name);
  EXPECT_EQ(summary.total_length, c.total_length);
  EXPECT_EQ(summary.files.size(), c.file_count);

  size_t begin = 0, end = 0;
  ASSERT_TRUE(core::FindInfoSpan(torrent, begin, end, error)) << error;
  EXPECT_EQ(begin, summary.info_begin);
  EXPECT_EQ(end, summary.info_end);
  EXPECT_EQ(core::TorrentInfoSpan(torrent), std::make_optional(std::make_pair(begin, end)));

  // Strict bencode has one encoding per value: the decoded tree encodes back to the file.
  core::BencodeValue root;
  ASSERT_TRUE(core::DecodeBencode(torrent, root, error)) << error;
  EXPECT_EQ(core::EncodeBencode(root), torrent);
}

INSTANTIATE_TEST_SUITE_P(
    WebtorrentFixtures, BencodeFixture,
    testing::Values(FixtureCase{"leaves.torrent", "d2474e86c95b19b8bcfdb92bc12c9d44667cfa36",
                                "Leaves of Grass by Walt Whitman.epub", 362017, 1},
                    FixtureCase{"alice.torrent", "722fe65b2aa26d14f35b4ad627d20236e481d924", "alice.txt", 163783, 1},
                    FixtureCase{"bunny.torrent", "af8f10f30bf9aefecf3686922bfa0d5bd290a395",
                                "bbb_sunflower_1080p_30fps_stereo_abl.mp4", 434839491, 1},
                    FixtureCase{"numbers.torrent", "89d97c2261a21b040cf11caa661a3ba7233bb7e6", "numbers", 6, 3},
                    FixtureCase{"folder.torrent", "b88da2caac6648e6c7d7687e3f89085f7e230e6b", "folder", 15, 1}),
    [](const testing::TestParamInfo<FixtureCase>& info) {
      std::string label = info.param.file;
      return label.substr(0, label.find('.'));
    });

TEST(BencodeFixtureFiles, MultiFilePathsAreJoined) {
  core::TorrentSummary summary;
  std::string error;
  ASSERT_TRUE(core::ReadTorrentSummary(ReadFixture("numbers.torrent"), summary, error)) << error;
  ASSERT_EQ(summary.files.size(), 3u);
  EXPECT_EQ(summary.files[0].path, "1.txt");
  EXPECT_EQ(summary.files[2].length, 3);
}

TEST(BencodeFixtureFiles, TheCorruptTorrentIsRefused) {
  // Valid bencode whose info dictionary lacks its name.
  const std::string torrent = ReadFixture("corrupt.torrent");
  core::TorrentSummary summary;
  std::string error;
  EXPECT_FALSE(core::ReadTorrentSummary(torrent, summary, error));
  EXPECT_NE(error.find("name"), std::string::npos) << error;
}

// Files that cost a tree of many times their size: empty lists repeated in the file list or under a
// key nobody reads. The reader takes them without building anything (bench/bencode_bench.cpp
// measures the memory); here the results.
TEST(BencodeFixtureFiles, RepeatedEmptyListsAreReadWithoutATree) {
  const std::string pieces = "12:piece lengthi1e6:pieces20:aaaaaaaaaaaaaaaaaaaa";
  std::string repeated;
  for (int i = 0; i < 100000; ++i) repeated += "le";
  const std::string inFileList = "d4:infod5:filesl" + repeated + "e4:name1:a" + pieces + "ee";
  const std::string underOtherKey = "d4:infod6:lengthi5e4:name1:a" + pieces + "e4:junkl" + repeated + "ee";
  core::TorrentSummary summary;
  std::string error;
  EXPECT_FALSE(core::ReadTorrentSummary(inFileList, summary, error));
  EXPECT_NE(error.find("file entry"), std::string::npos) << error;
  // A downloaded file is judged by its info dictionary's hash, not by its file list.
  const std::optional<std::pair<size_t, size_t>> fileListSpan = core::TorrentInfoSpan(inFileList);
  ASSERT_TRUE(fileListSpan.has_value());
  EXPECT_EQ(fileListSpan->second, inFileList.size() - 1);

  ASSERT_TRUE(core::ReadTorrentSummary(underOtherKey, summary, error)) << error;
  EXPECT_EQ(summary.total_length, 5);
  const std::optional<std::pair<size_t, size_t>> span = core::TorrentInfoSpan(underOtherKey);
  ASSERT_TRUE(span.has_value());
  EXPECT_EQ(underOtherKey.substr(span->first, span->second - span->first), "d6:lengthi5e4:name1:a" + pieces + "e");
  // Malformed past the info dictionary: the whole file is refused.
  EXPECT_FALSE(core::TorrentInfoSpan(underOtherKey + "x").has_value());
}

TEST(Bencode, EncodesBackToTheInput) {
  for (const std::string input : {"i0e", "i-42e", "0:", "5:a:b:c", "le", "de", "d1:ali1eee", "lli1eeldeee",
                                  "d4:listli-42e0:e3:numi7e3:str5:a:b:ce"}) {
    core::BencodeValue value;
    std::string error;
    ASSERT_TRUE(core::DecodeBencode(input, value, error)) << input << ": " << error;
    EXPECT_EQ(core::EncodeBencode(value), input);
  }
}

TEST(BencodeFixtureFiles, EveryTruncationOfARealTorrentIsRefused) {
  const std::string torrent = ReadFixture("numbers.torrent");
  for (size_t length = 0; length < torrent.size(); ++length) {
    core::TorrentSummary summary;
    std::string error;
    EXPECT_FALSE(core::ReadTorrentSummary(std::string_view(torrent).substr(0, length), summary, error)) << length;
    EXPECT_FALSE(core::TorrentInfoSpan(std::string_view(torrent).substr(0, length)).has_value()) << length;
  }
}

class TorrentSummaryInvalid : public testing::TestWithParam<RefusedCase> {};

TEST_P(TorrentSummaryInvalid, IsRefused) {
  core::TorrentSummary summary;
  std::string error;
  EXPECT_FALSE(core::ReadTorrentSummary(GetParam().input, summary, error));
  EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, TorrentSummaryInvalid,
    testing::Values(
        RefusedCase{"no_piece_length", "d4:infod6:lengthi1e4:name1:a6:pieces20:aaaaaaaaaaaaaaaaaaaaee"},
        RefusedCase{"pieces_not_whole", "d4:infod6:lengthi1e4:name1:a12:piece lengthi1e6:pieces3:aaaee"},
        RefusedCase{"negative_length",
                    "d4:infod6:lengthi-1e4:name1:a12:piece lengthi1e6:pieces20:aaaaaaaaaaaaaaaaaaaaee"},
        RefusedCase{"no_length_no_files", "d4:infod4:name1:a12:piece lengthi1e6:pieces20:aaaaaaaaaaaaaaaaaaaaee"},
        RefusedCase{"empty_file_list", "d4:infod5:filesle4:name1:a12:piece lengthi1e6:pieces20:aaaaaaaaaaaaaaaaaaaaee"},
        RefusedCase{"file_without_path",
                    "d4:infod5:filesld6:lengthi1eee4:name1:a12:piece lengthi1e6:pieces20:aaaaaaaaaaaaaaaaaaaaee"},
        RefusedCase{"empty_name", "d4:infod6:lengthi1e4:name0:12:piece lengthi1e6:pieces20:aaaaaaaaaaaaaaaaaaaaee"}),
    CaseLabel);

}  // namespace
