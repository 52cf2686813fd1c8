#include "speechkit/Pronunciation.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace speechkit {

namespace {

const char* const kPhones[] = {"AA", "AE", "AH", "AO", "AW", "AY", "B",  "CH", "D",  "DH",
                               "EH", "ER", "EY", "F",  "G",  "HH", "IH", "IY", "JH", "K",
                               "L",  "M",  "N",  "NG", "OW", "OY", "P",  "R",  "S",  "SH",
                               "T",  "TH", "UH", "UW", "V",  "W",  "Y",  "Z",  "ZH"};

bool IsModelPhone(const std::string& p)
{
    for (const char* q : kPhones)
        if (p == q)
            return true;
    return false;
}

// espeak-ng's English phonemes (IPA) onto the model's phones. Longest match first.
struct IpaPhone {
    const char* ipa;
    const char* phones;
};
const IpaPhone kIpa[] = {
    {"aɪə", "AY AH"}, {"aʊə", "AW AH"}, {"ɑːɹ", "AA R"}, {"ɔːɹ", "AO R"}, {"aɪɚ", "AY ER"},
    {"iː", "IY"},     {"ɑː", "AA"},     {"ɔː", "AO"},    {"uː", "UW"},    {"ɜː", "ER"},
    {"oː", "AO"},     {"aː", "AA"},     {"eɪ", "EY"},    {"aɪ", "AY"},    {"ɔɪ", "OY"},
    {"aʊ", "AW"},     {"əʊ", "OW"},     {"oʊ", "OW"},    {"ɪə", "IH AH"}, {"eə", "EH AH"},
    {"ʊə", "UH AH"},  {"iə", "IY AH"},  {"ɛɹ", "EH R"},  {"ɪɹ", "IH R"},  {"ʊɹ", "UH R"},
    {"əl", "AH L"},   {"tʃ", "CH"},     {"dʒ", "JH"},    {"n̩", "AH N"},   {"l̩", "AH L"},
    {"ɪ", "IH"},      {"i", "IY"},      {"ɛ", "EH"},     {"e", "EH"},     {"æ", "AE"},
    {"a", "AE/AA"},   {"ɑ", "AA"},      {"ɒ", "AA"},     {"ɔ", "AO"},     {"ʊ", "UH"},
    {"u", "UW"},      {"ʌ", "AH"},      {"ə", "AH"},     {"ɜ", "ER"},     {"ɚ", "ER"},
    {"ɝ", "ER"},      {"ɐ", "AH"},      {"ᵻ", "IH"},     {"o", "OW"},     {"p", "P"},
    {"b", "B"},       {"t", "T"},       {"d", "D"},      {"k", "K"},      {"ɡ", "G"},
    {"g", "G"},       {"f", "F"},       {"v", "V"},      {"θ", "TH"},     {"ð", "DH"},
    {"s", "S"},       {"z", "Z"},       {"ʃ", "SH"},     {"ʒ", "ZH"},     {"h", "HH"},
    {"m", "M"},       {"n", "N"},       {"ŋ", "NG"},     {"l", "L"},      {"ɫ", "L"},
    {"ɹ", "R"},       {"r", "R"},       {"j", "Y"},      {"w", "W"},      {"ʍ", "W"},
    {"ɾ", "T"},       {"ʔ", "T"},       {"x", "K"},      {"ɬ", "L"},
};

// The ASCII phonetic alphabet of English (SAMPA, British and American symbols) onto the
// model's phones. Longest match first.
const IpaPhone kSampa[] = {
    {"tS", "CH"}, {"dZ", "JH"}, {"i:", "IY"}, {"A:", "AA"}, {"O:", "AO"}, {"u:", "UW"},
    {"3:", "ER"}, {"3`", "ER"}, {"@`", "ER"}, {"o:", "AO"}, {"eI", "EY"}, {"aI", "AY"},
    {"OI", "OY"}, {"@U", "OW"}, {"oU", "OW"}, {"aU", "AW"}, {"I@", "IH AH"}, {"e@", "EH AH"},
    {"U@", "UH AH"}, {"p", "P"}, {"b", "B"}, {"t", "T"}, {"d", "D"}, {"k", "K"}, {"g", "G"},
    {"f", "F"}, {"v", "V"}, {"T", "TH"}, {"D", "DH"}, {"s", "S"}, {"z", "Z"}, {"S", "SH"},
    {"Z", "ZH"}, {"h", "HH"}, {"m", "M"}, {"n", "N"}, {"N", "NG"}, {"l", "L"}, {"r", "R"},
    {"w", "W"}, {"j", "Y"}, {"I", "IH"}, {"i", "IY"}, {"e", "EH"}, {"E", "EH"}, {"{", "AE"},
    {"Q", "AA"}, {"A", "AA"}, {"V", "AH"}, {"U", "UH"}, {"u", "UW"}, {"@", "AH"}, {"O", "AO"},
    {"o", "OW"}, {"3", "ER"}, {"a", "AE"}, {"4", "T"}, {"?", "T"},
};

// A SAMPA transcription in the model's phones; empty when a symbol is not SAMPA. Blanks
// may or may not separate the symbols; stress and syllable marks are left out.
std::string SampaToPhones(const std::string& text)
{
    static std::vector<IpaPhone> s_sorted = [] {
        std::vector<IpaPhone> v(std::begin(kSampa), std::end(kSampa));
        std::stable_sort(v.begin(), v.end(), [](const IpaPhone& a, const IpaPhone& b) {
            return strlen(a.ipa) > strlen(b.ipa);
        });
        return v;
    }();
    std::string phones;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\'' || c == '"' || c == '%' || c == ',' || c == '.' || c == '-') {
            ++i;
            continue;
        }
        const IpaPhone* found = nullptr;
        for (const IpaPhone& p : s_sorted)
            if (text.compare(i, strlen(p.ipa), p.ipa) == 0) {
                found = &p;
                break;
            }
        if (!found)
            return {};
        if (!phones.empty())
            phones += ' ';
        phones += found->phones;
        i += strlen(found->ipa);
    }
    return phones;
}

