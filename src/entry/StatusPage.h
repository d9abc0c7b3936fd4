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

}  // namespace rbr
