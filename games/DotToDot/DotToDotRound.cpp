#include <algorithm>
#include <ctime>

#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "content/Vocabulary.h"
#include "display/Medium.h"
#include "games/DotToDot/DotToDot.h"
#include "platform/win/Crt.h"

namespace {

// Frames of the normal dot picture by the profile's LEVEL: the decorations a round draws.
const int kDecorations[3] = {12, 8, 3};

}  // namespace

BOOL CDotToDot::ListPictures()
{
    // One pass over the families: a place whose families have no picture would draw for ever.
    m_pictureNames.RemoveAll();
    for (int tries = 0; tries < m_familyBag.GetCount() && m_pictureNames.GetSize() == 0; ++tries) {
        m_strFamily = m_familyBag.Draw();
        CArray<CString, CString> words;
        g_vocabulary.GetFamilyWords(m_strFamily, words);
        for (INT_PTR i = 0; i < words.GetSize(); ++i)
            if (IsFile(CMedium::MakeMainPath(GetScreenPath("_Image", words[i] + ".dtd"))))
                m_pictureNames.Add(words[i]);
    }
    if (m_pictureNames.GetSize() == 0)
        return FALSE;

    const CPoint at = m_familyAt;
    m_pFamilyPicture = std::make_unique<CImage>(g_vocabulary.GetImagePath(m_strFamily), at.x, at.y, 2, false, 1, 1, 2);
    if (m_pFamilyPicture->IsOpen() && m_pFamilyPicture->GetBitmap())
        m_pFamilyPicture->FitToRect(m_familyButton.GetRect(TRUE));
    return TRUE;
}

void CDotToDot::NewRound()
{
    CGameScreen::NewRound();
    m_outline.clear();
    m_dots.clear();
    m_dotDecorations.clear();
    m_labels.clear();
    m_distractorLabels.clear();
    m_distractorPositions.clear();
    m_nNextDot = 0;
    // The buttons of the round before must not outlive its dots.
    m_dotButtons.clear();
    m_distractorButtons.clear();

    // A file that cannot be read or leaves no dot gives its turn to the next picture, once
    // round every family's pictures.
    DotMarks marks;
    for (int families = 0; families < std::max(1, m_familyBag.GetCount()) && marks.empty(); ++families) {
        if (!ListPictures())
            return;
        const int count = int(m_pictureNames.GetSize());
        int first = RandomInRange(0, count - 1);
        // A family of one picture may show it again.
        for (int guard = 0; count > 1 && m_pictureNames[first] == m_strPreviousPicture && guard < 64; ++guard)
            first = RandomInRange(0, count - 1);
        if (count > 1 && m_pictureNames[first] == m_strPreviousPicture)
            first = (first + 1) % count;
        for (int k = 0; k < count && marks.empty(); ++k) {
            m_strPicture = m_pictureNames[(first + k) % count];
            m_outline.clear();
            DotPictures pictures;
            if (!ReadDotToDotFile(CMedium::MakeMainPath(GetScreenPath("_Image", m_strPicture + ".dtd")), m_outline,
                                  marks, pictures))
                marks.clear();
            ThinDots(int(marks.size()), int(m_outline.size()), marks);  // only marks that can be joined
        }
    }
    if (marks.empty()) {
        m_outline.clear();
        return;
    }
    m_strPreviousPicture = m_strPicture;

    srand(unsigned(time(nullptr)));
    const bool anyButUpper = std::any_of(m_series.begin(), m_series.end(), [](int s) { return s != 3; });
    do
        m_nSeries = m_series.empty() ? 1 : m_series[unsigned(rand()) % m_series.size()];
    while (m_subLevel == 1 && m_nSeries == 3 && anyButUpper);

    int n = m_nMaxDots;
    int distractors = 0;
    if (m_subLevel == 2)
        distractors = 5;
    if (m_subLevel == 3)
        distractors = 10;
    int first, last, step;
    if (m_nSeries == 1) {
        first = m_nFirst;
        last = m_nLast;
        step = rand() % std::max(1, m_nMaxStep) + 1;
    } else {
        first = 1;
        last = g_vocabulary.GetLetterCount();
        step = rand() % 2 + 1;
    }
    n = int(std::min<long long>(n, (long long)last - first + 1));
    step = FitRunStep(n, step, first, last);
    const int start = DrawRunStart(first, last, n, step);
    MakeLabelRun(first, last, n, step, start, distractors, m_labels, m_distractorLabels);
    if (m_level == 2) {
        RandomShuffle(m_labels.begin(), m_labels.end());
        RandomShuffle(m_distractorLabels.begin(), m_distractorLabels.end());
    }

    ThinDots(std::max(n, 0), int(m_outline.size()), marks);
    ShuffleBag<int> decorations;
    for (int k = 0; k < kDecorations[m_nLook - 1]; ++k)
        decorations.Add(k);
    for (const auto& mark : marks) {
        m_dots.emplace_back(mark.first, mark.second);
        m_dotDecorations.push_back(decorations.Draw());
    }

    FitOutline(m_outline, m_drawingArea);
    // Only as many distractor dots as there are labels for them.
    m_distractorPositions = PlaceDistractors(std::min(distractors, int(m_distractorLabels.size())), m_drawingArea,
                                             m_hoverPicture.GetSize(true), m_outline);
    MakeButtons();
}

void CDotToDot::MakeButtons()
{
    const CSize size = m_hoverPicture.GetSize(false);
    auto make = [&](CPoint centre) {
        CMedium::UnscalePoint(&centre);
        return std::make_unique<CImageButton>(this, size.cx, size.cy, centre.x - size.cx / 2, centre.y - size.cy / 2,
                                              NextButtonId());
    };
    for (const auto& dot : m_dots) {
        m_dotButtons.push_back(make(m_outline[dot.first]));
        if (GetCurrentWorld() == 3) {
            CString sound;
            sound.Format("Bubble%d", RandomInRange(1, 3));
            m_dotButtons.back()->SetHoverSound(GetScreenPath("_Sound", sound), FALSE);
        }
    }
    for (const CPoint& c : m_distractorPositions)
        m_distractorButtons.push_back(make(c));
}
