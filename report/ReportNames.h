// The fixed names of the report file: its sections (one per category) and the key
// prefixes of content lines ("L1", "L2" ...) and child sections ("S1", "S2" ...).
#pragma once

namespace report {

inline constexpr const char kLineKey[] = "L";
inline constexpr const char kChildKey[] = "S";
// What a reader's look-ups give for an absent key.
inline constexpr const char kNotFound[] = "!_!INI_ERROR!_!";

inline constexpr const char kGeneral[] = "GENERAL";
inline constexpr const char kSystem[] = "SYSTEM";
inline constexpr const char kUserId[] = "USERID";
inline constexpr const char kUserNt[] = "USERNT";
inline constexpr const char kTimes[] = "TIMES";
inline constexpr const char kCpu[] = "CPU";
inline constexpr const char kMemory[] = "MEMORY";
inline constexpr const char kDrives[] = "DRIVES";
inline constexpr const char kVideo[] = "VIDEO";
inline constexpr const char kResolutions[] = "RESOLUTIONS";
inline constexpr const char kSoundIn[] = "SOUNDIN";
inline constexpr const char kSoundOut[] = "SOUNDOUT";
inline constexpr const char kModems[] = "MODEMS";
inline constexpr const char kSoundMapper[] = "SOUNDMAPPER";
inline constexpr const char kSpeechKit[] = "LH";
inline constexpr const char kMci[] = "MCI";
inline constexpr const char kProcesses[] = "PROCESSES";
inline constexpr const char kVersions[] = "VERSIONS";
inline constexpr const char kWinIni[] = "WININI";
inline constexpr const char kStartup[] = "STARTUP";
inline constexpr const char kAutoexec[] = "AUTOEXEC";
inline constexpr const char kConfigSys[] = "CONFIGSYS";
inline constexpr const char kMisc[] = "MISC";
inline constexpr const char kMail[] = "MAIL";
inline constexpr const char kFont[] = "FONT";
inline constexpr const char kRegistryStartup[] = "REGSARTUP";
inline constexpr const char kMakerMachine[] = "MORVANE_HKLM";
inline constexpr const char kMakerUser[] = "MORVANE_HKCU";

// Child sections of the sound categories, formatted with the channel number from 1.
inline constexpr const char kChannelInFormat[] = "ChannelIN %ld";
inline constexpr const char kChannelOutFormat[] = "ChannelOUT %ld";
// Child sections of the modem category: number from 1 and model name.
inline constexpr const char kModemFormat[] = "%ld. %s";

}  // namespace report
