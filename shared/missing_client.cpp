#include "shared/missing_client.h"

#include <string>

#include "core/worker_protocol.h"
#include "shared/client_routines.h"
#include "shared/controls.h"
#include "shared/exchange_file.h"
#include "shared/internet_explorer.h"
#include "shared/process.h"

namespace {

constexpr wchar_t kOfferStartInstalled[] = L"没有检测到百度云管家，本机已安装有云管家，是否启动？";
constexpr wchar_t kAskToRunClient[] = L"请运行完百度云管家后再继续本功能操作!";
constexpr wchar_t kOfferDownload[] = L"没有检测到百度云管家，本机没有发现有安装，是否前往百度云盘下载？";
constexpr wchar_t kAskToInstallClient[] = L"请安装完百度云管家后再继续本功能操作!";

}  // namespace

MissingClientAnswer OfferMissingClient(HWND owner, UINT boxStyle) {
  auto ask = [&](const wchar_t* text, UINT buttons) {
    return ShowMessage(owner, text, kClientBoxTitle, buttons | boxStyle);
  };
  std::string path = ClientProgramPathFromRegistry();
  if (IsInstalledClientProgram(path)) {
    if (ask(kOfferStartInstalled, MB_OKCANCEL) == IDOK) {
      StartProgramFile(path, SW_SHOWMINIMIZED);
      return MissingClientAnswer::ClientStarted;
    }
    ask(kAskToRunClient, MB_OK);
    return MissingClientAnswer::StartDeclined;
  }
  WriteExchangeValue(core::kKeyClientMissing, core::kClientNotInstalled);
  if (ask(kOfferDownload, MB_OKCANCEL) == IDOK)
    OpenInInternetExplorer(ClientDownloadPageUrl());
  else
    ask(kAskToInstallClient, MB_OK);
  return MissingClientAnswer::NotInstalled;
}
