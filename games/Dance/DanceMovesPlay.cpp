#include <ctime>

#include "app/DrawingHelpers.h"
#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "app/Tovi.h"
#include "display/DirectDraw.h"
#include "display/ImageTransparentIndex.h"
#include "display/Medium.h"
#include "games/Dance/Dance.h"
#include "media/SoundChannels.h"
#include "platform/win/Crt.h"

CString CDance::GetMoveAnimationPath(int move) const
{
    if (move < 0 || move >= int(m_moves.moves.size()))
        return "";
    return CMedium::MakeMainPath(GetScreenPath("_Animation", m_moves.moves[size_t(move)].animation)) + ".ane";
}

void CDance::MakeMoves()
{
    srand(unsigned(time(nullptr)));
    m_nMoveSet = rand() % 2;
    m_moveButtons.clear();
    m_speechPaths.clear();
    m_moves = GetDanceMoveSet(m_nMoveSet, GetCurrentWorld());
    for (int i = 0; i < int(m_moves.moves.size()); ++i) {
        const CPoint at = GetDanceButtonPosition(i, GetCourseLevel(), m_nMoveSet, GetCurrentWorld());
        m_moveButtons.push_back(std::make_unique<CImageButton>(this, m_directory, m_moves.moves[size_t(i)].animation,
                                                               at.x, at.y, NextButtonId(), 3, 0, 0));
        m_speechPaths.push_back(GetScreenPath("_SpeechTeach",
                                              CString(m_moves.moves[size_t(i)].animation) + "_" + m_strAccent));
    }
}

std::unique_ptr<AniEcr> CDance::LoadAnimation(const CString& path)
{
    // A move whose file cannot be read shows nothing on the stage; the game goes on.
    auto animation = std::make_unique<AniEcr>(FALSE, TRUE);
    CFile file;
    if (path.IsEmpty() || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return nullptr;
    try {
        animation->Load(file);
    } catch (CFileException* e) {
        e->Delete();
        return nullptr;
    }
    return animation->GetFrameCount() > 0 ? std::move(animation) : nullptr;
}

void CDance::LoadSeriesAnimations()
{
    m_seriesAnimations.assign(m_series.size(), nullptr);
    m_loadedAnimations.clear();
    for (size_t j = 0; j < m_series.size(); ++j) {
        bool shared = false;
        for (size_t k = 0; k < j && !shared; ++k)
            if (m_series[k] == m_series[j]) {
                m_seriesAnimations[j] = m_seriesAnimations[k];
                shared = true;
            }
        if (shared)
            continue;
        m_loadedAnimations.push_back(LoadAnimation(GetMoveAnimationPath(m_series[j])));
        m_seriesAnimations[j] = m_loadedAnimations.back().get();
    }
    const CString folder = CMedium::MakeMainPath(GetScreenPath("_Animation", ""));
    m_pEntrance = LoadAnimation(folder + m_moves.entrance + ".ane");
    m_pExit = LoadAnimation(folder + m_moves.exit + ".ane");
}

CPoint CDance::GetMoveOrigin() const
{
    const int level = GetCourseLevel();
    CPoint origin = level == 2 ? CPoint(0, -105) : level == 3 ? CPoint(0, 24) : CPoint(-100, -150);
    if (m_nMoveSet == 1)
        origin.y += 100;
    CMedium::ScalePoint(&origin);
    return origin;
}

CRect CDance::GetMoveStage() const
{
    return m_nMoveSet == 0 ? CRect(0, 236, 1023, 707) : CRect(0, 136, 1023, 607);
}

void CDance::DrawMoveFrame(AniEcr& animation, ImgBitmap* scaled, CPoint origin, const CRect& stage)
{
    ImgBitmap* frame = animation.GetCurrentBitmap();
    if (!frame)
        return;
    CRect changed;
    const CRect frameRect = animation.GetFrameRect();
    changed.IntersectRect(&frameRect, &stage);
    CMedium::ScaleRect(&changed);
    if (changed.IsRectEmpty())
        return;
    CRect onScreen = changed;
    onScreen.OffsetRect(origin);
    // The background under the move's place, then the frame's part over it.
    RedrawBackground(onScreen, TRUE);
    CDirectDraw::SelectBackBuffer();
    const int transparent = int(animation.GetTransparentColor());
    // The frame covers the screen from the origin: drawn stretched straight from its own
    // pixels, or else through a display-size copy of the part it changes.
    const CRect whole(origin, CSize(GetScreenWidth(), GetScreenHeight()));
    if (!DrawStretchedWithTransparentIndex(GetTargetSurface(), whole, onScreen, frame, transparent)) {
        ImgBitmap* shown = frame;
        if (scaled) {
            if (frame->GetColorCount() > 0 && frame->GetColorTable())
                scaled->SetColorTable(frame->GetColorTable(), frame->GetColorCount(), 0);
            const int sw = scaled->GetWidth(), sh = scaled->GetHeight(), fw = frame->GetWidth(), fh = frame->GetHeight();
            CRect target = changed;
            const CRect sheet(0, 0, sw, sh);
            target.IntersectRect(&target, &sheet);
            const CRect source(target.left * fw / sw, target.top * fh / sh, (target.right * fw + sw - 1) / sw,
                               (target.bottom * fh + sh - 1) / sh);
            if (!target.IsRectEmpty())
                scaled->Scale(&target, frame, &source, 0);
            shown = scaled;
        }
        if (CDirectDrawSurface* target = GetTargetSurface()) {
            if (HDC dc = target->GetDC()) {
                DrawImageTransparentIndex(dc, &onScreen, shown, changed.left, changed.top, transparent);
                target->ReleaseDC(dc);
            }
        }
    }
    if (GetCurrentWorld() == 2) {
        if (m_level == 2)
            m_robotButton.DrawOffscreen();
        else if (m_level == 3)
            m_listenImage.Draw(-1, -1, 0);
    }
    CDirectDraw::SelectPrimary();
    const CRect screen(0, 0, GetScreenWidth(), GetScreenHeight());
    onScreen.IntersectRect(&onScreen, &screen);
    if (!onScreen.IsRectEmpty())
        CDirectDraw::UpdateScreenRect(&onScreen);
}

void CDance::PlayMoveAnimation(int position, bool entrance, bool exit)
{
    AniEcr* animation = entrance ? m_pEntrance.get()
                        : exit   ? m_pExit.get()
                        : position >= 0 && position < int(m_seriesAnimations.size()) ? m_seriesAnimations[size_t(position)]
                                                                                    : nullptr;
    if (!animation || !animation->GetCurrentBitmap() || !m_pBackground)
        return;
    const CString sound = entrance || exit ? CString("Jump") : CString(m_moves.moves[size_t(m_series[size_t(position)])].sound);
    const CPoint origin = GetMoveOrigin();
    const CRect stage = GetMoveStage();

    const int effect = PlaySoundEffect(GetScreenPath("_Sound", sound), FALSE, 1);
    ImgBitmap* frame = animation->GetCurrentBitmap();
    std::unique_ptr<ImgBitmap> scaled;
    if (frame->GetWidth() != GetScreenWidth())
        scaled = std::make_unique<ImgBitmap>(GetScreenWidth(), GetScreenHeight(), frame->GetBitsPerPixel(), TRUE);
    for (int i = 0; i < animation->GetFrameCount(); ++i) {
        ResetTick();
        DrawMoveFrame(*animation, scaled.get(), origin, stage);
        WaitSinceLastTick(75);
        animation->NextFrame();
    }
    StopSoundEffect(effect);
}
