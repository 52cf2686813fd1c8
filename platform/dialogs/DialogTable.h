// Dialog templates as control tables in code. A program registers the table of each
// template id it uses; `CDialog` finds it by that id. Positions and sizes are in dialog
// units: a horizontal unit is a quarter of the template font's average character width, a
// vertical unit an eighth of its height (the base units).
#pragma once

#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

struct DIALOGITEM {
    std::string className;  // "Button", "Edit", "Static", "ComboBox", "SysTreeView32", ...
    std::string text;       // Windows-1252
    int id = -1;            // -1: a control nobody addresses (a group box)
    DWORD style = 0;        // WS_CHILD is always added; WS_VISIBLE as given
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::vector<std::string> initialData;  // combo boxes: the items added at creation
};

struct DIALOGTABLE {
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    std::string fontName = "MS Sans Serif";
    int pointSize = 8;
    std::vector<DIALOGITEM> items;
};

// The maker is called each time a dialog of that id is made, so a table may take data
// that is read at run time (a combo box's items). A second registration replaces the first.
typedef DIALOGTABLE (*DIALOGTABLEMAKER)();
void RegisterDialogTable(UINT id, DIALOGTABLEMAKER maker);
// False when no table has that id.
bool FindDialogTable(UINT id, DIALOGTABLE& table);

// Base units of a template font (average character width and height in pixels), with the
// font's face mapped as the layer maps faces ("MS Sans Serif", "Helv" and "Arial" to the
// metric-compatible Debian face).
SIZE DialogBaseUnits(const std::string& fontName, int pointSize);
// Dialog units to pixels with base units: x * cx / 4, y * cy / 8, rounded as Windows does.
RECT DialogUnitsToPixels(const RECT& units, SIZE baseUnits);
// The Debian face the layer uses for a face name of the templates.
std::string MapDialogFaceName(const std::string& faceName);
