// What the tests of the installer's windows share: the sandbox, a medium with the built
// language modules and the program's resource file, an application object that has read
// the description, and a headless desktop.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Install/SetupApp.h"
#include "tests/Install/SetupAppFixture.h"
#include "tests/Install/SetupUiSupport.h"

class SetupUiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the medium again with these description lines, and has the application read it.
    void Describe(const std::vector<SetupInfLine>& lines);
    void Put(const std::string& relative, const std::string& bytes);

    // The sheet's pages by a control they show.
    static bool OnWelcome() { return FindControl(29007) != nullptr; }
    static bool OnType() { return FindControl(29010) != nullptr; }
    static bool OnSummary() { return FindControl(10477) != nullptr; }

    CSetupSandbox m_sandbox;
    CTestSetupApp m_app;
};
