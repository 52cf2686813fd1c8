#include <algorithm>

#include "display/Medium.h"
#include "games/ImageText/ImageText.h"

namespace {

// The World's machine, laid out at course level 3 only.
const CRect kDropRectsTop[6] = {{328, 172, 16, 63}, {423, 170, 16, 56}, {552, 154, 16, 65},
                                {720, 199, 16, 46}, {835, 159, 16, 57}, {917, 282, 16, 66}};
const CRect kDropRectsBottom[6] = {{129, 382, 16, 58}, {275, 371, 16, 52}, {419, 428, 16, 58},
                                   {569, 401, 16, 58}, {717, 412, 16, 46}, {858, 393, 16, 49}};

// By course level 2 and 3.
const CPoint kCorkPositions[2][6] = {
    {{26, 461}, {213, 461}, {382, 461}, {568, 465}, {679, 611}, {865, 617}},
    {{289, 165}, {375, 169}, {547, 152}, {673, 200}, {803, 154}, {909, 277}},
};
const CPoint kWorldGoodPositions[2][6] = {
    {{825, 124}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{86, 375}, {229, 315}, {372, 438}, {513, 457}, {674, 364}, {805, 451}},
};
const CPoint kWorldBadPositions[2][6] = {
    {{806, 125}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{87, 441}, {230, 424}, {372, 482}, {513, 456}, {674, 460}, {805, 451}},
};

struct Ambient {
    CPoint level2;
    CPoint level3;
    int frames;
    const char* sequence;
};
const Ambient kAmbients[8] = {
    {{840, 146}, {27, 377}, 10, "2?4(1-10,1)"},    {{0, 0}, {92, 138}, 16, "1-16,1"},
    {{0, 146}, {412, 318}, 4, "3?5(1-4,1)"},       {{0, 164}, {489, 362}, 5, "3?5(1-5,4-1)"},
    {{855, 164}, {610, 275}, 11, "2?4(1-11,1)"},   {{869, 146}, {773, 266}, 8, "3?5(1-8,1)"},
    {{855, 0}, {830, 250}, 8, "3?5(1-8,1)"},       {{0, 0}, {782, 303}, 8, "3?5(1-8,1)"},
};

struct Reaction {
    int goodFrames;
    const char* good;
    int badFrames;
    const char* bad;
};
const Reaction kReactions[6] = {
    {8, "1-8", 6, "1-4,5(5-6),5-1"},          {11, "1-11", 7, "1-5,5(6-7),6-1"},
    {17, "1-17", 6, "1-5,25(6),5-1"},         {10, "1-3,5(4-10),4-7", 9, "1-3,5(4-7),8,9,1"},
    {12, "1-12", 7, "1-6,25(7),6-1"},         {8, "1-8", 9, "1-9,8-1"},
};

// The City's pointer zones: they tile the screen around the pointer picture at level 2;
// at level 3 only their corners are set.
const CRect kZones[2][7] = {
    {{840, 146, 29, 18}, {0, 0, 855, 146}, {0, 146, 855, 18}, {0, 164, 855, 604}, {855, 164, 169, 604},
     {869, 146, 155, 18}, {855, 0, 169, 146}},
    {{27, 377, 0, 0}, {92, 138, 0, 0}, {412, 318, 0, 0}, {489, 362, 0, 0}, {610, 275, 0, 0}, {773, 266, 0, 0},
     {830, 250, 0, 0}},
};

// (x, y, width, height) to a screen rectangle.
CRect ScaledBox(const CRect& box)
{
    CRect rect(box.left, box.top, box.left + box.right, box.top + box.bottom);
    CMedium::ScaleRect(&rect);
    return rect;
}

CSize DropAreaSize(int look)
{
    return look == 2 ? CSize(226, 94) : look == 3 ? CSize(144, 408) : CSize(0, 0);
}

CString Numbered(const char* word, int n)
{
    CString name;
    name.Format("%s%d", word, n);
    return name;
}

bool Opened(CAnimation& animation, BOOL loaded)
{
    return loaded && animation.GetFirstFrameBitmap() != nullptr;
}

}  // namespace

