// Pronunciations of context words in the acoustic model's phone set (ARPAbet, 39 phones).
//
// A word of a context may be one word, a number, a letter or a whole sentence. Its text
// becomes a sequence of slots, one per spoken word; each slot holds the phone strings it
// may be said with. Sources, in this order: numbers are read out ("25" -> twenty five,
// "105" -> one hundred [and] five), a text of one letter is the letter's name, every other
// token comes from the model's dictionary (all its variants) and from espeak-ng's phonemes
// mapped onto the model's phones (always for British English, whose dictionary accent the
// model's dictionary lacks; for American English only when the dictionary has no entry).
// A transcription given with the word is one more, whole-text alternative.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace speechkit {

enum class Accent { British, American };

struct PronSlot {
    std::vector<std::string> phones;  // alternatives, each "P H O N E S"
    bool optional = false;            // may be left out ("and" in numbers)
};

// One way of saying the whole text: slots in order.
using PronPath = std::vector<PronSlot>;

// Looks a lower-case word up in the acoustic model's dictionary; returns every variant.
using DictionaryLookup = std::function<std::vector<std::string>(const std::string& word)>;

class CPronouncer {
public:
    explicit CPronouncer(DictionaryLookup lookup);

    // Every way the text may be said: the text's own path (when each of its tokens has
    // at least one pronunciation), then the transcription's when it parses. Empty when
    // neither gives anything.
    std::vector<PronPath> Pronounce(const std::string& text, const std::string& transcription,
                                    Accent accent);

    // The words of a number ("25" -> {"twenty", "five"}); "and" after "hundred" is marked
    // optional through 'optionalAt' (indexes into the result). Empty for a non-number.
    static std::vector<std::string> NumberWords(const std::string& digits,
                                                std::vector<size_t>* optionalAt);
    // Letter name in the model's phones ("h" -> "EY CH"), the accent's own form first.
    static std::vector<std::string> LetterName(char letter, Accent accent);
    // espeak-ng's IPA (phonemes separated by '_', words by spaces) onto the model's
    // phones; one string per word, a phone that may be said two ways written "AE/AA".
    static std::vector<std::string> IpaToPhones(const std::string& ipa);
    // A transcription as the kit accepts it: an optional "([...]" prefix and ")" suffix
    // around either ARPAbet phones separated by blanks or IPA. Empty when it does not parse.
    static std::string TranscriptionToPhones(const std::string& transcription);
    // Splits a text into the tokens to pronounce: blanks, hyphens and punctuation separate;
    // letters, digits, apostrophes and accented letters stay; lower case.
    static std::vector<std::string> Tokens(const std::string& text);

private:
    std::vector<std::string> TokenPhones(const std::string& token, Accent accent);
    std::vector<std::string> Espeak(const std::string& text, Accent accent);

    DictionaryLookup m_lookup;
};

}  // namespace speechkit
