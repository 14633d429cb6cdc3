// The update check at start-up: a newer version's installer is downloaded, checked and started.
#include <windows.h>

#include <optional>
#include <string>

#include "core/maker_files.h"
#include "main/form.h"
#include "main/installer_signature.h"
#include "main/maker_services.h"
#include "main/web_fetch.h"
#include "shared/controls.h"
#include "shared/handles.h"
#include "shared/process.h"
#include "shared/wide.h"

namespace {

constexpr wchar_t kDownloadError[] = L"新版本下载错误";
// An installer larger than this is no installer of ours.
constexpr LONGLONG kMaxInstallerBytes = 512ll << 20;

// Opens the file so that nobody can change or replace it while it is checked and started: the
// bytes that were checked are the bytes that run.
UniqueHandle OpenLocked(const std::wstring& path) {
  return UniqueHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

std::optional<std::string> ReadWhole(HANDLE file) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart > kMaxInstallerBytes) return std::nullopt;
  std::string bytes(size_t(size.QuadPart), '\0');
  DWORD read = 0;
  if (!bytes.empty() && (!ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr) || read != bytes.size()))
    return std::nullopt;
  return bytes;
}

// Starts the installer if it is the publisher's; false (nothing started) otherwise.
bool StartTrustedInstaller(const std::string& target) {
  const std::wstring path = Widen(target);
  UniqueHandle locked = OpenLocked(path);
  if (!locked) return false;
  const std::optional<std::string> image = ReadWhole(locked.Get());
  if (!image || !InstallerIsTrusted(*image, PinnedPublisherCertificate())) return false;
  return StartProgramFile(target, SW_SHOWMINIMIZED) != 0;
}

}  // namespace

bool CheckForUpdate(Form& form) {
  const std::optional<core::UpdateOffer> offer = core::ReadUpdateOffer(FetchUrlText(MakerAddress("/mirtel/ver.txt")));
  if (!offer) return false;
  if (ShowMessage(form.window, Widen(offer->message), kProductTitle, MB_OKCANCEL) != IDOK) return false;
  const std::optional<std::string> name = core::InstallerFileName(offer->installerAddress);
  if (!name) return false;
  const std::string target = ProgramFolder() + "\\" + *name;
  if (DownloadUrlToFileRetry(offer->installerAddress, target)) {
    if (StartTrustedInstaller(target)) return true;
    // Refused or unstartable: it must not be run later by someone who finds it there.
    DeleteFileW(Widen(target).c_str());
  }
  ShowMessage(form.window, kDownloadError, kProductTitle);
  return false;
}
