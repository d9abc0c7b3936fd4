// Names beyond ASCII: what the folder listing gives back is shown readably and opens the same file,
// whatever script the name is in, and a name whose bytes are no UTF-8 at all still opens by its bytes.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/WideText.h"
#endif

#include <cstdio>
#include <cstring>
#include <vector>

#include "TempDir.h"
#include "platform/FileFind.h"
#include "platform/FileNames.h"
#include "platform/FileReplace.h"

namespace {

using namespace rbr::platform;

struct Name {
    const char* bytes;
    const char* shown;
};

const Name kNames[] = {
    {"caf\xC3\xA9.btb", "caf\xC3\xA9.btb"},                                      // é
    {"Stra\xC3\x9F" "e.btb", "Stra\xC3\x9F" "e.btb"},                            // ß
    {"\xD0\x96\xD1\x83\xD0\xBA.btb", "\xD0\x96\xD1\x83\xD0\xBA.btb"},            // Cyrillic
    {"\xE6\x97\xA5\xE6\x9C\xAC.btb", "\xE6\x97\xA5\xE6\x9C\xAC.btb"},            // 日本
    {"\xF0\x9F\x9A\x97 stage.btb", "\xF0\x9F\x9A\x97 stage.btb"},                // an emoji
#ifdef _WIN32
    // What Windows allows that no UTF-8 spells: a lone surrogate, kept in its three-byte form.
    {"lone \xED\xA0\x80.btb", "lone \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.btb"},
#else
    {"caf\xE9 latin1.btb", "caf\xEF\xBF\xBD latin1.btb"},                        // Latin-1, no UTF-8
#endif
};

std::vector<std::string> listed(const std::string& pattern) {
    std::vector<std::string> names;
    FindEntry entry;
    int error = 0;
    FindSearch* search = findFirst(pattern.c_str(), entry, error);
    for (bool more = search != nullptr; more; more = findNext(search, entry)) names.push_back(entry.name);
    findClose(search);
    return names;
}

bool save(const std::string& path, const std::string& bytes) {
    FileReplacement file;
    return file.open(path.c_str()) && file.write(bytes.data(), bytes.size()) && file.commit();
}

std::string load(const std::string& path) {
    FileReader reader;
    if (!reader.open(path.c_str())) return "(cannot open)";
    std::string bytes(size_t(reader.size()), '\0');
    return reader.readAt(0, bytes.data(), bytes.size()) ? bytes : "(cannot read)";
}

TEST(FileNames, EveryScriptIsListedShownOpenedAndSavedByItsName) {
    TempDir dir;
    size_t made = 0;
    for (const Name& n : kNames) {
        SCOPED_TRACE(n.shown);
        const std::string path = dir.path(n.bytes);
#ifdef _WIN32
        // NTFS holds a lone surrogate; wine on a posix file system refuses the name outright.
        const std::wstring wide = std::wstring(L"lone \xD800.probe");
        if (std::string(n.bytes).rfind("lone ", 0) == 0) {
            HANDLE probe = CreateFileW((rbr::platform::win32::widePath(dir.path("")) + L"\\" + wide).c_str(),
                                       GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (probe == INVALID_HANDLE_VALUE) {
                std::printf("this file system refuses a lone surrogate in a name; that case is left out\n");
                continue;
            }
            CloseHandle(probe);
            DeleteFileW((rbr::platform::win32::widePath(dir.path("")) + L"\\" + wide).c_str());
        }
#endif
        ++made;
        ASSERT_TRUE(save(path, std::string("notes of ") + n.bytes));  // a new file by that name

        const std::vector<std::string> names = listed(dir.path("*.btb"));
        std::string found;
        for (const std::string& name : names)
            if (name == n.bytes) found = name;
        ASSERT_EQ(found, n.bytes) << names.size() << " names listed";

        EXPECT_EQ(displayName(found), n.shown);
        EXPECT_EQ(load(dir.path(found)), std::string("notes of ") + n.bytes);
        ASSERT_TRUE(save(dir.path(found), "saved again"));  // the existing file, replaced
        EXPECT_EQ(load(dir.path(found)), "saved again");
    }
    EXPECT_EQ(listed(dir.path("*.btb")).size(), made);
    EXPECT_GE(made, std::size(kNames) - 1);
}

#ifdef _WIN32
// A path in the system code page, as older settings hold them, still names the same file.
TEST(FileNames, CodePagePathsStillOpen) {
    if (GetACP() == CP_UTF8) GTEST_SKIP() << "the code page is UTF-8 itself";
    TempDir dir;
    ASSERT_TRUE(save(dir.path("caf\xC3\xA9.ini"), "utf-8 name"));
    char acp[8] = {};
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, L"\u00E9", 1, acp, sizeof acp, nullptr, nullptr), 1);
    EXPECT_EQ(load(dir.path(std::string("caf") + acp + ".ini")), "utf-8 name");
}
#endif

TEST(FileNames, ShownNamesAreAlwaysValidUtf8) {
    const Name cases[] = {
        {"plain.ini", "plain.ini"},
        {"\xC3", "\xEF\xBF\xBD"},                                   // cut sequence at the end
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                   // overlong '/'
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},   // a surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},                           // the euro sign, whole
    };
    for (const Name& c : cases) EXPECT_EQ(displayName(c.bytes), c.shown) << c.bytes;
}

}  // namespace
