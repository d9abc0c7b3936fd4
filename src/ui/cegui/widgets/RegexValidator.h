#pragma once
// An edit box validator on std::regex. Debian's GUI library is built without a regex matcher, so an
// edit box has none of its own and setting a validation string (which every spinner mode change does)
// would throw.
#include <CEGUI/RegexMatcher.h>
#include <CEGUI/String.h>

#include <regex>

namespace rbr::ui::cegui {

class RegexValidator : public CEGUI::RegexMatcher {
public:
    RegexValidator();

    void setRegexString(const CEGUI::String& regex) override;
    const CEGUI::String& getRegexString() const override { return text_; }
    // Valid when the whole text matches (the spinner's own patterns already accept "-" or "" while
    // the user types), invalid otherwise.
    MatchState getMatchStateOfString(const CEGUI::String& str) const override;

private:
    CEGUI::String text_;
    std::regex whole_;
};

}  // namespace rbr::ui::cegui
