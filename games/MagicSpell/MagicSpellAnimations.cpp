#include <vector>

#include "app/ScreenWait.h"
#include "display/DirectDraw.h"
#include "display/Medium.h"
#include "games/MagicSpell/MagicSpell.h"
#include "media/SoundChannels.h"

namespace {

struct CityKind {
    const char* sound;
    std::vector<int> take;
    std::vector<int> giveBack;
    int takeFlight;
    int giveBackFlight;
};

const CityKind& CityKindOf(int kind)
{
    static const CityKind kKinds[3] = {
        {"Dragon", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 9, 10},
        {"Monster", {0, 0, 1, 1, 2, 2, 3, 3, 4, 5, 3, 3, 2, 2, 1, 1, 0, 0},
         {0, 0, 1, 1, 2, 2, 3, 3, 4, 5, 3, 3, 2, 2, 1, 1, 0, 0}, 10, 8},
        {"Spider", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 0, 0},
    };
    return kKinds[kind];
}

// Where the word climbs with the City spider, steps 9 to 14, design units.
const CPoint kSpiderWord[6] = {{94, 208}, {94, 164}, {94, 121}, {94, 74}, {94, 29}, {94, -13}};
// Where the World monsters hold the word, design units.
const CPoint kWorldWord[4] = {{78, 113}, {22, 291}, {58, 135}, {98, 109}};
const int kWorldFrames[4] = {13, 6, 6, 6};

CPoint Scaled(CPoint p)
{
    CMedium::ScalePoint(&p);
    return p;
}

CRect Union(const CRect& a, const CRect& b)
{
    CRect u;
    u.UnionRect(&a, &b);
    return u;
}

// The carrier (box or cube) at a flight point with its word at offset d; its rectangle.
CRect DrawCarried(CImage& carrier, CImage& word, CPoint at, CPoint d)
{
    carrier.SetPosition(at.x, at.y, true, true);
    carrier.Draw(-1, -1, 0);
    word.SetPosition(at.x + d.x, at.y + d.y, true, true);
    word.Draw(-1, -1, 0);
    return carrier.GetRect(true);
}

// The World monster holds the word on its first frames only.
bool HoldsWord(int kind, int frame)
{
    return frame <= 2 || (frame == 3 && kind != 2) || (frame == 4 && kind == 1);
}

}  // namespace

namespace magicspell {

CPoint FlightPoint(CPoint start, CPoint end, int step, int steps, bool parabola)
{
    const double fraction = steps > 1 ? double(step) / double(steps - 1) : 1.0;
    double x = double(start.x) + fraction * double(end.x - start.x);
    if (x < 0.0)
        x = 0.0;
    double y = 0.0;
    if (start.x == end.x) {
        // Ends on one abscissa: straight up or down, evenly.
        y = double(start.y) + fraction * double(end.y - start.y);
    } else if (parabola) {
        const double dx = x - double(end.x), span = double(start.x - end.x);
        y = dx * dx * double(start.y - end.y) / (span * span) + double(end.y);
    } else {
        y = (x - double(end.x)) * double(start.y - end.y) / double(start.x - end.x) + double(end.y);
    }
    return CPoint(int(x), int(y));
}

}  // namespace magicspell

void CMagicSpell::Present(const CRect& rect)
{
    const CRect screen(0, 0, GetScreenWidth(), GetScreenHeight());
    CRect shown;
    shown.IntersectRect(&rect, &screen);
    CDirectDraw::SelectPrimary();
    if (!shown.IsRectEmpty())
        CDirectDraw::UpdateScreenRect(&shown);
    CDirectDraw::SelectBackBuffer();
}

void CMagicSpell::RedrawStrip(int kind, int frame, bool restore)
{
    CImage* strip = m_kindStrips[size_t(kind)].get();
    if (restore)
        strip->RestoreBackground();
    const CPoint at = strip->GetPosition(true);
    strip->SetPosition(at.x, at.y, true, true);
    strip->Draw(-1, -1, frame);
}

void CMagicSpell::ClearSlot(int slot)
{
    RedrawBackground(m_slotPictures[size_t(slot)]->GetRect(true), TRUE);
}

CPoint CMagicSpell::WordOffset(int monster, CPoint carrierDesign) const
{
    const CPoint carrier = Scaled(carrierDesign);
    return CPoint(m_wordPoints[monster].x - carrier.x, m_wordPoints[monster].y - carrier.y);
}

