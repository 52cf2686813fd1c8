// Loading a screen from its description file, and freeing what the loaders made.
#include <algorithm>
#include <cstdio>

#include "app/Screen.h"
#include "app/ScreenTable.h"
#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/IniReader.h"
#include "app/services/Trace.h"
#include "content/CurrentPlace.h"
#include "content/History.h"
#include "content/Tables.h"
#include "display/Animation.h"
#include "display/AnimationButton.h"
#include "display/ImageButton.h"
#include "display/ImageMenu.h"
#include "display/Medium.h"
#include "img/PixelAccess.h"

namespace {

const int kLowerCase = 1;

CString ReadText(CIniReader& ini, const CString& section, const char* key, bool* present = nullptr)
{
    CString value;
    const bool found = ini.ReadString(section, key, value, "", kLowerCase);
    if (present)
        *present = found;
    return value;
}

int ReadNumber(CIniReader& ini, const CString& section, const char* key, int defaultValue, bool* present = nullptr)
{
    int value = defaultValue;
    const bool found = ini.ReadInt(section, key, value, defaultValue);
    if (present)
        *present = found;
    return value;
}

// Positions and sizes of the design space: far beyond any screen they mean nothing more,
// and scaling or adding them must not overflow.
const int kDesignLimit = 4 * 1024;

int ToDesign(int value)
{
    return std::clamp(value, -kDesignLimit, kDesignLimit);
}

int ReadDesignNumber(CIniReader& ini, const CString& section, const char* key, bool* present = nullptr)
{
    return ToDesign(ReadNumber(ini, section, key, 0, present));
}

// Rates, frames per row and periods divide: below 1 they count as 1.
int AtLeastOne(int value)
{
    return value < 1 ? 1 : value;
}

// Four integers separated by blanks; fewer count as none.
bool ReadFourNumbers(const CString& text, int* a, int* b, int* c, int* d)
{
    if (text.IsEmpty())
        return false;
    if (std::sscanf(text, "%d %d %d %d", a, b, c, d) != 4)
        return false;
    for (int* value : {a, b, c, d})
        *value = ToDesign(*value);
    return true;
}

CString Numbered(const char* section, int n)
{
    CString name;
    name.Format("%s#%d", section, n);
    return name;
}

}  // namespace

BOOL CScreen::LoadScreen()
{
    CIniReader ini(m_directory + "\\" + m_name);
    BOOL ok = LoadVocabulary(ini);
    if (ok)
        ok = ok && LoadMusic(ini);
    if (ok)
        ok = ok && LoadClickableWords(ini);
    if (ok)
        LoadBackground(ini);
    if (ok)
        ok = ok && LoadImages(ini);
    if (ok)
        ok = ok && LoadAnimations(ini);
    if (ok)
        ok = ok && LoadMenu(ini);
    if (ok)
        ok = ok && LoadButtons(ini);
    if (ok)
        ok = ok && LoadBackgroundAnimations(ini);

    // The gauge and the quit window last until the screen is destroyed: a second load
    // keeps the ones it has.
    if (m_kind == SCREEN_GAME && !m_pGauge)
        m_pGauge = MakeScreen("Jauge", this, SCREEN_GAUGE, "Jauge", "");
    if (m_kind == SCREEN_WORLD && !m_pExit && GetScreenClassHooks().makeQuitWindow)
        m_pExit = GetScreenClassHooks().makeQuitWindow(this);

    if ((m_kind == SCREEN_GAME || m_kind == SCREEN_GAUGE) && m_pMenu) {
        static const PFN_BUTTONHANDLER kLevelHandlers[3] = {&CScreen::OnLevel1, &CScreen::OnLevel2,
                                                            &CScreen::OnLevel3};
        for (int n = 1; n <= 3; ++n) {
            CString name;
            name.Format("Level%d", n);
            CImageButton* button =
                new CImageButton(m_pMenu, GetDataPath(AREA_COMMON, "##", ""), name, 0, 0, 0, 4, 0, 1);
            AddMenuButton(button);
            m_levelButtons[n - 1] = button;
            AddButtonHandler(BUTTON_NOTIFY_CLICK, button->GetId(), kLevelHandlers[n - 1]);
            button->SetMode(1);
            button->JoinGroup(m_levelButtons[0]);
        }
        // The game is this screen, or for a gauge the game that owns it.
        const CScreen* game = m_kind == SCREEN_GAUGE && m_pOwner ? m_pOwner : this;
        int level = g_history.GetLastLevel(g_currentPlace, GetExerciseId(game->GetName()));
        // A stored level outside the three buttons counts as the first.
        if (level < 1 || level > 3)
            level = 1;
        m_levelButtons[level - 1]->SetState(3, TRUE);
        m_level = level;
    }

    if (m_pMenu && m_kind != SCREEN_GAUGE) {
        ++m_lastButtonId;
        CImageButton* help =
            new CImageButton(m_pMenu, GetDataPath(AREA_COMMON, "##", ""), "Help", 0, 0, WORD(m_lastButtonId), 3, 0, 1);
        AddMenuButton(help);
        AddButtonCommand(BUTTON_NOTIFY_CLICK, WORD(m_lastButtonId), "help");
    }

    if (ok)
        ok = ok && Load();
    // A kind that reads its layout from a folder is nothing without its file: the load
    // fails, so that the screen the child came from stays instead of a dead one. The
    // credits have no folder and no file.
    if (ok && !m_directory.IsEmpty() && !ini.Exists()) {
        TOVI_TRACE(1, "Screen %s has no description file %s", static_cast<LPCSTR>(m_name),
                   static_cast<LPCSTR>(ini.GetPath()));
        ok = FALSE;
    }
    m_loaded = ok ? 1 : 0;
    return ok;
}

