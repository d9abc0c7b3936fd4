#pragma once
// The host's event hub: listener lists the plug-in links its nodes into, and the host calling them.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/host/HostAbi.h"

namespace sim {

// Host functions handed to the plug-in through the image's function table.
void listenerInit(rbr::abi::HostListener* node);
void addListener(rbr::abi::HostListenerList* list, rbr::abi::HostListener* node);
void addListenerForMode(rbr::abi::HostListenerList* list, int32_t mode, rbr::abi::HostListener* node);
void unlinkListener(rbr::abi::HostListener* node);

// Calls the nodes of a list in order. Nodes added for a mode are called only in game mode 1 or 8.
void notify(rbr::abi::HostListenerList& list, void* argument);

// A game-mode change: the game-mode list sees the new mode while the image still holds the old one.
void changeGameMode(int32_t mode);

size_t listenerCount(const rbr::abi::HostListenerList& list);
// Every list of the hub by name with its node count, in the image's order.
std::vector<std::pair<std::string, size_t>> listenerCounts();
// One line per list: name and node count.
std::string describeLists();

}  // namespace sim
