// The picture dictionary: the page's layout per world, the slot walk and the page's
// buttons.
#include "activities/Dictionnary.h"

#include "activities/DictionnaryIndex.h"
#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "content/CourseLevel.h"
#include "content/Vocabulary.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/Image.h"
#include "display/Text.h"
#include "display/ImageButton.h"
#include "display/Medium.h"
#include "media/SoundChannels.h"

IMPLEMENT_DYNAMIC(CDictionnary, CScreen)

namespace {

CString g_selectedWord;
CString g_currentFamily;

const int kSlotCounts[3] = {15, 17, 23};

// Home's slots follow a rule from these offsets.
const int kHomeX[15] = {173, 0, 173, 0, 173, 0, 173, 449, 622, 449, 622, 449, 622, 449, 622};
const int kHomeY[15] = {-169, 0, 0, 169, 169, 338, 338, -169, -169, 0, 0, 169, 169, 338, 338};

struct Slot {
    CPoint picture;
    CPoint button;
    CPoint placeholder;
    CRect label;
};

const Slot kCitySlots[17] = {
    {{214, 84}, {314, 74}, {201, 68}, {214, 214, 336, 249}},   {{357, 84}, {457, 74}, {344, 68}, {357, 214, 479, 249}},
    {{540, 84}, {640, 74}, {540, 68}, {540, 214, 662, 249}},   {{685, 84}, {785, 74}, {672, 68}, {685, 214, 807, 249}},
    {{828, 84}, {928, 74}, {822, 68}, {828, 214, 950, 249}},   {{74, 292}, {174, 282}, {61, 276}, {74, 422, 196, 457}},
    {{214, 292}, {314, 282}, {201, 276}, {214, 422, 336, 457}}, {{357, 292}, {457, 282}, {344, 276}, {357, 422, 479, 457}},
    {{540, 292}, {640, 282}, {540, 276}, {540, 422, 662, 457}}, {{685, 292}, {785, 282}, {672, 276}, {685, 422, 807, 457}},
    {{828, 292}, {928, 282}, {822, 283}, {828, 422, 950, 457}}, {{74, 500}, {174, 490}, {61, 484}, {74, 630, 196, 665}},
    {{214, 500}, {314, 490}, {201, 484}, {214, 630, 336, 665}}, {{357, 500}, {457, 490}, {344, 484}, {357, 630, 479, 665}},
    {{540, 500}, {640, 490}, {540, 484}, {540, 630, 662, 665}}, {{685, 500}, {785, 490}, {672, 484}, {685, 630, 807, 665}},
    {{828, 500}, {928, 490}, {822, 484}, {828, 630, 950, 665}},
};

// In World the placeholder stands where the picture does.
const Slot kWorldSlots[23] = {
    {{225, 51}, {332, 42}, {225, 51}, {225, 149, 355, 184}},   {{364, 51}, {469, 42}, {364, 51}, {364, 149, 494, 184}},
    {{87, 216}, {194, 206}, {87, 216}, {87, 314, 217, 349}},   {{225, 214}, {332, 206}, {225, 214}, {225, 312, 355, 347}},
    {{364, 214}, {469, 206}, {364, 214}, {364, 312, 494, 347}}, {{87, 383}, {194, 373}, {87, 383}, {87, 481, 217, 516}},
    {{225, 382}, {332, 373}, {225, 382}, {225, 480, 355, 515}}, {{364, 382}, {469, 373}, {364, 382}, {364, 480, 494, 515}},
    {{87, 549}, {194, 538}, {87, 549}, {87, 647, 217, 682}},   {{225, 548}, {332, 538}, {225, 548}, {225, 646, 355, 681}},
    {{364, 548}, {469, 538}, {364, 548}, {364, 646, 494, 681}}, {{535, 50}, {641, 42}, {535, 50}, {535, 148, 665, 183}},
    {{674, 50}, {781, 42}, {674, 50}, {674, 148, 804, 183}},   {{812, 50}, {918, 42}, {812, 50}, {812, 148, 942, 183}},
    {{535, 213}, {641, 206}, {535, 213}, {535, 311, 665, 346}}, {{674, 213}, {781, 206}, {674, 213}, {674, 311, 804, 346}},
    {{812, 214}, {918, 206}, {812, 214}, {812, 312, 942, 347}}, {{535, 381}, {641, 373}, {535, 381}, {535, 479, 665, 514}},
    {{674, 381}, {781, 373}, {674, 381}, {674, 479, 804, 514}}, {{812, 382}, {918, 373}, {812, 382}, {812, 480, 942, 515}},
    {{535, 547}, {641, 538}, {535, 547}, {535, 645, 665, 680}}, {{674, 547}, {781, 538}, {674, 547}, {674, 645, 804, 680}},
    {{812, 548}, {918, 538}, {812, 548}, {812, 646, 942, 681}},
};

const CRect kTitleRects[3] = {CRect(131, 25, 262, 45), CRect(74, 214, 196, 249), CRect(56, 169, 214, 189)};
const int kPinnedSlots[3][4] = {{-1, -1, -1, -1}, {2, 8, 13, 14}, {11, 14, 17, 20}};

// Per world: the family picture's place and box, the word picture box, the page buttons'
// places and their frames.
struct Page {
    CPoint familyAt;
    CSize familyBox;
    CSize wordBox;
    CPoint previousAt;
    CPoint nextAt;
    CPoint tabAt;
    short pageFrames;
    short tabFrames;
    short studioFrames;
};

const Page kPages[3] = {
    {{131, 83}, {131, 103}, {100, 100}, {4, 618}, {896, 618}, {2, 1}, 2, 3, 3},
    {{74, 84}, {122, 122}, {122, 122}, {0, 674}, {974, 673}, {27, 3}, 4, 3, 3},
    {{61, 16}, {158, 158}, {122, 100}, {0, 695}, {856, 695}, {45, 11}, 2, 2, 2},
};

int ValidWorld(int world)
{
    return world >= 1 && world <= 3 ? world : 1;
}

Slot GetSlot(int world, int slot)
{
    world = ValidWorld(world);
    if (slot < 0 || slot >= kSlotCounts[world - 1])
        return Slot{};
    if (world == 2)
        return kCitySlots[slot];
    if (world == 3)
        return kWorldSlots[slot];
    const CPoint p(kHomeX[slot] + 146, kHomeY[slot] + 214);
    return Slot{p, CPoint(kHomeX[slot] + 113, kHomeY[slot] + 185), CPoint(kHomeX[slot] + 117, kHomeY[slot] + 194),
                CRect(p.x - 18, p.y + 107, p.x + 120, p.y + 135)};
}

// Sizes by display width: 1024 (or any other), 800, 640.
int SizeForWidth(int width, int full, int at800, int at640)
{
    return width == 800 ? at800 : width == 640 ? at640 : full;
}

}  // namespace

