// The screen object: construction, the kind table, registration of pictures, animations,
// buttons, button actions and command words, and the paths inside the screen's folders.
#include "app/Screen.h"

#include "app/ChangeCD.h"
#include "app/DrawingHelpers.h"
#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "content/CurrentPlace.h"
#include "content/MascotManager.h"
#include "content/Tables.h"
#include "display/AnimationButton.h"
#include "display/DirectDraw.h"
#include "display/ImageButton.h"
#include "display/ImageMenu.h"
#include "display/Medium.h"
#include "img/PixelAccess.h"

IMPLEMENT_DYNAMIC(CScreen, CWnd)

CScreen* g_pCurrentScreen = nullptr;

namespace {

// The map blocks of the screen's tables.
const int kMapBlockSize = 10;

PFN_MASCOTEVENT s_mascotEventHandler = nullptr;

void StartScreenTimers(CScreen* screen)
{
    if (screen)
        screen->StartTimers(0);
}

const MascotScreenHooks kMascotHooks = {&StartScreenTimers, &PlayScreenTransition};

}  // namespace

void SetMascotEventHandler(PFN_MASCOTEVENT handler)
{
    s_mascotEventHandler = handler;
}

BOOL ReportMascotEvent(CScreen* screen, CString topic, int event, int level, int kind, int score)
{
    if (s_mascotEventHandler)
        return s_mascotEventHandler(screen, topic, event, level, kind, score);
    return g_mascotManager.Intervene(screen, topic, event, level, kind, score);
}

void InstallMascotScreenHooks()
{
    CMascotManager::SetScreenHooks(&kMascotHooks);
}

CScreen::CScreen(CScreen* owner, int kind, CString name, CString text)
    : m_pSignalization(nullptr),
      m_visible(0),
      m_lastTick(0),
      m_levelButtons{nullptr, nullptr, nullptr},
      m_kind(kind),
      m_name(name),
      m_loaded(0),
      m_transition(0),
      m_pGauge(nullptr),
      m_pExit(nullptr),
      m_pChangeCD(nullptr),
      m_pBackground(nullptr),
      m_pAlpha(nullptr),
      m_ownsBackground(0),
      m_pAlphaAccessor(nullptr),
      m_lastImageId(0),
      m_images(kMapBlockSize),
      m_lastAnimationId(0),
      m_animationMap(kMapBlockSize),
      m_lastButtonId(0),
      m_buttons(kMapBlockSize),
      m_buttonActions(kMapBlockSize),
      m_pMenu(nullptr),
      m_gameTimerId(0),
      m_gameTimerElapse(1000),
      m_clickedZone(0),
      m_commands(kMapBlockSize),
      m_pOwner(nullptr),
      m_listenWords(name),
      m_listenTranscriptions(name),
      m_level(1),
      m_subLevel(1),
      m_started(1),
      m_levelChosen(0),
      m_clickBusy(false),
      m_soundTimer(0),
      m_animationTimer(0),
      m_backgroundTickPending(false)
{
    (void)text;
    if (g_pRecognizer)
        g_pRecognizer->SetListener(nullptr);
    m_directory = GetScreenDirectory(kind, name);

    const LPCTSTR className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, nullptr, nullptr, nullptr);
    if (CreateEx(0, className, name, WS_POPUP, 0, 0, GetScreenWidth(), GetScreenHeight(), nullptr, nullptr))
        m_pOwner = owner;

    m_pSignalization = new CImage(GetDataPath(AREA_COMMON, "_Image", "Signalization"), 50, 742, 2, true, 1, 1, 1);

    RegisterCommand("Play", &CScreen::GoToCommand);
    RegisterCommand("Stop", &CScreen::GoBackCommand);
    RegisterCommand("Help", &CScreen::OnHelp);
    RegisterCommand("Exit", &CScreen::OnExit);
}

