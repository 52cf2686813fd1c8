#include "games/ScrabbleGame/ScrabbleCrossword.h"

#include <algorithm>
#include <cstring>

#include "app/services/IniReader.h"

namespace {

int Length(const std::vector<CString>& words, int i)
{
    return words[size_t(i)].GetLength();
}

BYTE Low(WORD entry)
{
    return BYTE(entry & 0xFF);
}

BYTE High(WORD entry)
{
    return BYTE(entry >> 8);
}

// Writes one word across or down; a crossing cell keeps the word written before it as
// its second word.
void WriteWord(ScrabbleBoard& board, const CString& word, int index, int column, int row, bool across)
{
    const int length = word.GetLength();
    for (int k = 0; k < length; ++k) {
        const int c = across ? column + k : column;
        const int r = across ? row : row + k;
        if (c < 0 || c >= kScrabbleSide || r < 0 || r >= kScrabbleSide)
            continue;
        const int cell = c * kScrabbleSide + r;
        if (board.cellWords[cell][0] != kScrabbleNoCell)
            board.cellWords[cell][1] = board.cellWords[cell][0];
        board.grid[cell] = BYTE(word[k]);
        board.cellWords[cell][0] = BYTE(index);
        if (k == 0 || k == length - 1)
            board.revealed[cell] = 1;
    }
}

}  // namespace

BOOL IsScrabbleWord(const CString& english)
{
    if (english.GetLength() > 10)
        return FALSE;
    for (int i = 0; i < english.GetLength(); ++i)
        if (english[i] < 'a' || english[i] > 'z')
            return FALSE;
    return TRUE;
}

void FindScrabbleCrossings(const std::vector<CString>& words, ScrabbleCrossings& out)
{
    for (auto& row : out.lists)
        for (auto& list : row)
            list.clear();
    const int count = std::min(int(words.size()), kScrabbleWords);
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            for (int p = 0; p < Length(words, i); ++p)
                for (int q = 0; q < Length(words, j); ++q) {
                    if (words[size_t(i)][p] != words[size_t(j)][q])
                        continue;
                    out.lists[i][j].push_back(WORD(p | (q << 8)));
                    out.lists[j][i].push_back(WORD(q | (p << 8)));
                }
}

BOOL FindScrabbleLayout(const std::vector<CString>& words, const ScrabbleCrossings& crossings, ScrabbleLayout& out)
{
    if (words.size() < size_t(kScrabbleWords))
        return FALSE;
    const auto& x = crossings.lists;
    bool taken[kScrabbleWords] = {};
    for (int a = 0; a < kScrabbleWords; ++a) {
        taken[a] = true;
        const int lenA = Length(words, a);
        for (int b = 0; b < kScrabbleWords; ++b) {
            if (taken[b])
                continue;
            taken[b] = true;
            const int lenB = Length(words, b);
            for (WORD ab : x[a][b]) {
                const int pAB = Low(ab), qAB = High(ab);
                for (int c = 0; c < kScrabbleWords; ++c) {
                    if (taken[c])
                        continue;
                    taken[c] = true;
                    const int lenC = Length(words, c);
                    for (WORD ac : x[a][c]) {
                        const int pAC = Low(ac), qAC = High(ac);
                        if (pAC <= pAB + 1)
                            continue;
                        if (std::max(qAB, qAC) + std::max(lenB - qAB, lenC - qAC) > kScrabbleSide)
                            continue;
                        const int g = pAC - pAB;
                        for (int d = 0; d < kScrabbleWords; ++d) {
                            if (taken[d])
                                continue;
                            taken[d] = true;
                            const int lenD = Length(words, d);
                            for (WORD db : x[d][b]) {
                                const int pDB = Low(db), qDB = High(db);
                                if (std::max(pDB, pAB) + std::max(lenA - pAB, lenD - pDB) > kScrabbleSide)
                                    continue;
                                // D would touch C, or stand beside its top.
                                if (qAB - qDB <= qAC + 1 && lenD - pDB >= g)
                                    continue;
                                if (qAB <= qDB + 1)
                                    continue;
                                for (int e = 0; e < kScrabbleWords; ++e) {
                                    if (taken[e])
                                        continue;
                                    const int lenE = Length(words, e);
                                    for (WORD ce : x[c][e]) {
                                        const int qCE = Low(ce), pEC = High(ce);
                                        if (std::max(pAC, pEC) + std::max(lenA - pAC, lenE - pEC) > kScrabbleSide)
                                            continue;
                                        const int left = std::max({pDB, pAB, pEC - g});
                                        const int right = std::max({lenD - pDB - g, lenA - pAC, lenE - pEC});
                                        if (left + g + right > kScrabbleSide)
                                            continue;
                                        // E would touch B, or stand beside its end.
                                        if (qCE - qAC <= lenB - qAB && g <= pEC + 1)
                                            continue;
                                        if (qCE <= qAC + 1)
                                            continue;
                                        out = ScrabbleLayout{BYTE(a),   BYTE(b),   BYTE(c),   BYTE(d),   BYTE(e),
                                                             BYTE(pAB), BYTE(pAC), BYTE(qDB), BYTE(qAB), BYTE(qAC),
                                                             BYTE(qCE), BYTE(pDB), BYTE(pEC)};
                                        return TRUE;
                                    }
                                }
                            }
                            taken[d] = false;
                        }
                    }
                    taken[c] = false;
                }
            }
            taken[b] = false;
        }
        taken[a] = false;
    }
    return FALSE;
}

