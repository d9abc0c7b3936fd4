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

// The host empties a list, as at its teardown: each node's destructor slot is called with flag 0
// (destroy without freeing), and a node its destructor left in the list is taken out. How many nodes
// there were.
size_t dropListeners(rbr::abi::HostListenerList& list);
// A list of the hub by its name in listenerCounts(); null for another name.
rbr::abi::HostListenerList* listenerList(const std::string& name);

// A game-mode change: the game-mode list sees the new mode while the image still holds the old one.
void changeGameMode(int32_t mode);

size_t listenerCount(const rbr::abi::HostListenerList& list);
// Every list of the hub by name with its node count, in the image's order.
std::vector<std::pair<std::string, size_t>> listenerCounts();
// One line per list: name and node count.
std::string describeLists();

}  // namespace sim
