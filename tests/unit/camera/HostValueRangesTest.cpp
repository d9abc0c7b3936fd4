// Values from files and from the host that do not fit the integers they become: a dashboard position
// out of range is refused with a message, a damage percentage of a value that is no number is not
// converted at all.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "../support/FakeHost.h"
#include "../support/TempGameFolder.h"
#include "camera/DashPositions.h"
#include "core/MessageReporter.h"
#include "repair/CarParts.h"
#include "repair/DamageDetails.h"

namespace {

// Installs itself as the reporter for its lifetime and keeps each message as "title: text".
struct Messages : rbr::MessageReporter {
    Messages() { rbr::setMessageReporter(this); }
    ~Messages() override { rbr::setMessageReporter(nullptr); }
    void show(const std::string& title, const std::string& text) override { shown.push_back(title + ": " + text); }
    std::vector<std::string> shown;
};

TEST(HostValueRanges, OutOfRangeValuesAreRefusedOrShownAsNoNumberNeverConvertedBlindly) {
    const float inf = std::numeric_limits<float>::infinity();
    struct DashCase {
        const char* value;  // of "miniDash"; the dashboard starts at (20, 600)
        bool floatForm;
        float x, y;         // where it is afterwards
        bool refused;
    } dashes[] = {
        {"33 44", false, 33, 44, false},
        {"-2147483648 2147483520", false, -2147483648.0f, 2147483520.0f, false},
        {"1e20 0", false, 20, 600, true},
        {"0 -1e20", false, 20, 600, true},
        {"nan 5", false, 20, 600, true},
        {"inf 5", false, 20, 600, true},
        {"2147483648 0", false, 20, 600, true},
        {"1.5 2.25", true, 1.5f, 2.25f, false},
        {"1e20 0", true, 20, 600, true},
        {"nan nan", true, 20, 600, true},
    };
    for (const DashCase& c : dashes) {
        testsupport::TempGameFolder game;
        testsupport::FakeHost host;
        // Both forms start at (20, 600), so a refused value leaves (20, 600) whichever form a case
        // uses.
        rbr::abi::HostDashboard dashboard{{20, 600}, {50, 700}};
        host.image.miniDash[0] = 20;
        host.image.miniDash[1] = 600;
        // With the dashboard pointer set, the float form in HostDashboard is written; otherwise
        // the integers in the host image.
        if (c.floatForm) host.image.dashboard = &dashboard;
        game.write("Plugins/Korvane/DashPositions.ini", std::string("[POSITIONS]\nminiDash=") + c.value + "\n");
        Messages messages;
        // Loading succeeds even when the value is refused; the refusal shows only as a message.
        ASSERT_TRUE(rbr::config::camera::loadDashPositions()) << c.value;
        const float x = c.floatForm ? dashboard.miniDash[0] : float(host.image.miniDash[0]);
        const float y = c.floatForm ? dashboard.miniDash[1] : float(host.image.miniDash[1]);
        // 2147483520 is 2^31 − 128, the largest float below 2^31, and is kept; 2147483648 is 2^31
        // itself and is refused.
        EXPECT_EQ(x, c.x) << c.value;
        EXPECT_EQ(y, c.y) << c.value;
        if (c.refused) {
            ASSERT_EQ(messages.shown.size(), 1u) << c.value;
            // The message must quote the line as written in the file.
            EXPECT_NE(messages.shown[0].find(std::string("miniDash=") + c.value), std::string::npos)
                << messages.shown[0];
        } else {
            EXPECT_TRUE(messages.shown.empty()) << c.value;
        }
    }

    // Finite values are cut toward zero: 0.129 gives "12" and −0.057 gives "−5", not "−6";
    // non-numbers print "?".
    struct PercentCase {
        float value;
        const char* text;
    } percents[] = {
        {0.129f, "12"},
        {-0.057f, "-5"},
        {std::nanf(""), "?"},
        {inf, "?"},
        {-inf, "?"},
        {1e8f, "2147483647"},  // finite but beyond the integer: held at its end
        {-1e20f, "-2147483648"},
    };
    // A zeroed block holding the hub's float at the offset computed below; every case overwrites
    // those four bytes only.
    std::vector<uint8_t> block(15748, 0);
    const unsigned hub = rbr::repair::wheelBlockOffset(1) + 16;
    for (const PercentCase& c : percents) {
        std::memcpy(block.data() + hub, &c.value, 4);
        EXPECT_EQ(rbr::repair::HubDamageDetails(1).text(block.data()), c.text) << c.value;
    }
}

}  // namespace
