/*
 * Checks LogLine, which collects streamed text and, when enabled, appends it to a log file in the
 * temporary folder on commit. The fixture points TMPDIR at a fresh folder for each test and
 * restores or unsets it afterwards, so the log lands where the test can read it.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <regex>

#include "../support/TempGameFolder.h"
#include "core/LogLine.h"

namespace {

// The log goes to the temporary folder: point it at a fresh one for each test.
class LogLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = getenv("TMPDIR");
        if (old) saved_ = old, hadTmp_ = true;
        setenv("TMPDIR", temp.path().c_str(), 1);
    }
    void TearDown() override {
        if (hadTmp_)
            setenv("TMPDIR", saved_.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    std::string logText() const { return temp.read("Korvane.log"); }

    testsupport::TempGameFolder temp;
    std::string saved_;
    bool hadTmp_ = false;
};

TEST_F(LogLineTest, StartsSwitchedOffAndDropsTheText) {
    rbr::LogLine line;
    EXPECT_FALSE(line.enabled);
    line << "rbr::Test::run()" << " - " << 42;
    line.commit();
    EXPECT_EQ(line.str(), "");
    EXPECT_FALSE(temp.exists("Korvane.log"));
}

TEST_F(LogLineTest, EnabledLinesAreAppendedWithTimeAndIds) {
    EXPECT_EQ(rbr::LogLine::filePath().substr(0, temp.path().size()), temp.path());
    rbr::LogLine line;
    line.enabled = true;
    line << "rbr::Test::run()" << " - " << "value " << 1.5 << ' ' << 1234567;
    line.commit();
    EXPECT_EQ(line.str(), "");
    // commit empties the buffer, so a second commit writes just the time and id prefix.
    line.commit();  // nothing new: a line with the prefix only

    // Each line starts with a date, a time to the millisecond and two numbers in brackets.
    const std::string prefix = R"(\d{2}\.\d{2}\.\d{4} \d{2}:\d{2}:\d{2}\.\d{3} \[\d+:\d+\]:)";
    const std::regex expected(prefix + R"( rbr::Test::run\(\) - value 1\.5 1234567\n)" + prefix + R"( \n)");
    EXPECT_TRUE(std::regex_match(logText(), expected)) << logText();
}

}  // namespace
