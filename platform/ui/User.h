// Everything of platform/ui that Windows-shaped code calls: windows, messages, timers,
// input, cursors and message boxes. Start-up and tests also use Desktop.h.
#pragma once

#include "platform/ui/Cursor.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
