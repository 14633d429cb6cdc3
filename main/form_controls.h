#pragma once
// The main window's controls: their identifiers and texts, and the handles of the child windows,
// the font they share and the result list's pop-up menu.
#include <windows.h>

#include <array>
#include <cstddef>

#include "core/result_row.h"
#include "shared/handles.h"

// The class name other programs find the main window by (the installer among them).
inline constexpr wchar_t kMainWindowClassName[] = L"VorlekForm1";
inline constexpr wchar_t kProductTitle[] = L"Vorlek";

inline constexpr wchar_t kSearchIdleCaption[] = L"搜索资源";
inline constexpr wchar_t kSearchRunningCaption[] = L"停止搜索";
inline constexpr wchar_t kSaveIdleCaption[] = L"保存到网盘";
inline constexpr wchar_t kSaveRunningCaption[] = L"停止保存";
inline constexpr wchar_t kKeywordHint[] = L"输入关键词";
inline constexpr wchar_t kConverterHint[] = L"粘贴需要转换的磁力链接后点左侧的转换按钮";
inline constexpr wchar_t kMagnetLabel[] = L"磁力链接：";
inline constexpr wchar_t kThunderLabel[] = L"迅雷链接：";
inline constexpr size_t kLinkLabelLength = 5;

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
  kIdMailboxSlot0,  // one id per slot, in slot order
  kIdCommitButton = kIdMailboxSlot0 + core::kSlotCount,
  kIdStatusBox,
  kIdMenuSave = 200,
  kIdMenuCopyMagnet,
  kIdMenuCopyThunder,
  kIdMenuSaveTorrent,
  kIdMenuInvertChecks,
  kIdMenuCheckAll,
};

struct FormControls {
  HWND searchFrame = nullptr;
  HWND keywordBox = nullptr;
  HWND searchButton = nullptr;    // search / stop search
  HWND saveButton = nullptr;      // save to the cloud drive / stop saving
  HWND invertButton = nullptr;    // invert check marks
  HWND checkAllButton = nullptr;  // check all
  HWND helpButton = nullptr;      // help
  HWND progressLabel = nullptr;   // transfer progress
  HWND foundLabel = nullptr;      // search status
  HWND resultList = nullptr;
  HWND copyMagnetButton = nullptr;     // copy magnet link
  HWND magnetTorrentButton = nullptr;  // magnet link in magnetBox to .torrent
  HWND magnetBox = nullptr;            // the clicked row's magnet link
  HWND copyThunderButton = nullptr;    // copy Thunder link
  HWND thunderBox = nullptr;           // the clicked row's Thunder link
  HWND converterButton = nullptr;      // magnet link in the converter box to .torrent
  HWND converterBox = nullptr;
  std::array<HWND, core::kSlotCount> mailboxSlots{};  // the worker's mailbox, one box per slot
  HWND commitButton = nullptr;                        // the worker clicks it to commit a row
  HWND statusBox = nullptr;                           // status box whose handle travels to transfer workers
  UniqueMenu rowMenu;                                 // the result list's pop-up menu
  UniqueFont font;                                    // the font of the visible controls, at the layout's DPI
};