BOOL CScreen::LoadMusic(CIniReader& ini)
{
    const CString file = ReadText(ini, "MUSIC", "FILE");
    if (!file.IsEmpty())
        m_music = GetScreenPath("_Music", file);
    return TRUE;
}

BOOL CScreen::LoadClickableWords(CIniReader& ini)
{
    if (m_kind != SCREEN_PLACE || m_clickableWords.GetSize() > 0)
        return TRUE;
    for (int n = 1;; ++n) {
        CString wordKey;
        CString valueKey;
        wordKey.Format("Word%d", n);
        valueKey.Format("Value%d", n);
        bool wordPresent = false;
        bool valuePresent = false;
        const CString word = ReadText(ini, "ClickableWords", wordKey, &wordPresent);
        const int value = ReadNumber(ini, "ClickableWords", valueKey, 0, &valuePresent);
        if (!wordPresent && !valuePresent)
            break;
        m_clickableWords.Add(word);
        m_clickableValues.Add(value);
    }
    return TRUE;
}

BOOL CScreen::LoadBackground(CIniReader& ini)
{
    if (m_pBackground || m_pAlpha)
        return TRUE;
    m_backgroundFile = ReadText(ini, "BACKGROUND", "FILE");
    CImage* background = new CImage();
    if (!background->Load(GetScreenPath("_Image", m_backgroundFile), 0, 0, 0, false, 1, 1, 1)) {
        delete background;
        return m_pBackground != nullptr;
    }
    m_pBackground = background;
    // The screen made the background, so it frees it, whether or not the zones load.
    m_ownsBackground = 1;
    if (m_kind == SCREEN_PLACE) {
        CImage* zones = new CImage();
        zones->SetScaleMode(0);
        if (!zones->Load(GetScreenPath("_Image", m_name + "Alpha"), 0, 0, 0, false, 1, 1, 1)) {
            delete zones;
            return FALSE;
        }
        m_pAlpha = zones;
        ImgBitmap* bitmap = m_pAlpha->GetImg(0);
        m_pAlphaAccessor = bitmap ? bitmap->CreatePixelAccessor() : nullptr;
    }
    return m_pBackground != nullptr;
}

BOOL CScreen::LoadImages(CIniReader& ini)
{
    for (int n = 1;; ++n) {
        const CString section = Numbered("IMAGE", n);
        bool present = false;
        const CString file = ReadText(ini, section, "FILE", &present);
        if (!present)
            break;
        const int x = ReadDesignNumber(ini, section, "X");
        const int y = ReadDesignNumber(ini, section, "Y");
        AddImage(new CImage(file, x, y, 2, false, 1, 1, 1), 0);
    }
    return TRUE;
}

BOOL CScreen::LoadAnimations(CIniReader& ini)
{
    for (int n = 1;; ++n) {
        const CString section = Numbered("ANIMATION", n);
        bool present = false;
        const CString file = ReadText(ini, section, "FILE", &present);
        if (!present)
            break;
        const int x = ReadDesignNumber(ini, section, "X");
        const int y = ReadDesignNumber(ini, section, "Y");
        const int frames = ReadNumber(ini, section, "FRAMES", 1);
        const int framesPerRow = AtLeastOne(ReadNumber(ini, section, "FRAMESX", 1));
        const int rate = AtLeastOne(ReadNumber(ini, section, "RATE", 10));
        // SCRIPT and SOUND are read and left unapplied.
        ReadText(ini, section, "SCRIPT");
        ReadText(ini, section, "SOUND");
        AddAnimationObject(new CAnimation(file, x, y, frames, framesPerRow, rate, 2, 1, 1), 0);
    }
    return TRUE;
}

