// The UI driver in one include: tests act on the programs under test as a user would.
#pragma once

#include "driver/clipboard.h"
#include "driver/dialog.h"
#include "driver/files.h"
#include "driver/input.h"
#include "driver/listview.h"
#include "driver/menu.h"
#include "driver/png.h"
#include "driver/process.h"
#include "driver/remote_buffer.h"
#include "driver/save_dialog.h"
#include "driver/screenshot.h"
#include "driver/text_extent.h"
#include "driver/wait.h"
#include "driver/window.h"