void CMagicSpell::AnimateCityMonster(int monster, int kind, bool taking)
{
    const CityKind& spec = CityKindOf(kind);
    CImage* strip = m_kindStrips[size_t(kind)].get();
    CImage* word = m_wordPictures[size_t(monster)].get();
    CRect shown = m_kindRects[kind];
    if (kind == 2) {
        const CPoint at = Scaled(CPoint(m_chainPoints[monster].x, 0));
        strip->SetPosition(at.x, at.y, true, true);
        shown.OffsetRect(at);
    }
    if (shown.left < 0)
        shown.left = 0;
    PlaySoundEffect(GetScreenPath("_Sound", spec.sound), FALSE, 1);
    const CPoint d = WordOffset(monster, m_slotPoints[monster] + CPoint(-31, -23));
    const CPoint slotEnd = Scaled(m_slotPoints[monster] + CPoint(0, 74));
    const CPoint origin = Scaled(m_kindOrigins[kind]);
    const std::vector<int>& frames = taking ? spec.take : spec.giveBack;
    const int count = int(frames.size());
    CDirectDraw::SelectBackBuffer();
    if (kind == 2) {
        const CPoint stripAt = strip->GetPosition(true);
        for (int step = 0; step < count; ++step) {
            RedrawStrip(kind, frames[size_t(step)], step > 0);
            if (taking) {
                if (step == 9) {
                    ClearSlot(monster);
                    Present(m_slotPictures[size_t(monster)]->GetRect(true));
                }
                if (step >= 9 && step <= 14) {
                    const CPoint at = stripAt + Scaled(kSpiderWord[step - 9]) + d;
                    word->SetPosition(at.x, at.y, true, true);
                    word->Draw(-1, -1, 0);
                }
                Present(shown);
            } else {
                if (step >= 1 && step <= 6) {
                    const CPoint at = stripAt + Scaled(kSpiderWord[6 - step]) + d;
                    word->SetPosition(at.x, at.y, true, true);
                    word->Draw(-1, -1, 0);
                }
                if (step == 9) {
                    m_slotPictures[size_t(monster)]->Draw(-1, -1, 0);
                    m_monsterPictures[size_t(monster)]->Draw(-1, -1, 0);
                    int grow = 48;
                    CMedium::ScaleYInPlace(&grow);
                    CRect larger = shown;
                    larger.bottom += grow;
                    Present(larger);
                } else {
                    Present(shown);
                }
            }
            ScreenSleep(50);
        }
    } else if (taking) {
        CRect last;
        for (int step = 0; step < count; ++step) {
            RedrawStrip(kind, frames[size_t(step)], step > 0);
            if (step < spec.takeFlight) {
                if (step == 0)
                    ClearSlot(monster);
                else
                    m_boxImage.RestoreBackground();
                const CRect box = DrawCarried(
                    m_boxImage, *word, magicspell::FlightPoint(slotEnd, origin, step, spec.takeFlight, true), d);
                Present(box);
                if (step > 0)
                    Present(last);
                last = box;
                if (step == 0)
                    Present(m_slotPictures[size_t(monster)]->GetRect(true));
            } else if (step == spec.takeFlight) {
                m_boxImage.RestoreBackground();
                Present(last);
            }
            Present(shown);
            ScreenSleep(50);
        }
    } else {
        CRect last;
        const int flight = spec.giveBackFlight;
        for (int step = 0; step < count; ++step) {
            RedrawStrip(kind, frames[size_t(step)], step > 0);
            const int u = step - (count - flight);
            if (u >= 0) {
                if (u > 0)
                    m_boxImage.RestoreBackground();
                const CRect box =
                    DrawCarried(m_boxImage, *word, magicspell::FlightPoint(origin, slotEnd, u, flight, true), d);
                Present(box);
                if (u > 0)
                    Present(last);
                last = box;
            }
            Present(shown);
            ScreenSleep(50);
        }
        // The box stays where it landed: it is part of the board from now on.
        m_boxImage.ForgetBackground();
    }
    strip->RestoreBackground();
    Present(shown);
    // The strip's next run starts from its own place.
    strip->SetPosition(m_kindStripPoints[kind].x, m_kindStripPoints[kind].y, false, true);
}