std::vector<CAnimation*> CImageText::SceneAnimations() const
{
    std::vector<CAnimation*> all;
    for (const auto* list : {&m_ambientAnimations, &m_goodAnimations, &m_badAnimations, &m_corkAnimations})
        for (const auto& animation : *list)
            all.push_back(animation.get());
    return all;
}

void CImageText::DeleteScene()
{
    for (CAnimation* animation : SceneAnimations())
        RemoveAnimation(animation);
    m_goodAnimations.clear();
    m_badAnimations.clear();
    m_corkAnimations.clear();
    m_ambientAnimations.clear();
    m_dropAreaButtons.clear();
    m_dropPictures.clear();
}

void CImageText::MakeDropAreas(const std::vector<CPoint>& positions)
{
    // The drop areas are bare click areas: a round needs every one of them, whatever
    // picture of the scenery failed to open.
    const CSize size = DropAreaSize(m_nLook);
    for (const CPoint& at : positions) {
        auto button = std::make_unique<CImageButton>();
        button->CreateArea(this, size.cx, size.cy, at.x, at.y, NextButtonId());
        m_dropAreaButtons.push_back(std::move(button));
    }
}

void CImageText::BuildWorldScene()
{
    const int look = m_nLook;
    m_dropRectsTop.clear();
    m_dropRectsBottom.clear();
    for (int n = 0; n < 6; ++n) {
        m_dropRectsTop.push_back(look == 3 ? ScaledBox(kDropRectsTop[n]) : CRect(0, 0, 0, 0));
        m_dropRectsBottom.push_back(look == 3 ? ScaledBox(kDropRectsBottom[n]) : CRect(0, 0, 0, 0));
    }
    m_corkPositions.clear();
    m_goodPositions.clear();
    m_badPositions.clear();
    m_aniPositions.clear();
    for (int n = 0; n < 6; ++n) {
        m_corkPositions.push_back(look >= 2 ? kCorkPositions[look - 2][n] : CPoint(0, 0));
        m_goodPositions.push_back(look >= 2 ? kWorldGoodPositions[look - 2][n] : CPoint(0, 0));
        m_badPositions.push_back(look >= 2 ? kWorldBadPositions[look - 2][n] : CPoint(0, 0));
    }
    for (const Ambient& a : kAmbients)
        m_aniPositions.push_back(look == 2 ? a.level2 : look == 3 ? a.level3 : CPoint(0, 0));
    DeleteScene();

    MakeDropAreas(m_dropAreaPositions);
    for (int n = 1; n <= 6; ++n) {
        auto cork = std::make_unique<CAnimation>();
        auto good = std::make_unique<CAnimation>();
        auto bad = std::make_unique<CAnimation>();
        auto drop = std::make_unique<CImage>();
        const Reaction& r = kReactions[n - 1];
        const CPoint& c = m_corkPositions[size_t(n - 1)];
        const CPoint& g = m_goodPositions[size_t(n - 1)];
        const CPoint& b = m_badPositions[size_t(n - 1)];
        const bool opened =
            Opened(*cork, cork->Load(GetScreenPath("_Image", Numbered("Cork", n)), c.x, c.y, 2, 1, 4, 2, 1, 1)) &&
            Opened(*good, good->Load(GetScreenPath("_Image", Numbered("Good", n)), g.x, g.y, r.goodFrames, 1, 10, 2,
                                     1, 1)) &&
            Opened(*bad,
                   bad->Load(GetScreenPath("_Image", Numbered("Bad", n)), b.x, b.y, r.badFrames, 1, 10, 2, 1, 1)) &&
            drop->Load(GetScreenPath("_Image", Numbered("Drop", n)), 0, 0, 2, false, 1, 1, 1);
        if (!opened)
            return;
        good->SetScript(r.good);
        bad->SetScript(r.bad);
        AddAnimation(good.get());
        AddAnimation(bad.get());
        AddAnimation(cork.get());
        m_goodAnimations.push_back(std::move(good));
        m_badAnimations.push_back(std::move(bad));
        m_corkAnimations.push_back(std::move(cork));
        m_dropPictures.push_back(std::move(drop));
    }

    for (int n = 1; n <= int(m_aniPositions.size()); ++n) {
        auto ambient = std::make_unique<CAnimation>();
        const CPoint& at = m_aniPositions[size_t(n - 1)];
        const Ambient& a = kAmbients[n - 1];
        if (!Opened(*ambient,
                    ambient->Load(GetScreenPath("_Image", Numbered("Ani", n)), at.x, at.y, a.frames, 1, 10, 2, 1, 1)))
            return;
        ambient->SetScript(a.sequence);
        AddAnimation(ambient.get());
        m_ambientAnimations.push_back(std::move(ambient));
    }

    auto text = std::make_unique<CImage>();
    if (!text->Load(GetScreenPath("_Image", "Text1"), 0, 0, 2, false, 4, 1, 3))
        return;
    m_textFrames.push_back(std::move(text));
    auto picture = std::make_unique<CImage>();
    if (!picture->Load(GetScreenPath("_Image", "Image1"), 0, 0, 2, false, 2, 1, 3))
        return;
    m_pictureFrames.push_back(std::move(picture));
}

