// The summary screen's answer to the pointer: the tooltips of the places, and the
// details of a place with the gauges of its marks.
#include <algorithm>
#include <cstdlib>

#include "app/ScreenWait.h"
#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "content/History.h"
#include "content/Lesson.h"
#include "content/Tables.h"
#include "content/Vocabulary.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/Image.h"
#include "display/ImageButton.h"
#include "display/Medium.h"
#include "media/SoundChannels.h"
#include "platform/gdi/Gdi.h"
#include "screens/Summary.h"

namespace {

const DWORD kGaugeStepMs = 100;
const DWORD kFlashMs = 100;

// The layout of the details in one world, design units.
struct DetailsLayout {
    CRect titleBand;
    CRect bottomBand;
    CRect leftColumn;
    CRect titleRect;
    COLORREF titleColour;
    int titleStyle;
    CRect returnRect;
    int returnFrame;
    int returnFrames;
    bool hasKaraokeIcon;
    CPoint karaokeIcon;
    CRect karaokeBox;
    CPoint karaokeGauge;
    CPoint lessonOrigin;  // row j: origin + j * lessonStep (World adds A[j])
    int lessonStep;
    CPoint thumbnailOffset;
    CSize thumbnailSize;
    CPoint lessonGauge;   // row j: + j * lessonStep (World adds A[j] + B[j])
    double columnX;
    double columnStep;
    int iconRowY;
    CPoint iconOffset;
    CPoint gaugeOffset;
};

const DetailsLayout kLayouts[3] = {
    {{385, 28, 977, 122}, {21, 612, 1001, 736}, {24, 24, 159, 570}, {385, 28, 847, 122}, RGB(150, 0, 0), 0,
     {890, 41, 977, 115}, 0, 3, false, {0, 0}, {200, 25, 335, 130}, {293, 28}, {24, 24}, 110, {16, 17}, {82, 67},
     {126, 28}, 23, 140.0, 619, {12, 5}, {103, 7}},
    {{320, 0, 690, 70}, {1, 620, 1023, 734}, {2, 16, 129, 624}, {404, 10, 658, 50}, RGB(255, 255, 180), 0,
     {320, 0, 390, 70}, 2, 5, true, {898, 34}, {906, 42, 987, 105}, {984, 41}, {0, 16}, 124, {42, 4}, {82, 66},
     {10, 25}, 3, 92.5, 648, {7, 5}, {61, -17}},
    {{245, 0, 670, 90}, {24, 614, 1001, 734}, {3, 1, 226, 610}, {340, 16, 670, 86}, RGB(150, 0, 0), 1,
     {260, 3, 340, 86}, 0, 3, true, {83, 18}, {92, 20, 189, 99}, {170, 1}, {40, 110}, 100, {6, 9}, {100, 79},
     {3, 97}, 24, 109.0, 636, {0, 0}, {51, -13}},
};

CRect Scaled(CRect rect)
{
    CMedium::ScaleRect(&rect);
    return rect;
}

CPoint Scaled(CPoint point)
{
    CMedium::ScalePoint(&point);
    return point;
}

void Present(const CRect& rect)
{
    if (!rect.IsRectEmpty())
        CDirectDraw::UpdateScreenRect(&rect);
}

CString AccentSuffix()
{
    switch (g_vocabulary.GetAccent()) {
    case 0:
        return "UK";
    case 1:
        return "US";
    default:
        return "";
    }
}

}  // namespace

BOOL CSummary::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CCursor::IsVisible())
        return TRUE;
    if (LOWORD(wParam) == CImageButton::GetCommandID()) {
        int place = -1;
        for (size_t i = 0; i < m_placeButtons.size(); ++i)
            if (m_placeButtons[i] && m_placeButtons[i]->GetId() == LOWORD(lParam))
                place = int(i);
        if (place >= 0) {
            switch (HIWORD(wParam)) {
            case BUTTON_NOTIFY_CLICK:
                StopPlaceAnimations();
                EraseTooltip();
                PlaySpeech(GetScreenPath("_SpeechTeach", m_placeNames[size_t(place)] + "_" + AccentSuffix()), FALSE);
                ShowPlaceDetails(place);
                return TRUE;
            case BUTTON_NOTIFY_ENTER:
                StopPlaceAnimations();
                ShowTooltip(place);
                return TRUE;
            case BUTTON_NOTIFY_LEAVE:
                EraseTooltip();
                if (!m_bOverview)
                    StartPlaceAnimations();
                return TRUE;
            default:
                break;
            }
        }
    }
    return CScreen::OnCommand(wParam, lParam);
}

