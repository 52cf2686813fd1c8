#include "activities/ActivityScreens.h"

#include "activities/Dictionnary.h"
#include "activities/DictionnaryIndex.h"
#include "activities/DictionnaryStudio.h"
#include "activities/Karaoke.h"
#include "activities/LessonMenu.h"
#include "app/ScreenTable.h"

void RegisterActivityScreens()
{
    RegisterScreenClass("lesson", &MakeScreenOf<CLessonMenu>);
    RegisterScreenClass("karaoke", &MakeScreenOf<CKaraoke>);
    RegisterScreenClass("dictionnaryindex", &MakeScreenOf<CDictionnaryIndex>);
    RegisterScreenClass("dictionnary", &MakeScreenOf<CDictionnary>);
    RegisterScreenClass("dictionnarystudio", &MakeScreenOf<CDictionnaryStudio>);
}
