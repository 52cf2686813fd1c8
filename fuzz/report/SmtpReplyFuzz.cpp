// The SMTP reply reader on any bytes, in pieces whose sizes come from the input too.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "report/SmtpClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    CSmtpReplyReader reader;
    reader.Begin();
    size_t at = 1;
    const size_t step = data[0] % 17 + 1;
    int replies = 0;
    while (at < size && replies < 1000) {
        size_t n = size - at < step ? size - at : step;
        reader.Add(reinterpret_cast<const char*>(data + at), int(n));
        at += n;
        while (reader.IsComplete() && replies < 1000) {
            if (reader.GetCode() < 0 || reader.GetCode() > 999 || std::strlen(reader.GetLastLine()) > 1023)
                std::abort();
            ++replies;
            reader.Begin();
        }
    }
    return 0;
}
