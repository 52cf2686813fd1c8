// The speech kit's programming interface: what a program that loads the kit's library
// binds by ordinal. Plain C types only, so that the binding side can declare the same
// shapes without including anything of ours.
//
// Every entry returns a 32-bit status, 0 for success. Handles are 32-bit numbers that the
// kit hands out and checks; a stale or foreign handle gives ASR_ERR_HANDLE, never a crash.
// Texts are bytes (Windows-1252), NUL-terminated.
//
// Lists and blocks returned through (buffer, in/out size): a null buffer asks the size
// (status 0, *size = bytes needed); a buffer smaller than *needed* gives
// ASR_ERR_BUFFER_SIZE with *size = bytes needed; otherwise the bytes are copied and *size
// is set to their count.
//
// Callbacks are made only from inside calls into the kit, on the calling thread, before
// that call returns: feeding audio, ending the audio, starting recognition.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t ASR_HANDLE;  // database, engine, context or result data; 0 is never valid

// Status codes.
enum {
    ASR_OK = 0,
    ASR_ERR_FAILED = 1,          // anything not listed below
    ASR_ERR_HANDLE = 2,          // unknown, closed or wrong kind of handle
    ASR_ERR_ARGUMENT = 3,        // null pointer, empty name, value out of range
    ASR_ERR_BUFFER_SIZE = 4,     // buffer too small; the size needed was returned
    ASR_ERR_NOT_FOUND = 5,       // no such database, user, context, item or hypothesis
    ASR_ERR_EXISTS = 6,          // user or context already exists
    ASR_ERR_UNKNOWN_WORD = 7,    // active words not in the context, or a word without sound
    ASR_ERR_STATE = 8,           // call out of order (no acquisition, no active word, read-only context)
    ASR_ERR_ENGINE = 9,          // the recognizer could not be built or failed while decoding
    ASR_ERR_FORMAT = 10,         // audio format other than PCM 16-bit mono 8..48 kHz
    ASR_ERR_LANGUAGE = 11,       // language not supported or not attached to the user
    ASR_ERR_IO = 12,             // the database could not be read or written
    ASR_ERR_UNSUPPORTED = 13,    // an ordinal of the library that the kit does not provide
    ASR_ERR_OVERFLOW = 14,       // more audio than one recognition can hold; the rest was dropped
    ASR_ACQ_ALREADY_OPEN = 26,   // acquisition was open already; the new format and source apply
    ASR_WORD_EXISTS = 0x23       // the word is in the context already; it stays as it was
};

// Engine states reported through the state callback.
enum {
    ASR_STATE_BOOT = 0,
    ASR_STATE_EMPTY_IDLE = 1,
    ASR_STATE_EMPTY = 2,
    ASR_STATE_MUTE = 3,
    ASR_STATE_IDLE = 4,        // not listening: stopped, or done after the end of the audio
    ASR_STATE_SLEEP = 5,       // recognition started, waiting for speech
    ASR_STATE_RUN = 6,         // speech heard
    ASR_STATE_RECOVER = 7,
    ASR_STATE_PROMPT = 8,
    ASR_STATE_PROCESSING = 9   // speech ended, decoding
};

// Notification codes.
enum {
    ASR_NOTIFY_RESULT = 1,
    ASR_NOTIFY_SIGNAL_QUALITY = 4
};

// Signal-quality codes (first 16-bit value of item 3 of a signal-quality notification).
enum {
    ASR_QUALITY_BADSNR = 0,
    ASR_QUALITY_OVERLOAD = 1,
    ASR_QUALITY_TOOQUIET = 2,
    ASR_QUALITY_NOSIGNAL = 3,
    ASR_QUALITY_GARBLEDSOUND = 4,
    ASR_QUALITY_POORMIC = 5
};

// Recognition modes (ordinal 58).
enum {
    ASR_MODE_WHOLE_AUDIO = 0,    // fed audio is recognized when the end of the audio is signalled
    ASR_MODE_WAVE_INPUT = 2,     // live buffers: utterances end after the reaction-time silence
    ASR_MODE_CAPTURE_SOURCE = 3  // the same, fed by a capture source
};

// Engine parameters (ordinal 59, each a 4-byte integer; a new engine's value in
// brackets). Values outside a range are taken at its nearest end.
enum {
    ASR_PARAM_ACCURACY = 0,       // kept (600); a context's grammars are always searched whole
    ASR_PARAM_TOLERANCE = 2,      // how forgiving scores are, 50..600 (150)
    ASR_PARAM_REACTION_TIME = 4,  // silence in ms that ends an utterance, 150..3000 (500)
    ASR_PARAM_COUNT = 14          // ids 0..13 are accepted; the others are kept without effect
};

