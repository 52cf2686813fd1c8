#include "app/Tovi.h"

#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "app/services/IniReader.h"
#include "app/services/Trace.h"

namespace {

// The names of the profile, sections first. DISPLAY, WIDTH, HEIGHT and DEPTH are
// never read.
enum {
    NAME_MAIN,
    NAME_DISPLAY,
    NAME_SOUND,
    NAME_SPEECH,
    NAME_MASCOT,
    NAME_LEVEL,
    NAME_PATHMAIN,
    NAME_PATHLESSON,
    NAME_PATHHD,
    NAME_TEMP,
    NAME_STORINGSIZE,
    NAME_VIDEOPAUSE,
    NAME_RECVOLUME,
    NAME_OUTVOLUME,
    NAME_CREDITS,
    NAME_WIDTH,
    NAME_HEIGHT,
    NAME_DEPTH,
    NAME_PLAYER,
    NAME_ENGINE,
    NAME_TOLERANCE,
    NAME_ACCURACY,
    NAME_REACTIONTIME,
    NAME_SOURCE,
    NAME_LANGAGE,
    NAME_MAXIMUMAMPLITUDE,
    NAME_LOC,
    NAME_COUNT
};

const char* const kProfileNames[NAME_COUNT] = {
    "MAIN",        "DISPLAY",    "SOUND",     "SPEECH",       "MASCOT",   "LEVEL",   "PATHMAIN",
    "PATHLESSON",  "PATHHD",     "TEMP",      "STORINGSIZE",  "VIDEOPAUSE", "RECVOLUME", "OUTVOLUME",
    "CREDITS",     "WIDTH",      "HEIGHT",    "DEPTH",        "PLAYER",   "ENGINE",  "TOLERANCE",
    "ACCURACY",    "REACTIONTIME", "SOURCE",  "LANGAGE",      "MAXIMUMAMPLITUDE", "LOC",
};

const int kLowerCase = 1;

}  // namespace

CTovi::CTovi()
    : m_credits(false),
      m_level(1),
      m_width(640),
      m_height(480),
      m_depth(16),
      m_tolerance(0),
      m_accuracy(0),
      m_reactionTime(0),
      m_storingSize(0),
      m_videoPause(0),
      m_recVolume(0),
      m_outVolume(0),
      m_language(0),
      m_blur(1),
      m_currentCD(1)
{
    LoadTraceLibrary();
}

CTovi::~CTovi()
{
    UnloadTraceLibrary();
}

bool CTovi::Load()
{
    CString directory;
    GetCurrentDirectoryPath(directory);
    // Without a file every read below gives its key's default: a profile-less start
    // must not get a zero quota, which would delete every recording.
    CIniReader profile(directory + "\\Tovi");
    const char* const* names = kProfileNames;
    const char* main = names[NAME_MAIN];

    profile.ReadInt(main, names[NAME_LEVEL], m_level, 1);
    if (m_level < 1 || m_level > 3)
        return false;

    profile.ReadString(main, names[NAME_PATHMAIN], m_mainPath, "", kLowerCase);
    profile.ReadString(main, names[NAME_PATHLESSON], m_lessonPath, "", kLowerCase);
    profile.ReadString(main, names[NAME_PATHHD], m_hardDiskPath, "", kLowerCase);
    profile.ReadString(main, names[NAME_TEMP], m_tempPath, "C:\\TMP", kLowerCase);
    profile.ReadInt(main, names[NAME_STORINGSIZE], m_storingSize, 30);
    profile.ReadInt(main, names[NAME_VIDEOPAUSE], m_videoPause, 0);
    profile.ReadInt(main, names[NAME_RECVOLUME], m_recVolume, -1);
    profile.ReadInt(main, names[NAME_OUTVOLUME], m_outVolume, -1);
    profile.ReadBool(main, names[NAME_CREDITS], m_credits, false);
    profile.ReadString(main, names[NAME_LOC], m_loc, "", kLowerCase);
    SetLocalLanguage(m_loc);
    profile.ReadInt(main, "Blur", m_blur, 1);

    profile.ReadString(names[NAME_SOUND], names[NAME_PLAYER], m_player, "Win32", kLowerCase);

    const char* speech = names[NAME_SPEECH];
    profile.ReadString(speech, names[NAME_ENGINE], m_engine, "lernouthauspie", kLowerCase);
    profile.ReadInt(speech, names[NAME_TOLERANCE], m_tolerance, 100);
    profile.ReadInt(speech, names[NAME_ACCURACY], m_accuracy, 50);
    profile.ReadInt(speech, names[NAME_REACTIONTIME], m_reactionTime, 500);
    profile.ReadString(speech, names[NAME_SOURCE], m_source, "default", kLowerCase);
    profile.ReadInt(speech, names[NAME_LANGAGE], m_language, 0);

    int amplitude = 70;
    profile.ReadInt(names[NAME_MASCOT], names[NAME_MAXIMUMAMPLITUDE], amplitude, 70);
    SetMaximumAmplitude(amplitude);
    return true;
}