CScreen::~CScreen()
{
    CScreen::StopAll(1);
    CScreen::Unload();
    // A load that failed part-way left what it made; the screen owns it all the same.
    FreeLoaded();
    CScreen::StopGameTimer();
    if (g_pRecognizer)
        g_pRecognizer->SetListener(nullptr);

    delete m_pAlphaAccessor;
    m_pAlphaAccessor = nullptr;
    delete m_pAlpha;
    m_pAlpha = nullptr;
    delete m_pGauge;
    m_pGauge = nullptr;
    delete m_pExit;
    m_pExit = nullptr;
    delete m_pChangeCD;
    m_pChangeCD = nullptr;
    delete m_pSignalization;
    m_pSignalization = nullptr;
    if (g_pCurrentScreen == this)
        g_pCurrentScreen = nullptr;
    DestroyWindow();
}

CString CScreen::GetScreenDirectory(int kind, CString name)
{
    const CString hardDisk = CMedium::MakeHardDiskPath("\\");
    const CString main = CMedium::MakeMainPath("\\");
    switch (kind) {
    case SCREEN_WORLD:
    case SCREEN_PLACE: {
        const CString world = GetWorldFolder(GetCurrentWorld());
        if (name == world)
            return hardDisk + name;
        return hardDisk + world + "\\" + name;
    }
    case SCREEN_EXERCISEMENU:
    case SCREEN_GAUGE:
        return main + "Exercise";
    case SCREEN_GAME:
        return main + "Exercise\\" + name;
    case SCREEN_LESSON:
        return CMedium::MakeLessonPath("\\") + "Lesson";
    case SCREEN_KARAOKE:
        return main + "Karaoke";
    case SCREEN_IDENTIFICATION:
        return hardDisk + "Identification";
    case SCREEN_INTRODUCTION:
        return hardDisk + "Introduction";
    case SCREEN_SUMMARY:
        return main + "Summary";
    case SCREEN_DICTIONARYINDEX:
    case SCREEN_DICTIONARY:
    case SCREEN_STUDIO:
        return main + "Dictionnary";
    default:
        return "";
    }
}

CString CScreen::GetScreenPath(CString kind, CString name) const
{
    if (kind == "##")
        return m_directory;
    return m_directory + "\\" + kind + "\\" + name;
}

CString CScreen::GetPlacePath(CString kind, CString name)
{
    const CString folder = CMedium::MakeHardDiskPath("\\") + GetWorldFolder(GetCurrentWorld()) + "\\" +
                           GetPlaceName(g_currentPlace);
    if (kind == "##")
        return folder;
    return folder + "\\" + kind + "\\" + name;
}

void CScreen::ResetTick()
{
    m_lastTick = GetTickCount();
}

CImage* CScreen::AddImage(CImage* picture, short id)
{
    if (!picture)
        return picture;
    if (id == 0)
        id = short(m_lastImageId + 1);
    CImage* replaced = nullptr;
    // An object stored again under its id replaces the old one, which nothing else reaches.
    if (m_images.Lookup(WORD(id), replaced) && replaced != picture)
        delete replaced;
    m_images.SetAt(WORD(id), picture);
    if (id > m_lastImageId)
        m_lastImageId = id;
    return picture;
}

CAnimation* CScreen::AddAnimationObject(CAnimation* animation, short id)
{
    if (!animation)
        return animation;
    if (id == 0)
        id = short(m_lastAnimationId + 1);
    CAnimation* replaced = nullptr;
    if (m_animationMap.Lookup(WORD(id), replaced) && replaced != animation) {
        RemoveAnimation(replaced);
        delete replaced;
    }
    m_animationMap.SetAt(WORD(id), animation);
    if (id > m_lastAnimationId)
        m_lastAnimationId = id;
    AddAnimation(animation);
    return animation;
}

