#include "tests/Install/SetupAppFixture.h"

#include <sys/stat.h>

namespace {

void Put(CSetupSandbox& sandbox, const std::string& relative, const std::string& bytes)
{
    std::string host = sandbox.Host(relative);
    MakeHostFolder(host.substr(0, host.rfind('/')));
    WriteHostFile(host, bytes);
}

}  // namespace

std::vector<SetupInfLine> DefaultSetupInf()
{
    return {
        {"MAIN", "LAN_EXTENSION", ".lan"},
        {"MAIN", "PRODUCT", "Tovi English"},
        {"MAIN", "SCREENWELCOME", "1"},
        {"MAIN", "SCREENTYPE", "1"},
        {"MAIN", "SCREENRECAPITULATIF", "1"},
        {"MAIN", "SCREENCOPY", "1"},
        {"MAIN", "SCREENPATCH", "0"},
        {"MAIN", "SCREENEND", "1"},
        {"MAIN", "DEFAULTTYPE", "0"},
        {"MAIN", "COPYDISK2", "0"},
        {"MAIN", "SIZEDISK2", "2048"},
        {"MAIN", "COURSELAN", "UK"},
        {"MAIN", "SELECTLANGUAGE", "1"},
        {"MAIN", "CDNUMBER", "1"},
        {"MAIN", "PATCHDXMEDIA", "0"},
        {"MAIN", "PATCHDIRECTX", "0"},
        {"MAIN", "DIRECTXVERSIONMINI", "7"},
        {"MAIN", "DIRECTXREVISIONMINI", "0"},
        {"MAIN", "DIRECTORY", "C:\\Morvane"},
        {"MAIN", "UNINSTALLKEY", "Tovi English CD1"},
        {"MAIN", "REGISTRYKEY", "Tovi"},
        {"MAIN", "AUTOBOOTKEY", "$TARGETDIR$bin\\tovi"},
        {"MAIN", "USERSPACEMINI", "10"},
        {"MAIN", "USERSPACEDEFAULT", "30"},
        {"MAIN", "USERSPACEMAXI", "100"},
        {"LAN", "DEFAULT", "ANG"},
        {"LAN", "AME", "ANG"},
        {"DECOMP", "FILESET", "Tovi#\\*.*?D|Extra\\*.txt|"},
        {"DELETE", "FILES", "bin\\*.log"},
        {"DELETE", "PATHS", "Records;Temp"},
        {"DELETE", "KEEPFILES", "*.sav"},
        {"DELETE", "KEEPPATHS", "$TARGETDIR$Records"},
        {"DEFAULT", "GRP", "Morvane"},
        {"DEFAULT", "TXTTOVI", "Tovi English"},
        {"DEFAULT", "TXTUNINSTALL", "Uninstall Tovi English"},
        {"FRA", "TXTTOVI", "Tovi Anglais"},
        {"FRA", "TXTUNINSTALL", "D\xE9sinstaller Tovi"},
    };
}

std::string SetupInfText(const std::vector<SetupInfLine>& lines)
{
    std::string text;
    std::string section;
    for (const SetupInfLine& line : lines) {
        if (line.section != section) {
            section = line.section;
            text += "[" + section + "]\r\n";
        }
        if (line.value != "\x01")
            text += line.key + "=" + line.value + "\r\n";
    }
    return text;
}

std::vector<SetupInfLine> WithValue(std::vector<SetupInfLine> lines, const std::string& section,
                                    const std::string& key, const std::string& value)
{
    for (SetupInfLine& line : lines)
        if (line.section == section && line.key == key) {
            line.value = value;
            return lines;
        }
    lines.push_back({section, key, value});
    return lines;
}

void MakeMedium(CSetupSandbox& sandbox, const std::vector<SetupInfLine>& setupInf)
{
    Put(sandbox, "e/Setup/Setup.Inf", SetupInfText(setupInf));
    Put(sandbox, "e/Setup/Lan/FRA.lan",
        MakeStringModule({{10503, u"Erreur lors de l'installation de @s"}, {29006, u"Mo"}}));
    Put(sandbox, "e/Setup/Lan/ANG.lan",
        MakeStringModule({{10503, u"Error while installing @s"}, {29006, u"MB"}}));
    Put(sandbox, "e/Setup/Tovi1/Bin/Tovi.ini", "[MAIN]\r\nLEVEL=1\r\nLOC=fr\r\n[SPEECH]\r\nLANGAGE=0\r\n");
    Put(sandbox, "e/Setup/Tovi1/Bin/tovi", "#!/bin/sh\nexit 0\n");
    chmod(sandbox.Host("e/Setup/Tovi1/Bin/tovi").c_str(), 0755);
    Put(sandbox, "e/Setup/Tovi1/Common/Common_fr.ini", std::string(2048, 'c'));
    Put(sandbox, "e/Setup/Extra/notes.txt", "notes");
    Put(sandbox, "e/Setup/UnSetup.exe", "#!/bin/sh\nexit 0\n");
    chmod(sandbox.Host("e/Setup/UnSetup.exe").c_str(), 0755);
    Put(sandbox, "e/Cd1Standard/ChangeCD_Standard.ini", "[CD]\r\nNAME=Standard\r\n");
    Put(sandbox, "e/Cd1Standard/Home/Bedroom.png", std::string(1500, 'p'));
    Put(sandbox, "e/Cd1Lesson/ChangeCD_Lesson.ini", "[CD]\r\nNAME=Lesson\r\n");
}
