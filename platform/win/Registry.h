// The registry: a persistent store of keys and typed values.
//
// Machine keys (HKEY_LOCAL_MACHINE, and HKEY_CLASSES_ROOT, which is its
// SOFTWARE\Classes) live in a system-wide store, /var/lib/tovi/registry, that only an
// administrator (root) may change: opening or creating a machine key with write
// access fails with ERROR_ACCESS_DENIED otherwise. User keys (HKEY_CURRENT_USER)
// live under $XDG_CONFIG_HOME/tovi/registry. The environment variable
// TOVI_REGISTRY_ROOT moves the whole store (machine/ and user/ below it).
// Key and value names are compared without regard to case; sub-keys enumerate in
// name order, values in the order they were first written. Every change is on disk
// when the call returns.
#pragma once

#include "platform/win/Kernel.h"

typedef DWORD REGSAM;
typedef DWORD ACCESS_MASK;
typedef HKEY* PHKEY;
typedef FILETIME* PFILETIME;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)0x80000000u)
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002u)
#define HKEY_USERS ((HKEY)(ULONG_PTR)0x80000003u)
#define HKEY_PERFORMANCE_DATA ((HKEY)(ULONG_PTR)0x80000004u)
#define HKEY_CURRENT_CONFIG ((HKEY)(ULONG_PTR)0x80000005u)
#define HKEY_DYN_DATA ((HKEY)(ULONG_PTR)0x80000006u)

// Access rights
#define DELETE 0x00010000L
#define READ_CONTROL 0x00020000L
#define WRITE_DAC 0x00040000L
#define WRITE_OWNER 0x00080000L
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE 0x20019
#define KEY_ALL_ACCESS 0xF003F

// Value types
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_QWORD 11

#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_OPTION_VOLATILE 0x00000001L
#define REG_CREATED_NEW_KEY 0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L

#define ERROR_BADKEY 1010L
#define ERROR_CANTOPEN 1011L
#define ERROR_CANTREAD 1012L
#define ERROR_CANTWRITE 1013L
#define ERROR_KEY_DELETED 1018L

// Every function returns a Windows error code, ERROR_SUCCESS on success.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
// Opens with every right the caller has.
LONG RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result);
// Creates every missing key of the path; 'disposition' tells whether the last one was new.
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                     LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
LONG RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result);
LONG RegCloseKey(HKEY key);

// A null or empty name is the key's default value. With 'data' null, only the size
// is given. A buffer too small gives ERROR_MORE_DATA and the size needed. A string
// stored without its terminator gets one when the buffer has room for it.
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
// Stores exactly 'size' bytes.
LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValueA(HKEY key, LPCSTR valueName);
// Only a key without sub-keys can be deleted (ERROR_ACCESS_DENIED otherwise).
LONG RegDeleteKeyA(HKEY key, LPCSTR subKey);

// Sizes are in characters; on the way in they include the terminator, on the way out
// they do not. Past the last entry: ERROR_NO_MORE_ITEMS.
LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR keyClass,
                   LPDWORD classSize, PFILETIME lastWriteTime);
LONG RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD nameSize);
LONG RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize, LPDWORD reserved, LPDWORD type,
                   LPBYTE data, LPDWORD dataSize);
LONG RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classSize, LPDWORD reserved, LPDWORD subKeys,
                      LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                      LPDWORD maxValueLength, LPDWORD securityDescriptor, PFILETIME lastWriteTime);

// HKEY_PERFORMANCE_DATA computes its values when they are read. The system-information
// part of the layer installs the source; without one the root is empty. The source also
// lists the counter names, seen as the REG_MULTI_SZ value "Counters" of the machine key
// SOFTWARE\Microsoft\Windows NT\CurrentVersion\Perflib\009.
struct REG_PERFORMANCE_SOURCE {
    // Answers RegQueryValueEx on HKEY_PERFORMANCE_DATA.
    LONG (*query)(LPCSTR valueName, LPDWORD type, LPBYTE data, LPDWORD size);
    const char* counterNames;  // index and name entries, each ended by a zero, the list by a second
    DWORD counterNamesSize;    // bytes, both final zeros included
};
void RegSetPerformanceSource(const REG_PERFORMANCE_SOURCE* source);

#define RegOpenKeyEx RegOpenKeyExA
#define RegOpenKey RegOpenKeyA
#define RegCreateKeyEx RegCreateKeyExA
#define RegCreateKey RegCreateKeyA
#define RegQueryValueEx RegQueryValueExA
#define RegSetValueEx RegSetValueExA
#define RegDeleteValue RegDeleteValueA
#define RegDeleteKey RegDeleteKeyA
#define RegEnumKeyEx RegEnumKeyExA
#define RegEnumKey RegEnumKeyA
#define RegEnumValue RegEnumValueA
#define RegQueryInfoKey RegQueryInfoKeyA
