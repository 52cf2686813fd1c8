// The speech kit's API library, loaded at run time and bound by ordinal, and the
// registry values and configuration file the kit expects a normal installation to have
// written. The kit ships beside the program; before it is used the program points those
// values into its own folders and keeps what it replaced under ".backup" names, so that
// the values found before the first run are put back whatever happens in between.
//
// Every forwarding function calls the bound entry point with its arguments unchanged and
// returns the kit's status (0 for success). While the library is not bound, or when it
// lacks the ordinal, nothing is called and ASRERR_NOTBOUND is returned: an absent kit
// must never look like one that accepted every call.
#pragma once

#include "platform/mfc/String.h"
#include "platform/win/Module.h"
#include "platform/win/WinTypes.h"

typedef DWORD ASRHANDLE;  // database, engine, context or result data; 0 is never valid
typedef LONG ASRRESULT;

// Statuses the program looks at.
#define ASR_SUCCESS 0
#define ASRERR_NOTBOUND ((ASRRESULT)-1)       // the library is not loaded (ours, never the kit's)
#define ASRERR_ACQUISITION_OPEN 26           // the acquisition was open already: success
#define ASRERR_WORD_EXISTS 0x23              // the word was in the context already: success

// Engine states (state callback).
enum {
    ASRSTATE_BOOT = 0,
    ASRSTATE_EMPTY_IDLE = 1,
    ASRSTATE_EMPTY = 2,
    ASRSTATE_MUTE = 3,
    ASRSTATE_IDLE = 4,
    ASRSTATE_SLEEP = 5,
    ASRSTATE_RUN = 6,
    ASRSTATE_RECOVER = 7,
    ASRSTATE_PROMPT = 8,
    ASRSTATE_PROCESSING = 9
};

// Notification codes.
#define ASRNOTIFY_RESULT 1
#define ASRNOTIFY_SIGNAL_QUALITY 4

// Recognition modes.
#define ASRMODE_WHOLE_AUDIO 0     // fed audio is recognized at the end-of-audio call
#define ASRMODE_WAVE_INPUT 2
#define ASRMODE_CAPTURE_SOURCE 3

// Database information kinds and result data items.
#define ASRINFO_USERS 2
#define ASRINFO_CONTEXTS 6
#define ASRITEM_HEADER 3
#define ASRITEM_HYPOTHESIS 4
#define ASRHEADER_SIZE 6
#define ASRHEADER_COUNT_OFFSET 4
#define ASRHYPOTHESIS_SCORE_OFFSET 18
#define ASRHYPOTHESIS_TEXT_OFFSET 20

// Key of a hypothesis record.
struct ASRHYPOTHESISKEY {
    WORD index;
    WORD reserved1;
    DWORD reserved2;
};

// One entry of the list of contexts to activate.
struct ASRCONTEXTENTRY {
    ASRHANDLE context;
    const char* name;
};

typedef void (*ASRSTATECALLBACK)(ASRHANDLE engine, INT32 state, void* userData);
typedef INT32 (*ASRNOTIFYCALLBACK)(ASRHANDLE data, void* userData, WORD code, INT32 p1, INT32 p2);
typedef INT32 (*ASRERRORCALLBACK)(ASRHANDLE handle, WORD code, INT32 parameter);

// The entry-point table: one slot per ordinal 1..119 (those of the library are 1-25,
// 28-99 and 110-119) and the module, which is also the "loaded" flag.
#define ASRAPI_MAX_ORDINAL 119
struct ASRAPI {
    HMODULE module;
    FARPROC entries[ASRAPI_MAX_ORDINAL + 1];
};
extern ASRAPI g_asrApi;

// The bound entry point of an ordinal; null while unbound or when the library lacks it.
// Code that drives the kit directly (the karaoke's end-of-audio call) forwards through it.
FARPROC GetAsrEntry(int ordinal);
BOOL IsAsrApiBound();

// Version table (1500, 1600, 1602); empty texts for other versions and for "none".
CString GetApiLibraryPath(const CString& directory, WORD version);
CString GetApiIniPath(const CString& directory, WORD version);
CString GetApiRegistryKey(WORD version);

// Registry preparation under HKEY_LOCAL_MACHINE. Failures leave the values as they were.
BOOL CreateKitKeys();
void SetupCommonValues(const CString& directory);
// Gives back the two G2P key names, kept by the caller for the restore.
void SetupG2PValues(const CString& directory, CString& britishKey, CString& americanKey);
void RestoreCommonValues();
void RestoreG2PValues(const CString& britishKey, const CString& americanKey);

