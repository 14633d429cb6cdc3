#pragma once
// The torrent site's catalogue: one SQLite file with every imported torrent (its original bytes
// included, which the maker site serves unchanged) and a trigram full-text index over names and
// file paths, so that any substring of three or more characters, Chinese included, is found.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sites {

struct SqliteCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, SqliteCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct CatalogueEntry {
  std::string info_hash;  // 40 lowercase hex digits
  std::string name;
  int64_t total_length = 0;
  // One "path\tlength" line per file.
  std::string files;
  std::string added;  // YYYY-MM-DD
  int64_t heat = 0;
};

struct CataloguePage {
  int64_t total = 0;  // all matches, not only this page's
  std::vector<CatalogueEntry> entries;
};

// Opens (creating when asked) the catalogue; nullptr with `error` on failure.
Database OpenCatalogue(const std::string& path, bool create, std::string& error);

enum class AddResult { Added, Duplicate, Failed };

// Adds one torrent. The date added and the heat are derived from the info hash, so a catalogue
// imported twice shows the same pages.
AddResult AddTorrent(sqlite3* db, const CatalogueEntry& entry, std::string_view torrent_bytes, std::string& error);

// Matches of every term of the keyword, ordered by date added, then info hash (the site's
// "first, ascending" order), `limit` entries from `offset`.
CataloguePage SearchCatalogue(sqlite3* db, std::string_view keyword, int64_t offset, int64_t limit);

// The original .torrent bytes for an info hash (any case), or nullopt.
std::optional<std::string> TorrentBytes(sqlite3* db, std::string_view info_hash);

int64_t CatalogueSize(sqlite3* db);

// Wraps several additions in one transaction (imports of many files are much faster).
bool ExecuteSql(sqlite3* db, const char* sql, std::string& error);

// Date added and heat for an info hash (hex): stable, spread over 2012..2024.
std::string AddedDateFor(std::string_view info_hash);
int64_t HeatFor(std::string_view info_hash);

}  // namespace sites