CRect CSummary::GetTooltipRect(int index) const
{
    if (index < 0 || index >= int(m_placeRects.size()) || !m_pTooltip)
        return CRect();
    const CRect& r = m_placeRects[size_t(index)];
    const int w = m_pTooltip->GetWidth(true), h = m_pTooltip->GetHeight(true);
    const int screenWidth = GetScreenWidth(), screenHeight = GetScreenHeight();
    int left = r.right - w / 2, top = r.bottom - h / 2;
    if (left + w > screenWidth - 5)
        left = screenWidth - 5 - w;
    if (left < 5)
        left = 5;
    if (top + h > screenHeight - 5)
        top = screenHeight - 5 - h;
    if (top < 5)
        top = 5;
    CRect rect(left, top, left + 2 * (w / 2), top + 2 * (h / 2));
    CSize grow(4, 4);
    CMedium::ScaleSize(&grow);
    rect.InflateRect(grow.cx, grow.cy);
    return rect;
}

void CSummary::ShowTooltip(int index)
{
    if (!m_pTooltip)
        return;
    const CRect grown = GetTooltipRect(index);
    m_pTooltip->SetPosition(grown.left, grown.top, true, true);
    CDirectDraw::SelectBackBuffer();
    m_pTooltip->Draw(-1, -1, 0);
    if (index < int(m_placeTexts.size()))
        WriteText(m_placeTexts[size_t(index)], m_pTooltip->GetRect(true), GetTooltipSize(), 1, RGB(0, 0, 0));
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(&grown);
}

void CSummary::EraseTooltip()
{
    if (!m_pTooltip)
        return;
    CDirectDraw::SelectBackBuffer();
    m_pTooltip->RestoreBackground();
    // Put back once: the details may be drawn where the tooltip was, and a later leave
    // must not bring the old map back over them.
    m_pTooltip->ForgetBackground();
    CDirectDraw::SelectPrimary();
    const CRect shown = m_pTooltip->GetRect(true);
    Present(shown);
}

void CSummary::EraseFromBackground(const CRect& rect)
{
    CDirectDrawSurface* back = GetBackBuffer();
    ImgBitmap* bitmap = m_pBackground ? m_pBackground->GetImg(0) : nullptr;
    if (!back || !bitmap || !bitmap->GetMemoryDC() || rect.IsRectEmpty())
        return;
    try {
        CSurfaceDC dc(back);
        ::BitBlt(dc, rect.left, rect.top, rect.Width(), rect.Height(), bitmap->GetMemoryDC()->m_hDC, rect.left,
                 rect.top, SRCCOPY);
    } catch (const CDirectXError&) {
    }
}

void CSummary::LoadPlaceScores(int index)
{
    const CString name = GetPlaceName(index);
    const int place = GetPlaceIndex(name);
    const int n = GetExerciseCount();
    m_exerciseScores.assign(size_t(n), -1);
    m_exerciseIconFrames.assign(size_t(n), -1);
    for (int k = 0; k < n; ++k) {
        const int exercise = GetPlaceExercise(k, name);
        if (exercise == 0)
            continue;
        m_exerciseScores[size_t(k)] = g_history.GetExerciseScore(place, exercise);
        m_exerciseIconFrames[size_t(k)] = GetExerciseIconFrame(exercise);
    }
    m_lessonScores.clear();
    for (int j = 0; j < GetLessonCount(name); ++j)
        m_lessonScores.push_back(g_history.GetLessonScore(GetLessonRecord(j, name)));
    m_karaokeScore = g_history.GetKaraokeScore(place);
}