CDictionnary::CDictionnary(CScreen* owner, int kind, CString name)
    : CScreen(owner, kind, name, ""),
      m_world(ValidWorld(GetCurrentWorld())),
      m_slotCount(kSlotCounts[m_world - 1]),
      m_titleRect(kTitleRects[m_world - 1]),
      m_pFamilyPicture(nullptr),
      m_pFamilyButton(nullptr),
      m_pPlaceholder(nullptr),
      m_pPreviousButton(nullptr),
      m_pNextButton(nullptr),
      m_pTabButton(nullptr),
      m_familyCount(0),
      m_currentFamily(0)
{
    CMedium::ScaleRect(&m_titleRect);
    for (int k = 0; k < MAX_SLOTS; ++k) {
        m_studioButtons[k] = nullptr;
        m_wordButtons[k] = nullptr;
        m_wordPictures[k] = nullptr;
        m_slotOfWord[k] = -1;
        m_labelRects[k] = k < m_slotCount ? GetLabelRect(m_world, k) : CRect();
        CMedium::ScaleRect(&m_labelRects[k]);
    }
}

CDictionnary::~CDictionnary()
{
    ClearPage();
    for (CImageButton*& button : m_studioButtons) {
        delete button;
        button = nullptr;
    }
    delete m_pFamilyButton;
    delete m_pFamilyPicture;
    delete m_pPlaceholder;
    delete m_pPreviousButton;
    delete m_pNextButton;
    delete m_pTabButton;
}

