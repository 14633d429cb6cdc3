// The settings file is whatever a user, an editor or another program left beside the programs:
// any bytes give addresses that pass the programs' own tests, never a crash or an unbounded read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/site_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const core::SiteSettingsReading reading = core::ReadSiteSettings(file);
  const core::SiteAddresses& sites = reading.sites;
  if (!core::IsWebAddress(sites.torrentSiteRoot, true) || sites.torrentSiteRoot.find("bt") == std::string::npos)
    std::abort();
  if (!core::IsWebAddress(sites.makerSiteRoot, true) || sites.makerSiteRoot.ends_with('/')) std::abort();
  if (!core::IsWebAddress(sites.clientDownloadPage, false)) std::abort();
  if (reading.rejected.size() > 3 || (reading.fileUnusable && !reading.rejected.empty())) std::abort();
  return 0;
}