size_t Utf8Length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

// Windows-1252 to UTF-8, for espeak-ng.
std::string Utf8FromAnsi(const std::string& text)
{
    static const unsigned short k80[32] = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    std::string out;
    for (unsigned char c : text) {
        unsigned cp = c < 0x80 ? c : (c < 0xA0 ? k80[c - 0x80] : c);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

bool IsWordByte(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'')
        return true;
    // Accented letters of Windows-1252.
    return (c >= 0xC0 && c != 0xD7 && c != 0xF7) || c == 0x8A || c == 0x8C || c == 0x8E ||
           c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}

unsigned char Lower(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 32);
    return c;
}

bool IsNumber(const std::string& token)
{
    if (token.empty() || !isdigit(static_cast<unsigned char>(token[0])))
        return false;
    for (char c : token)
        if (!isdigit(static_cast<unsigned char>(c)) && c != '.' && c != ',')
            return false;
    return isdigit(static_cast<unsigned char>(token.back())) != 0;
}

const char* const kOnes[] = {"zero",    "one",     "two",       "three",    "four",
                             "five",    "six",     "seven",     "eight",    "nine",
                             "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                             "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const char* const kTens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy",
                             "eighty", "ninety"};

void AddWord(std::vector<std::string>& out, std::vector<size_t>* optionalAt, const char* w,
             bool optional = false)
{
    if (optional && optionalAt)
        optionalAt->push_back(out.size());
    out.push_back(w);
}

void Below100(unsigned n, std::vector<std::string>& out)
{
    if (n < 20) {
        out.push_back(kOnes[n]);
    } else {
        out.push_back(kTens[n / 10]);
        if (n % 10)
            out.push_back(kOnes[n % 10]);
    }
}

void Below1000(unsigned n, std::vector<std::string>& out, std::vector<size_t>* optionalAt)
{
    if (n >= 100) {
        out.push_back(kOnes[n / 100]);
        out.push_back("hundred");
        if (n % 100) {
            AddWord(out, optionalAt, "and", true);
            Below100(n % 100, out);
        }
    } else {
        Below100(n, out);
    }
}