BOOL CScreen::LoadMenu(CIniReader& ini)
{
    bool present = false;
    const CString file = ReadText(ini, "MENU", "FILE", &present);
    if (!present)
        return TRUE;
    const CString modeWord = ReadText(ini, "MENU", "MODE");
    BOOL result = TRUE;
    int mode = 1;
    if (modeWord == "horizontal") {
        mode = 0;
    } else if (modeWord == "vertical") {
        mode = 1;
    } else if (modeWord == "diagonal") {
        mode = 2;
    } else if (modeWord == "fading") {
        mode = 3;
    } else {
        result = FALSE;
    }
    const CString soundIn = ReadText(ini, "MENU", "SOUNDIN");
    const CString soundOut = ReadText(ini, "MENU", "SOUNDOUT");
    switch (GetCurrentWorld()) {
    case 1:
        m_pMenu = new CImageMenu(this, file, mode, soundIn, soundOut, 0, 5, 5, 0, 0);
        break;
    case 2:
        m_pMenu = new CImageMenu(this, file, mode, soundIn, soundOut, 1, 0, 0, 0, 10);
        break;
    case 3:
        m_pMenu = new CImageMenu(this, file, mode, soundIn, soundOut, 0, 5, 5, 10, 0);
        break;
    default:
        break;
    }
    return result;
}

BOOL CScreen::LoadButtons(CIniReader& ini)
{
    BOOL result = TRUE;
    for (int n = 1;; ++n) {
        const CString section = Numbered("BUTTON", n);
        bool present = false;
        const CString type = ReadText(ini, section, "TYPE", &present);
        if (!present)
            break;
        const WORD id = WORD(n + 1);
        const int x = ReadDesignNumber(ini, section, "X");
        const int y = ReadDesignNumber(ini, section, "Y");
        const CString down = ReadText(ini, section, "LEFTBUTTONDOWN");
        const CString up = ReadText(ini, section, "LEFTBUTTONUP");
        CImageButton* created = nullptr;

        if (type == "rectangle") {
            const int width = ReadDesignNumber(ini, section, "WIDTH");
            const int height = ReadDesignNumber(ini, section, "HEIGHT");
            created = AddButton(new CImageButton(this, width, height, x, y, id));
        } else if (type == "image" || type == "animation") {
            const CString file = ReadText(ini, section, "FILE");
            CString directory = ReadText(ini, section, "DIR");
            if (directory == "place")
                directory = GetPlacePath("##", "");
            bool inMenu = false;
            ini.ReadBool(section, "MENU", inMenu, false);
            if (type == "image") {
                const int states = ReadNumber(ini, section, "STATES", 3);
                if (inMenu && m_pMenu) {
                    created = AddMenuButton(new CImageButton(m_pMenu, directory, file, 0, 0, id, short(states), 0, 1));
                } else if (!inMenu) {
                    created = AddButton(new CImageButton(this, directory, file, x, y, id, short(states), 0, 0));
                }
            } else {
                const int frames = ReadNumber(ini, section, "FRAMES", 1);
                const int framesPerRow = AtLeastOne(ReadNumber(ini, section, "FRAMESX", 1));
                const int rate = AtLeastOne(ReadNumber(ini, section, "RATE", 10));
                const CString script = ReadText(ini, section, "SCRIPT");
                const CString sound = ReadText(ini, section, "SOUND");
                CRect control;
                const bool hasControl = ReadFourNumbers(ReadText(ini, section, "CONTROLRECT"), &control.left,
                                                        &control.top, &control.right, &control.bottom);
                int zoneX = 0;
                int zoneY = 0;
                int zoneWidth = 0;
                int zoneHeight = 0;
                const bool hasZone =
                    ReadFourNumbers(ReadText(ini, section, "ANIMZONE"), &zoneX, &zoneY, &zoneWidth, &zoneHeight);
                if (inMenu && m_pMenu) {
                    CAnimationButton* button = new CAnimationButton(m_pMenu, directory, file, x, y, frames,
                                                                    framesPerRow, rate, id, 2, 1, nullptr);
                    AddMenuButton(button);
                            button->SetScript(script);
                    created = button;
                } else if (!inMenu) {
                    CAnimationButton* button = new CAnimationButton(this, directory, file, x, y, frames, framesPerRow,
                                                                    rate, id, 2, 0, hasControl ? &control : nullptr);
                    AddButton(button);
                    button->SetScript(script);
                    if (!sound.IsEmpty())
                        button->SetHoverSound(CMedium::MakeHardDiskPath(sound), TRUE);
                    if (hasZone) {
                        CPoint point(zoneX, zoneY);
                        CSize size(zoneWidth, zoneHeight);
                        CMedium::ScalePoint(&point);
                        CMedium::ScaleSize(&size);
                        button->MoveWindow(point.x, point.y, size.cx, size.cy, FALSE);
                    }
                    created = button;
                }
            }
        } else {
            result = FALSE;
            continue;
        }

        if (created) {
            if (!down.IsEmpty())
                AddButtonCommand(BUTTON_NOTIFY_PRESS, id, down);
            if (!up.IsEmpty())
                AddButtonCommand(BUTTON_NOTIFY_CLICK, id, up);
        }
    }
    return result;
}

