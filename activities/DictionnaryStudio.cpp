// The dictionary studio: its layout per world, its set-up and drawing, the recording
// cycle, the two voices' display and the three gauges.
#include "activities/DictionnaryStudio.h"

#include "activities/Avatar.h"
#include "activities/Dictionnary.h"
#include "activities/VoiceTrace.h"
#include "app/ScreenWait.h"
#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "content/CourseLevel.h"
#include "content/History.h"
#include "content/Vocabulary.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/ImageButton.h"
#include "display/Medium.h"
#include "display/Text.h"
#include "media/CtrlStoringFile.h"
#include "media/Recognition.h"
#include "media/SoundChannels.h"
#include "platform/mfc/File.h"

IMPLEMENT_DYNAMIC(CDictionnaryStudio, CScreen)

namespace {

struct Box {
    CPoint at;
    CSize size;
};

struct Layout {
    CRect wordBox, modelArea, childArea, gaugeArea;
    COLORREF waveColour;
    CPoint avatar;
    float avatarScale;
    int heads;
    Box wordPicture, familyPicture;
    CPoint dictionaryAt;
    short dictionaryFrames;
    CPoint childFrameAt, robotFrameAt, playAt, recordAt;
    Box listening;  // a size of 0: the picture's own
    CPoint modelSpiderAt, childSpiderAt;
    AvatarOffsets avatarOffsets;
};

const Layout kLayouts[3] = {
    {CRect(34, 211, 199, 249), CRect(192, 320, 609, 464), CRect(192, 569, 605, 713), CRect(844, 265, 1024, 675),
     RGB(255, 255, 255), {65, 573}, 0.15f, 5, {{34, 39}, {165, 165}}, {{613, 55}, {120, 200}}, {601, 43}, 2,
     {21, 545}, {21, 307}, {257, 68}, {417, 68}, {{856, 87}, {0, 0}}, {608, 337}, {605, 581},
     {{0, 0}, {142, 156}, {177, 224}}},
    {CRect(24, 400, 158, 431), CRect(329, 395, 769, 545), CRect(326, 582, 771, 732), CRect(863, 293, 1004, 605),
     RGB(240, 240, 240), {185, 572}, 0.4f, 5, {{24, 266}, {134, 134}}, {{44, 507}, {85, 95}}, {54, 610}, 3,
     {165, 567}, {192, 376}, {490, 265}, {597, 258}, {{854, 68}, {134, 134}}, {765, 433}, {783, 592},
     {{10, 20}, {76, 23}, {54, 0}}},
    {CRect(164, 166, 457, 196), CRect(71, 332, 491, 470), CRect(71, 567, 491, 712), CRect(648, 91, 868, 713),
     RGB(0, 0, 0), {66, 472}, 0.2f, 8, {{330, 33}, {130, 130}}, {{61, 16}, {158, 158}}, {43, 15}, 2, {61, 467},
     {61, 220}, {309, 211}, {399, 211}, {{202, 202}, {82, 82}}, {0, 0}, {0, 0}, {{0, 0}, {120, -38}, {114, 183}}},
};

const CPoint kHomeAnchor(842, 608);
const Box kBranches[8] = {{{644, 580}, {215, 99}}, {{664, 525}, {184, 92}}, {{679, 466}, {155, 89}},
                          {{689, 410}, {136, 81}}, {{699, 367}, {120, 70}}, {{704, 312}, {110, 66}},
                          {{713, 268}, {92, 56}},  {{718, 227}, {82, 50}}};
// The World's page corner the turned page leaves showing the background.
const CRect kWorldPageCorner(185, 199, 291, 297);

const char* const kVerdicts[6] = {"JaugeBad", "JaugePass", "JaugeOK", "JaugeGood", "JaugeVeryGood", "JaugeExcellent"};
const int kHomeSteps[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 8};
const int kHomeFaces[10] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 5};
const int kClownFaces[8] = {0, 1, 2, 2, 3, 4, 4, 5};
const int kBirdFrames[9] = {0, 1, 2, 2, 3, 3, 4, 4, 5};
const int kSquirrelFrames[9] = {0, 1, 3, 4, 6, 7, 10, 11, 13};

