// BrokenWords: building a round, the commands, the spoken parts, the time-out and the end
// of a game.
#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "app/services/DataPath.h"
#include "app/services/Helpers.h"
#include "content/CourseLevel.h"
#include "content/Vocabulary.h"
#include "display/Cursor.h"
#include "display/ImageButton.h"
#include "display/ImageMenu.h"
#include "display/Medium.h"
#include "games/BrokenWords/BrokenWords.h"
#include "media/SoundChannels.h"

namespace {

enum { kCity = 2, kWorld = 3 };

bool AllDifferent(const std::vector<BrokenWord*>& words)
{
    return words.size() == 3 && words[0] != words[1] && words[0] != words[2] && words[1] != words[2];
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Parts

const BrokenWord* CBrokenWords::GetWordOfPart(int part, int* index) const
{
    const int word = m_track.GetWordOfPart(part);
    if (index)
        *index = part - m_track.GetFirstPartOfWord(word);
    return word < int(m_roundWords.size()) ? m_roundWords[size_t(word)] : nullptr;
}

CString CBrokenWords::GetPartText(int part) const
{
    int j = 0;
    const BrokenWord* word = GetWordOfPart(part, &j);
    return word && j >= 0 && j < int(word->parts.size()) ? word->parts[size_t(j)] : CString();
}

CString CBrokenWords::GetPartPhonetics(int part) const
{
    int j = 0;
    const BrokenWord* word = GetWordOfPart(part, &j);
    return word && j >= 0 && j < int(word->phonetics.size()) ? word->phonetics[size_t(j)] : CString();
}

CString CBrokenWords::GetPartSpeechPath(int part) const
{
    int j = 0;
    const BrokenWord* word = GetWordOfPart(part, &j);
    CString name;
    const int accent = g_vocabulary.GetAccent();
    if (word && (accent == 0 || accent == 1))
        name.Format(accent == 0 ? "%s_%s_UK" : "%s_%s_US", static_cast<LPCSTR>(GetPartText(part)),
                    static_cast<LPCSTR>(word->picture));
    return GetScreenPath("_SpeechTeach", name);
}

// ---------------------------------------------------------------------------------------
// Rounds

WordGroup* CBrokenWords::DrawGroup()
{
    const int count = m_groupBag.GetCount();
    if (count == 0)
        return nullptr;
    // Two passes of the bag see every group; when none is both new and easy enough, the
    // last group may come again, then any difficulty.
    const int bound = 2 * count + 1;
    auto easyEnough = [this](const WordGroup* g) { return m_subLevel != 1 || g->difficulty == 1; };
    for (int i = 0; i < bound; ++i) {
        WordGroup* group = m_groupBag.Draw();
        if (group != m_pCurrentGroup && easyEnough(group))
            return group;
    }
    for (int i = 0; i < bound; ++i) {
        WordGroup* group = m_groupBag.Draw();
        if (easyEnough(group))
            return group;
    }
    return m_groupBag.Draw();
}

BOOL CBrokenWords::DrawRoundWords()
{
    WordGroup* group = DrawGroup();
    if (!group)
        return FALSE;
    ArmCountdown();
    m_pCurrentGroup = group;
    std::vector<BrokenWord*> words;
    // Three draws in a row are different words unless they straddle two passes.
    const int bound = 2 * group->wordBag.GetCount() + 1;
    for (int attempt = 0; attempt < bound && !AllDifferent(words); ++attempt) {
        words.clear();
        for (int k = 0; k < 3; ++k)
            words.push_back(group->wordBag.Draw());
    }
    if (!AllDifferent(words))
        words.assign(group->playable.begin(), group->playable.begin() + 3);
    m_roundWords = words;
    return TRUE;
}

void CBrokenWords::NewRound()
{
    ResetRound();
    m_wagonSprites.clear();
    m_wagonButtons.clear();
    m_robotButtons.clear();
    m_roundWords.clear();
    m_wagonParts.clear();
    m_wagonOffTrack.clear();
    m_track.StartRound({}, {});
    if (!DrawRoundWords())
        return;

    std::vector<int> counts;
    for (const BrokenWord* word : m_roundWords) {
        for (size_t j = 0; j < word->parts.size(); ++j)
            m_wagonParts.push_back(int(m_wagonParts.size()));
        counts.push_back(int(word->parts.size()));
    }
    const size_t parts = m_wagonParts.size();

    // A word has at most three parts, so the nine candidates always hold a round; the
    // last candidate comes only when rand gives its largest value.
    std::srand(unsigned(std::time(nullptr)));
    std::vector<int> used;
    const int n = int(m_partSegments.size());
    for (size_t i = 0; i < parts; ++i) {
        int v = 0;
        do {
            v = m_partSegments[size_t(std::rand() * (n - 1) / 32767)];
        } while (std::find(used.begin(), used.end(), v) != used.end());
        used.push_back(v);
    }

    const int world = GetWorld();
    const int frames = world == kWorld ? 2 : 1;
    for (size_t i = 0; i < parts; ++i) {
        const TrackSegment* parking = m_track.GetSegment(used[i]);
        const CPoint p = parking ? parking->end : CPoint(0, 0);
        for (int k = 1; k <= kWagonFrameCount; ++k) {
            CString name;
            name.Format("Sprite%d", k);
            auto picture = std::make_unique<CImage>();
            if (!picture->Load(GetScreenPath("_Image", name), p.x, p.y, 2, true, frames, 1, 1)) {
                // Half a round cannot be played: no wagon rather than a short list.
                m_wagonSprites.clear();
                m_wagonButtons.clear();
                m_robotButtons.clear();
                m_wagonParts.clear();
                m_track.StartRound({}, {});
                return;
            }
            if (k == 1) {
                const CSize size = picture->GetSize(false);
                auto button = std::make_unique<CImageButton>();
                button->CreateArea(this, size.cx, size.cy, p.x, p.y, NextButtonId());
                m_wagonButtons.push_back(std::move(button));
                if (m_level == 2) {
                    const CPoint at(p.x + 111, p.y + (world == kWorld ? 6 : 14));
                    auto robot = std::make_unique<CImageButton>();
                    robot->CreateWithSounds(this, GetDataPath(AREA_COMMON, "##", ""), "BtnRobotDef",
                                            CRect(at.x, at.y, at.x + 42, at.y + 42), NextButtonId(), 3, 0);
                    m_robotButtons.push_back(std::move(robot));
                }
            }
            m_wagonSprites.push_back(std::move(picture));
        }
    }
    m_track.StartRound(counts, used);
    m_wagonOffTrack.assign(parts, 0);
    if (m_level != 2) {
        for (size_t i = 0; i < parts; ++i) {
            const int last = world == kWorld ? 5 : 1;
            for (int k = 0; k <= last; ++k)
                WritePartOnWagon(int(6 * i) + k, int(i));
        }
    }
}

void CBrokenWords::StartRound()
{
    KillMoveTimer();
    CGameScreen::StartRound();
}

// ---------------------------------------------------------------------------------------
// Commands

BOOL CBrokenWords::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CCursor::IsVisible() || m_bBusy)
        return TRUE;
    if (LOWORD(wParam) != CImageButton::GetCommandID())
        return CGameScreen::OnCommand(wParam, lParam);
    const WORD code = HIWORD(wParam);
    const WORD id = LOWORD(lParam);

