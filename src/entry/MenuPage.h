#pragma once
// The plug-in's page in the host's menu: a list of draw items built once and drawn through the host
// game's drawing slots every time the host shows the page.
#include <memory>
#include <string>
#include <vector>

#include "core/host/HostAbi.h"

namespace rbr {

struct DrawContext {
    abi::HostGame* game = nullptr;
    float x = 0;
    float y = 0;
};

class DrawAttribute {
public:
    virtual ~DrawAttribute() = default;
    virtual void apply(abi::HostGame* game) const = 0;
};

// One of the host's menu colours.
class MenuColorAttribute : public DrawAttribute {
public:
    explicit MenuColorAttribute(int value) : value(value) {}
    void apply(abi::HostGame* game) const override;
    int value;
};

class ColorAttribute : public DrawAttribute {
public:
    ColorAttribute(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}
    void apply(abi::HostGame* game) const override;
    float r, g, b, a;

    static std::shared_ptr<ColorAttribute> green();
    static std::shared_ptr<ColorAttribute> red();
};

class FontAttribute : public DrawAttribute {
public:
    explicit FontAttribute(int value) : value(value) {}
    void apply(abi::HostGame* game) const override;
    int value;
};

class PageItem {
public:
    PageItem(float x, float y);
    virtual ~PageItem() = default;
    virtual void draw(const DrawContext& context) const;

    float x;
    float y;
    std::shared_ptr<DrawAttribute> colorAttribute;  // a menu colour (3) unless replaced
    std::shared_ptr<FontAttribute> fontAttribute;

protected:
    void applyAttributes(const DrawContext& context) const;
};

using PageItemPtr = std::shared_ptr<PageItem>;
using PageItemList = std::vector<PageItemPtr>;

class TextItem : public PageItem {
public:
    TextItem(float x, float y, std::string text);
    void draw(const DrawContext& context) const override;
    std::string text;
};

class BoxItem : public PageItem {
public:
    BoxItem(float x, float y, float width, float height) : PageItem(x, y), width(width), height(height) {}
    void draw(const DrawContext& context) const override;
    float width;
    float height;
};

class GroupItem : public PageItem {
public:
    GroupItem(float x, float y) : PageItem(x, y) {}
    void draw(const DrawContext& context) const override;
    PageItemList children;
};

// The items the host's menu shows for the plug-in (one list per process).
PageItemList& frontEndItems();

class MenuPage {
public:
    virtual ~MenuPage() = default;

    // Rebuilds the items while dirty, starts the host's page and draws every item.
    virtual void draw();

    // Shaped like the plug-in's host notifications; the plug-in does not forward to them.
    virtual void onNotify3() {}
    virtual void onNotify4(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
    virtual void onNotify6(uint32_t, uint32_t, uint32_t) {}
    virtual void onNotify7(uint32_t, uint32_t, uint32_t, uint32_t) {}
    virtual void onNotify8(uint32_t, uint32_t, uint32_t) {}

    virtual void buildItems(PageItemList& list) {}

    bool dirty = true;
};

}  // namespace rbr