// Below a thousand million.
void Cardinal(unsigned long n, std::vector<std::string>& out, std::vector<size_t>* optionalAt)
{
    if (n == 0) {
        out.push_back("zero");
        return;
    }
    const unsigned long millions = n / 1000000, thousands = (n / 1000) % 1000, rest = n % 1000;
    if (millions) {
        Below1000(static_cast<unsigned>(millions), out, optionalAt);
        out.push_back("million");
    }
    if (thousands) {
        if (millions && thousands < 100)
            AddWord(out, optionalAt, "and", true);
        Below1000(static_cast<unsigned>(thousands), out, optionalAt);
        out.push_back("thousand");
    }
    if (rest) {
        if ((millions || thousands) && rest < 100)
            AddWord(out, optionalAt, "and", true);
        Below1000(static_cast<unsigned>(rest), out, optionalAt);
    }
}

void Digits(const std::string& digits, std::vector<std::string>& out)
{
    for (char c : digits)
        out.push_back(kOnes[c - '0']);
}

// espeak-ng is process-wide state; the kit serialises every call into it. It is never
// terminated: ending it while the library is unloaded hangs on its own thread.
bool EnsureEspeak()
{
    static int s_state = 0;  // 0 not tried, 1 ready, -1 failed
    if (s_state == 0) {
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                                           espeakINITIALIZE_DONT_EXIT);
        s_state = rate > 0 ? 1 : -1;
    }
    return s_state == 1;
}

// "K AE/AA T" -> "K AE T", "K AA T": a phone written with '/' may be said either way.
std::vector<std::string> ExpandAlternatives(const std::string& phones)
{
    std::vector<std::string> out{std::string()};
    size_t pos = 0;
    while (pos < phones.size()) {
        size_t sp = phones.find(' ', pos);
        if (sp == std::string::npos)
            sp = phones.size();
        const std::string token = phones.substr(pos, sp - pos);
        pos = sp + 1;
        if (token.empty())
            continue;
        std::vector<std::string> choices;
        size_t a = 0;
        while (a <= token.size()) {
            size_t slash = token.find('/', a);
            if (slash == std::string::npos)
                slash = token.size();
            if (slash > a)
                choices.push_back(token.substr(a, slash - a));
            a = slash + 1;
        }
        std::vector<std::string> next;
        for (const auto& o : out)
            for (size_t c = 0; c < choices.size() && (c == 0 || next.size() < 4); ++c)
                next.push_back(o.empty() ? choices[c] : o + " " + choices[c]);
        out = next;
    }
    if (out.size() == 1 && out[0].empty())
        return {};
    return out;
}

}  // namespace

CPronouncer::CPronouncer(DictionaryLookup lookup) : m_lookup(std::move(lookup)) {}

std::vector<std::string> CPronouncer::Tokens(const std::string& text)
{
    std::vector<std::string> tokens;
    std::string cur;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool digitPunct = (c == '.' || c == ',') && !cur.empty() &&
                                isdigit(static_cast<unsigned char>(cur.back())) &&
                                i + 1 < text.size() &&
                                isdigit(static_cast<unsigned char>(text[i + 1]));
        if (IsWordByte(c) || digitPunct) {
            cur += static_cast<char>(Lower(c));
            continue;
        }
        if (!cur.empty())
            tokens.push_back(cur);
        cur.clear();
    }
    if (!cur.empty())
        tokens.push_back(cur);
    // Quotes used as apostrophes at a token's edge are not part of it.
    std::vector<std::string> out;
    for (auto& t : tokens) {
        size_t b = 0, e = t.size();
        while (b < e && t[b] == '\'')
            ++b;
        while (e > b && t[e - 1] == '\'')
            --e;
        if (e > b)
            out.push_back(t.substr(b, e - b));
    }
    return out;
}

std::vector<std::string> CPronouncer::NumberWords(const std::string& text,
                                                  std::vector<size_t>* optionalAt)
{
    std::vector<std::string> out;
    if (!IsNumber(text))
        return out;
    std::string intPart, fracPart;
    bool point = false;
    for (char c : text) {
        if (c == ',')
            continue;
        if (c == '.') {
            if (point)
                return {};
            point = true;
            continue;
        }
        (point ? fracPart : intPart) += c;
    }
    if (intPart.size() > 1 && intPart[0] == '0') {
        Digits(intPart, out);
    } else if (intPart.size() > 9) {
        Digits(intPart, out);
    } else {
        Cardinal(std::stoul(intPart), out, optionalAt);
    }
    if (point) {
        out.push_back("point");
        Digits(fracPart, out);
    }
    return out;
}

