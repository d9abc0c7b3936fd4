/*
 * Draws the plug-in's menu page through the host game's drawing slots. MenuPage::draw rebuilds the
 * process-wide item list from buildItems while dirty, starts the host page, then draws each item.
 * An item applies its colour and font through host slots before its own slot. Every slot call
 * checks the game, its slot table and the slot, so a missing slot only skips that step.
 */
#include "entry/MenuPage.h"

#include "core/host/Host.h"
#include "platform/ProcessExit.h"

namespace rbr {

void MenuColorAttribute::apply(abi::HostGame* game) const {
    if (game && game->slots && game->slots->selectMenuColor) game->slots->selectMenuColor(game, value);
}

void ColorAttribute::apply(abi::HostGame* game) const {
    if (game && game->slots && game->slots->setColor) game->slots->setColor(game, r, g, b, a);
}

std::shared_ptr<ColorAttribute> ColorAttribute::green() {
    // One instance is made at first use and shared by every item given it, so changing its public
    // fields would recolour all of them.
    static const auto color = std::make_shared<ColorAttribute>(0.0f, 1.0f, 0.0f, 1.0f);
    return color;
}

std::shared_ptr<ColorAttribute> ColorAttribute::red() {
    static const auto color = std::make_shared<ColorAttribute>(1.0f, 0.0f, 0.0f, 1.0f);
    return color;
}

void FontAttribute::apply(abi::HostGame* game) const {
    if (game && game->slots && game->slots->selectFont) game->slots->selectFont(game, value);
}

PageItem::PageItem(float x, float y) : x(x), y(y), colorAttribute(std::make_shared<MenuColorAttribute>(3)) {}

void PageItem::applyAttributes(const DrawContext& context) const {
    if (colorAttribute) colorAttribute->apply(context.game);
    if (fontAttribute) fontAttribute->apply(context.game);
}

void PageItem::draw(const DrawContext& context) const { applyAttributes(context); }

TextItem::TextItem(float x, float y, std::string text)
    : PageItem(x, y), text(std::move(text)) {
    fontAttribute = std::make_shared<FontAttribute>(0);
}

void TextItem::draw(const DrawContext& context) const {
    // An empty text draws nothing, not even its attributes, so it leaves the host's current colour
    // and font untouched.
    if (text.empty()) return;
    applyAttributes(context);
    abi::HostGame* game = context.game;
    if (game && game->slots && game->slots->writeText) game->slots->writeText(game, context.x + x, context.y + y, text.c_str());
}

void BoxItem::draw(const DrawContext& context) const {
    applyAttributes(context);
    abi::HostGame* game = context.game;
    if (game && game->slots && game->slots->drawBox) game->slots->drawBox(game, context.x + x, context.y + y, width, height);
}

void GroupItem::draw(const DrawContext& context) const {
    applyAttributes(context);
    // Offsets add up: a group at (20, 10) in a page drawn at (0, 0) places its child at (5, 5) at
    // (25, 15).
    const DrawContext inner{context.game, context.x + x, context.y + y};
    for (const auto& child : children)
        if (child) child->draw(inner);
}

PageItemList& frontEndItems() {
    static PageItemList items;
    [[maybe_unused]] static const bool exitMarked = platform::armExitMark();  // set before the object above goes
    return items;
}

void MenuPage::draw() {
    PageItemList& items = frontEndItems();
    // Items are built into a separate list and swapped in only after buildItems returns, so a
    // throw leaves the old items and dirty still set. Null items are dropped here, so the draw
    // loop below needs no check.
    if (dirty) {
        PageItemList fresh;
        buildItems(fresh);
        items.clear();
        for (auto& item : fresh)
            if (item) items.push_back(std::move(item));
        dirty = false;
    }
    abi::HostGame* game = hostGame();
    if (game && game->slots && game->slots->beginPage) game->slots->beginPage(game, 0.0f, 0.0f, 0.0f, 0.0f);
    const DrawContext context{game, 0.0f, 0.0f};
    for (const auto& item : items) item->draw(context);
}

}  // namespace rbr