const DWORD kGrowStep = 120;
const DWORD kBlinkTick = 100;
const WORD kListenTimeout = 5000;
const short kGoodNote = 11;
const DWORD kModelRate = 22050;
const DWORD kChildRate = 11025;

int ValidWorld(int world)
{
    return world >= 1 && world <= 3 ? world : 1;
}

CRect Scaled(CRect rect)
{
    CMedium::ScaleRect(&rect);
    return rect;
}

CRect Scaled(const Box& box)
{
    return Scaled(CRect(box.at, box.size));
}

CString Common(const char* kind, const char* name)
{
    return GetDataPath(AREA_COMMON, kind, name);
}

// Black transparent, background kept, frames in one row or stacked.
void LoadPicture(CImage& picture, CString path, CPoint at, int frames = 1, int framesPerRow = 1)
{
    picture.Load(path, at.x, at.y, 2, true, frames, framesPerRow, 1);
}

ULONGLONG FileLength(const CString& path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status) ? status.m_size : 0;
}

}  // namespace

CDictionnaryStudio::CDictionnaryStudio(CScreen* owner, int kind, CString name)
    : CScreen(owner, kind, name, ""),
      m_pDictionaryButton(nullptr),
      m_pRobotArea(nullptr),
      m_pChildArea(nullptr),
      m_pPlayButton(nullptr),
      m_pRecordButton(nullptr),
      m_pFamilyPicture(nullptr),
      m_pWordPicture(nullptr),
      m_gaugeAnchor(0, 0),
      m_clownFaces{},
      m_avatarScale(0),
      m_waveColour(0),
      m_amplitude(0),
      m_modelRate(kModelRate),
      m_childRate(kChildRate),
      m_firstCycle(1),
      m_modelSpiderShown(0),
      m_childSpiderShown(0),
      m_duration(0),
      m_startTick(0),
      m_modelPlaying(0),
      m_childPlaying(0),
      m_tickCount(-1),
      m_shownPoints(0),
      m_shownFirst(0),
      m_lastVerdict(-2)
{
    const Layout& layout = kLayouts[World() - 1];
    m_waveColour = layout.waveColour;
    m_wordBox = Scaled(layout.wordBox);
    m_modelArea = Scaled(layout.modelArea);
    m_childArea = Scaled(layout.childArea);
    m_gaugeArea = Scaled(layout.gaugeArea);
    m_amplitude = float((m_modelArea.bottom - m_modelArea.top) / 65535.0);
    m_recordingBase = GetRecordingFile();
    m_recordingBase = m_recordingBase.Left(m_recordingBase.GetLength() - 4);
    DeleteRecording();
    // A new installation may not have the recordings folder yet.
    CreateDirectoryA(GetRecordingsFolder(), nullptr);
}

CDictionnaryStudio::~CDictionnaryStudio()
{
    if (m_modelPlaying || m_childPlaying)
        StopGameTimer();
    m_modelPlaying = m_childPlaying = 0;
    DeleteRecording();
    if (g_pRecognizer)
        g_pRecognizer->ClearRecordFile();
    delete m_pDictionaryButton;
    delete m_pRobotArea;
    delete m_pChildArea;
    delete m_pPlayButton;
    delete m_pRecordButton;
    delete m_pFamilyPicture;
    delete m_pWordPicture;
}

int CDictionnaryStudio::World() const
{
    return ValidWorld(GetCurrentWorld());
}

CString CDictionnaryStudio::GetRecordingFile()
{
    return CMedium::MakeHardDiskPath("\\_SpeechChild\\DictionnaryStudio.wav");
}

int CDictionnaryStudio::GetGaugeLevel(int world, int note)
{
    if (ValidWorld(world) == 2) {
        const int level = int(note * 8 / 20.0);
        return level > 7 ? 7 : level;
    }
    const int level = note / 2;
    return level >= 10 ? 9 : level;
}

