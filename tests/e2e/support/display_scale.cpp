/*
 * Sets the current user's LogPixels for the life of the scope and then puts back what was there.
 * The constructor records the old value, if any, before it writes the new one, and the destructor
 * restores that value or deletes LogPixels when none existed.
 */
#include "support/display_scale.h"

namespace e2e {
namespace {

constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
constexpr wchar_t kLogPixels[] = L"LogPixels";

}  // namespace

ScopedLogPixels::ScopedLogPixels(DWORD dpi) {
  DWORD value = 0, size = sizeof value;
  // A missing or non-DWORD value leaves previous_ empty, so the destructor deletes LogPixels
  // instead of restoring it.
  if (RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels, RRF_RT_REG_DWORD, nullptr, &value, &size) ==
      ERROR_SUCCESS)
    previous_ = value;
  set_ = RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels, REG_DWORD, &dpi, sizeof dpi) == ERROR_SUCCESS;
}

ScopedLogPixels::~ScopedLogPixels() {
  if (previous_) {
    DWORD value = *previous_;
    RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels, REG_DWORD, &value, sizeof value);
  } else {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels);
  }
}

}  // namespace e2e
