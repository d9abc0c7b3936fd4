#pragma once
// The co-driver: at every position report it calls out the pace notes that have come within the
// call-out distance, with their modifiers, the link words and the distance calls. It works in place on
// the host's pace-note list and marks each note it has handled as played.
#include <cstdint>
#include <string>

#include "codriver/ReadAhead.h"
#include "core/host/HostListener.h"
#include "pacenotes/PaceNoteRecord.h"

namespace rbr::pacenotes {

class PaceNoteList;

// When a note becomes due: Fixed at speed x (lead time + the setting notes' terms); Ahead also adds the
// time the samples already handed to the host's player still need, so thick notes are read earlier.
enum class CalloutTiming { Ahead, Fixed };

class PaceNoteHandler {
public:
    // The process-wide instance, created on first use.
    static PaceNoteHandler& getInstance();

    // Registers the position and game-mode listeners with the host (when there is one).
    PaceNoteHandler();
    PaceNoteHandler(const PaceNoteHandler&) = delete;
    PaceNoteHandler& operator=(const PaceNoteHandler&) = delete;

    void onPosition(float rawPosition);
    void onGameMode(int32_t newMode);

    // One report: raw position p, its location in metres, and the raw position of the previous report.
    void handle(float position, float location, float previousPosition);

    // The next call after record (a record of the current list) that takes part in linking; none beyond
    // 1000 m. A call without a link word ends the search unless allowNoLink.
    PaceNoteRecord* getNextCalloutPaceNote(const PaceNoteRecord* record, bool allowNoLink) const;
    // The metres from a DISTANCE_CALL at or right after record to the next call with a link word; 0 when
    // no distance is to be called.
    float getCallDistanceToNext(const PaceNoteRecord* record) const;
    // What follows the call of record: a link word's identifier, AND, a distance identifier or 4081.
    uint32_t getDistanceCallId(const PaceNoteRecord* record, bool& isDistance) const;

    void playIdSound(uint32_t id, int sampleIndex);
    void playDistanceSound(uint32_t callId);
    void playModifierSound(uint32_t modifier, int sampleIndex);
    void playSound(int sampleIndex, const std::string& name);
    void playLegacySound(const std::string& name, int sampleIndex);
    // The call and modifier of one note, with the samples its callout uses (nothing while muted).
    void say(const PaceNoteRecord& record);

    // Driving: the "Mute" menu; replay: muteReplay; any other game mode is always muted.
    bool isMuted() const;
    bool mute() const { return mute_; }
    void setMute(bool value) { mute_ = value; }
    bool muteReplay() const { return muteReplay_; }
    // Stores the setting "muteReplayPacenotes" only when the value changes.
    void setMuteReplay(bool value);

    // What the co-driver carries from one report to the next: the setting notes in force (with their
    // sticky marks), a pending "and" and the last raw position.
    struct CalloutState {
        bool andPending;
        float calloutTime;
        bool calloutTimeSticky;
        float calloutDistance;
        bool calloutDistanceSticky;
        float calloutAdjust;
        bool calloutAdjustSticky;
        int soundIndex;
        bool soundIndexSticky;
        float lastPosition;
    };
    CalloutState calloutState() const;

    // Read from the setting "calloutTiming" at creation and whenever a stage loads.
    CalloutTiming calloutTiming() const { return timing_; }
    void setCalloutTiming(CalloutTiming timing);
    // Seconds the samples handed over still need, as the engine reckoned it at the last report that
    // called a note or had one within its furthest reach (Ahead only; 0 with Fixed).
    float speechLeft() const { return speechLeft_; }

private:
    void goBack(PaceNoteList& list, float location);
    float rawAheadDistance(float speed, float leadTime) const;
    float aheadDistance(float speed, float leadTime) const;
    float furthestAhead(float speed, float leadTime) const;
    void passTime(float location, float speed);
    float readSpeed(const PaceNoteRecord* records, int count, float location, float speed);
    float leadWithSpeech(float leadTime, float readAhead) const;
    bool dueAhead(const PaceNoteRecord& record, const PaceNoteRecord* records, int count, float location, float speed,
                  float leadTime);
    void speak(const void* bytes, uint32_t length);
    // The FINISH note the car has just passed, not yet called; null when there is none.
    PaceNoteRecord* finishPassed(PaceNoteRecord* records, int count, float location) const;
    void callFinish(PaceNoteRecord& finish);
    void call(PaceNoteRecord& record, float location);

    bool logging_;
    bool andPending_ = false;
    float calloutTime_ = 0.0f;
    bool calloutTimeSticky_ = false;
    float calloutDistance_ = 0.0f;
    bool calloutDistanceSticky_ = false;
    float lastPosition_ = 0.0f;
    int soundIndex_ = -1;
    bool soundIndexSticky_ = false;
    bool mute_ = false;
    float calloutAdjust_ = 0.0f;
    bool calloutAdjustSticky_ = false;
    bool muteReplay_;

    CalloutTiming timing_;
    float speechLeft_ = 0.0f;      // seconds still to be said of what was handed over
    float speechClock_ = 0.0f;     // the host's stage clock when speechLeft_ was last brought up to date
    float speechLocation_ = 0.0f;  // the car's location then
    ReadAhead readAhead_;
    const PaceNoteRecord* startList_ = nullptr;  // the list START was looked for in, its count and
    int startCount_ = 0;                         // where it was found (the list's end when it has none)
    const PaceNoteRecord* startNote_ = nullptr;

    HostListenerNode positionListener_;
    HostListenerNode gameModeListener_;
};

}  // namespace rbr::pacenotes
