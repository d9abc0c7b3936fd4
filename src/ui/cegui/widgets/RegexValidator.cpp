#include "ui/cegui/widgets/RegexValidator.h"

namespace rbr::ui::cegui {

RegexValidator::RegexValidator() : text_(".*"), whole_(".*") {}

void RegexValidator::setRegexString(const CEGUI::String& regex) {
    // A bad pattern throws std::regex_error before anything changes, as the library's matcher does.
    std::regex compiled(regex.c_str());
    whole_ = std::move(compiled);
    text_ = regex;
}

CEGUI::RegexMatcher::MatchState RegexValidator::getMatchStateOfString(const CEGUI::String& str) const {
    return std::regex_match(str.c_str(), whole_) ? MS_VALID : MS_INVALID;
}

}  // namespace rbr::ui::cegui