void CMagicSpell::AnimateWorldMonster(int monster, int kind, bool taking)
{
    CImage* strip = m_kindStrips[size_t(kind)].get();
    CImage* cube = m_cubeImages[size_t(monster)].get();
    CImage* word = m_wordPictures[size_t(monster)].get();
    const CPoint cubeDesign = m_slotPoints[monster] + CPoint(-4, -18);
    const CPoint d = WordOffset(monster, cubeDesign);
    const CPoint c = Scaled(cubeDesign);
    const CPoint e = Scaled(m_kindOrigins[kind]);
    const int frames = kWorldFrames[kind];
    const DWORD frameSleep = DWORD(1000 / frames);
    const CPoint stripAt = strip->GetPosition(true);
    const CRect shown = strip->GetRect(true);
    const CPoint holdAt = stripAt + Scaled(kWorldWord[kind]) + d;
    CString effectName;
    effectName.Format("Monster%d", kind);
    const CString effectPath = GetScreenPath("_Sound", effectName);
    CDirectDraw::SelectBackBuffer();

    auto fly = [&](CPoint from, CPoint to, bool leaving) {
        CRect last;
        for (int step = 0; step < 20; ++step) {
            if (step == 0) {
                if (leaving)
                    ClearSlot(monster);
                else
                    strip->RestoreBackground();
            } else {
                cube->RestoreBackground();
            }
            const CRect now = DrawCarried(*cube, *word, magicspell::FlightPoint(from, to, step, 20, false), d);
            if (step == 0)
                Present(leaving ? Union(now, m_slotPictures[size_t(monster)]->GetRect(true)) : Union(now, shown));
            else
                Present(Union(now, last));
            last = now;
            ScreenSleep(1000 / 20);
        }
    };
    auto stripFrame = [&](int step, int frame) {
        RedrawStrip(kind, frame, step > 0);
        if (HoldsWord(kind, frame)) {
            word->SetPosition(holdAt.x, holdAt.y, true, true);
            word->Draw(-1, -1, 0);
        }
    };

    if (taking) {
        PlaySoundEffect(GetScreenPath("_Sound", "Fall"), FALSE, 1);
        fly(c, e, true);
        const int effect = PlaySoundEffect(effectPath, FALSE, 1);
        for (int step = 0; step < frames; ++step) {
            if (step == 0)
                cube->RestoreBackground();
            stripFrame(step, step);
            Present(step == 0 ? Union(cube->GetRect(true), shown) : shown);
            ScreenSleep(frameSleep);
        }
        strip->RestoreBackground();
        Present(shown);
        StopSoundEffect(effect);
        return;
    }
    const int effect = PlaySoundEffect(effectPath, FALSE, 1);
    static const int kBack[6] = {5, 4, 3, 2, 1, 0};
    for (int step = 0; step < 6; ++step) {
        stripFrame(step, kBack[step]);
        Present(shown);
        ScreenSleep(frameSleep);
    }
    StopSoundEffect(effect);
    fly(e, c, false);
    cube->RestoreBackground();
    m_slotPictures[size_t(monster)]->Draw(-1, -1, 0);
    m_monsterPictures[size_t(monster)]->Draw(-1, -1, 0);
    Present(Union(cube->GetRect(true), m_slotPictures[size_t(monster)]->GetRect(true)));
}

void CMagicSpell::GiveBackHome(int monster, int kind)
{
    CImage* strip = m_kindStrips[size_t(kind)].get();
    CImage* balloon = m_slotPictures[size_t(monster)].get();
    const CPoint stripAt = Scaled(kind == 0 ? CPoint(48, 0) : CPoint(830, 0));
    CDirectDraw::SelectBackBuffer();
    strip->SetPosition(stripAt.x, stripAt.y, true, true);
    strip->Draw(-1, -1, kind == 0 ? 7 : 6);
    Present(strip->GetRect(true));
    PlaySoundEffect(GetScreenPath("_Sound", "BalloonBlow"), FALSE, 1);
    const CPoint blowAt = kind == 0 ? CPoint(-12, 103) : CPoint(798, 174);
    m_blowBalloonImage.SetPosition(blowAt.x, blowAt.y, false, true);
    for (int f = 0; f < 4; ++f) {
        if (f > 0)
            m_blowBalloonImage.RestoreBackground();
        m_blowBalloonImage.Draw(-1, -1, f);
        Present(m_blowBalloonImage.GetRect(true));
        ScreenSleep(200);
    }
    m_blowBalloonImage.RestoreBackground();
    strip->RestoreBackground();
    balloon->RestoreBackground();
    balloon->Draw(-1, -1, 0);
    m_monsterPictures[size_t(monster)]->Draw(-1, -1, 0);
    strip->SetPosition(stripAt.x, stripAt.y, true, true);
    strip->Draw(-1, -1, 1);
    Present(m_blowBalloonImage.GetRect(true));
    Present(strip->GetRect(true));
    Present(m_balloonRects[monster]);
    m_clownImage.RestoreBackground();
    m_clownImage.Draw(-1, -1, 2);
    Present(m_guideRect);
    ScreenSleep(1000);
    m_clownImage.RestoreBackground();
    m_clownImage.Draw(-1, -1, 0);
    Present(m_guideRect);
}
