/*
 * Finds the sound package folder from the "sounds" setting and reads each sample file of a
 * definition whole, one sample per entry in entry order. It also builds the editor's label for an
 * entry and chooses which loaded sample a note plays.
 */
#include "pacenotes/SoundPackage.h"

#include <fstream>
#include <iterator>

#include "core/FilePath.h"
#include "core/LanguageStrings.h"
#include "core/Settings.h"
#include "platform/Files.h"
#include "platform/Random.h"

namespace rbr::pacenotes {

std::string soundPackageFolder() {
    return pluginFile("Plugins\\Korvane\\sounds\\" + SoundsSetting().read() + "\\");
}

// Appends one sample per entry and does not clear samples first.
void loadSamples(config::PaceNoteDefinition& definition) {
    if (definition.files.empty()) return;
    const std::string folder = soundPackageFolder();
    for (const std::string& entry : definition.files) {
        std::string bytes;
        const std::string file = config::PaceNoteDefinition::fileOf(entry);
        std::ifstream in;
        // An entry with no file name leaves the stream unopened, so it yields an empty sample.
        if (!file.empty()) in.open(platform::nativePath(FilePath::join(folder, file).c_str()), std::ios::binary);
        if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        definition.samples.push_back(std::move(bytes));
    }
}

bool sampleMissing(const config::PaceNoteDefinition& definition, size_t index) {
    // An index beyond the entries is never missing. An entry with no loaded sample, or an empty
    // one, is missing.
    return index < definition.files.size() &&
           (index >= definition.samples.size() || definition.samples[index].empty());
}

std::string sampleCaption(const config::PaceNoteDefinition& definition, size_t index) {
    std::string caption = rbr::translate(definition.sampleLabel(index), definition.source);
    if (sampleMissing(definition, index))
        caption += " (" + rbr::translate("SampleMissing", rbr::mainStringsFile()) + ")";
    return caption;
}

const std::string* pickSample(const std::vector<std::string>& samples, int index) {
    size_t loaded = 0;
    // Only non-empty samples count as loaded.
    for (const std::string& sample : samples) loaded += sample.empty() ? 0 : 1;
    if (loaded == 0) return nullptr;
    if (index < 0) {
        // A random pick is one of the samples that can be heard.
        size_t pick = loaded > 1 ? size_t(platform::runtimeRandom() % int(loaded)) : 0;
        for (const std::string& sample : samples)
            if (!sample.empty() && pick-- == 0) return &sample;
    }
    // At this point index is not negative. Past the end it falls back to the first sample, which
    // may itself be empty.
    if (size_t(index) > samples.size() - 1) index = 0;
    return &samples[size_t(index)];
}

}  // namespace rbr::pacenotes
