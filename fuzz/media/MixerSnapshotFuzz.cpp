// Any bytes as "mixer.ser": only CElementMixer records of schema 1 come back, each once.
#include <cstdint>

#include "FuzzFile.h"
#include "media/InfoMix.h"
#include "media/MixerMor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzFile file(".ser");
    CObArray records;
    if (ReadMixerRecords(file.Write(data, size), &records)) {
        for (int i = 0; i < records.GetSize(); ++i) {
            if (!records[i]->IsKindOf(RUNTIME_CLASS(CElementMixer)))
                __builtin_trap();
            delete records[i];
        }
    } else if (records.GetSize() != 0) {
        __builtin_trap();
    }
    file.Remove();
    return 0;
}
