// Everything of platform/win at once, for units that use much of it.
#pragma once

#include "platform/win/WinTypes.h"
#include "platform/win/Crt.h"
#include "platform/win/Kernel.h"
#include "platform/win/Files.h"
#include "platform/win/Path.h"
#include "platform/win/Profile.h"
#include "platform/win/Module.h"
#include "platform/win/Process.h"
#include "platform/win/Registry.h"
#include "platform/win/CodePage.h"
