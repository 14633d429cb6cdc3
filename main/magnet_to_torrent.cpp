// Magnet link to .torrent file through the maker's conversion service.
#include "main/magnet_to_torrent.h"

#include <optional>

#include "core/authenticode.h"
#include "core/magnet_link.h"
#include "main/crypto_hash.h"
#include "main/form.h"
#include "main/form_events.h"
#include "main/web_fetch.h"
#include "shared/controls.h"
#include "shared/file_bytes.h"
#include "shared/handles.h"
#include "shared/site_settings.h"
#include "shared/wide.h"

namespace {

// A .torrent file is small; one past this is not what the service promised.
constexpr long long kMaxTorrentBytes = 64ll << 20;

// Whether the file is a torrent for exactly the link's info hash.
bool TorrentMatchesHash(const std::wstring& path, const std::string& infoHash) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return false;
  const std::optional<std::string> bytes = ReadWholeFile(file.Get(), kMaxTorrentBytes);
  if (!bytes) return false;
  const std::optional<std::string_view> info = core::TorrentInfoBytes(*bytes);
  if (!info) return false;
  const std::optional<std::string> digest = DigestOf(core::kOidSha1, *info);
  return digest && core::InfoHashesEqual(core::HexOfBytes(*digest), infoHash);
}

// Downloads the service's .torrent into `path` only when it is the torrent the link names: the
// service is an outside party, and a file for another hash (or no torrent at all) must not stand in
// for the one asked for, nor replace a file the user already had there.
bool DownloadCheckedTorrent(const std::string& address, const std::string& path, const std::string& infoHash) {
  const std::wstring target = Widen(path);
  const std::string fetched = path + ".download";
  const std::wstring fetchedWide = Widen(fetched);
  if (!DownloadUrlToFile(address, fetched)) return false;
  if (TorrentMatchesHash(fetchedWide, infoHash) &&
      MoveFileExW(fetchedWide.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  DeleteFileW(fetchedWide.c_str());
  return false;
}

void EnableConversionButtons(Form& form) {
  EnableWindow(form.controls.magnetTorrentButton, TRUE);
  EnableWindow(form.controls.converterButton, TRUE);
}

}  // namespace

void ConvertMagnetToTorrent(Form& form, const std::string& link, HWND startingButton) {
  // A link of the accepted length whose last 40 characters are no hex hash (a parameter or a
  // fragment among them) names no torrent: it gets the format message too.
  const std::string infoHash = core::MagnetInfoHash(link);
  const std::optional<std::string> serviceAddress = core::ConversionServiceAddress(Sites().makerSiteRoot, infoHash);
  if (!core::IsAcceptedMagnetLink(link) || !serviceAddress) {
    ShowMessage(form.window, L"磁力链接：\"" + Widen(link) + L"\"格式不正确！", kProductTitle);
    return;
  }
  const std::string path = AskSaveFileName(form, L"要保存的文件名", infoHash + ".torrent");
  // Set also when cancelled: a conversion still waiting then downloads nothing.
  form.conversion.savePath = path;
  form.conversion.infoHash = infoHash;
  if (path.empty()) return;
  EnableWindow(startingButton, FALSE);
  if (!form.conversion.browser) form.conversion.browser = std::make_unique<Browser>(form.window, kConversionBrowserId);
  form.conversion.browser->Navigate(*serviceAddress);
}

void OnConversionPageComplete(Form& form, const DocumentComplete& done) {
  if (core::IsConversionServicePage(done.url, Sites().makerSiteRoot)) {
    const std::string answer = form.conversion.browser->BodyText();
    const std::string path = form.conversion.savePath;
    if (core::IsConversionAnswer(answer)) {
      if (path.empty()) return EnableConversionButtons(form);
      const bool saved = DownloadCheckedTorrent(answer, path, form.conversion.infoHash);
      ShowMessage(form.window, Widen(path) + (saved ? L"下载完成！" : L"下载失败！"), kProductTitle);
    } else {
      ShowMessage(form.window, Widen(path) + L"转换BT失败！", kProductTitle);
    }
  }
  EnableConversionButtons(form);
}

void OnConvertFromRow(Form& form) {
  const FormControls& controls = form.controls;
  ConvertMagnetToTorrent(form, core::LinkFromRowBox(HwndGetText(controls.magnetBox)), controls.magnetTorrentButton);
}

void OnConvertFromConverterBox(Form& form) {
  const FormControls& controls = form.controls;
  ConvertMagnetToTorrent(form, core::LinkFromPastedBox(HwndGetText(controls.converterBox)), controls.converterButton);
}
