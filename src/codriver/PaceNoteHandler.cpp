#include "codriver/PaceNoteHandler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameMode.h"
#include "core/Settings.h"
#include "core/host/Host.h"
#include "pacenotes/DefinitionStore.h"
#include "pacenotes/Log.h"
#include "pacenotes/PaceNoteIds.h"
#include "pacenotes/PaceNoteList.h"
#include "pacenotes/PaceNoteNumbers.h"
#include "pacenotes/SampleLength.h"
#include "pacenotes/SoundPackage.h"
#include "platform/ProcessExit.h"

namespace rbr::pacenotes {

namespace {

constexpr const char* kHandle = "rbr::pacenotes::PaceNoteHandler::handle()";
constexpr const char* kPlayIdSound = "rbr::pacenotes::PaceNoteHandler::playIdSound()";
constexpr const char* kPlayDistanceSound = "rbr::pacenotes::PaceNoteHandler::playDistanceSound()";
constexpr const char* kPlayModifierSound = "rbr::pacenotes::PaceNoteHandler::playModifierSound()";
constexpr const char* kPlaySound = "rbr::pacenotes::PaceNoteHandler::playSound()";
constexpr const char* kPlayLegacySound = "rbr::pacenotes::PaceNoteHandler::playLegacySound()";

// The co-driver reads at most this many seconds further ahead, whatever it thinks is still queued.
constexpr float kMaxSpeechAhead = 8.0f;
constexpr float kMaxSpeechQueued = 60.0f;
// Below this speed the way driven tells nothing about the time gone by.
constexpr float kSlowestForTime = 1.0f;
// At the start line the car's speed says nothing of how soon it will be at the first notes: they are
// read as for a car already at this pace (162 km/h), within this many metres of the START note.
constexpr float kStartReadSpeed = 45.0f;
constexpr float kStartZone = 20.0f;

CalloutTiming timingSetting() {
    return CalloutTimingSetting().fixed() ? CalloutTiming::Fixed : CalloutTiming::Ahead;
}

// Lines are composed only while logging is on, which it never is in the plug-in.
bool loggingEnabled() { return LogLine().enabled; }

// Most of the stage behind the car is played: passed over this many notes at a time.
constexpr int kPlayedBlock = 4;

// The last played record of the run that starts at the played record r; lastBlock is the last record
// that a whole block still follows. Blocks first, then single notes: a block that fails is not tried
// again one note further on.
inline PaceNoteRecord* lastPlayedOfRun(PaceNoteRecord* r, PaceNoteRecord* end, PaceNoteRecord* lastBlock) {
    constexpr uint32_t played = PaceNoteRecord::Played;
    static_assert(kPlayedBlock == 4, "a block is read as four notes");
    while (r < lastBlock && (r[1].flags & r[2].flags & r[3].flags & r[4].flags & played)) r += kPlayedBlock;
    while (r + 1 != end && (r[1].flags & played)) ++r;
    return r;
}

}  // namespace

PaceNoteHandler& PaceNoteHandler::getInstance() {
    static PaceNoteHandler handler;
    [[maybe_unused]] static const bool exitMarked = platform::armExitMark();  // set before the object above goes
    return handler;
}

PaceNoteHandler::PaceNoteHandler()
    : logging_(loggingEnabled()),
      muteReplay_(MuteReplayPacenotesSetting().read()),
      timing_(timingSetting()),
      positionListener_([this](void* argument) {
          if (argument) onPosition(*static_cast<const float*>(argument));
      }, this),
      gameModeListener_([this](void* argument) {
          if (argument) onGameMode(*static_cast<const int32_t*>(argument));
      }, this) {
    addListener(HostValue::PositionList, positionListener_);
    addListener(HostValue::GameModeList, gameModeListener_);
}

void PaceNoteHandler::onPosition(float rawPosition) {
    if (rawPosition == lastPosition_) return;
    const float previous = lastPosition_;
    lastPosition_ = rawPosition;
    abi::HostStage* stage = currentStage();
    // Without a stage there is nothing to call, and the host's conversion must not see a null stage.
    if (!stage || calloutSuspended(stage)) return;
    handle(rawPosition, stageLocation(stage, rawPosition), previous);
}

void PaceNoteHandler::onGameMode(int32_t newMode) {
    if (newMode != gamemode::StageLoading) return;
    andPending_ = false;
    calloutTime_ = calloutDistance_ = calloutAdjust_ = lastPosition_ = 0.0f;
    calloutTimeSticky_ = calloutDistanceSticky_ = calloutAdjustSticky_ = false;
    soundIndex_ = -1;
    soundIndexSticky_ = false;
    setCalloutTiming(timingSetting());
}

void PaceNoteHandler::setCalloutTiming(CalloutTiming timing) {
    timing_ = timing;
    speechLeft_ = speechClock_ = speechLocation_ = 0.0f;
    readAhead_.clear();
}

bool PaceNoteHandler::isMuted() const {
    switch (gameMode()) {
        case gamemode::Driving: return mute_;
        case gamemode::Replay: return muteReplay_;
        default: return true;
    }
}

void PaceNoteHandler::setMuteReplay(bool value) {
    if (value == muteReplay_) return;
    muteReplay_ = value;
    MuteReplayPacenotesSetting().write(value);
}

PaceNoteHandler::CalloutState PaceNoteHandler::calloutState() const {
    return {andPending_, calloutTime_,   calloutTimeSticky_,  calloutDistance_, calloutDistanceSticky_,
            calloutAdjust_, calloutAdjustSticky_, soundIndex_, soundIndexSticky_, lastPosition_};
}

inline float PaceNoteHandler::rawAheadDistance(float speed, float leadTime) const {
    const float braking = std::fabs(calloutAdjust_) >= 0.01f ? speed * speed * 0.5f / calloutAdjust_ : 0.0f;
    return (calloutTime_ + leadTime) * speed + braking + calloutDistance_;
}

inline float PaceNoteHandler::aheadDistance(float speed, float leadTime) const {
    const float ahead = rawAheadDistance(speed, leadTime);
    // A speed or lead time that is not a number must not pull every note of the stage in at once.
    if (!std::isfinite(ahead) || ahead < 0.0f) return 0.0f;
    return ahead;
}

// The furthest the look-ahead could read at this report: at the start line's pace (or the car's, when
// faster) with all it ever adds to the lead time; a note beyond it is not due, whatever is queued. That
// holds only while the distance grows with speed and lead time (no negative time term or braking
// deceleration): otherwise, or when it is not a number, there is no bound.
inline float PaceNoteHandler::furthestAhead(float speed, float leadTime) const {
    constexpr float kNone = std::numeric_limits<float>::infinity();
    if (!(speed >= 0.0f) || !(calloutTime_ + leadTime >= 0.0f) || !(calloutAdjust_ > -0.01f)) return kNone;
    const float reach = rawAheadDistance(std::max(speed, kStartReadSpeed), leadTime + kMaxSpeechAhead);
    return std::isfinite(reach) ? std::max(reach, 0.0f) : kNone;
}

// What was said since the queue was last brought up to date is no longer queued: the host's stage clock
// tells the time gone by, and so does the way driven at the present speed, which keeps a clock that
// stands still (or runs back in a replay) from holding the co-driver far ahead. A second call at the
// same report changes nothing.
inline void PaceNoteHandler::passTime(float location, float speed) {
    const float moved = location - speechLocation_;
    speechLocation_ = location;
    // Nothing queued: the next sample starts the count afresh.
    if (speechLeft_ <= 0.0f) return;
    const float clock = stageClock();
    float elapsed = 0.0f;
    if (std::isfinite(clock)) {
        if (clock > speechClock_) elapsed = clock - speechClock_;
        speechClock_ = clock;
    }
    if (moved > 0.0f && speed >= kSlowestForTime && std::isfinite(moved / speed))
        elapsed = std::max(elapsed, moved / speed);
    speechLeft_ = std::max(0.0f, speechLeft_ - elapsed);
}

// A co-driver reads the first notes while the car waits at the line (or has only just left it), so
// they are said before the car is there however hard it launches.
inline float PaceNoteHandler::readSpeed(const PaceNoteRecord* records, int count, float location, float speed) {
    if (speed >= kStartReadSpeed) return speed;
    // The START note is looked for again only in another list or when it is no longer where it was, so
    // a stage without one is not searched at every report.
    const PaceNoteRecord* const end = records + count;
    if (records != startList_ || count != startCount_ || (startNote_ != end && startNote_->id() != ids::Start)) {
        startList_ = records;
        startCount_ = count;
        startNote_ = std::find_if(records, end, [](const PaceNoteRecord& r) { return r.id() == ids::Start; });
    }
    if (startNote_ == end || !(std::fabs(startNote_->location - location) <= kStartZone)) return speed;
    return kStartReadSpeed;
}

inline float PaceNoteHandler::leadWithSpeech(float leadTime, float readAhead) const {
    return leadTime + std::min(speechLeft_ + readAhead, kMaxSpeechAhead);
}

// A note the fixed timing would not call yet, read ahead by what is still being said and by the calls
// that would pile up behind it; never by a muted co-driver, who says nothing.
inline bool PaceNoteHandler::dueAhead(const PaceNoteRecord& record, const PaceNoteRecord* records, int count,
                                      float location, float speed, float leadTime) {
    // Already as far behind as it ever reads ahead: the calls piling up cannot add to it.
    const int index = int(&record - records);
    const float extra = speechLeft_ >= kMaxSpeechAhead
                            ? 0.0f
                            : readAhead_.extraLead(records, count, index, speed, kMaxSpeechAhead, *this);
    const float readTo = location + aheadDistance(speed, leadWithSpeech(leadTime, extra));
    if (logging_) logLine(kHandle, "  read ahead to ", readTo);
    return record.location <= readTo && !isMuted();
}

void PaceNoteHandler::speak(const void* bytes, uint32_t length) {
    rbr::playSample(bytes, length);
    // Reports at one place with no clock never drain it: kept within bounds all the same.
    if (timing_ != CalloutTiming::Ahead) return;
    if (speechLeft_ <= 0.0f) {
        const float clock = stageClock();
        if (std::isfinite(clock)) speechClock_ = clock;
    }
    speechLeft_ = std::min(speechLeft_ + static_cast<float>(sampleSeconds(bytes, length)), kMaxSpeechQueued);
}

// Moving backwards: what lies ahead is to be called again, but only once the car drives forward, not at
// every report while it reverses.
void PaceNoteHandler::goBack(PaceNoteList& list, float location) {
    if (logging_) logLine(kHandle, "resetting from location ", location);
    list.resetPlayedFrom(location);
    if (timing_ == CalloutTiming::Ahead) {
        // A jump stops what is being said; a reversing car calls nothing until it drives on.
        speechLeft_ = 0.0f;
        speechLocation_ = location;
        readAhead_.clear();
    }
}

void PaceNoteHandler::handle(float position, float location, float previousPosition) {
    std::optional<PaceNoteList> list = PaceNoteList::current();
    if (!list || list->count() == 0) return;
    // Without a location nothing is behind or ahead of the car.
    if (std::isnan(location)) return;

    if (previousPosition > position) {
        goBack(*list, location);
        return;
    }

    PaceNoteRecord* const records = list->begin();
    const int count = list->count();
    const float leadTime = calloutLeadTime();
    abi::HostStage* stage = currentStage();
    const float speed = stage ? carSpeed(stage) : 0.0f;
    const bool ahead = timing_ == CalloutTiming::Ahead;
    // The speech queue is brought up to this report only where it is read or added to: a report with no
    // note within the look-ahead's furthest reach reads no clock.
    bool queueUpToDate = !ahead;
    const auto bringQueueUpToDate = [&] {
        if (queueUpToDate) return;
        passTime(location, speed);
        queueUpToDate = true;
    };
    if (PaceNoteRecord* finish = finishPassed(records, count, location)) {
        bringQueueUpToDate();
        callFinish(*finish);
    }

    float aheadSpeed = -1.0f;  // worked out only when a note may be due ahead
    float calloutLocation = location + aheadDistance(speed, leadTime);

    PaceNoteRecord* const end = records + count;
    PaceNoteRecord* const lastBlock = count > kPlayedBlock ? end - kPlayedBlock : records;
    for (PaceNoteRecord* r = records; r != end; ++r) {
        if (r->flags & PaceNoteRecord::Played) {
            r = lastPlayedOfRun(r, end, lastBlock);
            continue;
        }
        const uint32_t id = r->id();
        if (logging_) logLine(kHandle, "  location = ", location, "  pn->location = ", r->location, "  id = ", id);
        if (ids::isMarker(id)) continue;
        if (logging_) logLine(kHandle, "  paceNoteCalloutLocation = ", calloutLocation);
        if (r->location > calloutLocation) {
            if (!ahead || !(r->location <= location + furthestAhead(speed, leadTime))) break;
            bringQueueUpToDate();
            if (aheadSpeed < 0.0f) aheadSpeed = readSpeed(records, count, location, speed);
            if (!dueAhead(*r, records, count, location, aheadSpeed, leadTime)) break;
        }

        r->flags |= PaceNoteRecord::Played;
        switch (id) {
            case ids::DistanceCall:
                andPending_ = false;
                continue;
            case ids::SoundIndex:
                soundIndex_ = r->soundIndex();
                soundIndexSticky_ = r->hasFlag(PaceNoteRecord::Sticky);
                continue;
            case ids::CalloutTime:
                calloutTime_ = r->calloutValue();
                calloutTimeSticky_ = r->hasFlag(PaceNoteRecord::Sticky);
                break;
            case ids::CalloutDistance:
                calloutDistance_ = r->calloutValue();
                calloutDistanceSticky_ = r->hasFlag(PaceNoteRecord::Sticky);
                break;
            case ids::CalloutAdjust:
                calloutAdjust_ = r->calloutValue();
                calloutAdjustSticky_ = r->hasFlag(PaceNoteRecord::Sticky);
                break;
            case ids::StandardCall:
            case ids::RangesFile:
            case ids::PacenotesFile:
            case ids::Placeholder:
                continue;
            default:
                bringQueueUpToDate();
                call(*r, location);
                break;
        }
        // A setting note or a call changed the terms of the call-out distance.
        calloutLocation = location + aheadDistance(speed, leadTime);
    }
}

PaceNoteRecord* PaceNoteHandler::finishPassed(PaceNoteRecord* records, int count, float location) const {
    PaceNoteRecord* behind = nullptr;
    if (logging_) {
        for (int i = count - 1; i >= 0; --i) {
            logLine(kHandle, "id[", i, "] = ", records[i].id());
            if (records[i].location < location) {
                behind = &records[i];
                break;
            }
        }
    } else {
        // The list is sorted by location: the nearest note behind the car is the last one before it.
        PaceNoteRecord* end = records + count;
        PaceNoteRecord* first = std::partition_point(
            records, end, [location](const PaceNoteRecord& r) { return r.location < location; });
        if (first != records) behind = first - 1;
    }
    if (!behind || behind->id() != ids::Finish || behind->hasFlag(PaceNoteRecord::Played)) return nullptr;
    return behind;
}

void PaceNoteHandler::callFinish(PaceNoteRecord& finish) {
    finish.flags |= PaceNoteRecord::Played;
    if (!isMuted())
        playIdSound(ids::Finish, finish.hasFlag(PaceNoteRecord::SoundFile) ? finish.soundIndex() : soundIndex_);
}

void PaceNoteHandler::call(PaceNoteRecord& record, float location) {
    const uint32_t id = record.id();
    if (andPending_) {
        andPending_ = false;
        if (!isMuted()) playIdSound(ids::And, soundIndex_);
    }
    if (logging_) logLine(kHandle, "location = ", location, "  id = ", id);
    if (!isMuted()) {
        playIdSound(id, record.hasFlag(PaceNoteRecord::SoundFile) ? record.soundIndex() : soundIndex_);
        if (uint32_t modifier = record.modifier()) playModifierSound(modifier, soundIndex_);
    }
    if (!calloutTimeSticky_) calloutTime_ = 0.0f;
    if (!calloutDistanceSticky_) calloutDistance_ = 0.0f;
    if (!calloutAdjustSticky_) calloutAdjust_ = 0.0f;
    if (!soundIndexSticky_) soundIndex_ = -1;

    bool isDistance = false;
    const uint32_t next = getDistanceCallId(&record, isDistance);
    if (next == ids::And) {
        andPending_ = true;
    } else if (next != ids::NoCall && !isMuted()) {
        playDistanceSound(next);
    }
}

void PaceNoteHandler::playIdSound(uint32_t id, int sampleIndex) {
    if (logging_) logLine(kPlayIdSound, "playing id sound ", id);
    if (config::PaceNoteDefinitionPtr definition = definitionOf(id)) {
        playSound(sampleIndex, definition->name);
    } else if (logging_) {
        logLine(kPlayIdSound, "pacenote with id ", id, " not found");
    }
}

void PaceNoteHandler::playDistanceSound(uint32_t callId) {
    if (logging_) logLine(kPlayDistanceSound, "playing distance sound ", callId);
    if (config::PaceNoteDefinitionPtr definition = definitionOf(callId)) {
        playSound(soundIndex_, definition->name);
        return;
    }
    const uint32_t metres = ids::isDistanceId(callId) ? ids::distanceOf(callId) : 0;
    playLegacySound(PaceNoteNumbers::instance().nameOf(metres), soundIndex_);
}

void PaceNoteHandler::playModifierSound(uint32_t modifier, int sampleIndex) {
    if (logging_) logLine(kPlayModifierSound, "playing modifier sound ", modifier);
    if (config::PaceNoteDefinitionPtr definition = modifierDefinitionOf(modifier))
        playSound(sampleIndex, definition->name);
}

void PaceNoteHandler::playSound(int sampleIndex, const std::string& name) {
    if (name.empty()) return;
    if (config::PaceNoteDefinitionPtr definition = definitionNamed(name)) {
        const std::string* sample = pickSample(definition->samples, sampleIndex);
        if (sample && !sample->empty()) {
            if (logging_) logLine(kPlaySound, "playing sound ", name);
            speak(sample->data(), static_cast<uint32_t>(sample->size()));
            return;
        }
    }
    playLegacySound(name, sampleIndex);
}

void PaceNoteHandler::say(const PaceNoteRecord& record) {
    if (isMuted()) return;
    const int sampleIndex = record.hasFlag(PaceNoteRecord::SoundFile) ? record.soundIndex() : soundIndex_;
    playIdSound(record.id(), sampleIndex);
    if (uint32_t modifier = record.modifier()) playModifierSound(modifier, sampleIndex);
}

void PaceNoteHandler::playLegacySound(const std::string& name, int sampleIndex) {
    if (name.empty() || !hasCoDriverBank()) return;
    if (sampleIndex != -1 && sampleIndex != 0) sampleIndex = 0;
    uint32_t length = 0;
    const void* bytes = bankSample(name.c_str(), sampleIndex, length);
    if (!bytes || length == 0) return;
    if (logging_) logLine(kPlayLegacySound, "playing legacy sound ", name);
    speak(bytes, length);
}

}  // namespace rbr::pacenotes