std::vector<std::string> CPronouncer::LetterName(char letter, Accent accent)
{
    struct Name {
        const char* common;
        const char* british;
        const char* american;
    };
    static const Name kNames[26] = {
        {"EY", nullptr, nullptr},
        {"B IY", nullptr, nullptr},
        {"S IY", nullptr, nullptr},
        {"D IY", nullptr, nullptr},
        {"IY", nullptr, nullptr},
        {"EH F", nullptr, nullptr},
        {"JH IY", nullptr, nullptr},
        {"EY CH", "HH EY CH", nullptr},
        {"AY", nullptr, nullptr},
        {"JH EY", nullptr, nullptr},
        {"K EY", nullptr, nullptr},
        {"EH L", nullptr, nullptr},
        {"EH M", nullptr, nullptr},
        {"EH N", nullptr, nullptr},
        {"OW", nullptr, nullptr},
        {"P IY", nullptr, nullptr},
        {"K Y UW", nullptr, nullptr},
        {nullptr, "AA", "AA R"},
        {"EH S", nullptr, nullptr},
        {"T IY", nullptr, nullptr},
        {"Y UW", nullptr, nullptr},
        {"V IY", nullptr, nullptr},
        {"D AH B AH L Y UW", nullptr, "D AH B AH Y UW"},
        {"EH K S", nullptr, nullptr},
        {"W AY", nullptr, nullptr},
        {nullptr, "Z EH D", "Z IY"},
    };
    const unsigned char c = Lower(static_cast<unsigned char>(letter));
    if (c < 'a' || c > 'z')
        return {};
    const Name& n = kNames[c - 'a'];
    std::vector<std::string> out;
    const char* own = accent == Accent::British ? n.british : n.american;
    if (own)
        out.push_back(own);
    if (n.common)
        out.push_back(n.common);
    return out;
}

std::vector<std::string> CPronouncer::IpaToPhones(const std::string& ipa)
{
    static std::vector<IpaPhone> s_sorted = [] {
        std::vector<IpaPhone> v(std::begin(kIpa), std::end(kIpa));
        std::stable_sort(v.begin(), v.end(), [](const IpaPhone& a, const IpaPhone& b) {
            return strlen(a.ipa) > strlen(b.ipa);
        });
        return v;
    }();
    // Words are separated by blanks and espeak-ng's phonemes by '_'; each phoneme is
    // matched on its own, longest entry first, stress marks left out.
    std::vector<std::string> words;
    std::string word, piece;
    auto flushPiece = [&] {
        size_t i = 0;
        while (i < piece.size()) {
            bool matched = false;
            for (const IpaPhone& p : s_sorted) {
                const size_t n = strlen(p.ipa);
                if (piece.compare(i, n, p.ipa) == 0) {
                    if (!word.empty())
                        word += ' ';
                    word += p.phones;
                    i += n;
                    matched = true;
                    break;
                }
            }
            if (!matched)
                i += Utf8Length(static_cast<unsigned char>(piece[i]));
        }
        piece.clear();
    };
    auto flushWord = [&] {
        flushPiece();
        if (!word.empty())
            words.push_back(word);
        word.clear();
    };
    for (size_t i = 0; i < ipa.size();) {
        const size_t n = Utf8Length(static_cast<unsigned char>(ipa[i]));
        const std::string ch = ipa.substr(i, n);
        i += n;
        if (ch == " " || ch == "\n" || ch == "\t" || ch == "\r")
            flushWord();
        else if (ch == "_")
            flushPiece();
        else if (ch != "ˈ" && ch != "ˌ" && ch != "͡" && ch != "-")
            piece += ch;
    }
    flushWord();
    return words;
}