CString CDictionnary::GetSelectedWord()
{
    return g_selectedWord;
}

CString CDictionnary::GetCurrentFamily()
{
    return g_currentFamily;
}

int CDictionnary::GetSlotCount(int world)
{
    return kSlotCounts[ValidWorld(world) - 1];
}

CPoint CDictionnary::GetPicturePlace(int world, int slot)
{
    return GetSlot(world, slot).picture;
}

CPoint CDictionnary::GetButtonPlace(int world, int slot)
{
    return GetSlot(world, slot).button;
}

CPoint CDictionnary::GetPlaceholderPlace(int world, int slot)
{
    return GetSlot(world, slot).placeholder;
}

CRect CDictionnary::GetLabelRect(int world, int slot)
{
    return GetSlot(world, slot).label;
}

BOOL CDictionnary::IsPinnedSlot(int world, int slot)
{
    for (int pinned : kPinnedSlots[ValidWorld(world) - 1])
        if (pinned >= 0 && pinned == slot)
            return TRUE;
    return FALSE;
}

void CDictionnary::AssignSlots(int world, int wordCount, int* slotOfWord, const std::function<int(int, int)>& random)
{
    const int slots = GetSlotCount(world);
    for (int i = 0; i < wordCount && i < MAX_SLOTS; ++i)
        slotOfWord[i] = -1;
    // More words than slots: the first ones fill the page in order.
    const int words = wordCount < slots ? wordCount : slots;
    if (words == slots) {
        for (int i = 0; i < words; ++i)
            slotOfWord[i] = i;
        return;
    }
    int gaps = slots - words;
    int remaining = slots;
    int pinned = ValidWorld(world) == 1 ? 0 : 4;
    int i = 0;
    for (int k = 0; k < slots && i < words; ++k, --remaining) {
        if (IsPinnedSlot(world, k)) {
            --pinned;
            slotOfWord[i++] = k;
            continue;
        }
        if (gaps > 0 && (random(1, remaining) <= gaps || gaps >= remaining - pinned)) {
            --gaps;
            continue;
        }
        slotOfWord[i++] = k;
    }
}

int CDictionnary::GetTitleFontSize(int level, int width)
{
    if (level == 1)
        return SizeForWidth(width, 16, 14, 12);
    return SizeForWidth(width, 18, 16, 14);
}

int CDictionnary::GetLabelFontSize(int level, int width)
{
    (void)level;
    return SizeForWidth(width, 18, 16, 14);
}

BOOL CDictionnary::Load()
{
    m_families.RemoveAll();
    g_vocabulary.GetFamilies(m_families);
    m_familyCount = m_families.GetSize();
    const Page& page = kPages[m_world - 1];
    for (int k = 0; k < m_slotCount; ++k) {
        const CPoint at = GetButtonPlace(m_world, k);
        m_studioButtons[k] = new CImageButton(this, m_directory, "BtnWaveSmall", at.x, at.y, WORD(++m_lastButtonId),
                                              page.studioFrames, 1, 0);
    }
    m_pPreviousButton = new CImageButton(this, m_directory, "PagePrevious", page.previousAt.x, page.previousAt.y,
                                         WORD(++m_lastButtonId), page.pageFrames, 1, 0);
    m_pNextButton = new CImageButton(this, m_directory, "PageNext", page.nextAt.x, page.nextAt.y,
                                     WORD(++m_lastButtonId), page.pageFrames, 1, 0);
    m_pTabButton = new CImageButton(this, m_directory, "Onglet", page.tabAt.x, page.tabAt.y, WORD(++m_lastButtonId),
                                    page.tabFrames, 1, 0);
    m_pPlaceholder = new CImage(GetScreenPath("_Image", "FalseText"), 0, 0, 2, true, 1, 1, 1);
    BuildPage();
    return TRUE;
}

