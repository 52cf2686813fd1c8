// CRandomDraw: the games' draws without repeats. Items come out in a shuffled order,
// every item once per pass. The order of indices is built at the first draw (after a
// Clear) and only reshuffled afterwards, each half by itself: in every pass the first
// half of the items (as added) comes out before the second half, so with two items or
// more the last item of a pass is never the first of the next one.
//
// The draw does not own what its items point to.
#pragma once

#include <cstddef>
#include <vector>

#include "app/services/Helpers.h"
#include "platform/win/WinTypes.h"

template <class T>
class CRandomDraw {
public:
    // Indices are 16 bits wide.
    static constexpr size_t kMaxItems = 65536;

    CRandomDraw() : m_read(0) {}

    // FALSE, and nothing added, once the draw holds kMaxItems. Items added after a draw
    // (without a Clear) are never handed out: the order is already built.
    BOOL Add(const T& item)
    {
        if (m_items.size() >= kMaxItems)
            return FALSE;
        m_items.push_back(item);
        return TRUE;
    }

    // The next item of the pass; a new pass starts when the last one is used up. An
    // empty draw gives a value-initialised item.
    T Draw()
    {
        if (m_items.empty())
            return T();
        if (m_read >= m_order.size())
            Reshuffle();
        const WORD index = m_order[m_read++];
        return m_items[index];
    }

    // Draws until accept(item) holds, at most twice the count: the rest of this pass and a
    // whole next one, so every item comes at least once. FALSE when none was accepted (out
    // is then the last item drawn); an empty draw accepts nothing.
    template <class Accept>
    BOOL DrawAccepted(Accept accept, T& out)
    {
        const size_t bound = 2 * m_items.size();
        for (size_t i = 0; i < bound; ++i) {
            out = Draw();
            if (accept(out))
                return TRUE;
        }
        if (m_items.empty())
            out = T();
        return FALSE;
    }

    // The next item other than avoid that fits; when the draw holds none, one that fits
    // (avoid may come again), then any other than avoid. Every step is bounded as
    // DrawAccepted is; an empty draw gives a value-initialised item.
    template <class Avoid, class Fits>
    T DrawPreferred(const Avoid& avoid, Fits fits)
    {
        T chosen = T();
        if (DrawAccepted([&](const T& item) { return item != avoid && fits(item); }, chosen))
            return chosen;
        if (DrawAccepted([&](const T& item) { return fits(item); }, chosen))
            return chosen;
        DrawAccepted([&](const T& item) { return item != avoid; }, chosen);
        return chosen;
    }

    void Clear()
    {
        m_items.clear();
        m_order.clear();
        m_read = 0;
    }

    int GetCount() const { return int(m_items.size()); }

protected:
    void Reshuffle()
    {
        if (m_order.empty()) {
            for (size_t i = 0; i < m_items.size(); ++i)
                m_order.push_back(WORD(i));
        }
        const size_t half = m_order.size() / 2;
        RandomShuffle(m_order.begin(), m_order.begin() + ptrdiff_t(half));
        RandomShuffle(m_order.begin() + ptrdiff_t(half), m_order.end());
        m_read = 0;
    }

    std::vector<T> m_items;
    std::vector<WORD> m_order;
    size_t m_read;
};

template <class T>
using ShuffleBag = CRandomDraw<T>;
template <class T>
using RandomBag = CRandomDraw<T>;
