#pragma once
// The main window: its controls, and the state that lives as long as the window.
#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/worker_protocol.h"
#include "main/taskbar_progress.h"
#include "shared/browser.h"
#include "shared/handles.h"

inline constexpr wchar_t kMainWindowClassName[] = L"VorlekForm1";
inline constexpr wchar_t kProductTitle[] = L"Vorlek";

inline constexpr wchar_t kSearchIdleCaption[] = L"搜索资源";
inline constexpr wchar_t kSearchRunningCaption[] = L"停止搜索";
inline constexpr wchar_t kSaveIdleCaption[] = L"保存到网盘";
inline constexpr wchar_t kSaveRunningCaption[] = L"停止保存";
// The hidden commit button's caption: nobody sees it, but the button has always carried it.
inline constexpr wchar_t kCommitButtonCaption[] = L"Command15";
inline constexpr wchar_t kKeywordHint[] = L"输入关键词";
inline constexpr wchar_t kConverterHint[] = L"粘贴需要转换的磁力链接后点左侧的转换按钮";
inline constexpr wchar_t kMagnetLabel[] = L"磁力链接：";
inline constexpr wchar_t kThunderLabel[] = L"迅雷链接：";
inline constexpr size_t kLinkLabelLength = 5;

// Browser ids, as the document-complete message names them.
inline constexpr int kStatisticsBrowserId = 3;  // statistics pages
inline constexpr int kConversionBrowserId = 4;  // the magnet-to-torrent conversion service

// Control identifiers; menu entries of the list's pop-up menu share the WM_COMMAND space.
enum ControlId : int {
  kIdSearchFrame = 100,
  kIdKeywordBox,
  kIdSearchButton,
  kIdSaveButton,
  kIdInvertButton,
  kIdCheckAllButton,
  kIdHelpButton,
  kIdProgressLabel,
  kIdFoundLabel,
  kIdResultList,
  kIdCopyMagnetButton,
  kIdMagnetTorrentButton,
  kIdMagnetBox,
  kIdCopyThunderButton,
  kIdThunderBox,
  kIdConverterButton,
  kIdConverterBox,
  kIdMailboxSlot0,  // .. kIdMailboxSlot0 + 5
  kIdCommitButton = kIdMailboxSlot0 + 6,
  kIdStatusBox,
  kIdMenuSave = 200,
  kIdMenuCopyMagnet,
  kIdMenuCopyThunder,
  kIdMenuSaveTorrent,
  kIdMenuInvertChecks,
  kIdMenuCheckAll,
};

struct Form {
  HWND window = nullptr;
  HWND searchFrame = nullptr;
  HWND keywordBox = nullptr;
  HWND searchButton = nullptr;  // search / stop search
  HWND saveButton = nullptr;  // save to the cloud drive / stop saving
  HWND invertButton = nullptr;  // invert check marks
  HWND checkAllButton = nullptr;  // check all
  HWND helpButton = nullptr;  // help
  HWND progressLabel = nullptr;     // transfer progress
  HWND foundLabel = nullptr;     // search status
  HWND resultList = nullptr;
  HWND copyMagnetButton = nullptr;  // copy magnet link
  HWND magnetTorrentButton = nullptr;  // magnet link in magnetBox to .torrent
  HWND magnetBox = nullptr;
  HWND copyThunderButton = nullptr;  // copy Thunder link
  HWND thunderBox = nullptr;
  HWND converterButton = nullptr;  // magnet link in the converter box to .torrent
  HWND converterBox = nullptr;
  std::array<HWND, 6> mailboxSlots{};  // the worker's mailbox, one box per slot
  HWND commitButton = nullptr;       // the worker clicks it to commit a row
  HWND statusBox = nullptr;           // status box whose handle travels to transfer workers
  HMENU rowMenu = nullptr;
  HFONT font = nullptr;
  UINT dpi = 96;        // the DPI of the monitor the window is on
  UINT layoutDpi = 96;  // the DPI its twips and font are scaled to: dpi, or less where the window
                        // would not fit the monitor's work area at dpi

  // The running search's worker process, held from its start until the search ends (its end
  // marker or a stop press). A stop ends the process through this handle, never by its id: an id
  // is given to another program once the worker has gone, a held handle names the worker alone.
  UniqueHandle searchWorker;
  int32_t foundCount = 0;
  int32_t rightButtonDown = 0;
  std::string keywordBlacklist;
  std::string torrentSavePath;
  std::string torrentInfoHash;  // the link's hash, which the downloaded file must carry
  int32_t saveStopRequested = 0;
  // What the save command is doing, from the press that starts a run until that run has ended
  // (its wait for a stopped run's last worker included), or while the pop-up entry's single worker
  // runs. A press meanwhile starts nothing, so this window never runs two transfers at once.
  enum class SaveActivity { Idle, Run, SingleRow };
  SaveActivity saveActivity = SaveActivity::Idle;
  TaskbarProgress taskbar;

  core::SlotIntake slotIntake;
  bool clearingEndMarker = false;

  // The hidden browsers, made when first used (they need the window as their owner).
  std::unique_ptr<Browser> statisticsBrowser;
  std::unique_ptr<Browser> conversionBrowser;
};

// Creates the main window hidden, with every control; nullptr on failure.
Form* CreateForm(HINSTANCE instance);
// The start-up sequence; false when the program must end without showing its window.
bool RunStartUp(Form& form);
void ShowForm(Form& form);