BOOL CScreen::LoadBackgroundAnimations(CIniReader& ini)
{
    for (int n = 1;; ++n) {
        const CString section = Numbered("BACKGROUNDANIMATIONS", n);
        bool hasFile = false;
        bool hasX = false;
        bool hasY = false;
        bool hasFrames = false;
        bool hasScript = false;
        const CString file = ReadText(ini, section, "FILE", &hasFile);
        const int x = ReadDesignNumber(ini, section, "X", &hasX);
        const int y = ReadDesignNumber(ini, section, "Y", &hasY);
        const int frames = ReadNumber(ini, section, "FRAMES", 0, &hasFrames);
        const int framesPerRow = AtLeastOne(ReadNumber(ini, section, "FRAMESX", 1));
        const int rate = AtLeastOne(ReadNumber(ini, section, "RATE", 10));
        const CString script = ReadText(ini, section, "SCRIPT", &hasScript);
        const int period = AtLeastOne(ReadNumber(ini, section, "PERIOD", 2));
        const CString sound = ReadText(ini, section, "SOUND");
        if (!hasFile || !hasX || !hasY || !hasFrames || !hasScript)
            break;
        CAnimation* animation = new CAnimation(file, x, y, frames, framesPerRow, rate, 2, 1, 1);
        animation->SetScript(script);
        if (!sound.IsEmpty())
            animation->SetSound(GetScreenPath("_Sound", sound));
        AddAnimation(animation);
        m_backgroundAnimations.Add(BackgroundAnimation{animation, period});
    }
    return TRUE;
}

BOOL CScreen::UnloadBackground()
{
    if (!m_pBackground)
        return TRUE;
    if (m_ownsBackground) {
        delete m_pBackground;
        m_pBackground = nullptr;
        m_ownsBackground = 0;
    }
    return m_pBackground == nullptr;
}

BOOL CScreen::Unload()
{
    // A load that failed keeps what it made until here: it is freed, and the screen
    // still answers that it was not loaded.
    if (!m_loaded) {
        FreeLoaded();
        UnloadBackground();
        return FALSE;
    }
    BOOL result = UnloadSpecific();
    FreeLoaded();
    // Both run: the background is freed whatever the class answered.
    const BOOL background = UnloadBackground();
    result = result || background;
    m_loaded = 0;
    return result;
}

void CScreen::FreeLoaded()
{
    POSITION position = m_images.GetStartPosition();
    while (position) {
        WORD id = 0;
        CImage* picture = nullptr;
        m_images.GetNextAssoc(position, id, picture);
        delete picture;
    }
    m_images.RemoveAll();

    position = m_animationMap.GetStartPosition();
    while (position) {
        WORD id = 0;
        CAnimation* animation = nullptr;
        m_animationMap.GetNextAssoc(position, id, animation);
        RemoveAnimation(animation);
        delete animation;
    }
    m_animationMap.RemoveAll();

    position = m_buttons.GetStartPosition();
    while (position) {
        WORD id = 0;
        CImageButton* button = nullptr;
        m_buttons.GetNextAssoc(position, id, button);
        if (button->GetAnimation())
            RemoveAnimation(button->GetAnimation());
        delete button;
    }
    m_buttons.RemoveAll();

    position = m_buttonActions.GetStartPosition();
    while (position) {
        WORD event = 0;
        CButtonActionMap* actions = nullptr;
        m_buttonActions.GetNextAssoc(position, event, actions);
        POSITION inner = actions->GetStartPosition();
        while (inner) {
            WORD id = 0;
            CButtonAction* action = nullptr;
            actions->GetNextAssoc(inner, id, action);
            delete action;
        }
        delete actions;
    }
    m_buttonActions.RemoveAll();

    for (INT_PTR i = 0; i < m_backgroundAnimations.GetSize(); ++i) {
        CAnimation* animation = m_backgroundAnimations[i].animation;
        if (animation) {
            RemoveAnimation(animation);
            delete animation;
        }
    }
    m_backgroundAnimations.RemoveAll();

    // The menu deletes its items; their face animations must not stay in the list the
    // timer steps.
    if (m_pMenu) {
        for (int i = 0; i < m_pMenu->GetItemCount(); ++i) {
            if (m_pMenu->GetItem(i) && m_pMenu->GetItem(i)->GetAnimation())
                RemoveAnimation(m_pMenu->GetItem(i)->GetAnimation());
        }
    }
    delete m_pMenu;
    m_pMenu = nullptr;
    m_levelButtons[0] = m_levelButtons[1] = m_levelButtons[2] = nullptr;
}
