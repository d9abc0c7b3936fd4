// The drives a file chooser offers and the working folder in drive form: a path built from them
// reaches the same files as the plain path does, through every function of the layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Drives.h"
#include "platform/FileFind.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Profile.h"

using namespace rbr::platform;

namespace {

// Each drive is two characters, an uppercase letter and a colon, such as "C:", and the list is
// sorted. The working folder must start with one of these drives followed by a backslash, and that
// drive's root must be a directory.
TEST(Drives, NamedByLetterAndColonInLetterOrderWithTheWorkingFoldersDrive) {
    const std::vector<std::string> drives = logicalDrives();
    ASSERT_FALSE(drives.empty());
    for (const std::string& d : drives) {
        ASSERT_EQ(d.size(), 2u) << d;
        EXPECT_TRUE(d[0] >= 'A' && d[0] <= 'Z') << d;
        EXPECT_EQ(d[1], ':') << d;
    }
    EXPECT_TRUE(std::is_sorted(drives.begin(), drives.end()));
    const std::string folder = workingFolder();
    ASSERT_GE(folder.size(), 3u) << folder;
    EXPECT_EQ(folder[2], '\\') << folder;
    EXPECT_NE(std::find(drives.begin(), drives.end(), folder.substr(0, 2)), drives.end()) << folder;
    EXPECT_TRUE(isDirectory((folder.substr(0, 2) + "\\").c_str())) << "the drive's root";
}

TEST(Drives, TheWorkingFolderInDriveFormReachesItsFiles) {
    // The process id in the name keeps test runs that happen at the same time from sharing a file.
    const std::string name = "korvane-drives-" + std::to_string(processId()) + ".ini";
    std::ofstream(name) << "[A]\nkey=value\n";
    // The same file named through the working folder in drive form, rather than by the relative
    // name it was created under.
    const std::string inDriveForm = workingFolder() + "\\" + name;
    EXPECT_EQ(fileAccess(inDriveForm.c_str()), Access::Exists) << inDriveForm;
    EXPECT_TRUE(isDirectory(workingFolder().c_str()));

    FindEntry entry;
    int error = 0;
    FindSearch* search = findFirst((workingFolder() + "\\" + name).c_str(), entry, error);
    ASSERT_NE(search, nullptr) << errorText(error);
    EXPECT_EQ(entry.name, name);
    findClose(search);

    // The write goes through the drive-form path and is read back through the relative name,
    // showing both reach the same file.
    EXPECT_TRUE(writeProfileString("A", "key", "changed", inDriveForm.c_str()));
    std::ifstream in(name);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("key=changed"), std::string::npos) << "the write went to the same file: " << text;
    // The stream is closed before the file is removed, since an open file can block its removal on
    // Windows.
    in.close();
    std::filesystem::remove(name);
}

}  // namespace