void CImageText::BuildCityScene()
{
    const int look = m_nLook;
    m_goodPositions.assign(1, look == 2 ? CPoint(825, 124) : look == 3 ? CPoint(86, 375) : CPoint(0, 0));
    m_badPositions.assign(1, look == 2 ? CPoint(806, 125) : look == 3 ? CPoint(87, 441) : CPoint(0, 0));
    m_pointerZones.clear();
    for (int z = 0; z < 7; ++z)
        m_pointerZones.push_back(look >= 2 ? ScaledBox(kZones[look - 2][z]) : CRect(0, 0, 0, 0));
    DeleteScene();
    MakeDropAreas(m_textPositions);

    auto good = std::make_unique<CAnimation>();
    auto bad = std::make_unique<CAnimation>();
    auto pointer = std::make_unique<CImage>();
    const CPoint g = m_goodPositions[0], b = m_badPositions[0];
    const bool opened =
        Opened(*good, good->Load(GetScreenPath("_Image", "Good1"), g.x, g.y, 5, 1, 10, 2, 1, 1)) &&
        Opened(*bad, bad->Load(GetScreenPath("_Image", "Bad1"), b.x, b.y, 5, 1, 10, 2, 1, 1)) &&
        pointer->Load(GetScreenPath("_Image", "Ani"), 840, 147, 2, false, 7, 1, 1);
    if (!opened)
        return;
    m_pPointerPicture = std::move(pointer);
    for (CAnimation* animation : {good.get(), bad.get()}) {
        animation->SetScript("1-2,3?4(2-5,4-2),2-1");
        AddAnimation(animation);
    }
    m_goodAnimations.push_back(std::move(good));
    m_badAnimations.push_back(std::move(bad));

    for (int n = 1; n <= int(m_textPositions.size()); ++n) {
        auto text = std::make_unique<CImage>();
        if (!text->Load(GetScreenPath("_Image", Numbered("Text", n)), 0, 0, 2, false, 4, 1, 3))
            return;
        m_textFrames.push_back(std::move(text));
    }
    for (int n = 1; n <= 2; ++n) {
        auto picture = std::make_unique<CImage>();
        if (!picture->Load(GetScreenPath("_Image", Numbered("Image", n)), 0, 0, 2, false, 4, 1, 3))
            return;
        m_pictureFrames.push_back(std::move(picture));
    }
}
