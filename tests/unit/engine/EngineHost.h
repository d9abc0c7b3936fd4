#pragma once
// The co-driver's unit tests: a host with a stage, a car speed, a sound player and a co-driver bank,
// and a game folder with a tiny definition set whose sample files hold their own names.
#include <string>
#include <vector>

#include "../support/FakeHost.h"
#include "../support/TempGameFolder.h"
#include "pacenotes/config/DefinitionFiles.h"
#include "pacenotes/DefinitionStore.h"
#include "pacenotes/PaceNoteList.h"
#include "pacenotes/PaceNoteRecord.h"

namespace enginetest {

using rbr::pacenotes::PaceNoteRecord;
namespace ids = rbr::pacenotes::ids;

inline PaceNoteRecord note(uint32_t id, float location, uint32_t flags = 0) {
    PaceNoteRecord r{static_cast<uint16_t>(id), 0, flags, location};
    return r;
}
// A setting note (CALLOUT_TIME, SOUND_INDEX, ...) with its value.
inline PaceNoteRecord setting(uint32_t id, float location, float value, bool sticky = false) {
    PaceNoteRecord r = note(id, location, sticky ? uint32_t(PaceNoteRecord::Sticky) : 0u);
    if (id == ids::SoundIndex)
        r.value = static_cast<int16_t>(value);
    else
        r.setCalloutValue(value);
    return r;
}

// The host of the co-driver tests: the stage is current and in a game mode that plays, the car reports
// a speed, and the sound player, co-driver bank and car placement record what they are asked for.
class EngineHost : public testsupport::FakeHost {
public:
    // Raw positions are not metres: raw = 100 + 4 * metres.
    static float raw(float metres) { return 100.0f + 4.0f * metres; }

    EngineHost() {
        auto& f = image.functions;
        f.stageLocation = [](rbr::abi::HostStage*, float r) { return (r - 100.0f) / 4.0f; };
        f.carSpeed = [](rbr::abi::HostStage*) { return self()->speed; };
        f.playSample = [](const void* bytes, uint32_t length, int32_t) {
            self()->played.emplace_back(static_cast<const char*>(bytes), length);
        };
        f.bankSample = [](const char* name, int32_t index, uint32_t* length) -> const void* {
            self()->bankRequests.push_back(std::string(name) + "#" + std::to_string(index));
            self()->bankBytes = "bank:" + std::string(name);
            *length = static_cast<uint32_t>(self()->bankBytes.size());
            return self()->bankBytes.data();
        };
        f.releaseBank = [] { ++self()->releases; };
        f.placeCar = [](float at) { self()->placedAt.push_back(at); };
        f.stopCoDriverSounds = [] { ++self()->stops; };
        image.hasCoDriverBank = 1;
        image.gameMode = 1;
        image.calloutLeadTime = 0.0f;
        image.currentStage = &stage;
    }

    void setNotes(const std::vector<PaceNoteRecord>& records) { setStageNotes(records); }
    std::vector<PaceNoteRecord> notes() const {
        auto list = rbr::pacenotes::PaceNoteList::current();
        return list ? list->records() : std::vector<PaceNoteRecord>{};
    }
    PaceNoteRecord* record(int index) { return rbr::pacenotes::PaceNoteList::current()->begin() + index; }
    void report(float metres, float carSpeed) {
        speed = carSpeed;
        float r = raw(metres);
        notify(image.lists.position, &r);
    }

    float speed = 0.0f;
    std::vector<std::string> played;
    std::vector<std::string> bankRequests;
    std::string bankBytes;
    std::vector<float> placedAt;
    int releases = 0, stops = 0;

private:
    static EngineHost* self() { return static_cast<EngineHost*>(current()); }
};

// The tiny definition set "Rbr.ini" of both kinds, and the sample files of the default package; each
// sample file holds "S:" and its own name, so a played sample names itself.
inline void writeDefinitions(const testsupport::TempGameFolder& game) {
    game.writeConfig("pacenotes/Rbr.ini", "[PACKAGE::T]\nfile=t\\package.ini\n");
    game.writeConfig("pacenotes/t/package.ini", "[CATEGORY::TURNS]\nfile=turns.ini\n[CATEGORY::WORDS]\nfile=words.ini\n");
    game.writeConfig("pacenotes/t/turns.ini",
                     "[PACENOTE::HAIRPINLEFT]\nlink=INTO\nSounds=3\nSnd0=one::hl0.wav\nSnd1=two::hl1.wav\n"
                     "Snd2=three::hl2.wav\n"
                     "[PACENOTE::FASTRIGHT]\nSounds=1\nSnd0=fr.wav\n"
                     "[PACENOTE::EASYLEFT]\nlink=ONTO\n"
                     "[PACENOTE::MYCALL]\nid=300\nstandard=mediumleft\nlink=INTO\nSounds=2\nSnd0=a::m0.wav\n"
                     "Snd1=b::m1.wav\n"
                     "[PACENOTE::FINISH]\nSounds=1\nSnd0=finish.wav\n");
    game.writeConfig("pacenotes/t/words.ini",
                     "[PACENOTE::INTO]\nSounds=1\nSnd0=into.wav\n[PACENOTE::ONTO]\nSounds=1\nSnd0=onto.wav\n"
                     "[PACENOTE::AND]\nSounds=1\nSnd0=and.wav\n[PACENOTE::LONG]\nSounds=1\nSnd0=long.wav\n");
    game.writeConfig("ranges/Rbr.ini", "[PACKAGE::D]\nfile=d\\package.ini\n");
    game.writeConfig("ranges/d/package.ini", "[CATEGORY::M]\nfile=m.ini\n");
    game.writeConfig("ranges/d/m.ini", "[RANGE::200]\nSounds=1\nSnd0=d200.wav\n[RANGE::45]\nSounds=1\nSnd0=d45.wav\n");
    for (const char* name : {"hl0", "hl1", "hl2", "fr", "m0", "m1", "finish", "into", "onto", "and", "long", "d200",
                             "d45"})
        game.write(std::string("Plugins/Korvane/sounds/english/male/tovik/") + name + ".wav", std::string("S:") + name);
}

// The definitions of the tiny set, installed as the process-wide lookup while this lives.
class LoadedDefinitions {
public:
    LoadedDefinitions() {
        rbr::pacenotes::config::PaceNoteDefinitions read;
        auto& files = rbr::pacenotes::config::DefinitionFiles::instance();
        files.read(ids::PacenotesFile, "Rbr.ini", read);
        files.read(ids::RangesFile, "Rbr.ini", read);
        store.clear();
        store.add(read);
        rbr::pacenotes::setDefinitionLookup(&store);
    }
    ~LoadedDefinitions() { rbr::pacenotes::setDefinitionLookup(nullptr); }

    rbr::pacenotes::DefinitionStore store;
};

}  // namespace enginetest