BOOL CDictionnary::UnloadSpecific()
{
    return TRUE;
}

void CDictionnary::ClearPage()
{
    for (int k = 0; k < MAX_SLOTS; ++k) {
        delete m_wordPictures[k];
        m_wordPictures[k] = nullptr;
        delete m_wordButtons[k];
        m_wordButtons[k] = nullptr;
        m_slotOfWord[k] = -1;
    }
}

void CDictionnary::BuildPage()
{
    ClearPage();
    m_currentFamily = CDictionnaryIndex::GetSelectedFamilyIndex();
    m_familyName = CDictionnaryIndex::GetSelectedFamily();
    g_currentFamily = m_familyName;

    CArray<CString, CString> words;
    g_vocabulary.GetFamilyWords(m_familyName, words);
    m_pageWords.RemoveAll();
    for (int i = 0; i < words.GetSize(); ++i)
        if (g_vocabulary.ImageExists(words[i]) && m_pageWords.GetSize() < m_slotCount)
            m_pageWords.Add(words[i]);

    const Page& page = kPages[m_world - 1];
    delete m_pFamilyButton;
    m_pFamilyButton = nullptr;
    delete m_pFamilyPicture;
    m_pFamilyPicture =
        new CImage(g_vocabulary.GetImagePath(m_familyName), page.familyAt.x, page.familyAt.y, 2, false, 1, 1, 1);
    CRect box(page.familyAt, page.familyBox);
    CMedium::ScaleRect(&box);
    m_pFamilyPicture->FitToRect(box);
    CRect area = m_pFamilyPicture->GetRect(true);
    CMedium::UnscaleRect(&area);
    m_pFamilyButton = new CImageButton(this, area.Width(), area.Height(), area.left, area.top, WORD(++m_lastButtonId));
    m_pFamilyButton->Activate();

    AssignSlots(m_world, m_pageWords.GetSize(), m_slotOfWord,
                [](int low, int high) { return RandomInRange(low, high); });
    for (int i = 0; i < m_pageWords.GetSize(); ++i) {
        const int k = m_slotOfWord[i];
        if (k < 0)
            continue;
        const CPoint at = GetPicturePlace(m_world, k);
        m_wordPictures[k] = new CImage(g_vocabulary.GetImagePath(m_pageWords[i]), at.x, at.y, 2, true, 1, 1, 1);
        CRect wordBox(at, page.wordBox);
        CMedium::ScaleRect(&wordBox);
        m_wordPictures[k]->FitToRect(wordBox);
        m_wordButtons[k] = new CImageButton(this, page.wordBox.cx, page.wordBox.cy, at.x, at.y, WORD(++m_lastButtonId));
    }
}

void CDictionnary::DrawSpecific()
{
    if (m_pFamilyPicture)
        m_pFamilyPicture->Draw(-1, -1, 0);
    for (int k = 0; k < m_slotCount; ++k) {
        if (m_wordPictures[k] || !m_pPlaceholder)
            continue;
        const CPoint at = GetPlaceholderPlace(m_world, k);
        m_pPlaceholder->Draw(at.x, at.y, 0);
    }
    for (int i = 0; i < m_pageWords.GetSize(); ++i) {
        const int k = m_slotOfWord[i];
        if (k < 0)
            continue;
        m_wordPictures[k]->Draw(-1, -1, 0);
        m_studioButtons[k]->DrawOffscreen();
        m_wordButtons[k]->Activate();
        m_studioButtons[k]->Activate();
    }
    const int level = GetCourseLevel();
    const int width = GetScreenWidth();
    CDirectDrawSurface* target = GetBackBuffer();
    DrawCentredText(target, g_vocabulary.GetEnglishName(m_familyName), m_titleRect, GetTitleFontSize(level, width),
                    m_world == 1 ? RGB(17, 107, 242) : RGB(255, 102, 0));
    for (int i = 0; i < m_pageWords.GetSize(); ++i) {
        const int k = m_slotOfWord[i];
        if (k >= 0)
            DrawCentredText(target, g_vocabulary.GetEnglishName(m_pageWords[i]), m_labelRects[k],
                            GetLabelFontSize(level, width), RGB(191, 55, 20));
    }
    for (CImageButton* button : {m_pPreviousButton, m_pNextButton, m_pTabButton}) {
        button->Activate();
        button->DrawOffscreen();
    }
}

