#include "speechkit/AcousticModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace speechkit {

namespace {

constexpr uint32_t kDefinitionMagic = 0x46444D42;  // "BMDF" read little-endian
constexpr uint32_t kByteOrderMagic = 0x11223344;
// Transition probabilities below this are raised to it, as the decoder library does.
constexpr double kTransitionFloor = 1e-4;

bool ReadAll(const std::string& path, std::vector<unsigned char>& data)
{
    data.clear();
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    unsigned char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        data.insert(data.end(), chunk, chunk + n);
    fclose(f);
    return !data.empty();
}

class CReader {
public:
    explicit CReader(const std::vector<unsigned char>& data) : m_data(data) {}
    bool Int32(int32_t& v)
    {
        if (m_pos + 4 > m_data.size())
            return false;
        uint32_t u = static_cast<uint32_t>(m_data[m_pos]) | static_cast<uint32_t>(m_data[m_pos + 1]) << 8 |
                     static_cast<uint32_t>(m_data[m_pos + 2]) << 16 | static_cast<uint32_t>(m_data[m_pos + 3]) << 24;
        memcpy(&v, &u, 4);
        m_pos += 4;
        return true;
    }
    bool Skip(size_t n)
    {
        if (n > m_data.size() - m_pos)
            return false;
        m_pos += n;
        return true;
    }
    size_t Position() const { return m_pos; }
    void Seek(size_t pos) { m_pos = std::min(pos, m_data.size()); }
    size_t Left() const { return m_data.size() - m_pos; }
    const unsigned char* Here() const { return m_data.data() + m_pos; }

private:
    const std::vector<unsigned char>& m_data;
    size_t m_pos = 0;
};

uint32_t Key(int position, int base, int left, int right)
{
    return static_cast<uint32_t>(position) << 24 | static_cast<uint32_t>(base) << 16 |
           static_cast<uint32_t>(left) << 8 | static_cast<uint32_t>(right);
}

int CostOf(double p)
{
    if (p <= 0)
        return CAcousticModel::kForbidden;
    // Natural log to base 1.0001, then the 10-bit shift of senone scores.
    const double units = -std::log(p) / std::log(1.0001);
    return static_cast<int>(units) >> 10;
}

}  // namespace

bool CAcousticModel::Load(const std::string& folder, std::string* message)
{
    return ReadDefinition(folder + "/mdef", message) &&
           ReadTransitions(folder + "/transition_matrices", message);
}

bool CAcousticModel::ReadDefinition(const std::string& path, std::string* message)
{
    auto fail = [&](const char* why) {
        if (message)
            *message = std::string("model definition ") + path + ": " + why;
        return false;
    };
    std::vector<unsigned char> data;
    if (!ReadAll(path, data))
        return fail("cannot be read");
    CReader r(data);
    int32_t magic = 0, version = 0, descriptionLength = 0;
    if (!r.Int32(magic) || static_cast<uint32_t>(magic) != kDefinitionMagic || !r.Int32(version) ||
        !r.Int32(descriptionLength) || descriptionLength < 0 || !r.Skip(static_cast<size_t>(descriptionLength)))
        return fail("not a binary model definition of this byte order");
    int32_t ciCount, phoneCount, emitStates, ciSenones, senones, tmats, sequences, contexts, treeNodes, silence;
    if (!r.Int32(ciCount) || !r.Int32(phoneCount) || !r.Int32(emitStates) || !r.Int32(ciSenones) ||
        !r.Int32(senones) || !r.Int32(tmats) || !r.Int32(sequences) || !r.Int32(contexts) || !r.Int32(treeNodes) ||
        !r.Int32(silence))
        return fail("short header");
    (void)ciSenones;
    (void)contexts;
    if (emitStates != kStates || ciCount <= 0 || ciCount > 255 || phoneCount < ciCount || senones <= 0 ||
        senones > 65535 || tmats <= 0 || tmats > 65535 || sequences <= 0 || sequences > (1 << 24) ||
        treeNodes < 0)
        return fail("a topology the kit does not handle");

    const size_t namesStart = r.Position();
    m_names.clear();
    for (int i = 0; i < ciCount; ++i) {
        const unsigned char* p = r.Here();
        const void* end = memchr(p, 0, r.Left());
        if (!end)
            return fail("truncated phone names");
        const size_t n = static_cast<size_t>(static_cast<const unsigned char*>(end) - p);
        m_names.emplace_back(reinterpret_cast<const char*>(p), n);
        r.Skip(n + 1);
    }
    // Padded to four bytes from the start of the names.
    r.Seek(namesStart + ((r.Position() - namesStart + 3) & ~static_cast<size_t>(3)));
    if (!r.Skip(static_cast<size_t>(treeNodes) * 8))
        return fail("truncated context tree");

    m_sequence.assign(static_cast<size_t>(phoneCount), 0);
    m_tmatOf.assign(static_cast<size_t>(phoneCount), 0);
    m_filler.assign(static_cast<size_t>(ciCount), false);
    m_triphones.clear();
    for (int i = 0; i < phoneCount; ++i) {
        int32_t ssid, tmat;
        if (!r.Int32(ssid) || !r.Int32(tmat) || r.Left() < 4)
            return fail("truncated phones");
        const unsigned char* attr = r.Here();
        r.Skip(4);
        if (ssid < 0 || ssid >= sequences || tmat < 0 || tmat >= tmats)
            return fail("phone out of range");
        m_sequence[static_cast<size_t>(i)] = ssid;
        m_tmatOf[static_cast<size_t>(i)] = tmat;
        if (i < ciCount) {
            m_filler[static_cast<size_t>(i)] = attr[0] != 0;
        } else {
            if (attr[0] > 3 || attr[1] >= ciCount || attr[2] >= ciCount || attr[3] >= ciCount)
                return fail("triphone out of range");
            m_triphones.emplace(Key(attr[0], attr[1], attr[2], attr[3]), i);
        }
    }
    int32_t sequenceValues = 0;
    if (!r.Int32(sequenceValues) || sequenceValues != sequences * kStates ||
        r.Left() < static_cast<size_t>(sequenceValues) * 2)
        return fail("truncated senone sequences");
    m_sequences.resize(static_cast<size_t>(sequenceValues));
    for (size_t i = 0; i < m_sequences.size(); ++i) {
        const unsigned char* p = r.Here() + 2 * i;
        m_sequences[i] = static_cast<uint16_t>(p[0] | p[1] << 8);
        if (m_sequences[i] >= senones)
            return fail("senone out of range");
    }
    m_senones = static_cast<size_t>(senones);
    m_tmats = static_cast<size_t>(tmats);
    m_silence = PhoneId("SIL");
    if (silence >= 0 && silence < ciCount)
        m_silence = silence;
    if (m_silence < 0)
        return fail("no silence phone");
    return true;
}

