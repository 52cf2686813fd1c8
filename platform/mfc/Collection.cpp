#include "platform/mfc/Collection.h"

#include <cstdio>
#include <cstdlib>

namespace mfc_detail {

void CollectionFault(const char* what)
{
    std::fprintf(stderr, "collection misuse: %s\n", what);
    std::abort();
}

}  // namespace mfc_detail
