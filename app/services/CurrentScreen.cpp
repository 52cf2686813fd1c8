#include "app/services/CurrentScreen.h"

namespace {

CString s_currentScreenName;

}  // namespace

CString GetCurrentScreenName()
{
    return s_currentScreenName;
}

void SetCurrentScreenName(const CString& name)
{
    s_currentScreenName = name;
}
