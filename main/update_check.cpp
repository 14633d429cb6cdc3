// The update check at start-up: a newer version's installer is downloaded, checked and started.
#include <windows.h>

#include <cwchar>
#include <optional>
#include <string>

#include "core/maker_files.h"
#include "main/form.h"
#include "main/installer_signature.h"
#include "main/maker_services.h"
#include "main/web_fetch.h"
#include "shared/controls.h"
#include "shared/file_bytes.h"
#include "shared/handles.h"
#include "shared/process.h"
#include "shared/wide.h"

namespace {

constexpr wchar_t kDownloadError[] = L"新版本下载错误";
// An installer larger than this is no installer of ours.
constexpr LONGLONG kMaxInstallerBytes = 512ll << 20;

// A file of the download's own beside the target: a fresh name, created here and nowhere else, so
// the unchecked bytes never land in or over a file that anything may load or run.
std::optional<std::wstring> CreateDownloadFile(const std::wstring& target) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    wchar_t suffix[64];
    swprintf(suffix, 64, L".%lx-%llx-%d.download", GetCurrentProcessId(), static_cast<unsigned long long>(now.QuadPart),
             attempt);
    const std::wstring path = target + suffix;
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) return path;
    if (GetLastError() != ERROR_FILE_EXISTS) return std::nullopt;
  }
  return std::nullopt;
}

// Opens the download so that nobody can write to it while it is checked, moved and started: the
// bytes that were checked are the bytes that run. Renaming stays allowed, for the move.
UniqueHandle OpenLocked(const std::wstring& path) {
  return UniqueHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Checks the download; only the publisher's installer is moved to its name and started. False
// when nothing was started; the installer then stays nowhere.
bool StartTrustedInstaller(const std::wstring& download, const std::wstring& target) {
  UniqueHandle locked = OpenLocked(download);
  if (!locked) return false;
  const std::optional<std::string> image = ReadWholeFile(locked.Get(), kMaxInstallerBytes);
  if (!image || !InstallerIsTrusted(*image, PinnedPublisherCertificate())) return false;
  if (!MoveFileExW(download.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return false;
  if (StartProgramFile(Narrow(target), SW_SHOWMINIMIZED) != 0) return true;
  // Unstartable: it must not be run later by someone who finds it there.
  locked.Reset();
  DeleteFileW(target.c_str());
  return false;
}

struct InstallerPlace {
  std::wstring target;    // where the checked installer is moved and started from
  std::wstring download;  // the download's own file beside it
};

// The installer goes into the program folder; where that folder is not the user's to write (a copy
// installed under Program Files, run without administrator rights), into the user's temporary folder.
std::optional<InstallerPlace> CreateInstallerPlace(const std::string& name) {
  for (const std::string& folder : {ProgramFolder() + "\\", SystemTempFolder()}) {
    if (folder.empty()) continue;
    const std::wstring target = Widen(folder + name);
    if (std::optional<std::wstring> download = CreateDownloadFile(target)) return InstallerPlace{target, *download};
  }
  return std::nullopt;
}

}  // namespace

bool CheckForUpdate(Form& form) {
  const std::optional<core::UpdateOffer> offer =
      core::ReadUpdateOffer(FetchUrlText(MakerAddress("/mirtel/ver.txt"), kMakerTextFetchLimit));
  if (!offer) return false;
  if (ShowMessage(form.window, Widen(offer->message), kProductTitle, MB_OKCANCEL) != IDOK) return false;
  const std::optional<std::string> name = core::InstallerFileName(offer->installerAddress);
  if (!name) return false;
  if (const std::optional<InstallerPlace> place = CreateInstallerPlace(*name)) {
    if (DownloadUrlToFileRetry(offer->installerAddress, Narrow(place->download)) &&
        StartTrustedInstaller(place->download, place->target))
      return true;
    DeleteFileW(place->download.c_str());
  }
  ShowMessage(form.window, kDownloadError, kProductTitle);
  return false;
}