void BuildScrabbleBoard(const std::vector<CString>& words, const ScrabbleLayout& l, ScrabbleBoard& out)
{
    std::memset(out.grid, kScrabbleNoCell, sizeof out.grid);
    std::memset(out.cellWords, kScrabbleNoCell, sizeof out.cellWords);
    std::fill(std::begin(out.revealed), std::end(out.revealed), 0);
    if (words.size() < size_t(kScrabbleWords))
        return;
    const int lenA = Length(words, l.a), lenB = Length(words, l.b), lenC = Length(words, l.c);
    const int lenD = Length(words, l.d), lenE = Length(words, l.e);
    const int g = l.pAC - l.pAB;
    const int leftOfB = std::max({int(l.pDB), int(l.pAB), l.pEC - g});
    const int width = leftOfB + g + std::max({lenD - l.pDB - g, lenA - l.pAC, lenE - l.pEC});
    const int height = std::max(l.qAB, l.qAC) + std::max(lenB - l.qAB, lenC - l.qAC);
    const int left = std::max(0, (kScrabbleSide - width) / 2);
    const int top = std::max(0, (kScrabbleSide - height) / 2);
    const int rowA = top + std::max(l.qAB, l.qAC);
    const int columnB = left + leftOfB;
    const int columnC = columnB + g;
    WriteWord(out, words[l.d], l.d, columnB - l.pDB, rowA - l.qAB + l.qDB, true);
    WriteWord(out, words[l.b], l.b, columnB, rowA - l.qAB, false);
    WriteWord(out, words[l.a], l.a, columnB - l.pAB, rowA, true);
    WriteWord(out, words[l.c], l.c, columnC, rowA - l.qAC, false);
    WriteWord(out, words[l.e], l.e, columnC - l.pEC, rowA - l.qAC + l.qCE, true);
}

BOOL FindFreeScrabbleCell(const ScrabbleBoard& board, const std::vector<BYTE>& placed, BYTE letter, int& column,
                          int& row)
{
    column = row = -1;
    for (int r = 0; r < kScrabbleSide; ++r)
        for (int c = 0; c < kScrabbleSide; ++c) {
            const size_t index = size_t(r * kScrabbleSide + c);
            if (board.grid[c * kScrabbleSide + r] == letter && (index >= placed.size() || !placed[index])) {
                column = c;
                row = r;
            }
        }
    return column >= 0 ? TRUE : FALSE;
}

std::vector<std::string> ReadScrabbleRuns(const ScrabbleBoard& board)
{
    std::vector<std::string> runs;
    for (int across = 0; across < 2; ++across)
        for (int line = 0; line < kScrabbleSide; ++line) {
            std::string run;
            for (int k = 0; k <= kScrabbleSide; ++k) {
                const int cell = across ? k * kScrabbleSide + line : line * kScrabbleSide + k;
                const char c = k < kScrabbleSide ? char(board.grid[cell]) : char(kScrabbleNoCell);
                if (c != char(kScrabbleNoCell)) {
                    run += c;
                    continue;
                }
                if (run.size() >= 2)
                    runs.push_back(run);
                run.clear();
            }
        }
    std::sort(runs.begin(), runs.end());
    return runs;
}

int ScrabbleDistractorCount(int cells, int candidates)
{
    return std::max(0, std::min(cells / 3, candidates));
}

int ScrabbleRawScore(int mistakes, int childWords)
{
    const int score = 10 - mistakes;
    return childWords < 3 ? score / 2 : score;
}

void ReadScrabbleAlphabet(CIniReader& ini, std::vector<BYTE>& out)
{
    out.clear();
    for (int n = 1;; ++n) {
        CString key;
        key.Format("LETTRE%d", n);
        CString value;
        if (!ini.ReadString("ALPHABET", key, value, "", 1) || value.IsEmpty())
            break;
        out.push_back(BYTE(value[0]));
    }
}
