#pragma once
// Owners for the Windows handles the programs, the stand-in client and the test driver take. Each
// closes its handle where it was taken, also on early returns and failed assertions. One template
// owns every kind; a kind is its traits: the handle type, its empty value and how it is closed.
#include <windows.h>
#include <bcrypt.h>
#include <wincrypt.h>
#include <wininet.h>

#include <utility>

template <typename Traits>
class UniqueResource {
 public:
  using Handle = typename Traits::Handle;
  UniqueResource() = default;
  explicit UniqueResource(Handle handle) : handle_(handle) {}
  UniqueResource(const UniqueResource&) = delete;
  UniqueResource& operator=(const UniqueResource&) = delete;
  UniqueResource(UniqueResource&& other) noexcept : handle_(std::exchange(other.handle_, Traits::Invalid())) {}
  UniqueResource& operator=(UniqueResource&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.handle_, Traits::Invalid()));
    return *this;
  }
  ~UniqueResource() { Reset(); }

  Handle Get() const { return handle_; }
  explicit operator bool() const { return Traits::IsValid(handle_); }
  Handle Release() { return std::exchange(handle_, Traits::Invalid()); }
  void Reset(Handle handle = Traits::Invalid()) {
    if (Traits::IsValid(handle_)) Traits::Close(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = Traits::Invalid();
};

// Traits for the kinds whose empty value is a null pointer; each adds how it is closed.
template <typename HandleType>
struct NullEmptyTraits {
  using Handle = HandleType;
  static Handle Invalid() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
};

// Kernel objects: processes, threads, files, mutexes, snapshots. CreateFile fails with
// INVALID_HANDLE_VALUE, the others with null; neither is closed.
struct KernelHandleTraits {
  using Handle = HANDLE;
  static Handle Invalid() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(Handle h) { CloseHandle(h); }
};
using UniqueHandle = UniqueResource<KernelHandleTraits>;

struct RegistryKeyTraits : NullEmptyTraits<HKEY> {
  static void Close(Handle h) { RegCloseKey(h); }
};
using UniqueHkey = UniqueResource<RegistryKeyTraits>;

// WinINet sessions and requests. Where both are held, declare the request last, so that it is
// closed before its session.
struct InternetHandleTraits : NullEmptyTraits<HINTERNET> {
  static void Close(Handle h) { InternetCloseHandle(h); }
};
using UniqueInternetHandle = UniqueResource<InternetHandleTraits>;

// GDI objects we created (brushes, pens, fonts, bitmaps), typed so that Get() needs no cast.
template <typename Object>
struct GdiObjectOwnerTraits : NullEmptyTraits<Object> {
  static void Close(Object h) { DeleteObject(h); }
};
using UniqueBrush = UniqueResource<GdiObjectOwnerTraits<HBRUSH>>;
using UniquePen = UniqueResource<GdiObjectOwnerTraits<HPEN>>;
using UniqueFont = UniqueResource<GdiObjectOwnerTraits<HFONT>>;
using UniqueBitmap = UniqueResource<GdiObjectOwnerTraits<HBITMAP>>;

// Menus we created and did not hand to a window (a window destroys its own menu bar).
struct MenuTraits : NullEmptyTraits<HMENU> {
  static void Close(Handle h) { DestroyMenu(h); }
};
using UniqueMenu = UniqueResource<MenuTraits>;

// A memory DC from CreateCompatibleDC.
struct MemoryDcTraits : NullEmptyTraits<HDC> {
  static void Close(Handle h) { DeleteDC(h); }
};
using UniqueMemoryDc = UniqueResource<MemoryDcTraits>;

// The crypto API's messages, certificate stores and contexts, and hash objects.
struct CryptMsgTraits : NullEmptyTraits<HCRYPTMSG> {
  static void Close(Handle h) { CryptMsgClose(h); }
};
using UniqueCryptMsg = UniqueResource<CryptMsgTraits>;

struct CertStoreTraits : NullEmptyTraits<HCERTSTORE> {
  static void Close(Handle h) { CertCloseStore(h, 0); }
};
using UniqueCertStore = UniqueResource<CertStoreTraits>;

struct CertContextTraits : NullEmptyTraits<PCCERT_CONTEXT> {
  static void Close(Handle h) { CertFreeCertificateContext(h); }
};
using UniqueCertContext = UniqueResource<CertContextTraits>;

struct BcryptAlgorithmTraits : NullEmptyTraits<BCRYPT_ALG_HANDLE> {
  static void Close(Handle h) { BCryptCloseAlgorithmProvider(h, 0); }
};
using UniqueBcryptAlgorithm = UniqueResource<BcryptAlgorithmTraits>;

struct BcryptHashTraits : NullEmptyTraits<BCRYPT_HASH_HANDLE> {
  static void Close(Handle h) { BCryptDestroyHash(h); }
};
using UniqueBcryptHash = UniqueResource<BcryptHashTraits>;

// Kinds given back to whom they were taken from (a DC to its window, a selection to its DC): the
// handle is a pair, and the owner class gives out the part callers use.

struct WindowDcTraits {
  struct Handle {
    HWND window;
    HDC dc;
  };
  static Handle Invalid() { return {nullptr, nullptr}; }
  static bool IsValid(const Handle& h) { return h.dc != nullptr; }
  static void Close(const Handle& h) { ReleaseDC(h.window, h.dc); }
};
// A device context obtained with GetDC, released to its window (null: the screen).
class WindowDc : public UniqueResource<WindowDcTraits> {
 public:
  explicit WindowDc(HWND hwnd) : UniqueResource({hwnd, GetDC(hwnd)}) {}
  HDC Get() const { return UniqueResource::Get().dc; }
};

struct PaintDcTraits {
  struct Handle {
    HWND window;
    PAINTSTRUCT paint;
  };
  static Handle Invalid() { return {nullptr, {}}; }
  static bool IsValid(const Handle& h) { return h.window != nullptr; }
  static void Close(const Handle& h) { EndPaint(h.window, &h.paint); }
};
// BeginPaint / EndPaint around one WM_PAINT.
class PaintDc : public UniqueResource<PaintDcTraits> {
 public:
  explicit PaintDc(HWND hwnd) : UniqueResource(Begin(hwnd)) {}
  HDC Get() const { return UniqueResource::Get().paint.hdc; }

 private:
  static Handle Begin(HWND hwnd) {
    Handle painting{hwnd, {}};
    BeginPaint(hwnd, &painting.paint);
    return painting;
  }
};

struct SelectionTraits {
  struct Handle {
    HDC dc;
    HGDIOBJ previous;
  };
  static Handle Invalid() { return {nullptr, nullptr}; }
  static bool IsValid(const Handle& h) { return h.previous != nullptr; }
  static void Close(const Handle& h) { SelectObject(h.dc, h.previous); }
};
// Selects an object into a DC for the lifetime of this value; the previous one is put back.
class SelectedObject : public UniqueResource<SelectionTraits> {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : UniqueResource({dc, SelectObject(dc, object)}) {}
};

struct SavedDcStateTraits {
  struct Handle {
    HDC dc;
    int saved;
  };
  static Handle Invalid() { return {nullptr, 0}; }
  static bool IsValid(const Handle& h) { return h.saved != 0; }
  static void Close(const Handle& h) { RestoreDC(h.dc, h.saved); }
};
// Saves a DC's state (viewport origin, selections) and restores it on scope exit.
class SavedDcState : public UniqueResource<SavedDcStateTraits> {
 public:
  explicit SavedDcState(HDC dc) : UniqueResource({dc, SaveDC(dc)}) {}
};

struct ClipboardTraits {
  using Handle = bool;  // whether this thread opened it
  static Handle Invalid() { return false; }
  static bool IsValid(Handle open) { return open; }
  static void Close(Handle) { CloseClipboard(); }
};
// The clipboard, opened for one operation.
class OpenedClipboard : public UniqueResource<ClipboardTraits> {
 public:
  explicit OpenedClipboard(HWND owner) : UniqueResource(OpenClipboard(owner) != FALSE) {}
};
