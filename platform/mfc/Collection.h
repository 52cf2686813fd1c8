// What the collection classes share: list and map positions, the fault raised on a
// misused index or position, and turning an allocation failure into the class
// library's memory exception.
#pragma once

#include <new>
#include <stdexcept>

#include "platform/mfc/Exception.h"

// Opaque position inside a list or a map; null past the end.
struct MfcPositionTag;
typedef MfcPositionTag* POSITION;
#define BEFORE_START_POSITION ((POSITION)-1L)

namespace mfc_detail {

// An index outside the collection or a dead position is a programming error; stopping
// at once beats writing over memory.
[[noreturn]] void CollectionFault(const char* what);

template <class F>
auto Grow(F&& step) -> decltype(step())
{
    try {
        return step();
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    } catch (const std::length_error&) {
        AfxThrowMemoryException();
    }
}

}  // namespace mfc_detail
