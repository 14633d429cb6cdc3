/*
 * Turns torrent bytes into catalogue entries and adds them to the SQLite catalogue, either from
 * files on disk or from synthetic torrents built in memory. Both entry points wrap their loop in
 * one BEGIN/COMMIT transaction. For each torrent they call DescribeTorrent, which parses it with
 * core::ReadTorrentSummary and hashes the info dictionary's byte range, then AddTorrent, and they
 * tally the outcome into an ImportReport. Folders are expanded into sorted .torrent paths before
 * any file is read. Generated torrents draw every choice from a seeded xorshift Sequence, so the
 * same seed and count rebuild the same torrents.
 */
#include "standins/sites/importer.h"

#include <openssl/sha.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/bencode.h"
#include "standins/sites/catalogue.h"
#include "standins/sites/web_text.h"

namespace sites {

namespace {

// SHA-1 gives 20 bytes, which HexLower turns into 40 lowercase hex digits.
std::string Sha1HexOf(std::string_view bytes) {
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  return HexLower(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

// A path that is not a folder, including one that does not exist, passes through unchanged and is
// refused later when it cannot be opened. A folder listing stops at its first error but keeps the
// files found up to then.
std::vector<std::string> ExpandPaths(const std::vector<std::string>& paths, std::ostream& log) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  for (const std::string& path : paths) {
    std::error_code error;
    if (!fs::is_directory(path, error)) {
      files.push_back(path);
      continue;
    }
    std::vector<std::string> found;
    for (fs::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error))
      if (it->is_regular_file() && it->path().extension() == ".torrent") found.push_back(it->path().string());
    if (error) log << "cannot list " << path << ": " << error.message() << "\n";
    // Sorting by the whole path string makes the import order independent of the order in which
    // the directory is listed.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  return files;
}

// Any result other than Added or Duplicate, Failed included, counts as refused.
void Tally(ImportReport& report, AddResult result) {
  if (result == AddResult::Added)
    ++report.added;
  else if (result == AddResult::Duplicate)
    ++report.duplicates;
  else
    ++report.refused;
}

}  // namespace

bool DescribeTorrent(const std::string& torrent_bytes, CatalogueEntry& entry, std::string& error) {
  core::TorrentSummary summary;
  if (!core::ReadTorrentSummary(torrent_bytes, summary, error)) return false;
  // The hash covers exactly the info dictionary's bytes as they stand in the file, from info_begin
  // up to but not including info_end, so it matches the torrent's own info hash without
  // re-encoding.
  entry.info_hash =
      Sha1HexOf(std::string_view(torrent_bytes).substr(summary.info_begin, summary.info_end - summary.info_begin));
  entry.name = summary.name;
  entry.total_length = summary.total_length;
  entry.files.clear();
  for (const core::TorrentFileEntry& file : summary.files) {
    // Tabs and line breaks inside names would break the one-line-per-file form; browsers show
    // them as blanks anyway.
    std::string path = file.path;
    std::replace(path.begin(), path.end(), '\t', ' ');
    std::replace(path.begin(), path.end(), '\n', ' ');
    // Each file becomes "path<TAB>length<NEWLINE>", the form that FileLines in the result page
    // splits back apart.
    entry.files += path + "\t" + std::to_string(file.length) + "\n";
  }
  entry.added = AddedDateFor(entry.info_hash);
  entry.heat = HeatFor(entry.info_hash);
  return true;
}

ImportReport ImportTorrentFiles(sqlite3* db, const std::vector<std::string>& paths, std::ostream& log) {
  ImportReport report;
  std::string error;
  // One transaction wraps every insert of the run; a refused file only skips that file and does
  // not end the transaction.
  ExecuteSql(db, "BEGIN", error);
  for (const std::string& path : ExpandPaths(paths, log)) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      log << "refused " << path << ": cannot read the file\n";
      ++report.refused;
      continue;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    CatalogueEntry entry;
    if (!DescribeTorrent(bytes, entry, error)) {
      log << "refused " << path << ": " << error << "\n";
      ++report.refused;
      continue;
    }
    const AddResult result = AddTorrent(db, entry, bytes, error);
    // Failures and duplicates each get a log line; an added torrent is counted silently.
    if (result == AddResult::Failed) log << "refused " << path << ": " << error << "\n";
    if (result == AddResult::Duplicate)
      log << "skipped " << path << ": info hash " << entry.info_hash << " already present\n";
    Tally(report, result);
  }
  ExecuteSql(db, "COMMIT", error);
  return report;
}

namespace {

// A small deterministic generator (xorshift), so that a seed always gives the same catalogue.
struct Sequence {
  // Must not be zero: xorshift started from zero stays zero forever, which is why GenerateTorrents
  // turns seed 0 into 1.
  uint32_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  template <size_t N>
  const char* Pick(const char* const (&words)[N]) {
    return words[Next() % N];
  }
};

const char* const kEnglishWords[] = {"Ocean",  "Mountain", "River", "Shadow",  "Winter", "Summer", "Dragon", "Garden",
                                     "Silent", "Golden",   "Iron",  "Crystal", "Desert", "Forest", "Storm",  "Harbor"};
const char* const kChineseWords[] = {"流浪地球", "长城",   "西游记",   "红楼梦", "大话西游", "山海经",
                                     "功夫",     "水浒传", "三国演义", "白蛇传", "天龙八部", "笑傲江湖"};
const char* const kReleaseTags[] = {"1080p.BluRay.x264", "720p.WEB-DL.AAC", "2160p.HDR.x265", "DVDRip.XviD",
                                    "HDTV.x264"};
const char* const kExtensions[] = {".mkv", ".mp4", ".avi"};

// A bencoded string is the decimal byte count, a colon, then the bytes, e.g. "mkv" gives "3:mkv".
// The count is in bytes, so UTF-8 names come out right.
std::string BencodeString(std::string_view text) { return std::to_string(text.size()) + ":" + std::string(text); }

// Builds a valid single- or multi-file torrent; pieces are stand-in digests, one per piece.
std::string BuildTorrent(const std::string& name, const std::vector<std::pair<std::string, int64_t>>& files,
                         Sequence& random) {
  int64_t total = 0;
  for (const auto& file : files) total += file.second;
  // Few pieces keep a large catalogue small: the piece length grows with the content.
  int64_t piece_length = 16384;
  while (total / piece_length > 64) piece_length *= 2;
  // The piece length doubles from 16384 until at most 64 pieces remain. For 5,000,000 bytes it
  // goes 16384, 32768, 65536, 131072 (5,000,000 / 131072 = 38), and rounding up gives 39 pieces.
  // Empty content still gets one piece.
  const int64_t piece_count = std::max<int64_t>(1, (total + piece_length - 1) / piece_length);
  std::string pieces;
  // Five random 32-bit words, in host byte order, make the 20 bytes each piece digest needs.
  for (int64_t i = 0; i < piece_count * 5; ++i) {
    const uint32_t word = random.Next();
    pieces.append(reinterpret_cast<const char*>(&word), 4);
  }

  std::string info = "d";
  // A single file uses the "length" key; several files use a "files" list whose entries each carry
  // a one-element "path" list. Keys are written in sorted order, as bencode dictionaries require.
  if (files.size() == 1) {
    info += "6:lengthi" + std::to_string(files[0].second) + "e";
  } else {
    info += "5:filesl";
    for (const auto& file : files)
      info += "d6:lengthi" + std::to_string(file.second) + "e4:pathl" + BencodeString(file.first) + "ee";
    info += "e";
  }
  info += "4:name" + BencodeString(name) + "12:piece lengthi" + std::to_string(piece_length) + "e6:pieces" +
          BencodeString(pieces) + "e";
  return "d10:created by13:standin-sites13:creation datei1600000000e4:info" + info + "e";
}

}  // namespace

ImportReport GenerateTorrents(sqlite3* db, int64_t count, const std::string& tag, uint32_t seed, std::ostream& log) {
  ImportReport report;
  Sequence random{seed ? seed : 1};
  std::string error;
  ExecuteSql(db, "BEGIN", error);
  for (int64_t i = 0; i < count; ++i) {
    std::string name;
    // About one name in three starts with a Chinese word. Every name contains the tag and the
    // number i + 1, so names differ from one index to the next.
    if (random.Next() % 3 == 0) {
      name = std::string(random.Pick(kChineseWords)) + "." + tag + "." + std::to_string(i + 1) + "." +
             random.Pick(kReleaseTags);
    } else {
      name = std::string(random.Pick(kEnglishWords)) + "." + random.Pick(kEnglishWords) + "." + tag + "." +
             std::to_string(1990 + random.Next() % 35) + "." + std::to_string(i + 1) + "." + random.Pick(kReleaseTags);
    }
    std::vector<std::pair<std::string, int64_t>> files;
    // One to three files per torrent.
    const int file_count = 1 + static_cast<int>(random.Next() % 3);
    for (int f = 0; f < file_count; ++f) {
      // At least 1,000,000 bytes plus a 32-bit value times 1 to 4, so up to about 17 GB. The cast
      // to int64_t comes before the multiply so the product cannot overflow 32 bits.
      const int64_t size = 1000000 + static_cast<int64_t>(random.Next()) * (1 + random.Next() % 4);
      // The first file has no suffix; later ones get ".part1" and ".part2" before their extension.
      files.emplace_back(name + (f ? ".part" + std::to_string(f) : std::string()) + random.Pick(kExtensions), size);
    }
    const std::string torrent = BuildTorrent(name, files, random);
    CatalogueEntry entry;
    // Generated torrents go through the same DescribeTorrent as imported files, so their entries
    // are derived in the same way.
    if (!DescribeTorrent(torrent, entry, error)) {
      log << "generated torrent " << i << " is invalid: " << error << "\n";
      ++report.refused;
      continue;
    }
    Tally(report, AddTorrent(db, entry, torrent, error));
  }
  ExecuteSql(db, "COMMIT", error);
  return report;
}

}  // namespace sites
