// Vorlek: the window that finds torrents by keyword and saves them to the cloud drive.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <memory>

#include "main/form.h"
#include "shared/wait.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  OleInitialize(nullptr);  // the save dialog and the clipboard want an STA

  std::unique_ptr<Form> form = CreateForm(instance);
  if (!form) return 1;
  if (!RunStartUp(*form)) {
    DestroyWindow(form->window);
    return 0;
  }
  ShowForm(*form);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(form->window, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // The window goes before its Form (a quit posted from elsewhere may leave it standing), so no
  // handler can run on a freed Form; the taskbar list the Form holds is a COM object, released
  // before COM ends.
  if (IsWindow(form->window)) DestroyWindow(form->window);
  form.reset();
  OleUninitialize();
  return int(msg.wParam);
}
