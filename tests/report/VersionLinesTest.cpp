// A program of its own, built into a folder that holds version fixtures beside it: the
// VERSIONS category lists the tool's own folder.
#include "CollectorSupport.h"
#include "report/SysInfoCollector.h"

namespace {

class VersionLines : public CollectorTest {};

TEST_F(VersionLines, FilesOfTheProgramsFolderByPattern)
{
    CSysInfoCollector collector;
    CStringList lines;
    collector.GetVersionLines(lines);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{
                                "NoRecord.exe  File Version = Not Found. : Product Version = Not Found.",
                                "Tools.dll  File Version = 2.5 : Product Version = 2.5 \xE9t\xE9",
                                "FRA.lan  File Version = 1, 0, 3, 4 : Product Version = 1.0 beta",
                                "Plain.ocx  File Version = Not Found. : Product Version = Not Found."}));
}

}  // namespace
