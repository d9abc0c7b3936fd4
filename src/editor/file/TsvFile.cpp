/*
 * Writes the records as tab-separated text. withStream opens and empties the file, runs the shared
 * write skeleton, then flushes and checks the stream, so both write overloads share one open and
 * one error check. Each record line looks up the record's definition, names and sample, and
 * translates names through the definition's strings file or the package's.
 */
#include "editor/file/TsvFile.h"

#include <locale>

#include "core/Exception.h"
#include "core/LanguageStrings.h"
#include "pacenotes/DefinitionStore.h"
#include "pacenotes/FileNameRecords.h"
#include "pacenotes/PaceNoteIds.h"
#include "pacenotes/SoundPackage.h"
#include "platform/Files.h"

namespace rbr::pacenotes::file {

namespace {

constexpr const char* kOrigin = "rbr::pacenotes::file::TsvFile::write()";

std::string main(const std::string& key) { return rbr::translate(key, rbr::mainStringsFile()); }
std::string package(const std::string& key) { return rbr::translate(key, rbr::packageStringsFile()); }

}  // namespace

template <class Body>
void TsvFile::withStream(Body body) {
    // The stream is closed and its error bits cleared first, so a stream left failed by an earlier
    // export can be opened again.
    stream_.close();
    stream_.clear();
    stream_.open(platform::fileSystemPath(path().c_str()), std::ios::out | std::ios::trunc);
    if (!stream_) throw Exception(kOrigin, main("OpenFileFailed"));
    // The classic locale keeps numbers such as locations in one fixed form, with no grouping and a
    // period for decimals, whatever the user's locale.
    stream_.imbue(std::locale::classic());
    body();
    stream_.flush();
    // The state is taken before close, so an error from any write in body or from the flush raises
    // WriteFileFailed.
    const bool failed = !stream_.good();
    stream_.close();
    if (failed) throw Exception(kOrigin, main("WriteFileFailed"));
}

void TsvFile::write() {
    withStream([this] { ExportFile::write(currentRecords()); });
}

void TsvFile::write(const RecordSpan& records) {
    withStream([&] { ExportFile::write(records); });
}

void TsvFile::writeHeader(const RecordSpan&) {
    const std::string titles[] = {
        main("Location"),      main("Id"),          main("Name"),
        main("Translation"),   main("Modifier"),    main("Name"),
        main("Translation"),   main("NoLink") + "/" + main("Sticky"),
        main("CalloutValue"),  package("SOUND_INDEX"), package("SOUND_FILE"),
        main("Name"),          main("Translation"), package("STANDARD_CALL"),
        main("Translation"),   package("PACENOTES_FILE"), package("RANGES_FILE"),
        main("Category"),      main("Translation"),
    };
    // There are 19 titles, one per column that writePaceNote writes, and each title, the last
    // included, is followed by a tab, as each record line is.
    for (const auto& title : titles) stream_ << title << '\t';
    stream_ << '\n';
}

void TsvFile::writePaceNote(const PaceNoteRecord& r, size_t) {
    const uint32_t id = r.id();
    const config::PaceNoteDefinitionPtr d = definitionOf(id);
    // A defined call's names are translated in the strings file its definition came from; without
    // a definition, the package's file is used.
    const std::string& strings = d ? d->source : rbr::packageStringsFile();
    auto defined = [&](const std::string& key) { return rbr::translate(key, strings); };

    const std::string name = PaceNoteIds::instance().nameOf(id, "UNKNOWN");
    const uint32_t modifier = r.modifier();
    const std::string modifierName = PaceNoteModifiers::instance().nameOf(modifier, "UNKNOWN");
    const bool sample = d && r.hasFlag(PaceNoteRecord::SoundFile);
    const int index = r.soundIndex();
    // The file and label need a definition, the SoundFile flag and an index of zero or more;
    // otherwise they stay empty.
    const std::string sampleFile = sample && index >= 0 ? d->sampleFile(size_t(index)) : std::string();
    const std::string sampleLabel = sample && index >= 0 ? d->sampleLabel(size_t(index)) : std::string();
    // The translation column says, as the editor does, when the sample's file did not load.
    const std::string sampleText = !sample       ? std::string()
                                   : index >= 0 ? sampleCaption(*d, size_t(index))
                                                : defined(sampleLabel);
    const std::string standard = PaceNoteStandardCalls::instance().nameOf(r.standardCall(), "");

    std::ostream& out = stream_;
    out << r.location << '\t' << id << '\t' << name << '\t' << defined(name) << '\t' << modifier << '\t'
        << modifierName << '\t' << package(modifierName) << '\t' << (r.hasFlag(PaceNoteRecord::NoLink) ? "1" : "")
        << '\t';
    // For records of other kinds, these columns stay empty but keep their tabs, so every line has
    // the same column count.
    if (r.isCalloutSetting()) out << r.calloutValue();
    out << '\t';
    if (r.isSoundIndex()) out << r.soundIndex();
    out << '\t' << sampleFile << '\t' << sampleLabel << '\t' << sampleText
        << '\t' << standard << '\t' << package(standard) << '\t'
        << (id == ids::PacenotesFile ? nameChars(r) : std::string()) << '\t'
        << (r.isRangesFile() ? nameChars(r) : std::string()) << '\t' << (d ? d->category : std::string()) << '\t'
        << (d ? defined(d->category) : std::string()) << '\t' << '\n';
}

}  // namespace rbr::pacenotes::file
