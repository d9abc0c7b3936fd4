#pragma once
// A fresh folder per test that stands in for the host's game folder (the folder of the host executable).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/Settings.h"
#include "pacenotes/config/LanguageStrings.h"

namespace coretest {

class TempFolder {
public:
    TempFolder() {
        std::string templ = (std::filesystem::temp_directory_path() / "korvane-core-XXXXXX").string();
        path_ = mkdtempOrThrow(templ);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }

    // relative may use '\' like the plug-in does.
    std::string file(std::string relative) const {
        for (char& c : relative)
            if (c == '\\') c = '/';
        return path_ + "/" + relative;
    }

    void write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path target = file(relative);
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << text;
    }

    std::string read(const std::string& relative) const {
        std::ifstream in(file(relative), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    bool exists(const std::string& relative) const { return std::filesystem::exists(file(relative)); }

    void makeFolder(const std::string& relative) const { std::filesystem::create_directories(file(relative)); }

private:
    static std::string mkdtempOrThrow(std::string& templ);
    std::string path_;
};

// Points the plug-in's host folder at a temp folder and forgets loaded translations around each test.
class GameFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        rbr::setHostFolder(game.path());
        rbr::pacenotes::config::LanguageStrings::instance().clear();
    }
    void TearDown() override {
        rbr::setHostFolder("");
        rbr::pacenotes::config::LanguageStrings::instance().clear();
    }

    TempFolder game;
};

}  // namespace coretest
