#include "speechkit/Aligner.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <set>

namespace speechkit {

namespace {

constexpr int64_t kInfinite = std::numeric_limits<int64_t>::max() / 4;

// One spoken word of a path between two states of the word graph; no phones: the word
// may be left out.
struct Arc {
    int from = 0, to = 0;
    std::vector<int> phones;
};

std::vector<int> PhoneIds(const CAcousticModel& model, const std::string& text)
{
    std::vector<int> ids;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t sp = text.find(' ', pos);
        if (sp == std::string::npos)
            sp = text.size();
        if (sp > pos) {
            const int id = model.PhoneId(text.substr(pos, sp - pos));
            if (id < 0 || model.IsFiller(id) || id == model.Silence())
                return {};
            ids.push_back(id);
        }
        pos = sp + 1;
    }
    return ids;
}

// A diphthong glides between two vowels. Vowels of another accent than the model's (or
// of a child) often match the glide's two ends better than the model's diphthong.
const char* const kGlides[][3] = {
    {"EY", "EH", "IY"}, {"AY", "AA", "IY"}, {"OW", "AH", "UW"}, {"AW", "AA", "UW"}, {"OY", "AO", "IY"}};
constexpr size_t kMaxVariants = 16;

// The phones as given, then with diphthongs said as their ends.
std::vector<std::vector<int>> WithGlides(const CAcousticModel& model, const std::vector<int>& ids)
{
    std::vector<std::vector<int>> out{{}};
    for (int id : ids) {
        std::vector<int> ends;
        for (const auto& g : kGlides)
            if (model.PhoneName(id) == g[0]) {
                ends = {model.PhoneId(g[1]), model.PhoneId(g[2])};
                if (ends[0] < 0 || ends[1] < 0)
                    ends.clear();
            }
        const size_t n = out.size();
        for (size_t i = 0; i < n && !ends.empty() && out.size() < kMaxVariants; ++i) {
            std::vector<int> split = out[i];
            split.insert(split.end(), ends.begin(), ends.end());
            out.push_back(std::move(split));
        }
        for (size_t i = 0; i < n; ++i)
            out[i].push_back(id);
    }
    return out;
}

}  // namespace

