/*
 * Builds the status page's items. It shows a title, then either a feature/status table or, for an
 * unsupported game, the explanation and the refused profiles. A version line follows. Texts are
 * looked up by key in the main strings file.
 */
#include "entry/StatusPage.h"

#include "core/LanguageStrings.h"
#include "core/Settings.h"
#include "core/Version.h"
#include "core/host/HostBinding.h"

namespace rbr {

namespace {

std::string tr(const char* key) {
    return rbr::translate(key, rbr::mainStringsFile());
}

std::shared_ptr<TextItem> text(float x, float y, std::string value) {
    return std::make_shared<TextItem>(x, y, std::move(value));
}

}  // namespace

StatusPage::StatusPage() { dirty = true; }

void StatusPage::buildItems(PageItemList& list) {
    auto table = std::make_shared<GroupItem>(0.0f, 0.0f);

    auto title = text(20, 20, "Korvane");
    title->colorAttribute = std::make_shared<MenuColorAttribute>(4);
    title->fontAttribute = std::make_shared<FontAttribute>(1);
    table->children.push_back(title);

    if (hostSupport() == HostSupport::Unsupported) {
        buildUnsupported(*table);
        list.push_back(table);
        return;
    }

    table->children.push_back(text(20, 95, tr("Feature")));
    table->children.push_back(text(220, 95, tr("Status")));

    // Read when the items are built, not at every draw: the table keeps this answer until dirty is
    // set again.
    const bool gui = EnableGuiSetting().read();
    const struct {
        const char* feature;
        bool enabled;
    } rows[] = {{"CalloutHandler", true}, {"PacenoteEditor", gui}, {"CameraEditor", gui}};

    // Rows step by 15 from 125, so the three rows sit at 125, 140 and 155. The top-level version
    // line sits at 185.
    float y = 125;
    for (const auto& row : rows) {
        table->children.push_back(text(20, y, tr(row.feature)));
        auto status = text(220, y, tr(row.enabled ? "Enabled" : "Disabled"));
        status->colorAttribute = row.enabled ? ColorAttribute::green() : ColorAttribute::red();
        table->children.push_back(status);
        y += 15;
    }

    list.push_back(table);
    list.push_back(text(20, 185, tr("Version") + " " + kVersion));
}

// Without a profile for this game nothing but the page runs; what the plug-in saw is shown so that a
// player can report it.
void StatusPage::buildUnsupported(GroupItem& table) {
    auto sentence = text(20, 95, tr("UnsupportedGame"));
    sentence->colorAttribute = ColorAttribute::red();
    table.children.push_back(sentence);
    table.children.push_back(text(20, 125, tr("UnsupportedGameSeen") + ": " + hostIdentitySeen()));
    // One line per refused profile from 140 down by 15. With two errors they sit at 140 and 155, y
    // ends at 170 and the version goes at 185. With none it goes at 155.
    float y = 140;
    for (const std::string& error : hostProfileErrors()) {
        table.children.push_back(text(20, y, tr("UnsupportedProfileRefused") + ": " + error));
        y += 15;
    }
    table.children.push_back(text(20, y + 15, tr("Version") + " " + kVersion));
}

}  // namespace rbr
