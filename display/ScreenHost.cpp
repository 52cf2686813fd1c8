#include "display/ScreenHost.h"

#include "platform/mfc/Wnd.h"

CScreenHost* FindScreenHost(CWnd* window)
{
    return dynamic_cast<CScreenHost*>(window);
}
