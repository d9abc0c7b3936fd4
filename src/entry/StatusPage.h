#pragma once
#include "entry/MenuPage.h"

namespace rbr {

// The front-end page: the plug-in's title, a feature/status table and the version line.
class StatusPage : public MenuPage {
public:
    // Brings up the long-lived managers (the GUI manager only when "enableGUI" is on).
    StatusPage();
    void buildItems(PageItemList& list) override;
};

}  // namespace rbr
