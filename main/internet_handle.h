#pragma once
// Owner for WinINet handles: now one of the handle owners in shared/handles.h.
#include "shared/handles.h"