// Kinds of database information (ordinal 11): NUL-terminated names ended by an empty one.
enum {
    ASR_INFO_USERS = 2,
    ASR_INFO_CONTEXTS = 6
};

// Result data items (ordinal 93).
enum {
    ASR_ITEM_HEADER = 3,      // 6 bytes, see below
    ASR_ITEM_HYPOTHESIS = 4   // key ASR_HYPOTHESIS_KEY, record see below
};

// Item 3 of a result: {u16 kind = 1, u16 flags, u16 hypothesis count}; flags bit 0: the
// best hypothesis is a rejection. Item 3 of a signal-quality notification: {u16 quality
// code, u16 level in dB below full scale, u16 0}.
#define ASR_HEADER_SIZE 6
#define ASR_HEADER_COUNT_OFFSET 4

// Key of item 4: the hypothesis index (0 is the best).
typedef struct {
    uint16_t index;
    uint16_t reserved1;  // 0
    uint32_t reserved2;  // 0
} ASR_HYPOTHESIS_KEY;

// Item 4 record, little-endian, 20 bytes then the text:
//   0 u16 index            2 u16 flags (bit 0: rejection marker)
//   4 u32 speech start, ms from the start of the audio fed since recognition started
//   8 u32 speech end, ms  12 u32 frames scored (10 ms each)  16 u16 word count of the text
//  18 s16 score 0..10000  20 the text, NUL-terminated: a word of the context exactly as it
//     was added, or "###" (speech that matches no active word) or "---" (no usable speech)
#define ASR_HYP_SCORE_OFFSET 18
#define ASR_HYP_TEXT_OFFSET 20
#define ASR_REJECT_TEXT "###"
#define ASR_NOSPEECH_TEXT "---"

// One entry of the context list given to ordinal 36.
typedef struct {
    ASR_HANDLE context;  // a context opened for use
    const char* name;    // informative, may be null or empty
} ASR_CONTEXT_ENTRY;

// The leading fields of a wave format, all the kit reads (a WAVEFORMATEX begins with them).
typedef struct {
    uint16_t formatTag;       // 1, PCM
    uint16_t channels;        // 1
    uint32_t samplesPerSec;   // 8000..48000
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;      // 2: 16-bit samples
} ASR_WAVE_FORMAT;

typedef void (*ASR_STATE_CALLBACK)(ASR_HANDLE engine, int32_t state, void* userData);
// 'data' is a result-data handle to read with ordinal 93 and free with ordinal 92;
// p1 is the engine handle, p2 0.
typedef int32_t (*ASR_NOTIFY_CALLBACK)(ASR_HANDLE data, void* userData, uint16_t code,
                                       int32_t p1, int32_t p2);
// 'parameter' gives detail for ordinal 48 (0 when there is none).
typedef int32_t (*ASR_ERROR_CALLBACK)(ASR_HANDLE handle, uint16_t code, int32_t parameter);

// Entry points, by ordinal.
typedef int32_t (*ASR_CTX_ADD_WORD_EX)(ASR_HANDLE context, int32_t reserved, const char* wordClass,
                                       const char* word, int32_t reserved2, int32_t reserved3,
                                       const char* transcription, int32_t transcriptionSize);  // 3
typedef int32_t (*ASR_CTX_CLOSE)(ASR_HANDLE context, int32_t save);                              // 4
typedef int32_t (*ASR_CTX_OPEN)(ASR_HANDLE database, const char* user, const char* name,
                                int32_t edit, ASR_HANDLE* context);                               // 9
typedef int32_t (*ASR_DB_INFO)(ASR_HANDLE database, int32_t kind, char* buffer, uint32_t* size); // 11
typedef int32_t (*ASR_DB_CLOSE)(ASR_HANDLE database);                                           // 15
typedef int32_t (*ASR_DB_OPEN)(const char* name, ASR_HANDLE* database);                          // 21
typedef int32_t (*ASR_REC_ACQ_END)(ASR_HANDLE engine);                                           // 22
typedef int32_t (*ASR_REC_ACQ_OPEN)(ASR_HANDLE engine, const void* waveFormat, int32_t source);  // 29
typedef int32_t (*ASR_REC_STOP)(ASR_HANDLE engine);                                              // 31
typedef int32_t (*ASR_REC_RELEASE)(ASR_HANDLE engine);                                           // 35
typedef int32_t (*ASR_REC_ACTIVATE)(ASR_HANDLE engine, const ASR_CONTEXT_ENTRY* entries,
                                    int32_t count, int32_t reserved);                            // 36