    if (id == m_backwardButton.GetId() || id == m_forwardButton.GetId() || id == m_stopButton.GetId()) {
        if (code != BUTTON_NOTIFY_CLICK)
            return CGameScreen::OnCommand(wParam, lParam);
        if (id == m_stopButton.GetId()) {
            const int c = m_track.m_nSelectedWagon;
            if (c >= 0 && c < m_track.GetWagonCount() && m_track.m_wagonStates[size_t(c)] < WAGON_ENTERING)
                m_track.m_wagonStates[size_t(c)] = WAGON_STOPPED;
        } else {
            DriveSelected(id == m_backwardButton.GetId() ? WAGON_TOWARD_START : WAGON_TOWARD_END);
        }
        return TRUE;
    }
    for (size_t i = 0; i < m_wagonButtons.size(); ++i) {
        if (id == m_wagonButtons[i]->GetId()) {
            if (code == BUTTON_NOTIFY_CLICK)
                SelectWagon(int(i));
            return TRUE;
        }
    }
    for (size_t i = 0; i < m_switchButtons.size(); ++i) {
        if (id == m_switchButtons[i]->GetId()) {
            if (code == BUTTON_NOTIFY_CLICK)
                SetSwitch(int(i), 2, TRUE);
            else if (code == BUTTON_NOTIFY_ENTER)
                SetSwitch(int(i), 1, TRUE);
            else if (code == BUTTON_NOTIFY_LEAVE)
                SetSwitch(int(i), 0, TRUE);
            return TRUE;
        }
    }
    if (m_level == 2) {
        for (size_t i = 0; i < m_robotButtons.size(); ++i) {
            if (id == m_robotButtons[i]->GetId()) {
                if (code == BUTTON_NOTIFY_CLICK)
                    PlaySpeechAndWait(GetPartSpeechPath(int(i)), m_robotButtons[i].get());
                return TRUE;
            }
        }
    }
    return CGameScreen::OnCommand(wParam, lParam);
}

