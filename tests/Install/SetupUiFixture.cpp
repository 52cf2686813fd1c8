#include "tests/Install/SetupUiFixture.h"

#include "Install/SetupResource.h"
#include "platform/dialogs/FolderBrowser.h"
#include "platform/dialogs/Headless.h"
#include "platform/ui/Desktop.h"
#include "platform/win/Resource.h"

void SetupUiTest::SetUp()
{
    HeadlessReset();
    dialogs::HeadlessResetFolderDialogs();
    SetProgramResourceFile(std::string(TOVI_BINARY_DIR) + "/bin/setup.res");
    RegisterSetupTemplates();
    Describe(DefaultSetupInf());
}

void SetupUiTest::TearDown()
{
    dialogs::HeadlessResetFolderDialogs();
    SetProgramResourceFile(std::string());
    HeadlessReset();
}

void SetupUiTest::Put(const std::string& relative, const std::string& bytes)
{
    std::string host = m_sandbox.Host(relative);
    MakeHostFolder(host.substr(0, host.rfind('/')));
    WriteHostFile(host, bytes);
}

void SetupUiTest::Describe(const std::vector<SetupInfLine>& lines)
{
    MakeMedium(m_sandbox, lines);
    for (const char* code : {"FRA", "ANG"})
        Put(std::string("e/Setup/Lan/") + code + ".lan",
            ReadHostFile(std::string(TOVI_BINARY_DIR) + "/lang/" + code + ".lan"));
    m_app.m_languageModule.Free();
    m_app.m_fileSet.clear();
    m_app.m_availableLanguages.RemoveAll();
    ASSERT_TRUE(m_app.SelectLanguageModule());
    m_app.ResetErrorFile();
}
