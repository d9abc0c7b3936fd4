#include "pacenotes/SoundPackage.h"

#include <fstream>
#include <iterator>

#include "core/FilePath.h"
#include "core/Settings.h"
#include "platform/Files.h"
#include "platform/Random.h"

namespace rbr::pacenotes {

std::string soundPackageFolder() {
    return pluginFile("Plugins\\Korvane\\sounds\\" + SoundsSetting().read() + "\\");
}

void loadSamples(config::PaceNoteDefinition& definition) {
    if (definition.files.empty()) return;
    const std::string folder = soundPackageFolder();
    for (const std::string& entry : definition.files) {
        const std::string file = config::PaceNoteDefinition::fileOf(entry);
        if (file.empty()) continue;
        std::ifstream in(platform::nativePath(FilePath::join(folder, file).c_str()), std::ios::binary);
        if (!in) continue;
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!bytes.empty()) definition.samples.push_back(std::move(bytes));
    }
}

const std::string* pickSample(const std::vector<std::string>& samples, int index) {
    const size_t n = samples.size();
    if (n == 0) return nullptr;
    if (index < 0 && n > 1) index = platform::runtimeRandom() % static_cast<int>(n);
    if (static_cast<size_t>(static_cast<unsigned>(index)) > n - 1) index = 0;
    return &samples[static_cast<size_t>(index)];
}

}  // namespace rbr::pacenotes
