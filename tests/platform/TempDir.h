#pragma once
// A fresh folder below the system's temporary folder, removed again at the end of the test.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Files.h"
#include "platform/Process.h"

class TempDir {
public:
    TempDir() {
        static int counter = 0;
        root_ = rbr::platform::tempFolder() + "korvane-platform-" + std::to_string(rbr::platform::processId()) + "-" +
                std::to_string(++counter);
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // A path inside the folder; relative may use '/' and names sub-folders.
    std::string path(const std::string& relative = "") const {
        return relative.empty() ? root_ : root_ + rbr::platform::nativeSeparator() + relative;
    }

    // Writes bytes as they are (no line-end translation), making the folders on the way.
    std::string write(const std::string& relative, const std::string& bytes) const {
        std::string full = path(relative);
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }

    static std::string read(const std::string& full) {
        std::ifstream in(full, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string root_;
};
