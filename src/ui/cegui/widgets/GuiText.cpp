/*
 * Looks up a key's text in the main strings file.
 */
#include "ui/cegui/widgets/GuiText.h"

#include "core/LanguageStrings.h"

namespace rbr::ui::cegui {

std::string mainText(const char* key) {
    return rbr::translate(key, rbr::mainStringsFile());
}

}  // namespace rbr::ui::cegui