std::string CPronouncer::TranscriptionToPhones(const std::string& transcription)
{
    std::string t = transcription;
    if (!t.empty() && t[0] == '(') {
        const size_t close = t.find(']');
        t = close != std::string::npos && t.size() > 1 && t[1] == '[' ? t.substr(close + 1)
                                                                       : t.substr(1);
        if (!t.empty() && t.back() == ')')
            t.pop_back();
    }
    // ARPAbet phones separated by blanks, stress digits allowed.
    std::vector<std::string> parts;
    std::string cur;
    for (char c : t + " ") {
        if (c == ' ' || c == '\t') {
            if (!cur.empty())
                parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (parts.empty())
        return {};
    std::string arpabet;
    bool allPhones = true;
    for (auto p : parts) {
        while (!p.empty() && p.back() >= '0' && p.back() <= '2')
            p.pop_back();
        for (auto& ch : p)
            ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
        if (!IsModelPhone(p)) {
            allPhones = false;
            break;
        }
        if (!arpabet.empty())
            arpabet += ' ';
        arpabet += p;
    }
    if (allPhones)
        return arpabet;
    const bool ascii = std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        return SampaToPhones(t);
    std::string joined;
    for (const auto& w : IpaToPhones(t)) {
        if (!joined.empty())
            joined += ' ';
        joined += w;
    }
    const std::vector<std::string> choices = ExpandAlternatives(joined);
    return choices.empty() ? std::string() : choices.front();
}

std::vector<std::string> CPronouncer::Espeak(const std::string& text, Accent accent)
{
    if (!EnsureEspeak())
        return {};
    static int s_voice = -1;
    const int wanted = accent == Accent::British ? 0 : 1;
    if (s_voice != wanted) {
        espeak_VOICE voice;
        memset(&voice, 0, sizeof voice);
        voice.languages = wanted == 0 ? "en-gb" : "en-us";
        if (espeak_SetVoiceByProperties(&voice) != EE_OK)
            return {};
        s_voice = wanted;
    }
    const std::string utf8 = Utf8FromAnsi(text);
    const void* ptr = utf8.c_str();
    std::string ipa;
    const int mode = espeakPHONEMES_IPA | ('_' << 8);
    while (ptr) {
        const char* p = espeak_TextToPhonemes(&ptr, espeakCHARS_UTF8, mode);
        if (!p)
            break;
        if (!ipa.empty())
            ipa += ' ';
        ipa += p;
    }
    std::string joined;
    for (const auto& w : IpaToPhones(ipa)) {
        if (!joined.empty())
            joined += ' ';
        joined += w;
    }
    return ExpandAlternatives(joined);
}

std::vector<std::string> CPronouncer::TokenPhones(const std::string& token, Accent accent)
{
    std::vector<std::string> out;
    auto add = [&out](const std::string& p) {
        if (!p.empty() && std::find(out.begin(), out.end(), p) == out.end() && out.size() < 6)
            out.push_back(p);
    };
    std::vector<std::string> dict = m_lookup ? m_lookup(token) : std::vector<std::string>{};
    if (accent == Accent::British || dict.empty())
        for (const auto& p : Espeak(token, accent))
            add(p);
    for (const auto& p : dict)
        add(p);
    return out;
}

std::vector<PronPath> CPronouncer::Pronounce(const std::string& text,
                                             const std::string& transcription, Accent accent)
{
    std::vector<PronPath> paths;
    const std::vector<std::string> tokens = Tokens(text);
    PronPath path;
    bool complete = !tokens.empty();
    if (tokens.size() == 1 && tokens[0].size() == 1 && !isdigit(static_cast<unsigned char>(tokens[0][0]))) {
        // A letter said on its own is its name.
        PronSlot slot;
        slot.phones = LetterName(tokens[0][0], accent);
        complete = !slot.phones.empty();
        path.push_back(slot);
    } else {
        for (const auto& token : tokens) {
            std::vector<size_t> optionalAt;
            const std::vector<std::string> number = NumberWords(token, &optionalAt);
            if (!number.empty()) {
                for (size_t i = 0; i < number.size(); ++i) {
                    PronSlot slot;
                    slot.phones = TokenPhones(number[i], accent);
                    slot.optional =
                        std::find(optionalAt.begin(), optionalAt.end(), i) != optionalAt.end();
                    if (slot.phones.empty())
                        complete = false;
                    path.push_back(slot);
                }
                continue;
            }
            PronSlot slot;
            slot.phones = TokenPhones(token, accent);
            if (slot.phones.empty())
                complete = false;
            path.push_back(slot);
        }
    }
    if (complete)
        paths.push_back(path);
    if (!transcription.empty()) {
        const std::string phones = TranscriptionToPhones(transcription);
        if (!phones.empty()) {
            PronSlot slot;
            slot.phones.push_back(phones);
            paths.push_back(PronPath{slot});
        }
    }
    return paths;
}

}  // namespace speechkit
