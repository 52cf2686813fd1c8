// An application object whose installer folder a test chooses, and a set-up description
// that uses every key, for tests to change one key at a time.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Install/SetupApp.h"
#include "tests/Install/SetupTestSupport.h"

class CTestSetupApp : public CSetupApp {
public:
    CString m_installerDirectory = "E:\\Setup\\";

protected:
    CString GetInstallerDirectory() override { return m_installerDirectory; }
};

struct SetupInfLine {
    std::string section;
    std::string key;
    std::string value;
};

// Every key the reader asks for, in file order.
std::vector<SetupInfLine> DefaultSetupInf();
// The lines as a file; a line whose value is "\x01" is left out.
std::string SetupInfText(const std::vector<SetupInfLine>& lines);
// The lines with one value changed (or, with "\x01", the key left out).
std::vector<SetupInfLine> WithValue(std::vector<SetupInfLine> lines, const std::string& section,
                                    const std::string& key, const std::string& value);

// The medium below the sandbox's drive E: "Setup\" with Setup.Inf, the language modules
// FRA and ANG, a file set and the uninstaller stand-in; "Cd1Standard\" and "Cd1Lesson\".
void MakeMedium(CSetupSandbox& sandbox, const std::vector<SetupInfLine>& setupInf);
