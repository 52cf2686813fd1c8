#include "platform/ui/Paint.h"

#include "platform/ui/Core.h"

using namespace ui;

BOOL TakeUpdateRegion(HWND hwnd, std::vector<RECT>* rects, LPRECT bounds, BOOL* erase)
{
    Guard lock(Mutex());
    Window* window = Find(hwnd);
    if (!window)
        return FALSE;
    if (rects)
        *rects = window->update.Rects();
    if (bounds)
        *bounds = window->update.Bounds();
    if (erase)
        *erase = window->erase ? TRUE : FALSE;
    window->update.Clear();
    window->erase = false;
    return TRUE;
}