std::unique_ptr<CPhoneNetwork> CPhoneNetwork::Build(const CAcousticModel& model, const std::vector<PronPath>& paths)
{
    // The word graph: 0 is the start, 1 the end, one state between two slots of a path.
    std::vector<Arc> arcs;
    int states = 2;
    bool any = false;
    for (const auto& path : paths) {
        if (path.empty())
            continue;
        std::vector<Arc> own;
        int from = 0;
        bool complete = true;
        for (size_t i = 0; i < path.size() && complete; ++i) {
            const int to = i + 1 == path.size() ? 1 : states++;
            bool said = false;
            std::set<std::vector<int>> seen;
            for (const auto& alternative : path[i].phones) {
                const std::vector<int> ids = PhoneIds(model, alternative);
                if (ids.empty())
                    continue;
                for (auto& variant : WithGlides(model, ids))
                    if (seen.insert(variant).second)
                        own.push_back(Arc{from, to, std::move(variant)});
                said = true;
            }
            if (path[i].optional)
                own.push_back(Arc{from, to, {}});
            else if (!said)
                complete = false;
            from = to;
        }
        if (!complete)
            continue;
        arcs.insert(arcs.end(), own.begin(), own.end());
        any = true;
    }
    if (!any)
        return nullptr;

    // States reachable from each state through left-out words, itself included.
    std::vector<std::vector<int>> closure(static_cast<size_t>(states));
    for (int s = 0; s < states; ++s) {
        std::vector<bool> seen(static_cast<size_t>(states), false);
        std::vector<int> stack{s};
        seen[static_cast<size_t>(s)] = true;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            closure[static_cast<size_t>(s)].push_back(at);
            for (const Arc& a : arcs)
                if (a.phones.empty() && a.from == at && !seen[static_cast<size_t>(a.to)]) {
                    seen[static_cast<size_t>(a.to)] = true;
                    stack.push_back(a.to);
                }
        }
    }
    auto reaches = [&](int from, int to) {
        const auto& c = closure[static_cast<size_t>(from)];
        return std::find(c.begin(), c.end(), to) != c.end();
    };

    std::unique_ptr<CPhoneNetwork> net(new CPhoneNetwork());
    net->m_model = &model;
    const int sil = model.Silence();
    auto addNode = [&](const PhoneModel& m, int phone, bool silence) {
        Node n;
        n.model = m;
        n.phone = phone;
        n.silence = silence;
        net->m_nodes.push_back(n);
        return static_cast<int>(net->m_nodes.size()) - 1;
    };
    std::vector<int> silences(static_cast<size_t>(states));
    for (int s = 0; s < states; ++s)
        silences[static_cast<size_t>(s)] = addNode(model.Ci(sil), sil, true);

    // Each word's phones, its first and last one once per neighbour they may have.
    struct Ends {
        std::vector<std::pair<int, int>> entries;  // node, left context
        std::vector<std::pair<int, int>> exits;    // node, right context
    };
    std::vector<Ends> ends(arcs.size());
    for (size_t i = 0; i < arcs.size(); ++i) {
        const Arc& a = arcs[i];
        if (a.phones.empty())
            continue;
        std::set<int> left{sil}, right{sil};
        for (const Arc& b : arcs) {
            if (b.phones.empty())
                continue;
            if (reaches(b.to, a.from))
                left.insert(b.phones.back());
            if (reaches(a.to, b.from))
                right.insert(b.phones.front());
        }
        const std::vector<int>& p = a.phones;
        const size_t n = p.size();
        Ends& e = ends[i];
        if (n == 1) {
            for (int l : left)
                for (int r : right) {
                    const int node = addNode(model.Phone(p[0], l, r, WordPosition::Single), p[0], false);
                    e.entries.emplace_back(node, l);
                    e.exits.emplace_back(node, r);
                }
            continue;
        }
        std::vector<int> firsts, lasts;
        for (int l : left) {
            firsts.push_back(addNode(model.Phone(p[0], l, p[1], WordPosition::Begin), p[0], false));
            e.entries.emplace_back(firsts.back(), l);
        }
        std::vector<int> inner;
        for (size_t k = 1; k + 1 < n; ++k)
            inner.push_back(addNode(model.Phone(p[k], p[k - 1], p[k + 1], WordPosition::Internal), p[k], false));
        for (int r : right) {
            lasts.push_back(addNode(model.Phone(p[n - 1], p[n - 2], r, WordPosition::End), p[n - 1], false));
            e.exits.emplace_back(lasts.back(), r);
        }
        const std::vector<int> afterFirst = inner.empty() ? lasts : std::vector<int>{inner.front()};
        for (int f : firsts)
            net->m_nodes[static_cast<size_t>(f)].next = afterFirst;
        for (size_t k = 0; k + 1 < inner.size(); ++k)
            net->m_nodes[static_cast<size_t>(inner[k])].next.push_back(inner[k + 1]);
        if (!inner.empty())
            net->m_nodes[static_cast<size_t>(inner.back())].next = lasts;
    }

    auto link = [&](int from, int to) { net->m_nodes[static_cast<size_t>(from)].next.push_back(to); };
    for (size_t i = 0; i < arcs.size(); ++i) {
        const Arc& a = arcs[i];
        if (a.phones.empty())
            continue;
        for (int s : closure[static_cast<size_t>(a.to)]) {
            for (const auto& [x, rc] : ends[i].exits)
                if (rc == sil)
                    link(x, silences[static_cast<size_t>(s)]);
            for (size_t j = 0; j < arcs.size(); ++j) {
                const Arc& b = arcs[j];
                if (b.phones.empty() || b.from != s)
                    continue;
                for (const auto& [x, rc] : ends[i].exits)
                    for (const auto& [y, lc] : ends[j].entries)
                        if (rc == b.phones.front() && lc == a.phones.back())
                            link(x, y);
            }
        }
    }
    for (int s = 0; s < states; ++s)
        for (int s2 : closure[static_cast<size_t>(s)])
            for (size_t j = 0; j < arcs.size(); ++j)
                if (!arcs[j].phones.empty() && arcs[j].from == s2)
                    for (const auto& [y, lc] : ends[j].entries)
                        if (lc == sil)
                            link(silences[static_cast<size_t>(s)], y);

    net->m_final.assign(net->m_nodes.size(), false);
    std::set<int> starts;
    for (int s : closure[0]) {
        starts.insert(silences[static_cast<size_t>(s)]);
        for (size_t j = 0; j < arcs.size(); ++j)
            if (!arcs[j].phones.empty() && arcs[j].from == s)
                for (const auto& [y, lc] : ends[j].entries)
                    if (lc == sil)
                        starts.insert(y);
    }
    net->m_starts.assign(starts.begin(), starts.end());
    for (int s = 0; s < states; ++s)
        if (reaches(s, 1))
            net->m_final[static_cast<size_t>(silences[static_cast<size_t>(s)])] = true;
    for (size_t i = 0; i < arcs.size(); ++i)
        if (!arcs[i].phones.empty() && reaches(arcs[i].to, 1))
            for (const auto& [x, rc] : ends[i].exits)
                if (rc == sil)
                    net->m_final[static_cast<size_t>(x)] = true;
    for (Node& n : net->m_nodes) {
        std::sort(n.next.begin(), n.next.end());
        n.next.erase(std::unique(n.next.begin(), n.next.end()), n.next.end());
    }
    return net;
}

