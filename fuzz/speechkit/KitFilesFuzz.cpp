// One input read every way the kit reads outside text: as its database file (which must
// read back the same after being written), as its ini file, and as a context word with
// its transcription.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "speechkit/KitDatabase.h"
#include "speechkit/KitIni.h"
#include "speechkit/Pronunciation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    speechkit::CKitDatabase db;
    if (db.Parse(text)) {
        const std::string written = db.Serialize();
        speechkit::CKitDatabase again;
        if (!again.Parse(written) || again.Serialize() != written)
            abort();
        db.UserList();
        db.ContextList();
    }

    std::string value;
    speechkit::IniValue(text, "Databases", "DBDir1", value);

    speechkit::CPronouncer::TranscriptionToPhones(text);
    speechkit::CPronouncer::IpaToPhones(text);
    for (const auto& token : speechkit::CPronouncer::Tokens(text))
        speechkit::CPronouncer::NumberWords(token, nullptr);
    return 0;
}
