#include <gtest/gtest.h>

#include "../support/FakeHost.h"
#include "../support/TempGameFolder.h"
#include "core/FilePath.h"
#include "core/host/Host.h"
#include "core/host/HostListener.h"
#include "platform/Module.h"

namespace {

using testsupport::FakeHost;

TEST(Host, WithoutTheHostEveryOperationIsNeutral) {
    rbr::platform::setModuleStandIn(nullptr);  // forget any base found before
    testsupport::TempGameFolder game;  // no Stonefly.ini: looks for the game's executable, which is not loaded
    EXPECT_EQ(rbr::moduleBase(), nullptr);
    EXPECT_EQ(rbr::hostValue(rbr::HostValue::GameMode), nullptr);
    EXPECT_EQ(rbr::gameMode(), 0);
    EXPECT_EQ(rbr::currentStage(), nullptr);
    EXPECT_FALSE(rbr::carRawPosition().has_value());
    EXPECT_EQ(rbr::hostAlloc(16), nullptr);
    EXPECT_NE(rbr::replayStep(), 0);  // "no frame remains" ends any stepping loop
    uint32_t length = 7;
    EXPECT_EQ(rbr::bankSample("x", 0, length), nullptr);
    EXPECT_EQ(length, 0u);
    rbr::hostFree(nullptr);
    rbr::pauseSounds(1);

    // A miss is not kept: once Stonefly.ini names a module the process has, it is found.
    const std::string self = rbr::FilePath(rbr::platform::moduleFileName(nullptr)).name;
    game.write("Stonefly.ini", "[Settings]\nrbrExeName=" + self + "\n");
    void* base = rbr::moduleBase();
    EXPECT_NE(base, nullptr);
    EXPECT_EQ(base, rbr::platform::moduleHandle(nullptr));
    // Found, but not identified: still no host value without a profile.
    EXPECT_EQ(rbr::hostValue(rbr::HostValue::GameMode), nullptr);

    rbr::platform::setModuleStandIn(nullptr);  // forget the base again: this program has no host image
}

TEST(Host, OperationsReachTheHostImage) {
    FakeHost host;
    rbr::abi::HostStage stage{};
    rbr::abi::HostCar car{};
    car.rawPosition = 12.5f;
    host.image.gameMode = 8;
    host.image.currentStage = &stage;
    EXPECT_EQ(rbr::hostValue(rbr::HostValue::GameMode), &host.image.gameMode);
    EXPECT_EQ(rbr::gameMode(), 8);
    EXPECT_EQ(rbr::currentStage(), &stage);
    EXPECT_FALSE(rbr::carRawPosition().has_value());
    host.image.car = &car;
    EXPECT_EQ(rbr::carRawPosition(), 12.5f);

    void* block = rbr::hostAlloc(24);
    ASSERT_NE(block, nullptr);
    rbr::hostFree(block);
    EXPECT_EQ(host.allocs, 1);
    EXPECT_EQ(host.frees, 1);
}

TEST(HostListener, NodesAreCalledByTheHostAndUnlinkOnDestruction) {
    FakeHost host;
    std::vector<std::pair<int, int>> calls;
    {
        rbr::HostListenerNode first([&](void* arg) { calls.push_back({1, *static_cast<int*>(arg)}); });
        rbr::HostListenerNode second([&](void* arg) { calls.push_back({2, *static_cast<int*>(arg)}); });
        EXPECT_EQ(host.initCalls, 2);
        EXPECT_TRUE(rbr::addListener(rbr::HostValue::GameModeList, first));
        EXPECT_TRUE(rbr::addListenerForMode(rbr::HostValue::GameModeList, 1, second));

        int mode = 13;
        host.notify(host.image.lists.gameMode, &mode);  // current mode 0: only the plain node
        host.image.gameMode = 1;
        mode = 8;
        host.notify(host.image.lists.gameMode, &mode);
        EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 13}, {1, 8}, {2, 8}}));
        EXPECT_EQ(FakeHost::length(host.image.lists.gameMode), 2u);
    }
    EXPECT_EQ(FakeHost::length(host.image.lists.gameMode), 0u);
    EXPECT_EQ(host.unlinkCalls, 2);
}

TEST(HostListener, ACallbackThatThrowsNeverReachesTheHost) {
    FakeHost host;
    rbr::HostListenerNode node([](void*) { throw std::runtime_error("boom"); });
    rbr::addListener(rbr::HostValue::PositionList, node);
    float position = 1.0f;
    EXPECT_NO_THROW(host.notify(host.image.lists.position, &position));
    // The host dropping the node only unlinks it, even when its flag asks for the memory (the node's is
    // its owner's, here the stack).
    EXPECT_EQ(node.slots->destroy(&node, 1), &node);
    EXPECT_EQ(FakeHost::length(host.image.lists.position), 0u);
}

TEST(HostListener, WithoutTheHostNothingIsLinked) {
    rbr::platform::setModuleStandIn(nullptr);  // forget any base found before
    testsupport::TempGameFolder game;
    rbr::HostListenerNode node([](void*) {});
    EXPECT_FALSE(rbr::addListener(rbr::HostValue::GameModeList, node));
    EXPECT_EQ(node.list, nullptr);
}

}  // namespace