int CDictionnaryStudio::GetGaugeVerdict(int world, int note)
{
    const int level = GetGaugeLevel(world, note);
    switch (ValidWorld(world)) {
    case 2:
        return level <= 1 ? -1 : kClownFaces[level];
    case 3:
        return level <= 0 ? -1 : kBirdFrames[level == 9 ? 8 : level];
    default:
        return level <= 0 ? -1 : kHomeFaces[kHomeSteps[level] + 1];
    }
}

int CDictionnaryStudio::GetWordFontSize(int level, int width)
{
    static const int kSizes[3][3] = {{16, 18, 20}, {18, 20, 24}, {16, 18, 20}};
    if (level < 1 || level > 3)
        return 0;
    return kSizes[level - 1][width == 640 ? 0 : width == 800 ? 1 : 2];
}

void CDictionnaryStudio::DeleteRecording()
{
    const CString file = m_recordingBase + ".wav";
    if (!IsFile(file))
        return;
    CFileStatus status;
    if (CFile::GetStatus(file, status) && (status.m_attribute & CFile::readOnly)) {
        status.m_attribute = BYTE(status.m_attribute & ~CFile::readOnly);
        try {
            CFile::SetStatus(file, status);
        } catch (CFileException* error) {
            error->Delete();
        }
    }
    const ULONGLONG length = FileLength(file);
    // Only what is really gone leaves the stored total.
    if (DeleteFileA(file)) {
        CCtrlStoringFile storing;
        storing.SubtractStoredSize(length);
    }
}

