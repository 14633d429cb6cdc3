#pragma once
// A magnet-to-torrent conversion: where its file goes, which torrent it must be, and the hidden
// browser that asks the conversion service.
#include <memory>
#include <string>

#include "shared/browser.h"

struct Conversion {
  std::string savePath;  // empty when the user cancelled the save dialog
  std::string infoHash;  // the link's hash, which the downloaded file must carry
  // Made when first used (it needs the window as its owner).
  std::unique_ptr<Browser> browser;
};