void CBrokenWords::DriveSelected(int direction)
{
    const int c = m_track.m_nSelectedWagon;
    if (c < 0 || c >= m_track.GetWagonCount() || m_track.m_wagonStates[size_t(c)] >= WAGON_ENTERING)
        return;
    if (m_track.StartWagon(c, direction))
        m_wagonButtons[size_t(c)]->Deactivate();
}

void CBrokenWords::SelectWagon(int wagon)
{
    if (wagon < 0 || wagon >= m_track.GetWagonCount())
        return;
    int c = m_track.m_nSelectedWagon;
    if (c >= 0 && c < m_track.GetWagonCount()) {
        if (m_track.m_wagonStates[size_t(c)] == WAGON_ENTERING)
            return;
        if (m_track.m_wagonStates[size_t(c)] == WAGON_ARRIVED)
            c = wagon;
        if (c != wagon && (m_track.m_wagonStates[size_t(c)] == WAGON_STOPPED ||
                           m_track.m_wagonStates[size_t(c)] == WAGON_RUNNING)) {
            m_track.m_wagonStates[size_t(c)] = WAGON_STOPPED;
            CCursor::Hide();
            ParkWagon(c, -1);
            CCursor::Show();
            ++m_nMistakes;
        }
    }
    m_track.m_nSelectedWagon = m_track.m_nPreviousWagon = wagon;
    m_track.m_nFrame = m_track.m_nPreviousFrame = 0;
    const CString text = GetPartText(wagon);
    CString phonetics = GetPartPhonetics(wagon);
    const CString path = GetPartSpeechPath(wagon);

    if (m_level == 3) {
        const int failures = ListenUpToThreeTimes(text, phonetics.IsEmpty() ? nullptr : &phonetics,
                                                  [&path]() { PlaySpeechAndWait(path, nullptr); });
        m_nMistakes += failures;
        if (failures >= 3) {
            PlayFeedbackSoundAndWait(1);
            PlaySpeechAndWait(path, nullptr);
        }
    }

    if (m_track.StartWagon(wagon, m_track.m_wagonDirections[size_t(wagon)]))
        m_wagonButtons[size_t(wagon)]->Deactivate();
    if (GetWorld() == kWorld) {
        CString ghost;
        ghost.Format("Ghost%d", RandomInRange(1, 3));
        PlaySoundEffect(GetScreenPath("_Sound", ghost), FALSE, 1);
    }
}

// ---------------------------------------------------------------------------------------
// The end of a game

void CBrokenWords::FinishTimeUp()
{
    int missing = 0;
    const int count = m_track.GetWagonCount();
    for (int k = 0; k < count; ++k) {
        if (m_track.m_partInTrack[size_t(k)])
            continue;
        ++missing;
        m_track.m_nSelectedWagon = k;
        ParkWagon(k, 0);
        m_wagonOffTrack[size_t(k)] = 1;
        m_track.m_partInTrack[size_t(k)] = 1;
        const int word = m_track.GetWordOfPart(k);
        DrawWordLabel(word, TRUE);
        PlaySpeechAndWait(GetPartSpeechPath(k), nullptr);
        if (m_track.IsWordComplete(word)) {
            m_track.m_nWordsDone += 1;
            ShowWordTrain(word, FALSE);
        }
    }
    // Every part is delivered now: no wagon may run on over the final screen when the
    // timers start again.
    for (auto& state : m_track.m_wagonStates)
        state = WAGON_ARRIVED;
    for (int w = 0; w < kRoundWordCount; ++w)
        ShowWordTrain(w, TRUE);
    m_nMistakes += UndoneShare(missing, count);
}

void CBrokenWords::EndByDelivery()
{
    KillMoveTimer();
    StopCompletedGame();
    for (int w = 0; w < kRoundWordCount; ++w)
        ShowWordTrain(w, TRUE);
    Pause();
    ReportScore();
}