AlignResult CPhoneNetwork::Align(const SenoneScores& scores) const
{
    AlignResult result;
    const int frames = scores.frames;
    const size_t n = m_nodes.size();
    if (frames <= 0 || n == 0 || scores.senones < m_model->SenoneCount())
        return result;
    constexpr int S = CAcousticModel::kStates;

    std::vector<std::vector<int>> previous(n);
    for (size_t i = 0; i < n; ++i)
        for (int j : m_nodes[i].next)
            previous[static_cast<size_t>(j)].push_back(static_cast<int>(i));

    // A phone entered: where from, when, and the score it was entered with.
    struct Entry {
        int node;
        int start;
        int before;
        int64_t score;
    };
    std::vector<Entry> entries;
    std::vector<int64_t> score(n * S, kInfinite), next(n * S);
    std::vector<int> from(n * S, -1), nextFrom(n * S);
    std::vector<int64_t> exitScore(n);

    const int16_t* f0 = scores.Frame(0);
    for (int s : m_starts) {
        const size_t k = static_cast<size_t>(s) * S;
        score[k] = f0[m_nodes[static_cast<size_t>(s)].model.senones[0]];
        entries.push_back(Entry{s, 0, -1, 0});
        from[k] = static_cast<int>(entries.size()) - 1;
    }
    for (int t = 1; t < frames; ++t) {
        const int16_t* f = scores.Frame(t);
        for (size_t i = 0; i < n; ++i) {
            const int64_t last = score[i * S + S - 1];
            exitScore[i] = last >= kInfinite ? kInfinite : last + m_model->MoveCost(m_nodes[i].model.tmat, S - 1);
        }
        for (size_t i = 0; i < n; ++i) {
            const PhoneModel& m = m_nodes[i].model;
            const size_t k = i * S;
            for (int s = S - 1; s >= 1; --s) {
                const int64_t stay = score[k + s] + m_model->StayCost(m.tmat, s);
                const int64_t move = score[k + s - 1] + m_model->MoveCost(m.tmat, s - 1);
                if (stay <= move) {
                    next[k + s] = stay;
                    nextFrom[k + s] = from[k + s];
                } else {
                    next[k + s] = move;
                    nextFrom[k + s] = from[k + s - 1];
                }
            }
            next[k] = score[k] + m_model->StayCost(m.tmat, 0);
            nextFrom[k] = from[k];
            int bestPrevious = -1;
            int64_t entry = kInfinite;
            for (int p : previous[i])
                if (exitScore[static_cast<size_t>(p)] < entry) {
                    entry = exitScore[static_cast<size_t>(p)];
                    bestPrevious = p;
                }
            if (bestPrevious >= 0 && entry < next[k]) {
                next[k] = entry;
                entries.push_back(Entry{static_cast<int>(i), t, from[static_cast<size_t>(bestPrevious) * S + S - 1], entry});
                nextFrom[k] = static_cast<int>(entries.size()) - 1;
            }
            for (int s = 0; s < S; ++s)
                if (next[k + s] < kInfinite)
                    next[k + s] += f[m.senones[s]];
                else
                    next[k + s] = kInfinite;
        }
        score.swap(next);
        from.swap(nextFrom);
    }

    int64_t best = kInfinite;
    int bestEntry = -1;
    for (size_t i = 0; i < n; ++i) {
        if (!m_final[i] || score[i * S + S - 1] >= kInfinite)
            continue;
        const int64_t end = score[i * S + S - 1] + m_model->MoveCost(m_nodes[i].model.tmat, S - 1);
        if (end < best) {
            best = end;
            bestEntry = from[i * S + S - 1];
        }
    }
    if (bestEntry < 0)
        return result;
    result.aligned = true;
    result.cost = best;
    int64_t exit = best;
    int end = frames - 1;
    for (int e = bestEntry; e >= 0; e = entries[static_cast<size_t>(e)].before) {
        const Entry& entry = entries[static_cast<size_t>(e)];
        AlignedPhone p;
        p.phone = m_nodes[static_cast<size_t>(entry.node)].phone;
        p.silence = m_nodes[static_cast<size_t>(entry.node)].silence;
        p.first = entry.start;
        p.last = end;
        p.cost = exit - entry.score;
        result.phones.push_back(p);
        exit = entry.score;
        end = entry.start - 1;
    }
    std::reverse(result.phones.begin(), result.phones.end());
    return result;
}

}  // namespace speechkit
