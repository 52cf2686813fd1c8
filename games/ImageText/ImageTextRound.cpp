#include "app/services/DataPath.h"
#include "app/services/Helpers.h"
#include "content/Vocabulary.h"
#include "display/Medium.h"
#include "games/ImageText/ImageText.h"

namespace {

CSize ItemAreaSize(int look)
{
    return look == 2 ? CSize(110, 109) : look == 3 ? CSize(138, 121) : CSize(0, 0);
}

}  // namespace

void CImageText::NewRound()
{
    ResetRound();
    m_nOneItemLess = m_subLevel == 1 ? 1 : 0;
    m_nSolvedCount = 0;
    m_nSelectedItem = -1;
    m_nSelectedDropArea = -1;
    m_nHoverZone = 0;
    m_bIntroduced = FALSE;

    m_pictures.clear();
    m_itemButtons.clear();
    m_texts.clear();
    m_soundNames.clear();
    m_pictureNames.clear();
    m_areaOrder.clear();
    m_textOrder.clear();
    m_itemMarks.clear();
    m_slotSolved.clear();
    m_solvedCopies.clear();

    const int n = int(m_textPositions.size()) - m_nOneItemLess;
    int current = -1;
    for (size_t b = 0; b < m_boards.size(); ++b)
        if (m_boards[b].get() == m_pCurrentBoard)
            current = int(b);
    const int chosen = ChooseImageTextBoard(m_boards, current, m_subLevel, m_nRequiredDifficulty, n, IsCity());
    ArmCountdown();
    if (chosen < 0) {
        m_pCurrentBoard = nullptr;
        return;
    }
    m_pCurrentBoard = m_boards[size_t(chosen)].get();
    ImageTextBoard& board = *m_pCurrentBoard;

    std::vector<int> sentences;
    if (IsCity()) {
        m_strBoardPictureName = board.Name;
        CArray<CString, CString> words, picked;
        for (const CString& word : board.Words)
            words.Add(word);
        g_vocabulary.PickWords(words, n, m_level, picked, 1, 4, 2);
        std::vector<CString> chosenWords;
        for (INT_PTR w = 0; w < picked.GetSize(); ++w)
            chosenWords.push_back(picked[w]);
        sentences = DrawImageTextSentencesForWords(board, chosenWords);
    } else {
        sentences = DrawImageTextSentences(board, n);
    }
    // The board was chosen because it fills the round; this guards a vocabulary that
    // picked fewer words than asked.
    if (int(sentences.size()) != n) {
        m_pCurrentBoard = nullptr;
        return;
    }
    MakeItems(sentences);
    m_itemMarks.assign(size_t(n), kFree);
    m_slotSolved.assign(size_t(n), false);
    m_solvedCopies.resize(size_t(n));
    RandomShuffle(m_areaOrder.begin(), m_areaOrder.end());
    RandomShuffle(m_textOrder.begin(), m_textOrder.end());
    if (IsCity())
        MakeBoardPicture();
}

void CImageText::MakeItems(const std::vector<int>& sentences)
{
    const CSize area = ItemAreaSize(m_nLook);
    const CString robotFolder = GetDataPath(AREA_COMMON, "##", "");
    for (int i = 0; i < int(sentences.size()); ++i) {
        const ImageTextSentence& s = m_pCurrentBoard->Sentences[size_t(sentences[size_t(i)])];
        const CPoint at = m_areaPositions[size_t(i)];
        CImageButton* areaButton = nullptr;
        if (m_level != 2) {
            auto button = std::make_unique<CImageButton>();
            button->CreateArea(this, area.cx, area.cy, at.x, at.y, NextButtonId());
            areaButton = button.get();
            m_itemButtons.push_back(std::move(button));
        }
        if (!(IsWorld() && m_level == 2)) {
            const CString path = g_vocabulary.GetImagePath(s.Picture);
            auto picture = std::make_unique<CImage>();
            if (picture->Load(path, 0, 0, 2, false, 1, 1, 3)) {
                if (IsWorld())
                    picture->LoadWithAlphaMask(path, GetScreenPath("_Image", "Mask"));
                if (areaButton) {
                    CRect rect = areaButton->GetRect(TRUE);
                    CSize inset(10, 10);
                    CMedium::ScaleSize(&inset);
                    rect.DeflateRect(inset.cx, inset.cy);
                    picture->FitToRect(rect);
                }
            } else {
                // The round stays whole: that area shows its frame without a picture.
                picture.reset();
            }
            m_pictures.push_back(std::move(picture));
        }
        if (m_level == 2) {
            auto robot = std::make_unique<CImageButton>();
            if (IsWorld()) {
                const CRect rect(at.x, at.y, at.x + area.cx, at.y + area.cy);
                robot->Create(this, robotFolder, "BtnRobotDef", (rect.left + rect.right) / 2 - 55,
                              (rect.top + rect.bottom) / 2 - 53, NextButtonId(), 3, 0, 0);
            } else {
                robot->CreateWithSounds(this, robotFolder, "BtnRobotDef",
                                        CRect(at.x + 6, at.y + 10, at.x + area.cx - 14, at.y + area.cy - 10),
                                        NextButtonId(), 3, 0);
            }
            m_itemButtons.push_back(std::move(robot));
        }
        m_texts.push_back(s.Text);
        m_soundNames.push_back(s.Sound);
        m_pictureNames.push_back(s.Picture);
        m_areaOrder.push_back(i);
        m_textOrder.push_back(i);
    }
}

void CImageText::MakeBoardPicture()
{
    m_pBoardPicture.reset();
    auto picture = std::make_unique<CImage>();
    if (!picture->Load(g_vocabulary.GetImagePath(m_strBoardPictureName), 0, 0, 2, false, 1, 1, 2))
        return;
    CRect rect = m_nLook == 2 ? CRect(364, 665, 464, 765) : CRect(0, 0, 0, 0);
    CMedium::ScaleRect(&rect);
    picture->FitToRect(rect);
    m_pBoardPicture = std::move(picture);
}