// Sets value 'name' of an opened key to the text, keeping the value it replaces under
// name + ".backup" unless a backup is there already. FALSE when nothing was written.
BOOL SetValueWithBackup(HKEY key, LPCSTR name, const CString& text);
// Puts the backup of 'name' back and deletes the backup once that worked.
BOOL RestoreValueFromBackup(HKEY key, LPCSTR name);

// Loads the library of the version from the directory (a Windows-form folder ending in a
// backslash) after pointing the version's "directory" value at the kit's ini folder.
// FALSE when it is loaded already or cannot be loaded.
BOOL BindAsrApi(const CString& directory, WORD version);
// Frees the library and restores the "directory" value. TRUE when nothing is loaded.
BOOL UnbindAsrApi(WORD version);
// The 1500 library leaves a hidden top-level window behind; the topmost one titled
// "AsrApiWnd$V3.1.1" is destroyed before the library goes.
void DestroyStaleApiWindow();

// Forwarding functions, one per operation the program uses.
ASRRESULT AsrCtxAddWordEx(ASRHANDLE context, INT32 reserved, LPCSTR wordClass, LPCSTR word, INT32 reserved2,
                          INT32 reserved3, LPCSTR transcription, INT32 transcriptionSize);  // 3
ASRRESULT AsrCtxClose(ASRHANDLE context, INT32 save);                                      // 4
ASRRESULT AsrCtxOpen(ASRHANDLE database, LPCSTR user, LPCSTR name, INT32 edit, ASRHANDLE* context);  // 9
ASRRESULT AsrDbInfo(ASRHANDLE database, INT32 kind, char* buffer, DWORD* size);           // 11
ASRRESULT AsrDbClose(ASRHANDLE database);                                                  // 15
ASRRESULT AsrDbOpen(LPCSTR name, ASRHANDLE* database);                                     // 21
ASRRESULT AsrEndAcquisition(ASRHANDLE engine);                                             // 22
ASRRESULT AsrRecAcqOpen(ASRHANDLE engine, const void* waveFormat, INT32 source);           // 29
ASRRESULT AsrStopRecognizer(ASRHANDLE engine);                                             // 31
ASRRESULT AsrRecRelease(ASRHANDLE engine);                                                 // 35
ASRRESULT AsrRecActivateContexts(ASRHANDLE engine, const ASRCONTEXTENTRY* entries, INT32 count,
                                 INT32 reserved);                                          // 36
ASRRESULT AsrRecAcqWaveBuffer(ASRHANDLE engine, const void* samples, DWORD bytes);        // 39
// The end of the audio fed with AsrRecAcqWaveBuffer: in ASRMODE_WHOLE_AUDIO the result
// follows from it ("asrRecAcqEndOfAudio"; not AsrEndAcquisition).
ASRRESULT AsrRecAcqEnd(ASRHANDLE engine);                                                  // 55
ASRRESULT AsrRecCreate(ASRHANDLE database, LPCSTR platform, INT32 reserved, ASRERRORCALLBACK onError,
                       ASRSTATECALLBACK onState, ASRNOTIFYCALLBACK onNotify, void* userData,
                       ASRHANDLE* engine);                                                 // 42
ASRRESULT AsrErrorText(ASRHANDLE handle, INT32 code, INT32 parameter, char* buffer, DWORD* size);  // 48
ASRRESULT AsrRecStart(ASRHANDLE engine, INT32 reserved, INT32 reserved2);                 // 50
ASRRESULT AsrRecSetActiveWords(ASRHANDLE engine, ASRHANDLE context, INT32 reserved, INT32 reserved2,
                               LPCSTR text);                                               // 57
ASRRESULT AsrRecSetMode(ASRHANDLE engine, INT32 mode, INT32 reserved);                     // 58
ASRRESULT AsrRecSetParam(ASRHANDLE engine, INT32 id, const void* value, INT32 size);       // 59
ASRRESULT AsrUserCreate(ASRHANDLE database, LPCSTR user);                                  // 66
ASRRESULT AsrCtxCreate(ASRHANDLE database, LPCSTR user, LPCSTR language, LPCSTR type, LPCSTR name);  // 69
ASRRESULT AsrCtxDelete(ASRHANDLE database, LPCSTR user, LPCSTR name);                      // 70
ASRRESULT AsrUserDelete(ASRHANDLE database, LPCSTR user);                                  // 76
ASRRESULT AsrUserSelectLanguage(ASRHANDLE database, LPCSTR user, LPCSTR language, INT32 reserved);  // 77
ASRRESULT AsrUserAttachLanguage(ASRHANDLE database, LPCSTR user, INT32 reserved, LPCSTR language);  // 80
ASRRESULT AsrResultFree(ASRHANDLE data);                                                   // 92
ASRRESULT AsrResultData(ASRHANDLE data, INT32 item, const void* key, DWORD keySize, void* buffer,
                        DWORD* size);                                                      // 93
