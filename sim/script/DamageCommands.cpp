/*
 * Adds script commands that change the car's damage and ones that move the clock the plug-in
 * reads. damage and repair both check the part number with hostSeverity and change the part. Both
 * then call announceDamage, so the damage list's listeners run and the new severity is printed.
 * wait advances the clock and also sleeps in real time; ticks prints that clock in milliseconds.
 */
#include "script/DamageCommands.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "world/Damage.h"
#include "world/ReplayClock.h"
#include "host/EventHub.h"
#include "host/HostMemory.h"

namespace sim {

namespace {

bool parseNumber(const std::string& text, double& value) {
    char* end = nullptr;
    // strtod also takes forms like "1e2" or "-3.5"; an empty text is rejected after the call.
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0';
}

bool parsePart(const std::string& text, int& part, std::string& error) {
    double value = 0;
    // "106" passes as part 106. "105.5" fails the whole-number test, and a negative severity from
    // the host marks a number that is not a part.
    if (!parseNumber(text, value) || value != int(value) || hostSeverity(int(value)) < 0) {
        error = "no car part " + text;
        return false;
    }
    part = int(value);
    return true;
}

// The host tells the damage list after every change of the car's damage.
void announceDamage(int part) {
    // Listeners receive the address of the local part, so they can read it only during this call.
    notify(image().lists.damage, &part);
    std::printf("part %d severity %d\n", part, hostSeverity(part));
}

}  // namespace

void addDamageCommands(Script& script) {
    script.add("damage", "damage PART VALUE",
               "set every damage value of car part PART (e.g. 105 wheel LF, 106 tyre LF) to VALUE in the block of "
               "the game mode (the replay's in mode 8) and notify the damage list",
               [](const Words& args, std::string& error) {
                   double value = 0;
                   int part = 0;
                   // Wrong word counts or a bad value are usage errors; a bad part instead fails
                   // with its own message.
                   if (args.size() != 2 || !parseNumber(args[1], value)) throw UsageError{};
                   if (!parsePart(args[0], part, error)) return false;
                   damagePart(part, float(value));
                   announceDamage(part);
                   return true;
               });
    script.add("repair", "repair PART", "the host's repair of car part PART, then the damage list's notification",
               [](const Words& args, std::string& error) {
                   int part = 0;
                   if (args.size() != 1) throw UsageError{};
                   if (!parsePart(args[0], part, error)) return false;
                   repairPart(part);
                   announceDamage(part);
                   return true;
               });
    script.add("wait", "wait MS",
               "let MS milliseconds pass: on the manual clock (see 'clock') the clock moves by MS, which the\n"
               "plug-in's throttles and time pulses read; the real time passes too, for the GUI library's\n"
               "double-click detection, which reads the machine's clock",
               [](const Words& args, std::string& error) {
                   double ms = 0;
                   // Limited to 0 to 60000 ms. For "1500" the clock moves by 1.5 s and the thread
                   // sleeps 1500 ms.
                   if (args.size() != 1 || !parseNumber(args[0], ms) || ms < 0 || ms > 60000)
                       throw UsageError{"0 to 60000"};
                   advanceClock(ms / 1000.0);
                   // long(ms) drops the fraction, so "0.5" moves the clock by 0.0005 s without
                   // sleeping.
                   std::this_thread::sleep_for(std::chrono::milliseconds(long(ms)));
                   return true;
               });
    script.add("ticks", "ticks", "print \"ticks MS\": milliseconds of the clock the plug-in reads (manual or real)",
               [](const Words& args, std::string& error) {
                   if (!args.empty()) throw UsageError{};
                   // Integer division rounds down: 2,499,999 ns prints as 2.
                   std::printf("ticks %lld\n", static_cast<long long>(clockNanos() / 1000000));
                   return true;
               });
}

}  // namespace sim
