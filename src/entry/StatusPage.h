#pragma once
#include "entry/MenuPage.h"

namespace rbr {

// The front-end page: the plug-in's title, a feature/status table and the version line.
class StatusPage : public MenuPage {
public:
    StatusPage();
    void buildItems(PageItemList& list) override;

private:
    void buildUnsupported(GroupItem& table);
};

inline constexpr const char* kUnsupportedSentence =
    "This game version is not supported by Korvane: it stays switched off.";

}  // namespace rbr
