#pragma once
// Loading a stage's definition set: its pace-note file and its ranges file, each from its kind's folder.
#include <cstdint>
#include <functional>
#include <string>

#include "pacenotes/DefinitionStore.h"

namespace rbr::pacenotes::config {

// Called with the kind (4095 pace notes, 4094 ranges) and the name of a set file that does not exist.
using MissingSetFile = std::function<void(uint32_t kind, const std::string& name)>;

// Clears store and reads the pace-note set file, then the ranges set rangesFile when one is named and
// exists. Without the pace-note set (file empty or missing) nothing is read, the store keeps what it
// had and the result is false. Each named file that does not exist goes to missing.
bool loadDefinitionSet(DefinitionStore& store, const std::string& file, const std::string& rangesFile,
                       const MissingSetFile& missing);

}  // namespace rbr::pacenotes::config