void CDictionnary::DrawScreen()
{
    CScreen::DrawScreen();
}

void CDictionnary::StartRound()
{
    for (int k = 0; k < m_slotCount; ++k)
        if (m_studioButtons[k])
            m_studioButtons[k]->Deactivate();
    BuildPage();
    Invalidate(FALSE);
}

void CDictionnary::TurnTo(int family)
{
    CDictionnaryIndex::SetSelectedFamily(m_families[family]);
    CDictionnaryIndex::SetSelectedFamilyIndex(family);
    StartRound();
}

int CDictionnary::FindWordOfButton(WORD id, BOOL* studio) const
{
    for (int i = 0; i < m_pageWords.GetSize(); ++i) {
        const int k = m_slotOfWord[i];
        if (k < 0)
            continue;
        if (m_studioButtons[k] && m_studioButtons[k]->GetId() == id) {
            *studio = TRUE;
            return i;
        }
        if (m_wordButtons[k] && m_wordButtons[k]->GetId() == id) {
            *studio = FALSE;
            return i;
        }
    }
    return -1;
}

BOOL CDictionnary::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CCursor::IsVisible())
        return TRUE;
    if (LOWORD(wParam) != CImageButton::GetCommandID())
        return CScreen::OnCommand(wParam, lParam);
    const WORD event = HIWORD(wParam);
    const WORD id = LOWORD(lParam);
    const BOOL click = event == BUTTON_NOTIFY_CLICK;
    if (click && m_pTabButton && id == m_pTabButton->GetId()) {
        GoBackCommand("DictionnaryIndex");
        return TRUE;
    }
    if (m_pNextButton && id == m_pNextButton->GetId()) {
        if (click) {
            if (m_currentFamily + 1 < m_familyCount)
                TurnTo(m_currentFamily + 1);
            else
                PlayFeedbackSound(0, FALSE);
        }
    } else {
        if (event == BUTTON_NOTIFY_ENTER || event == BUTTON_NOTIFY_LEAVE) {
            if (CImage* bar = GetSignalization()) {
                CDirectDraw::SelectBackBuffer();
                bar->Draw(-1, -1, 0);
                CDirectDraw::SelectPrimary();
                const CRect rect = bar->GetRect(true);
                CDirectDraw::UpdateScreenRect(&rect);
            }
        }
        if (click && m_pPreviousButton && id == m_pPreviousButton->GetId()) {
            if (m_currentFamily - 1 >= 0)
                TurnTo(m_currentFamily - 1);
            else
                PlayFeedbackSound(0, FALSE);
        } else {
            BOOL studio = FALSE;
            const int word = FindWordOfButton(id, &studio);
            if (word >= 0 && click) {
                const int k = m_slotOfWord[word];
                m_studioButtons[k]->Deactivate();
                g_selectedWord = m_pageWords[word];
                GoTo("DictionnaryStudio DictionnaryStudio");
                return TRUE;
            }
            if (word >= 0 && !studio && event == BUTTON_NOTIFY_ENTER) {
                StopAllSoundEffects();
                StopAllSpeech();
                PlaySpeech(g_vocabulary.GetSpeechPath(m_pageWords[word]), FALSE);
            }
        }
    }
    if (click && m_pFamilyButton && id == m_pFamilyButton->GetId())
        PlaySpeech(g_vocabulary.GetSpeechPath(m_familyName), FALSE);
    return CScreen::OnCommand(wParam, lParam);
}