BOOL CDictionnaryStudio::Load()
{
    const int world = World();
    const Layout& layout = kLayouts[world - 1];
    m_avatarAt = layout.avatar;
    m_child = g_history.GetChild();
    m_bodyNames.RemoveAll();
    for (int n = 1; n <= 6; ++n) {
        CString body;
        body.Format("Body%d", n);
        m_bodyNames.Add(body);
    }
    m_avatarScale = layout.avatarScale;
    LoadAvatarPictures(m_child, layout.heads, m_avatarScale, m_body, m_head, m_accessory);

    const CString word = CDictionnary::GetSelectedWord();
    const CString family = CDictionnary::GetCurrentFamily();
    m_pWordPicture = new CImage(g_vocabulary.GetImagePath(word), layout.wordPicture.at.x, layout.wordPicture.at.y, 2,
                                true, 1, 1, 1);
    m_pWordPicture->FitToRect(Scaled(layout.wordPicture));
    m_pFamilyPicture = new CImage(g_vocabulary.GetImagePath(family), layout.familyPicture.at.x,
                                  layout.familyPicture.at.y, 2, false, 1, 1, 1);
    m_pFamilyPicture->FitToRect(Scaled(layout.familyPicture));

    const CString own = GetScreenPath("_Image", "");
    LoadPicture(m_dictionaryPicture, own + "BtnDictionary", layout.dictionaryAt, layout.dictionaryFrames);
    if (world == 3) {
        m_pDictionaryButton = new CImageButton(this, m_directory, "BtnDictionary", layout.dictionaryAt.x,
                                               layout.dictionaryAt.y, WORD(++m_lastButtonId), 2, 1, 0);
    } else {
        CRect area = m_dictionaryPicture.GetRect(true);
        CMedium::UnscaleRect(&area);
        m_pDictionaryButton =
            new CImageButton(this, area.Width(), area.Height(), area.left, area.top, WORD(++m_lastButtonId));
    }
    CImage* frames[2] = {&m_childFrame, &m_robotFrame};
    const char* frameNames[2] = {"FramePerso", "FrameRobot"};
    const CPoint frameAt[2] = {layout.childFrameAt, layout.robotFrameAt};
    CImageButton** areas[2] = {&m_pChildArea, &m_pRobotArea};
    for (int i = 0; i < 2; ++i) {
        LoadPicture(*frames[i], own + frameNames[i], frameAt[i], 2);
        CRect area = frames[i]->GetRect(true);
        CMedium::UnscaleRect(&area);
        *areas[i] = new CImageButton(this, area.Width(), area.Height(), area.left, area.top, WORD(++m_lastButtonId));
    }
    m_pPlayButton = new CImageButton(this, m_directory, "BtnPlay", layout.playAt.x, layout.playAt.y,
                                     WORD(++m_lastButtonId), 3, 1, 0);
    m_pRecordButton = new CImageButton(this, m_directory, "BtnRecord", layout.recordAt.x, layout.recordAt.y,
                                       WORD(++m_lastButtonId), 3, 1, 0);

    LoadPicture(m_listenImage, Common("_Image", "Pero4Tete"), layout.listening.at, 4);
    if (world != 1)
        m_listenImage.FitToRect(Scaled(layout.listening));

    // The gauges' figures are rows of frames.
    if (world == 2) {
        for (int i = 0; i < 8; ++i) {
            m_clownPoints[i] = CPoint(890, 486 - 20 * i);
            m_neckPoints[i] = CPoint(923, 586 - 20 * i);
            m_clownFaces[i] = kClownFaces[i];
        }
        LoadPicture(m_clown, Common("_Image", "Cloun"), CPoint(889, 486), 6, 6);
        LoadPicture(m_neck, Common("_Image", "Neck"), CPoint(923, 586));
        LoadPicture(m_bowTie, Common("_Image", "Neupap"), CPoint(901, 558), 5, 5);
    }
    if (world != 3) {
        LoadPicture(m_modelSpider, own + "SpiderModel", layout.modelSpiderAt, 2);
        LoadPicture(m_childSpider, own + "SpiderChild", layout.childSpiderAt, 2);
    }
    if (world == 1) {
        m_gaugeAnchor = kHomeAnchor;
        LoadPicture(m_gaugeBody, Common("_Image", "JaugeBody"), m_gaugeAnchor);
        LoadPicture(m_gaugeFace, Common("_Image", "JaugeFace"), m_gaugeAnchor + CPoint(20, -85), 6, 6);
    }
    if (world == 3) {
        LoadPicture(m_turnedPage, own + "PageTournee", CPoint(46, 10));
        LoadPicture(m_bird, Common("_Image", "BirdAni"), CPoint(701, 117), 6, 6);
        LoadPicture(m_squirrel, Common("_Image", "SquirrelAni"), CPoint(660, 171), 14, 14);
        for (int i = 0; i < 8; ++i) {
            m_branchPoints[i] = kBranches[i].at;
            LoadPicture(m_branches[i], Common("_Image", "Branch"), m_branchPoints[i]);
            m_branches[i].FitToRect(Scaled(kBranches[i]));
        }
    }
    return TRUE;
}

BOOL CDictionnaryStudio::UnloadSpecific()
{
    return TRUE;
}

void CDictionnaryStudio::DrawAvatar()
{
    DrawAvatarPictures(m_child, m_body, m_head, m_accessory, m_avatarAt, kLayouts[World() - 1].avatarOffsets,
                       m_avatarScale);
}

