#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/FileDialog.h"

using rbr::pacenotes::FileDialogChannel;
using rbr::pacenotes::FileDialogResult;

// A subscriber that is gone must not be called: the manager unsubscribes when it is destroyed.
TEST(FileDialogChannel, UnsubscribedHandlersAreNotCalledAndOthersKeepTheirOrder) {
    FileDialogChannel channel;
    std::vector<std::string> calls;
    const int first = channel.subscribe([&](const FileDialogResult&) { calls.push_back("first"); });
    const int second = channel.subscribe([&](const FileDialogResult&) { calls.push_back("second"); });
    const int third = channel.subscribe([&](const FileDialogResult&) { calls.push_back("third"); });
    EXPECT_NE(first, 0);
    EXPECT_NE(first, second);

    channel.unsubscribe(second);
    channel.unsubscribe(second);  // twice: ignored
    channel.unsubscribe(0);       // never handed out: ignored
    channel.deliver(FileDialogResult{});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));

    calls.clear();
    channel.unsubscribe(first);
    channel.unsubscribe(third);
    channel.deliver(FileDialogResult{});
    EXPECT_TRUE(calls.empty());
}