typedef int32_t (*ASR_REC_ACQ_WAVE_BUFFER)(ASR_HANDLE engine, const void* samples,
                                           uint32_t bytes);                                      // 39
typedef int32_t (*ASR_REC_CREATE)(ASR_HANDLE database, const char* platform, int32_t reserved,
                                  ASR_ERROR_CALLBACK onError, ASR_STATE_CALLBACK onState,
                                  ASR_NOTIFY_CALLBACK onNotify, void* userData,
                                  ASR_HANDLE* engine);                                           // 42
typedef int32_t (*ASR_ERROR_TEXT)(ASR_HANDLE handle, int32_t code, int32_t parameter,
                                  char* buffer, uint32_t* size);                                 // 48
typedef int32_t (*ASR_REC_START)(ASR_HANDLE engine, int32_t reserved, int32_t reserved2);      // 50
typedef int32_t (*ASR_REC_END_OF_AUDIO)(ASR_HANDLE engine);                                      // 55
typedef int32_t (*ASR_REC_SET_ACTIVE_WORDS)(ASR_HANDLE engine, ASR_HANDLE context, int32_t reserved,
                                            int32_t reserved2, const char* text);               // 57
typedef int32_t (*ASR_REC_SET_MODE)(ASR_HANDLE engine, int32_t mode, int32_t reserved);          // 58
typedef int32_t (*ASR_REC_SET_PARAM)(ASR_HANDLE engine, int32_t id, const void* value,
                                     int32_t size);                                              // 59
typedef int32_t (*ASR_USER_CREATE)(ASR_HANDLE database, const char* user);                       // 66
typedef int32_t (*ASR_CTX_CREATE)(ASR_HANDLE database, const char* user, const char* language,
                                  const char* type, const char* name);                           // 69
typedef int32_t (*ASR_CTX_DELETE)(ASR_HANDLE database, const char* user, const char* name);      // 70
typedef int32_t (*ASR_USER_DELETE)(ASR_HANDLE database, const char* user);                       // 76
typedef int32_t (*ASR_USER_SELECT_LANGUAGE)(ASR_HANDLE database, const char* user,
                                            const char* language, int32_t reserved);             // 77
typedef int32_t (*ASR_USER_ATTACH_LANGUAGE)(ASR_HANDLE database, const char* user,
                                            int32_t reserved, const char* language);             // 80
typedef int32_t (*ASR_RESULT_FREE)(ASR_HANDLE data);                                             // 92
typedef int32_t (*ASR_RESULT_DATA)(ASR_HANDLE data, int32_t item, const void* key,
                                   uint32_t keySize, void* buffer, uint32_t* size);              // 93

enum {
    ASR_ORD_CTX_ADD_WORD_EX = 3,
    ASR_ORD_CTX_CLOSE = 4,
    ASR_ORD_CTX_OPEN = 9,
    ASR_ORD_DB_INFO = 11,
    ASR_ORD_DB_CLOSE = 15,
    ASR_ORD_DB_OPEN = 21,
    ASR_ORD_REC_ACQ_END = 22,
    ASR_ORD_REC_ACQ_OPEN = 29,
    ASR_ORD_REC_STOP = 31,
    ASR_ORD_REC_RELEASE = 35,
    ASR_ORD_REC_ACTIVATE = 36,
    ASR_ORD_REC_ACQ_WAVE_BUFFER = 39,
    ASR_ORD_REC_CREATE = 42,
    ASR_ORD_ERROR_TEXT = 48,
    ASR_ORD_REC_START = 50,
    ASR_ORD_REC_END_OF_AUDIO = 55,
    ASR_ORD_REC_SET_ACTIVE_WORDS = 57,
    ASR_ORD_REC_SET_MODE = 58,
    ASR_ORD_REC_SET_PARAM = 59,
    ASR_ORD_USER_CREATE = 66,
    ASR_ORD_CTX_CREATE = 69,
    ASR_ORD_CTX_DELETE = 70,
    ASR_ORD_USER_DELETE = 76,
    ASR_ORD_USER_SELECT_LANGUAGE = 77,
    ASR_ORD_USER_ATTACH_LANGUAGE = 80,
    ASR_ORD_RESULT_FREE = 92,
    ASR_ORD_RESULT_DATA = 93
};

// Every other ordinal of 1..25, 28..99 and 110..119 is present and answers
// ASR_ERR_UNSUPPORTED whatever it is given.

#ifdef __cplusplus
}
#endif