void CDictionnaryStudio::DrawSpecific()
{
    const int world = World();
    if (world == 3) {
        m_pFamilyPicture->Draw(-1, -1, 0);
        m_turnedPage.Draw(-1, -1, 0);
        RedrawBackground(Scaled(kWorldPageCorner), TRUE);
    }
    m_pDictionaryButton->Activate();
    if (world == 3) {
        m_pDictionaryButton->DrawOffscreen();
    } else {
        m_dictionaryPicture.Draw(-1, -1, 0);
        m_pFamilyPicture->Draw(-1, -1, 0);
    }
    m_englishWord = g_vocabulary.GetEnglishName(CDictionnary::GetSelectedWord());
    DrawCentredText(GetBackBuffer(), m_englishWord, m_wordBox, GetWordFontSize(GetCourseLevel(), GetScreenWidth()),
                    RGB(255, 93, 0));
    // A gauge grown before is drawn back at rest.
    if (world == 1) {
        m_gaugeFace.Draw(m_gaugeAnchor.x + 20, m_gaugeAnchor.y - 85, 0);
    } else if (world == 2) {
        m_clown.Draw(m_clownPoints[0].x, m_clownPoints[0].y, 2);
        m_bowTie.Draw(901, 558, 0);
    }
    m_listenImage.Draw(-1, -1, 0);
    m_pRobotArea->Activate();
    m_robotFrame.Draw(-1, -1, 0);
    m_pChildArea->Activate();
    m_childFrame.Draw(-1, -1, 0);
    DrawAvatar();
    for (CImageButton* button : {m_pPlayButton, m_pRecordButton}) {
        button->Activate();
        button->DrawOffscreen();
    }
    m_pWordPicture->Draw(-1, -1, 0);
    if (world == 3)
        m_bird.Draw(-1, -1, 0);
}

void CDictionnaryStudio::DrawScreen()
{
    CScreen::DrawScreen();
    m_modelPath = CMedium::MakeMainPath(g_vocabulary.GetSpeechPath(CDictionnary::GetSelectedWord()));
    ShowAndPlayVoice(m_modelArea, 0);
}

void CDictionnaryStudio::StopAll(int unused)
{
    if (m_modelPlaying || m_childPlaying)
        StopGameTimer();
    m_modelPlaying = m_childPlaying = 0;
    CScreen::StopAll(unused);
}

// ---------------------------------------------------------------------------------------
// Commands

void CDictionnaryStudio::ShowFrame(int which, int frame)
{
    CImage& picture = which == 0 ? m_robotFrame : which == 1 ? m_childFrame : m_dictionaryPicture;
    const CRect rect = picture.GetRect(true);
    RedrawBackground(rect, TRUE);
    CDirectDraw::SelectBackBuffer();
    picture.Draw(-1, -1, frame);
    if (which == 1)
        DrawAvatar();
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(&rect);
}

BOOL CDictionnaryStudio::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A voice plays or the child is heard: what comes meanwhile is dropped.
    if (!CCursor::IsVisible())
        return TRUE;
    if (LOWORD(wParam) == CImageButton::GetCommandID()) {
        const WORD event = HIWORD(wParam);
        const WORD id = LOWORD(lParam);
        const BOOL click = event == BUTTON_NOTIFY_CLICK;
        const int frame = event == BUTTON_NOTIFY_ENTER ? 1 : event == BUTTON_NOTIFY_LEAVE ? 0 : -1;
        if (m_pDictionaryButton && id == m_pDictionaryButton->GetId()) {
            if (click) {
                if (World() == 2)
                    ShowFrame(2, 2);
                BackToDictionary();
                return TRUE;
            }
            if (frame >= 0 && World() == 2)
                ShowFrame(2, frame);
        } else if (m_pRecordButton && id == m_pRecordButton->GetId()) {
            if (click)
                Record();
        } else if (m_pPlayButton && id == m_pPlayButton->GetId()) {
            if (click)
                PlayBoth();
        } else if (m_pRobotArea && id == m_pRobotArea->GetId()) {
            if (click)
                PlayModel();
            else if (frame >= 0 && !m_modelPlaying)
                ShowFrame(0, frame);
        } else if (m_pChildArea && id == m_pChildArea->GetId()) {
            if (click)
                PlayChild();
            else if (frame >= 0 && !m_childPlaying)
                ShowFrame(1, frame);
        }
    }
    return CScreen::OnCommand(wParam, lParam);
}

void CDictionnaryStudio::BackToDictionary()
{
    DeleteRecording();
    if (g_pRecognizer)
        g_pRecognizer->ClearRecordFile();
    GoBackCommand("Dictionnary");
}

// ---------------------------------------------------------------------------------------
// Recording and playing

