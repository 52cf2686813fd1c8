// The installer's dialog templates. Texts are those of the templates; the dialogs replace
// most of them with the language module's at run time.
#include "Install/SetupResource.h"
#include "platform/dialogs/CommonControls.h"
#include "platform/dialogs/DialogTable.h"

namespace {

DIALOGITEM Item(const char* className, const char* text, int id, DWORD style, int x, int y, int cx, int cy,
                DWORD exStyle = 0)
{
    DIALOGITEM item;
    item.className = className;
    item.text = text;
    item.id = id;
    item.style = style | WS_VISIBLE;
    item.exStyle = exStyle;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    return item;
}

DIALOGITEM Label(const char* text, int id, int x, int y, int cx, int cy, DWORD style = SS_LEFT)
{
    return Item("Static", text, id, style, x, y, cx, cy);
}

DIALOGITEM Picture(int id, int x, int y, int cx, int cy, DWORD type = SS_BITMAP)
{
    return Item("Static", "", id, type, x, y, cx, cy);
}

DIALOGITEM PushButton(const char* text, int id, int x, int y, int cx, int cy, bool isDefault = false)
{
    return Item("Button", text, id, (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, x, y, cx, cy);
}

DIALOGITEM Radio(const char* text, int id, int x, int y, int cx, int cy, bool first)
{
    return Item("Button", text, id, BS_AUTORADIOBUTTON | WS_TABSTOP | (first ? WS_GROUP : 0), x, y, cx, cy);
}

DIALOGTABLE Message(int cx, int cy, const char* caption)
{
    DIALOGTABLE table;
    table.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    table.cx = cx;
    table.cy = cy;
    table.caption = caption;
    table.fontName = "Helv";
    table.pointSize = 8;
    table.items.push_back(Picture(IDC_ICON_STATIC, 7, 7, 21, 20, SS_ICON));
    return table;
}

DIALOGTABLE Page(const char* caption)
{
    DIALOGTABLE table;
    table.style = WS_CHILD | DS_SETFONT | DS_CONTROL | WS_CAPTION;
    table.cx = 300;
    table.cy = 150;
    table.caption = caption;
    table.items.push_back(Picture(IDC_ICON_STATIC, 7, 7, 21, 20, SS_ICON));
    return table;
}

DIALOGTABLE SetupDialog()
{
    DIALOGTABLE table;
    table.style = WS_POPUP | WS_VISIBLE | WS_SYSMENU;
    table.exStyle = WS_EX_APPWINDOW;
    table.cx = 185;
    table.cy = 93;
    return table;
}

DIALOGTABLE DirExists()
{
    DIALOGTABLE table = Message(252, 94, "Install @s");
    table.items.push_back(Label("The directory chosen already exists. Do you want to replace it?", IDC_DIR_TEXT, 40,
                                10, 205, 48));
    table.items.push_back(PushButton("Yes", IDC_DIR_YES, 70, 70, 50, 14, true));
    table.items.push_back(PushButton("No", IDC_DIR_NO, 132, 70, 50, 14));
    return table;
}

DIALOGTABLE InstallFailed()
{
    DIALOGTABLE table = Message(240, 95, "Installation has failed !");
    table.items.push_back(Label("Installation has failed !", IDC_FAILED_TEXT, 40, 10, 190, 16));
    table.items.push_back(Label("Please refer to the user manual or contact the technical support team.",
                                IDC_MANUAL_TEXT, 40, 30, 190, 34));
    table.items.push_back(PushButton("&Exit", IDC_EXIT, 95, 72, 50, 14, true));
    return table;
}

DIALOGTABLE NoRights()
{
    DIALOGTABLE table = Message(240, 95, "Installation has failed !");
    table.items.push_back(Label("You don't have enough rights to execute @s.", IDC_RIGHTS_TEXT, 40, 10, 190, 16));
    table.items.push_back(Label("Please refer to the user manual or contact the technical support team.",
                                IDC_SUPPORT_TEXT, 40, 30, 190, 34));
    table.items.push_back(PushButton("&Exit", IDC_EXIT, 95, 72, 50, 14, true));
    return table;
}

DIALOGTABLE InstallInterrupted()
{
    DIALOGTABLE table = Message(235, 97, "Interruption de l'installation de @s");
    table.items.push_back(Label("@s n'a pas \xE9t\xE9 correctement install\xE9.", IDC_NOT_INSTALLED_TEXT, 40, 10, 185, 16));
    table.items.push_back(Label("Relance le programme d'installation de @s en ins\xE9rant \xE0 nouveau le CD-ROM dans "
                                "ton lecteur de CD-ROM.",
                                IDC_RETRY_TEXT, 40, 30, 185, 38));
    table.items.push_back(PushButton("&Quitter", IDC_EXIT, 92, 74, 50, 14, true));
    return table;
}

DIALOGTABLE InstallEnd()
{
    DIALOGTABLE table = Message(241, 106, "Fin de l'installation de @s");
    table.items.push_back(Label("Bravo ! Tu as r\xE9ussi \xE0 installer @s sur ton ordinateur.", IDC_BRAVO_TEXT, 40, 10,
                                190, 16));
    table.items.push_back(Label("Ne t'inqui\xE8te pas ! Je vais maintenant installer sur ton ordinateur ce qu'il faut "
                                "pour que tu puisses regarder confortablement tes dessins anim\xE9s. Suis tout "
                                "simplement les instructions !",
                                IDC_NOTICE_TEXT, 40, 30, 190, 48));
    table.items.push_back(PushButton("&OK", IDC_OK, 95, 84, 50, 14, true));
    return table;
}

DIALOGTABLE DiskSpace()
{
    DIALOGTABLE table = Message(252, 94, "Installation de @s");
    table.items.push_back(Label("Vous n'avez pas suffisamment de place libre sur ce disque pour y installer @s.",
                                IDC_SPACE_TEXT, 40, 10, 205, 40));
    table.items.push_back(PushButton("&Ok", IDC_OK, 100, 70, 50, 14, true));
    return table;
}

DIALOGTABLE Welcome()
{
    DIALOGTABLE table = Page("Bienvenue");
    table.items.push_back(Label("Bienvenue  dans l'installation @s !", IDC_WELCOME_TEXT, 40, 10, 250, 20));
    table.items.push_back(Label("Mais d'abord, dis-moi si tu veux apprendre :", IDC_ASK_TEXT, 40, 34, 250, 10));
    table.items.push_back(Picture(IDC_BRITISH_PICTURE, 60, 50, 32, 22));
    table.items.push_back(Radio("Anglais", IDC_BRITISH, 100, 56, 150, 10, true));
    table.items.push_back(Picture(IDC_AMERICAN_PICTURE, 60, 78, 32, 22));
    table.items.push_back(Radio("Am\xE9ricain", IDC_AMERICAN, 100, 84, 150, 10, false));
    table.items.push_back(Label("Quand @s sera install\xE9 sur ton ordinateur, tu pourras ensuite le lancer \xE0 partir "
                                "du menu \"D\xE9marrer/Programmes\".",
                                IDC_START_MENU_TEXT, 40, 110, 250, 30));
    return table;
}

DIALOGTABLE InstallType()
{
    DIALOGTABLE table = Page("Type d'installation");
    table.items.push_back(Label("", IDC_TYPE_INTRO, 35, 4, 258, 26));
    table.items.push_back(Item("Button", "Types d'installation", IDC_TYPE_GROUP, BS_GROUPBOX, 35, 30, 120, 42));
    table.items.push_back(Radio("Standard", IDC_STANDARD, 45, 42, 100, 10, true));
    table.items.push_back(Radio("Personnalis\xE9", IDC_CUSTOM, 45, 56, 100, 10, false));
    table.items.push_back(Label("Espace disque requis:", IDC_REQUIRED_LABEL, 162, 34, 84, 8));
    table.items.push_back(Label("", IDC_REQUIRED, 246, 32, 50, 12, SS_CENTER | SS_SUNKEN));
    table.items.push_back(Label("Espace disque disponible:", IDC_AVAILABLE_LABEL, 162, 52, 84, 8));
    table.items.push_back(Label("", IDC_AVAILABLE, 246, 50, 50, 12, SS_CENTER | SS_SUNKEN));
    table.items.push_back(Label("", IDC_DISC_QUESTION, 35, 76, 230, 18, SS_RIGHT));
    table.items.push_back(Item("Button", "", IDC_DISC_COPY, BS_AUTOCHECKBOX | WS_TABSTOP, 270, 78, 12, 10));
    table.items.push_back(Label("Espace r\xE9serv\xE9 \xE0 tes enregistrements audio :", IDC_RECORDING_QUESTION, 35,
                                100, 178, 10, SS_RIGHT));
    table.items.push_back(Item("Edit", "", IDC_RECORDING, ES_READONLY | ES_NUMBER | ES_RIGHT | WS_BORDER, 216, 98, 46,
                               12));
    table.items.push_back(Item(UPDOWN_CLASS, "", IDC_RECORDING_SPIN,
                               UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS, 252,
                               98, 10, 12));
    table.items.push_back(Label("Mo", IDC_RECORDING_UNIT, 266, 100, 24, 8));
    table.items.push_back(Label("Je vais maintenant copier @s dans le r\xE9pertoire d'installation suivant :",
                                IDC_TARGET_TEXT, 35, 116, 258, 10));
    table.items.push_back(Item("Edit", "", IDC_TARGET, ES_UPPERCASE | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 35,
                               128, 232, 13));
    table.items.push_back(PushButton(">", IDC_BROWSE, 271, 128, 22, 13));
    return table;
}

DIALOGTABLE Summary()
{
    DIALOGTABLE table = Page("R\xE9\x63\x61pitulatif");
    table.items.push_back(Label("*Tu as choisi:", IDC_CHOSEN, 35, 6, 250, 10));
    const int rows[4] = {20, 32, 44, 56};
    const int bullets[4] = {IDC_TYPE_BULLET, IDC_LANGUAGE_BULLET, IDC_RECORDING_BULLET, IDC_DISC_BULLET};
    const int lines[4] = {IDC_TYPE_LINE, IDC_LANGUAGE_LINE, IDC_RECORDING_LINE, IDC_DISC_LINE};
    for (int i = 0; i < 4; ++i) {
        table.items.push_back(Picture(bullets[i], 40, rows[i], 8, 8));
        table.items.push_back(Label("", lines[i], 52, rows[i], 240, 10));
    }
    table.items.push_back(Label("", IDC_COPY_SENTENCE, 35, 74, 258, 10, SS_CENTER));
    table.items.push_back(Label("", IDC_TARGET_LINE, 35, 86, 258, 12, SS_LEFT | SS_SUNKEN));
    table.items.push_back(Label("", IDC_REQUIRED_LINE_LABEL, 35, 106, 120, 8));
    table.items.push_back(Label("", IDC_REQUIRED_LINE, 160, 104, 80, 12, SS_RIGHT | SS_SUNKEN));
    table.items.push_back(Label("", IDC_AVAILABLE_LINE_LABEL, 35, 120, 120, 8));
    table.items.push_back(Label("", IDC_AVAILABLE_LINE, 160, 118, 80, 12, SS_RIGHT | SS_SUNKEN));
    table.items.push_back(PushButton("&Lancer", IDC_INSTALL, 245, 132, 50, 14));
    return table;
}

DIALOGTABLE Copy()
{
    DIALOGTABLE table;
    table.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP;
    table.exStyle = WS_EX_DLGMODALFRAME;
    table.cx = 240;
    table.cy = 46;
    table.items.push_back(Picture(IDC_ICON_STATIC, 7, 7, 21, 20, SS_ICON));
    table.items.push_back(Item(PROGRESS_CLASS, "Progress1", IDC_PROGRESS, WS_BORDER, 35, 28, 198, 10));
    table.items.push_back(Label("Copie des fichiers en cours...\nVeuillez patienter", IDC_COPY_TEXT, 35, 6, 150, 18));
    table.items.push_back(PushButton("Annuler", IDC_CANCEL_COPY, 190, 6, 44, 14));
    DIALOGITEM animation = Picture(IDC_ANIMATION, 35, 26, 198, 14, SS_BITMAP | SS_CENTERIMAGE);
    animation.style &= ~DWORD(WS_VISIBLE);
    table.items.push_back(animation);
    return table;
}

}  // namespace

void RegisterSetupTemplates()
{
    InitCommonControls();
    RegisterDialogTable(IDD_SETUP_DIALOG, SetupDialog);
    RegisterDialogTable(IDD_DIR_EXISTS, DirExists);
    RegisterDialogTable(IDD_INSTALL_FAILED, InstallFailed);
    RegisterDialogTable(IDD_NO_RIGHTS, NoRights);
    RegisterDialogTable(IDD_INSTALL_INTERRUPTED, InstallInterrupted);
    RegisterDialogTable(IDD_INSTALL_END, InstallEnd);
    RegisterDialogTable(IDD_DISK_SPACE, DiskSpace);
    RegisterDialogTable(IDD_WELCOME, Welcome);
    RegisterDialogTable(IDD_TYPE, InstallType);
    RegisterDialogTable(IDD_SUMMARY, Summary);
    RegisterDialogTable(IDD_COPY, Copy);
}