CImageButton* CScreen::AddButton(CImageButton* button)
{
    if (!button)
        return button;
    short id = short(button->GetId());
    if (id == 0) {
        id = short(m_lastButtonId + 1);
        button->SetId(WORD(id));
    }
    CImageButton* replaced = nullptr;
    if (m_buttons.Lookup(WORD(id), replaced) && replaced != button) {
        if (replaced->GetAnimation())
            RemoveAnimation(replaced->GetAnimation());
        delete replaced;
    }
    m_buttons.SetAt(WORD(id), button);
    if (id > m_lastButtonId)
        m_lastButtonId = id;
    AddAnimation(button->GetAnimation());
    return button;
}

CImageButton* CScreen::AddMenuButton(CImageButton* button)
{
    if (!button || !m_pMenu)
        return button;
    short id = short(button->GetId());
    if (id == 0) {
        id = short(m_lastButtonId + 1);
        button->SetId(WORD(id));
    }
    m_pMenu->AddItem(button);
    if (id > m_lastButtonId)
        m_lastButtonId = id;
    AddAnimation(button->GetAnimation());
    return button;
}

namespace {

CButtonActionMap* ActionsFor(CButtonEventMap& events, WORD event)
{
    CButtonActionMap* actions = nullptr;
    if (!events.Lookup(event, actions)) {
        actions = new CButtonActionMap(kMapBlockSize);
        events.SetAt(event, actions);
    }
    return actions;
}

void StoreAction(CButtonActionMap* actions, WORD buttonId, CButtonAction* action)
{
    CButtonAction* replaced = nullptr;
    if (actions->Lookup(buttonId, replaced))
        delete replaced;
    actions->SetAt(buttonId, action);
}

}  // namespace

BOOL CScreen::AddButtonHandler(WORD event, WORD buttonId, PFN_BUTTONHANDLER handler)
{
    StoreAction(ActionsFor(m_buttonActions, event), buttonId, new CButtonAction(handler));
    return TRUE;
}

BOOL CScreen::AddButtonCommand(WORD event, WORD buttonId, CString text)
{
    StoreAction(ActionsFor(m_buttonActions, event), buttonId, new CButtonAction(text));
    return TRUE;
}

BOOL CScreen::RegisterCommand(CString word, PFN_COMMANDHANDLER handler)
{
    word.MakeLower();
    m_commands.SetAt(word, handler);
    return TRUE;
}

void CScreen::AddAnimation(CAnimation* animation)
{
    if (animation)
        m_animations.Add(animation);
}

void CScreen::RemoveAnimation(CAnimation* animation)
{
    for (INT_PTR i = m_animations.GetSize() - 1; i >= 0; --i) {
        if (m_animations[i] == animation)
            m_animations.RemoveAt(i);
    }
}

DWORD CScreen::GetZoneAt(CPoint point)
{
    // No zone picture, or a point outside it, is no zone.
    if (!m_pAlphaAccessor)
        return 0xFF;
    if (!m_pAlphaAccessor->MoveTo(point.x, point.y))
        return 0xFF;
    return m_pAlphaAccessor->GetValue() & 0xFF;
}

void CScreen::OnPanoramaMouseMove(UINT flags, CPoint point)
{
    OnMouseMove(flags, point);
}

void CScreen::OnLevel1()
{
    ChooseLevel(1);
}

void CScreen::OnLevel2()
{
    ChooseLevel(2);
}

void CScreen::OnLevel3()
{
    ChooseLevel(3);
}

void CScreen::ChooseLevel(int level)
{
    CScreen* target = m_kind == SCREEN_GAUGE ? m_pOwner : this;
    if (!target)
        return;
    target->m_level = level;
    target->m_levelChosen = 1;
    target->UpdateSubLevel();
    target->StartRound();
}

BOOL CScreen::Load()
{
    return TRUE;
}

BOOL CScreen::UnloadSpecific()
{
    return TRUE;
}

void CScreen::DrawSpecific()
{
}

void CScreen::StartRound()
{
}

void CScreen::UpdateSubLevel()
{
}

BOOL CScreen::LoadVocabulary(CIniReader& ini)
{
    (void)ini;
    return TRUE;
}
