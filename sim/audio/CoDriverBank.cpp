#include "audio/CoDriverBank.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "host/HostNames.h"
#include "audio/SampleDecoder.h"

namespace sim {

namespace {
constexpr double kPi = 3.14159265358979323846;  // M_PI is POSIX, not standard C++
}

namespace {

// A name sounds as two tones whose pitches come from the name; longer names speak longer.
std::vector<float> toneFor(const std::string& name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    const int rate = audio::kMixRate;
    const double seconds = 0.18 + 0.025 * name.size();
    const double f1 = 220 + (h % 32) * 12, f2 = 330 + ((h >> 8) % 32) * 12;
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    const double fade = 0.01 * rate;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        double f = i < s.size() / 2 ? f1 : f2;
        double envelope = std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(s.size() - i) / fade});
        s[i] = static_cast<float>(0.4 * envelope * std::sin(2 * kPi * f * t));
    }
    return s;
}

struct Bank {
    std::map<std::string, std::vector<uint8_t>> samples;
    bool released = false;
    Bank() {
        for (auto& name : bankNames()) samples[name] = audio::encodeWav(toneFor(name), audio::kMixRate);
    }
};

Bank& bank() {
    static Bank* b = new Bank;  // the plug-in may hold sample pointers until the process ends
    return *b;
}

}  // namespace

const void* bankSample(const char* name, int32_t index, uint32_t* length) {
    if (length) *length = 0;
    if (!name || (index != 0 && index != -1)) return nullptr;  // one sample per name
    auto it = bank().samples.find(name);
    if (it == bank().samples.end()) return nullptr;
    if (length) *length = static_cast<uint32_t>(it->second.size());
    return it->second.data();
}

// The game stops its own co-driver then; its samples stay available to the plug-in.
void releaseBank() { bank().released = true; }

bool bankReleased() { return bank().released; }

std::string bankNameOf(const void* bytes) {
    for (auto& [name, sample] : bank().samples)
        if (sample.data() == bytes) return name;
    return "";
}

}  // namespace sim
