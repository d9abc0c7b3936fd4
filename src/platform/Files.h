#pragma once
// File-system queries and operations. Paths may use '\' or '/' on every backend, and name files
// ignoring letter case as Windows does: on posix a path that does not exist exactly is matched
// component by component ignoring case; components that exist in no case are used as given.
#include <filesystem>
#include <string>

namespace rbr::platform {

enum class Access { Exists, Missing, Unknown };

// Access check of a path: Missing only when the system says it does not exist.
Access fileAccess(const char* path);
bool isDirectory(const char* path);

// Like _fullpath: the absolute form of name against the current folder; empty when none can be built.
std::string absolutePath(const char* name);

// Like GetTempPathA: the temporary folder, ending with a separator.
std::string tempFolder();

// Like CopyFileA(from, to, TRUE): fails when the target exists.
bool copyFileNoReplace(const char* from, const char* to);

// Like CreateDirectoryA: true when created; false when it exists or cannot be made.
bool createDirectory(const char* path);
// Like RemoveDirectoryA: removes an empty folder.
bool removeDirectory(const char* path);

enum class Backup { Copied, Kept, Failed };

// A one-time copy of file as folder\name: a file of that name that is there already is kept as it is.
// A missing folder is made (one level) and, when the copy fails, removed again.
inline Backup backupOnce(const char* file, const char* folder, const std::string& name) {
    if (!file || !folder || name.empty()) return Backup::Failed;
    const bool made = fileAccess(folder) != Access::Exists && createDirectory(folder);
    const std::string target = std::string(folder) + "\\" + name;
    if (fileAccess(target.c_str()) == Access::Exists) return Backup::Kept;
    if (copyFileNoReplace(file, target.c_str())) return Backup::Copied;
    if (made) removeDirectory(folder);
    return Backup::Failed;
}

// The preferred separator of the backend ('\\' or '/') and the path the native API needs: native
// separators and, on posix, the letter case of the existing components (for std::fstream and the like).
// On Windows the plug-in's paths are UTF-8 and nativePath gives the system code page's form (or the
// short name) for libraries that only take narrow paths; fileSystemPath names any file exactly.
char nativeSeparator();
std::string nativePath(const char* path);
std::filesystem::path fileSystemPath(const char* path);

}  // namespace rbr::platform