void CDictionnaryStudio::ShowGaugeAtRest()
{
    switch (World()) {
    case 1:
        ShowImageAt(&m_gaugeFace, m_gaugeAnchor.x + 20, m_gaugeAnchor.y - 85, 0, &m_gaugeArea);
        break;
    case 2:
        ShowImageAt(&m_clown, m_clownPoints[0].x, m_clownPoints[0].y, 2, &m_gaugeArea);
        ShowImageAt(&m_bowTie, 901, 558, 0, &m_gaugeArea);
        break;
    default:
        ShowImageAt(&m_bird, -1, -1, 0, nullptr);
        break;
    }
}

void CDictionnaryStudio::Record()
{
    CCursor::Hide();
    if (!m_firstCycle) {
        RedrawBackground(m_gaugeArea, FALSE);
        ShowGaugeAtRest();
        RedrawBackground(m_modelArea, FALSE);
    }
    StopAllSounds();
    ShowAndPlayVoice(m_modelArea, 0);
    // The last cycle's voice goes: a turn that records nothing shows nothing.
    DeleteRecording();
    if (g_pRecognizer)
        g_pRecognizer->SetRecordFile(m_recordingBase);
    // A model that did not play is not waited for: a zero time-out waits for ever.
    BOOL stay = TRUE;
    if (m_duration > 0)
        WaitWhile(&stay, m_duration);
    BYTE pass = 0;
    ListenForWord(m_englishWord, &pass, kListenTimeout, nullptr, kGoodNote);
    if (!m_firstCycle)
        RedrawBackground(m_childArea, FALSE);
    StopAllSounds();
    ShowAndPlayVoice(m_childArea, 1);
    const int note = g_pRecognizer ? g_pRecognizer->GetNote() : 0;
    switch (World()) {
    case 1:
        GrowGaugeHome(&m_gaugeFace, note);
        break;
    case 2:
        GrowGaugeCity(&m_clown, m_clownPoints, note);
        break;
    default:
        GrowGaugeWorld(note);
        break;
    }
    m_firstCycle = 0;
    CCursor::Show();
}

void CDictionnaryStudio::PlayBoth()
{
    CCursor::Hide();
    RedrawBackground(m_modelArea, FALSE);
    StopAllSounds();
    ShowAndPlayVoice(m_modelArea, 0);
    if (IsFile(m_recordingBase + ".wav")) {
        RedrawBackground(m_childArea, FALSE);
        StopAllSounds();
        ShowAndPlayVoice(m_childArea, 1);
    }
    CCursor::Show();
}

void CDictionnaryStudio::PlayModel()
{
    RedrawBackground(m_modelArea, FALSE);
    StopAllSounds();
    ShowAndPlayVoice(m_modelArea, 0);
}

void CDictionnaryStudio::PlayChild()
{
    if (!IsFile(m_recordingBase + ".wav")) {
        PlayFeedbackSound(0, FALSE);
        return;
    }
    RedrawBackground(m_childArea, FALSE);
    StopAllSounds();
    ShowAndPlayVoice(m_childArea, 1);
}

void CDictionnaryStudio::ShowAndPlayVoice(CRect area, int which)
{
    const BOOL child = which == 1;
    const CString file = (child ? m_recordingBase : m_modelPath) + ".wav";
    VoiceTrace trace;
    m_shownPoints = m_shownFirst = 0;
    m_duration = 0;
    // A missing or empty voice has nothing to draw or play.
    if (!LoadVoiceTrace(file, child ? m_childRate : m_modelRate, child, trace))
        return;
    m_shownPoints = trace.points;
    m_shownFirst = trace.first;
    CDirectDraw::SelectBackBuffer();
    DrawVoiceTrace(trace, area, m_amplitude, m_waveColour);
    m_duration = DWORD(trace.durationMs);

    const CRect robot = m_robotFrame.GetRect(true), kid = m_childFrame.GetRect(true);
    RedrawBackground(robot, TRUE);
    CDirectDraw::SelectBackBuffer();
    m_robotFrame.Draw(-1, -1, 1);
    RedrawBackground(kid, TRUE);
    CDirectDraw::SelectBackBuffer();
    m_childFrame.Draw(-1, -1, 1);
    DrawAvatar();
    CDirectDraw::SelectPrimary();
    for (const CRect& shown : {robot, kid, area})
        CDirectDraw::UpdateScreenRect(&shown);

    if (child) {
        EndModelDisplay();
        m_childSpiderShown = 0;
        m_childPlaying = 1;
    } else {
        EndChildDisplay();
        m_modelSpiderShown = 0;
        m_modelPlaying = 1;
    }
    StartGameTimer(kBlinkTick);
    m_startTick = GetTickCount();
    m_tickCount = -1;
    PlaySpeechAndWait(child ? file : m_modelPath, nullptr);
}

