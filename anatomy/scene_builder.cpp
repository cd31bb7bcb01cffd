/*
 * Creates the browser's interface elements. The helpers pass parent, name and rectangle on to
 * `element`, which makes the object and adds its component, and then fill in the fields of that
 * component. They return references so that a caller can go on changing the element after it is
 * made.
 */
#include "anatomy/scene_builder.h"

namespace anatomy::scene {

using namespace host::ui;

Panel& Builder::panel(host::Object* parent, const std::string& name, host::Rect r, host::Color color, float radius) {
    Panel& p = element<Panel>(parent, name, r);
    p.color = color;
    p.cornerRadius = radius;
    return p;
}

host::Object& Builder::group(host::Object* parent, const std::string& name, host::Rect r) {
    // The panel's colour stays at its default; clearing `raycastTarget` is what lets clicks reach
    // whatever lies behind the group.
    Panel& p = element<Panel>(parent, name, r);
    p.raycastTarget = false;
    return p.object();
}

Text& Builder::text(host::Object* parent, const std::string& name, host::Rect r, std::string s, float size,
                    HAlign align, host::Color color) {
    Text& t = element<Text>(parent, name, r);
    t.text = std::move(s);
    t.fontSize = size;
    t.align = align;
    t.color = color;
    return t;
}

Button& Builder::button(host::Object* parent, const std::string& label, host::Rect r, std::vector<Action> actions,
                        host::Color color, float size) {
    Button& b = element<Button>(parent, "Button " + label, r);
    b.label = label;
    b.color = color;
    b.fontSize = size;
    b.onClick = std::move(actions);
    return b;
}

Image& Builder::image(host::Object* parent, const std::string& name, host::Rect r, std::vector<Shape> shapes) {
    Image& im = element<Image>(parent, name, r);
    im.shapes = std::move(shapes);
    return im;
}

host::Object& Builder::modal(host::Object* parent, const std::string& name, host::Rect cardRect, host::Object*& card) {
    // The card is a child of the dim layer, so showing or hiding the returned layer carries the
    // card along.
    Panel& dim = panel(parent, name, {0, 0, 1280, 720}, kDim);
    card = &panel(&dim.object(), name + " Card", cardRect, kCard, 16).object();
    return dim.object();
}

}  // namespace anatomy::scene
