#pragma once
// The main window Form1: its controls, and the state that lives as long as the window.
#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/worker_protocol.h"
#include "main/taskbar_progress.h"
#include "shared/browser.h"
#include "shared/handles.h"

inline constexpr wchar_t kFormClassName[] = L"VorlekForm1";
inline constexpr wchar_t kProductTitle[] = L"Vorlek";

inline constexpr wchar_t kSearchIdleCaption[] = L"搜索资源";
inline constexpr wchar_t kSearchRunningCaption[] = L"停止搜索";
inline constexpr wchar_t kSaveIdleCaption[] = L"保存到网盘";
inline constexpr wchar_t kSaveRunningCaption[] = L"停止保存";
inline constexpr wchar_t kWordTextHint[] = L"输入关键词";
inline constexpr wchar_t kText4Hint[] = L"粘贴需要转换的磁力链接后点左侧的转换按钮";
inline constexpr wchar_t kMagnetLabel[] = L"磁力链接：";
inline constexpr wchar_t kThunderLabel[] = L"迅雷链接：";
inline constexpr size_t kLinkLabelLength = 5;

// Browser ids, as the document-complete message names them.
inline constexpr int kWebBrowser3 = 3;  // statistics pages
inline constexpr int kWebBrowser4 = 4;  // the magnet-to-torrent conversion service

// Control identifiers; menu entries of the list's pop-up menu share the WM_COMMAND space.
enum ControlId : int {
  kIdFrame3 = 100,
  kIdWordText,
  kIdCommand11,
  kIdCommand12,
  kIdCommand16,
  kIdCommand17,
  kIdCommand19,
  kIdLabel3,
  kIdLabel1,
  kIdListView1,
  kIdCommand13,
  kIdCommand18,
  kIdMText,
  kIdCommand14,
  kIdTText,
  kIdCommand20,
  kIdText4,
  kIdMsgText0,  // .. kIdMsgText0 + 5
  kIdCommand15 = kIdMsgText0 + 6,
  kIdText1,
  kIdMenuSave = 200,
  kIdMenuCopyM,
  kIdMenuCopyT,
  kIdMenuSaveTorrent,
  kIdMenuInverse,
  kIdMenuCheckAll,
};

struct Form {
  HWND window = nullptr;
  HWND frame3 = nullptr;
  HWND wordText = nullptr;
  HWND command11 = nullptr;  // search / stop search
  HWND command12 = nullptr;  // save to the cloud drive / stop saving
  HWND command16 = nullptr;  // invert check marks
  HWND command17 = nullptr;  // check all
  HWND command19 = nullptr;  // help
  HWND label3 = nullptr;     // transfer progress
  HWND label1 = nullptr;     // search status
  HWND listView1 = nullptr;
  HWND command13 = nullptr;  // copy magnet link
  HWND command18 = nullptr;  // magnet link in mText to .torrent
  HWND mText = nullptr;
  HWND command14 = nullptr;  // copy Thunder link
  HWND tText = nullptr;
  HWND command20 = nullptr;  // magnet link in Text4 to .torrent
  HWND text4 = nullptr;
  std::array<HWND, 6> msgText{};  // the worker's mailbox, one box per slot
  HWND command15 = nullptr;       // the worker clicks it to commit a row
  HWND text1 = nullptr;           // status box whose handle travels to transfer workers
  HMENU popMenu = nullptr;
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
  std::unique_ptr<Browser> webBrowser3;
  std::unique_ptr<Browser> webBrowser4;
};

// Creates Form1 hidden, with every control; nullptr on failure.
Form* CreateForm(HINSTANCE instance);
// The start-up sequence; false when the program must end without showing its window.
bool RunStartUp(Form& form);
void ShowForm(Form& form);