void CDictionnaryStudio::EndDisplay(int which)
{
    BYTE& playing = which == 0 ? m_modelPlaying : m_childPlaying;
    if (!playing)
        return;
    StopGameTimer();
    playing = 0;
    ShowFrame(which, 0);
    if (World() != 3)
        RedrawBackground((which == 0 ? m_modelSpider : m_childSpider).GetRect(true), FALSE);
}

void CDictionnaryStudio::EndModelDisplay()
{
    EndDisplay(0);
}

void CDictionnaryStudio::EndChildDisplay()
{
    EndDisplay(1);
}

void CDictionnaryStudio::OnGameTimer()
{
    ++m_tickCount;
    const DWORD elapsed = GetTickCount() - m_startTick;
    if (m_tickCount % 2 != 0)
        return;
    for (int which = 0; which < 2; ++which) {
        BYTE& playing = which == 0 ? m_modelPlaying : m_childPlaying;
        BYTE& shown = which == 0 ? m_modelSpiderShown : m_childSpiderShown;
        CImage& spider = which == 0 ? m_modelSpider : m_childSpider;
        if (!playing)
            continue;
        if (!shown && elapsed > m_duration) {
            StopGameTimer();
            ResumeMusic();
            playing = 0;
            ShowFrame(which, 0);
            if (World() != 3)
                RedrawBackground(spider.GetRect(true), FALSE);
            return;
        }
        if (World() != 3) {
            EraseImage(&spider, nullptr);
            ShowImageAt(&spider, -1, -1, shown ? 0 : 1, nullptr);
        }
        shown = shown ? 0 : 1;
    }
}

// ---------------------------------------------------------------------------------------
// Gauges

void CDictionnaryStudio::PlayVerdict(int verdict)
{
    m_lastVerdict = verdict;
    if (verdict >= 0 && verdict < 6)
        PlaySoundEffect(Common("_Sound", kVerdicts[verdict]), FALSE, 1);
}

void CDictionnaryStudio::GrowGaugeHome(CImage* face, int note)
{
    const int level = GetGaugeLevel(1, note);
    if (level == 0) {
        m_lastVerdict = -1;
        PlayFeedbackSound(0, FALSE);
        return;
    }
    const CPoint a = m_gaugeAnchor;
    CDirectDraw::SelectBackBuffer();
    face->RestoreBackground();
    const int grow = PlaySoundEffect(Common("_Sound", "JaugeGrow"), FALSE, 1);
    const int steps = kHomeSteps[level] + 1;
    for (int i = 0; i < steps; ++i) {
        ShowImageAt(face, a.x + 20, i == 0 ? a.y - 89 : a.y - 69 - 34 * i, kHomeFaces[i + 1], &m_gaugeArea);
        if (i == steps - 1)
            break;
        ScreenSleep(kGrowStep);
        CDirectDraw::SelectBackBuffer();
        face->RestoreBackground();
        m_gaugeBody.Draw(a.x, a.y - 34 * i, 0);
    }
    StopSoundEffect(grow);
    PlayVerdict(kHomeFaces[steps]);
}