void CSummary::ShowPlaceDetails(int index)
{
    const int world = GetCurrentWorld();
    if (world < 1 || world > 3 || index < 0 || index >= int(m_placeNames.size()))
        return;
    const DetailsLayout& layout = kLayouts[world - 1];
    const CString name = m_placeNames[size_t(index)];
    CCursor::Hide();

    if (m_bOverview && world != 3 && m_pMask) {
        CDirectDraw::SelectBackBuffer();
        m_pMask->Draw(-1, -1, 0);
        if (m_pSignalization)
            m_pSignalization->Draw(-1, -1, 0);
        CDirectDraw::SelectPrimary();
        // Every later erasure puts back the masked map. A screen without a background
        // has nothing to merge the mask into.
        RECT source;
        ImgBitmap* mask = m_pMask->GetImg(0, &source);
        ImgBitmap* background = m_pBackground ? m_pBackground->GetImg(0) : nullptr;
        if (mask && background) {
            mask->SetTransparentColor(0);
            POINT origin = {0, 0};
            background->Blit(&origin, mask, &source);
        }
        if (world == 2)
            StartPlaceAnimations();
    }
    m_bOverview = false;

    DeleteAll(m_lessonThumbnails);
    CDirectDraw::SelectBackBuffer();

    CImage* bird = nullptr;
    if (world == 3)
        bird = new CImage(GetScreenPath("_Image", "Bird"), 29, 10, 2, false, 1, 1, 1);
    CImage* karaoke = new CImage(GetScreenPath("_Image", name + "kara"), 0, 0, 2, false, 1, 1, 1);
    const CRect karaokeBox = Scaled(layout.karaokeBox);
    karaoke->FitToRect(karaokeBox);
    CRect karaokeArea = karaokeBox;
    if (layout.hasKaraokeIcon && m_pKaraokeIcon)
        karaokeArea = CRect(Scaled(layout.karaokeIcon), m_pKaraokeIcon->GetSize(true));

    EraseFromBackground(Scaled(layout.titleBand));
    EraseFromBackground(karaokeArea);
    EraseFromBackground(Scaled(layout.bottomBand));
    EraseFromBackground(Scaled(layout.leftColumn));

    if (index < int(m_placeTexts.size()))
        WriteText(m_placeTexts[size_t(index)], Scaled(layout.titleRect), GetTitleSize(), layout.titleStyle,
                  layout.titleColour);

    const CString returnPath =
        CMedium::MakeHardDiskPath(GetDataPath(AREA_WORLD, "##", "") + "\\" + name + "\\_Image\\ReturnButton");
    CImage* returnPicture = new CImage(returnPath, 0, 0, 2, false, layout.returnFrames, 1, 1);
    returnPicture->FitToRect(Scaled(layout.returnRect));
    returnPicture->Draw(-1, -1, layout.returnFrame);

    const CSize thumbnailSize = [&] {
        CSize size = layout.thumbnailSize;
        CMedium::ScaleSize(&size);
        return size;
    }();
    for (int j = 0; j < GetLessonCount(name); ++j) {
        CImage* thumbnail = new CImage();
        thumbnail->Load(GetScreenPath("_Image", CLesson::GetVideoName(name, j)), 0, 0, 0, false, 1, 1, 1);
        if (thumbnail->GetBitmap())
            thumbnail->FitToRect(CRect(CPoint(0, 0), thumbnailSize));
        m_lessonThumbnails.push_back(thumbnail);
    }

    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(nullptr);
    LoadPlaceScores(index);

    CDirectDraw::SelectBackBuffer();
    ResetTick();
    PlaySoundEffect(GetScreenPath("_Sound", "Affich"), FALSE, 1);

    auto rowOrigin = [&](int j) {
        CPoint origin = layout.lessonOrigin;
        origin.y += layout.lessonStep * j;
        if (j < 5)
            origin.x += m_rowOffsetA[j];
        return origin;
    };
    auto rowGauge = [&](int j) {
        CPoint at = layout.lessonGauge;
        at.y += layout.lessonStep * j;
        if (j < 5)
            at.x += m_rowOffsetA[j] + m_rowOffsetB[j];
        return at;
    };
    auto rowRect = [&](int j) {
        const CPoint origin = rowOrigin(j);
        CRect rect = Scaled(CRect(origin.x, origin.y, origin.x + 10, origin.y));
        if (m_pVideoIcon) {
            rect.right += m_pVideoIcon->GetWidth(true);
            rect.bottom += m_pVideoIcon->GetHeight(true);
        }
        return rect;
    };
    auto columnX = [&](int m) { return layout.columnX + layout.columnStep * m; };
    auto columnRect = [&](int m) {
        const double x = columnX(m);
        const int y = layout.iconRowY, d = layout.gaugeOffset.y;
        CRect rect = Scaled(CRect(int(x), y - std::abs(d), int(x - 3.0), y));
        if (m_pExerciseIcon) {
            rect.right += m_pExerciseIcon->GetWidth(true);
            rect.bottom += m_pExerciseIcon->GetHeight(true);
        }
        return rect;
    };
    auto columnGauge = [&](int m) {
        return CPoint(int(columnX(m) + layout.gaugeOffset.x), layout.iconRowY + layout.gaugeOffset.y);
    };
    // The gauge at a design point with a mark's frame; a mark outside 1..10 draws none.
    auto drawGauge = [&](CPoint at, int mark) {
        const int frame = GetGaugeFrame(mark);
        if (frame >= 0)
            m_pGauge->Draw(at.x, at.y, frame);
    };
    auto drawColumn = [&](int m) {
        const double x = columnX(m);
        const int y = layout.iconRowY;
        EraseFromBackground(columnRect(m));
        if (m_pExerciseIcon)
            m_pExerciseIcon->Draw(int(x), y, 0);
        const int frame = m_exerciseIconFrames[size_t(m)];
        if (frame >= 0 && m_pExerciseIcons)
            m_pExerciseIcons->Draw(int(x + layout.iconOffset.x), y + layout.iconOffset.y, frame);
    };
    const int columns = int(m_exerciseScores.size());

    for (int k = 1; k <= 10 && m_pGauge; ++k) {
        if (m_karaokeScore >= k) {
            EraseFromBackground(karaokeArea);
            if (layout.hasKaraokeIcon && m_pKaraokeIcon)
                m_pKaraokeIcon->Draw(layout.karaokeIcon.x, layout.karaokeIcon.y, 0);
            karaoke->Draw(-1, -1, 0);
            m_pGauge->RestoreBackground();
            drawGauge(layout.karaokeGauge, k);
            if (bird)
                bird->Draw(-1, -1, 0);
            Present(karaokeArea);
            Present(m_pGauge->GetRect(true));
            if (bird)
                Present(bird->GetRect(true));
        }
        for (int j = 0; j < int(m_lessonScores.size()); ++j) {
            if (m_lessonScores[size_t(j)] < k)
                continue;
            const CRect rect = rowRect(j);
            const CPoint origin = rowOrigin(j);
            EraseFromBackground(rect);
            if (m_pVideoIcon)
                m_pVideoIcon->Draw(origin.x, origin.y, 0);
            if (j < int(m_lessonThumbnails.size()))
                m_lessonThumbnails[size_t(j)]->Draw(origin.x + layout.thumbnailOffset.x,
                                                    origin.y + layout.thumbnailOffset.y, 0);
            m_pGauge->RestoreBackground();
            drawGauge(rowGauge(j), k);
            Present(rect);
            Present(m_pGauge->GetRect(true));
        }
        for (int m = 0; m < columns; ++m) {
            drawColumn(m);
            m_pGauge->RestoreBackground();
            // A position without an exercise has no mark and shows no gauge.
            const int mark = m_exerciseScores[size_t(m)];
            if (mark >= 1)
                drawGauge(columnGauge(m), std::min(k, mark));
            Present(columnRect(m));
            Present(m_pGauge->GetRect(true));
        }
        WaitSinceLastTick(kGaugeStepMs);
    }

    if (world == 2 && m_pGauge) {
        for (int flash = 0; flash < 3; ++flash) {
            for (int f = 8; f <= 11; ++f) {
                for (int m = 0; m < columns; ++m) {
                    if (m_exerciseScores[size_t(m)] != 10)
                        continue;
                    drawColumn(m);
                    m_pGauge->RestoreBackground();
                    const CPoint at = columnGauge(m);
                    m_pGauge->Draw(at.x, at.y, f == 11 ? 7 : f);
                    Present(columnRect(m));
                    Present(m_pGauge->GetRect(true));
                    ScreenSleep(kFlashMs);
                }
            }
        }
    }

    if (m_pGauge) {
        drawGauge(layout.karaokeGauge, m_karaokeScore);
        for (int j = 0; j < int(m_lessonScores.size()); ++j)
            drawGauge(rowGauge(j), m_lessonScores[size_t(j)]);
        for (int m = 0; m < columns; ++m)
            drawGauge(columnGauge(m), m_exerciseScores[size_t(m)]);
        m_pGauge->ForgetBackground();
    }
    CDirectDraw::UpdateScreenRect(nullptr);
    CDirectDraw::SelectPrimary();
    CCursor::Show();
    delete karaoke;
    delete returnPicture;
    delete bird;
}
