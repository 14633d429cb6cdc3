#pragma once
// Fills the catalogue from real .torrent files, and with generated ones for large scenarios.
#include <sqlite3.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "standins/sites/catalogue.h"

namespace sites {

struct ImportReport {
  int added = 0;
  int duplicates = 0;  // same info hash as a torrent already in the catalogue
  int refused = 0;     // unreadable or not a valid torrent
};

// Imports every given file, and every *.torrent below every given folder (in name order). A file
// that is not a valid torrent is refused with a line on `log`; the others are imported.
ImportReport ImportTorrentFiles(sqlite3* db, const std::vector<std::string>& paths, std::ostream& log);

// Fills `entry` from a .torrent file's bytes: the info hash as 40 lowercase hex digits (OpenSSL's
// SHA-1 of the info dictionary's bytes), name, sizes, files, date added and heat. False with
// `error` when the bytes are not a valid torrent.
bool DescribeTorrent(const std::string& torrent_bytes, CatalogueEntry& entry, std::string& error);

// Adds `count` synthetic torrents: valid bencode with real SHA-1 info hashes, names drawn from
// word lists (English and Chinese), every name containing `tag`, so that one search finds them
// all. The same seed gives the same torrents.
ImportReport GenerateTorrents(sqlite3* db, int64_t count, const std::string& tag, uint32_t seed, std::ostream& log);

}  // namespace sites