bool CAcousticModel::ReadTransitions(const std::string& path, std::string* message)
{
    auto fail = [&](const char* why) {
        if (message)
            *message = std::string("transition matrices ") + path + ": " + why;
        return false;
    };
    std::vector<unsigned char> data;
    if (!ReadAll(path, data))
        return fail("cannot be read");
    // A text header that ends with "endhdr\n", then the byte-order mark.
    static const char kEnd[] = "endhdr\n";
    auto it = std::search(data.begin(), data.end(), kEnd, kEnd + 7);
    if (it == data.end())
        return fail("no header");
    CReader r(data);
    r.Seek(static_cast<size_t>(it - data.begin()) + 7);
    int32_t order, count, rows, columns, values;
    if (!r.Int32(order) || static_cast<uint32_t>(order) != kByteOrderMagic || !r.Int32(count) || !r.Int32(rows) ||
        !r.Int32(columns) || !r.Int32(values))
        return fail("not of this byte order");
    if (static_cast<size_t>(count) != m_tmats || rows != kStates || columns != kStates + 1 ||
        values != count * rows * columns || r.Left() < static_cast<size_t>(values) * 4)
        return fail("not of the model's shape");
    m_stay.assign(m_tmats * kStates, kForbidden);
    m_move.assign(m_tmats * kStates, kForbidden);
    for (size_t t = 0; t < m_tmats; ++t) {
        for (int s = 0; s < kStates; ++s) {
            double row[kStates + 1];
            for (int c = 0; c <= kStates; ++c) {
                int32_t bits;
                r.Int32(bits);
                float f;
                memcpy(&f, &bits, 4);
                row[c] = std::isfinite(f) && f > 0 ? f : 0.0;
            }
            // Normalised, small ones floored, normalised again.
            for (int pass = 0; pass < 2; ++pass) {
                double sum = 0;
                for (double v : row)
                    sum += v;
                if (sum <= 0)
                    break;
                for (double& v : row) {
                    v /= sum;
                    if (pass == 0 && v > 0 && v < kTransitionFloor)
                        v = kTransitionFloor;
                }
            }
            m_stay[t * kStates + static_cast<size_t>(s)] = CostOf(row[s]);
            m_move[t * kStates + static_cast<size_t>(s)] = CostOf(row[s + 1]);
        }
    }
    return true;
}

int CAcousticModel::PhoneId(const std::string& name) const
{
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == name)
            return static_cast<int>(i);
    return -1;
}

int CAcousticModel::Find(int base, int left, int right, int position) const
{
    auto it = m_triphones.find(Key(position, base, left, right));
    return it == m_triphones.end() ? -1 : it->second;
}

PhoneModel CAcousticModel::FromSequence(int phoneIndex) const
{
    PhoneModel m;
    const size_t seq = static_cast<size_t>(m_sequence[static_cast<size_t>(phoneIndex)]);
    for (int s = 0; s < kStates; ++s)
        m.senones[s] = m_sequences[seq * kStates + static_cast<size_t>(s)];
    m.tmat = static_cast<uint16_t>(m_tmatOf[static_cast<size_t>(phoneIndex)]);
    return m;
}

PhoneModel CAcousticModel::Ci(int base) const
{
    return FromSequence(base);
}

PhoneModel CAcousticModel::Phone(int base, int left, int right, WordPosition position) const
{
    if (IsFiller(base))
        return Ci(base);
    // Noise around a word sounds to the model like silence.
    if (IsFiller(left))
        left = m_silence;
    if (IsFiller(right))
        right = m_silence;
    const int pos = static_cast<int>(position);
    int found = Find(base, left, right, pos);
    for (int p = 0; p < 4 && found < 0; ++p)
        if (p != pos)
            found = Find(base, left, right, p);
    if (found < 0) {
        const int l = position == WordPosition::Begin || position == WordPosition::Single ? m_silence : left;
        const int r = position == WordPosition::End || position == WordPosition::Single ? m_silence : right;
        for (int p = 0; p < 4 && found < 0; ++p)
            found = Find(base, l, r, p);
    }
    return found < 0 ? Ci(base) : FromSequence(found);
}

}  // namespace speechkit
