/*
 * Creates the unique temp folder with mkdtemp, and throws runtime_error when it cannot.
 */
#include "TempGameFolder.h"

#include <stdlib.h>

#include <stdexcept>

namespace coretest {

std::string TempFolder::mkdtempOrThrow(std::string& templ) {
    if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a temp folder");
    return templ;
}

}  // namespace coretest