void CDictionnaryStudio::GrowGaugeCity(CImage* clown, const CPoint* points, int note)
{
    const int level = GetGaugeLevel(2, note);
    if (level <= 1) {
        m_lastVerdict = -1;
        PlayFeedbackSound(0, FALSE);
        return;
    }
    CDirectDraw::SelectBackBuffer();
    m_bowTie.RestoreBackground();
    clown->RestoreBackground();
    const int grow = PlaySoundEffect(Common("_Sound", "JaugeGrow"), FALSE, 1);
    for (int i = 1; i <= level - 1; ++i) {
        CDirectDraw::SelectBackBuffer();
        if (i == 1)
            m_neck.Draw(m_neckPoints[0].x, m_neckPoints[0].y, 0);
        m_neck.Draw(m_neckPoints[i].x, m_neckPoints[i].y, 0);
        clown->Draw(points[i].x, points[i].y, m_clownFaces[i]);
        ShowImageAt(&m_bowTie, 901, 558 - 20 * (i - 1), 0, &m_gaugeArea);
        ScreenSleep(kGrowStep);
        CDirectDraw::SelectBackBuffer();
        m_bowTie.RestoreBackground();
        clown->RestoreBackground();
    }
    CDirectDraw::SelectBackBuffer();
    m_neck.Draw(m_neckPoints[level].x, m_neckPoints[level].y, 0);
    StopSoundEffect(grow);
    PlayVerdict(m_clownFaces[level]);
    if (level == 7) {
        CDirectDraw::SelectBackBuffer();
        clown->Draw(points[7].x, points[7].y, 5);
        ShowImageAt(&m_bowTie, 901, 438, 0, &m_gaugeArea);
        for (int round = 0; round < 3; ++round)
            for (int frame = 1; frame <= 4; ++frame) {
                CDirectDraw::SelectBackBuffer();
                m_bowTie.RestoreBackground();
                ShowImageAt(&m_bowTie, -1, -1, frame, &m_gaugeArea);
                ScreenSleep(kGrowStep);
            }
        CDirectDraw::SelectBackBuffer();
        m_bowTie.RestoreBackground();
        ShowImageAt(&m_bowTie, -1, -1, 0, &m_gaugeArea);
    } else {
        CDirectDraw::SelectBackBuffer();
        clown->Draw(points[level].x, points[level].y, m_clownFaces[level]);
        ShowImageAt(&m_bowTie, 901, 558 - 20 * (level - 1), 0, &m_gaugeArea);
    }
}

void CDictionnaryStudio::GrowGaugeWorld(int note)
{
    const int level = GetGaugeLevel(3, note);
    if (level == 0) {
        m_lastVerdict = -1;
        PlayFeedbackSound(0, FALSE);
        return;
    }
    RedrawBackground(m_gaugeArea, FALSE);
    ShowImageAt(&m_bird, -1, -1, 0, &m_gaugeArea);
    const int branches = level == 9 ? 8 : level;
    const int grow = PlaySoundEffect(Common("_Sound", "JaugeGrow"), FALSE, 1);
    for (int i = 0; i < branches; ++i) {
        CDirectDraw::SelectBackBuffer();
        m_bird.RestoreBackground();
        m_branches[i].Draw(m_branchPoints[i].x, m_branchPoints[i].y, 0);
        ShowImageAt(&m_bird, -1, -1, kBirdFrames[i], &m_gaugeArea);
        ScreenSleep(kGrowStep);
    }
    ShowImageAt(&m_squirrel, -1, -1, 0, &m_gaugeArea);
    for (int j = 1; j <= kSquirrelFrames[level - 1]; ++j) {
        CDirectDraw::SelectBackBuffer();
        m_squirrel.RestoreBackground();
        ShowImageAt(&m_squirrel, -1, -1, j, &m_gaugeArea);
        ScreenSleep(kGrowStep);
    }
    if (branches == 8) {
        CDirectDraw::SelectBackBuffer();
        m_squirrel.RestoreBackground();
        m_bird.RestoreBackground();
        ShowImageAt(&m_bird, -1, -1, 5, &m_gaugeArea);
    }
    StopSoundEffect(grow);
    PlayVerdict(kBirdFrames[branches]);
}
