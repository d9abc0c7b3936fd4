#pragma once
// A fresh folder that stands in for the host's game folder (the folder of the host executable): the
// host folder points at it while it lives, and every process-wide cache starts and ends empty.
#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// Forgets loaded translations, definition files and the identifier, modifier and number tables.
void resetProcessCaches();

class TempGameFolder {
public:
    TempGameFolder();
    ~TempGameFolder();
    TempGameFolder(const TempGameFolder&) = delete;
    TempGameFolder& operator=(const TempGameFolder&) = delete;

    const std::string& path() const { return path_; }
    // relative may use '\' like the plug-in does; folders are created as needed on writing.
    std::string file(std::string relative) const;

    void write(const std::string& relative, const std::string& text) const;
    void writeConfig(const std::string& relative, const std::string& text) const {
        write("Plugins/Korvane/config/" + relative, text);
    }
    void writeLanguage(const std::string& relative, const std::string& text) const {
        write("Plugins/Korvane/language/english/" + relative, text);
    }
    std::string read(const std::string& relative) const;
    bool exists(const std::string& relative) const;
    void makeFolder(const std::string& relative) const;

private:
    std::string path_;
};

// A test with a game folder of its own.
class GameFolderTest : public ::testing::Test {
protected:
    TempGameFolder game;
};

}  // namespace testsupport
