#pragma once
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <vector>

// What the suite asks of the X server itself: where the keyboard is, how the
// windows are stacked, and keys as the keyboard's events reach a window.
namespace rigmere::xserver {

inline xcb_connection_t* connection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

inline xcb_window_t root() { return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root; }

inline xcb_atom_t atom(const char* name) {
    auto cookie = xcb_intern_atom(connection(), 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection(), cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// The window the server gives the keyboard to now.
inline xcb_window_t inputFocus() {
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(connection(), xcb_get_input_focus(connection()), nullptr);
    const xcb_window_t window = focus ? focus->focus : xcb_window_t(XCB_NONE);
    std::free(focus);
    return window;
}

// The windows on screen that a window manager would manage (menus and
// tooltips left out), from the bottom of the stack to its top.
inline std::vector<xcb_window_t> stackedWindows() {
    std::vector<xcb_window_t> stack;
    xcb_connection_t* c = connection();
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root()), nullptr);
    if (!tree) return stack;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect)
            stack.push_back(children[i]);
        std::free(attributes);
    }
    std::free(tree);
    return stack;
}

inline xcb_window_t topWindow() {
    const auto stack = stackedWindows();
    return stack.empty() ? xcb_window_t(XCB_NONE) : stack.back();
}

// The keycode that types `keysym` on the server's keyboard; 0 for none.
inline xcb_keycode_t keycodeOf(xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection());
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        connection(), xcb_get_keyboard_mapping(connection(), setup->min_keycode, uint8_t(count)), nullptr);
    if (!mapping) return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
    const int perKey = mapping->keysyms_per_keycode;
    xcb_keycode_t found = 0;
    for (int key = 0; key < count && !found; ++key)
        for (int column = 0; column < perKey; ++column)
            if (symbols[key * perKey + column] == keysym) {
                found = xcb_keycode_t(setup->min_keycode + key);
                break;
            }
    std::free(mapping);
    return found;
}

// A key pressed and let go in `window` with the modifiers held (a state
// mask such as XCB_MOD_MASK_CONTROL), as the keyboard's events reach it.
inline void typeKey(xcb_window_t window, xcb_keysym_t keysym, uint16_t modifiers = 0) {
    const xcb_keycode_t keycode = keycodeOf(keysym);
    ASSERT_NE(keycode, 0) << "no key types keysym " << keysym;
    for (uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
        xcb_key_press_event_t event{};
        event.response_type = type;
        event.detail = keycode;
        event.time = XCB_CURRENT_TIME;
        event.root = root();
        event.event = window;
        event.child = XCB_NONE;
        event.same_screen = 1;
        event.state = modifiers;
        xcb_send_event(connection(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    }
    xcb_flush(connection());
}

// A left click at (`x`, `y`) in `window` (in the server's pixels), sent as
// the pointer's press and release reach the window.
inline void click(xcb_window_t window, int x, int y) {
    xcb_connection_t* c = connection();
    xcb_translate_coordinates_reply_t* onRoot = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, root(), int16_t(x), int16_t(y)), nullptr);
    ASSERT_NE(onRoot, nullptr) << "no such window";
    const int16_t rootX = onRoot->dst_x, rootY = onRoot->dst_y;
    std::free(onRoot);
    for (uint8_t type : {uint8_t(XCB_BUTTON_PRESS), uint8_t(XCB_BUTTON_RELEASE)}) {
        xcb_button_press_event_t event{};
        event.response_type = type;
        event.detail = 1;
        event.time = XCB_CURRENT_TIME;
        event.root = root();
        event.event = window;
        event.child = XCB_NONE;
        event.root_x = rootX;
        event.root_y = rootY;
        event.event_x = int16_t(x);
        event.event_y = int16_t(y);
        event.state = type == XCB_BUTTON_RELEASE ? uint16_t(XCB_BUTTON_MASK_1) : uint16_t(0);
        event.same_screen = 1;
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    }
    xcb_flush(c);
}

// The left button pressed at (`x1`, `y`) in `window`, the pointer moved
// with it held to (`x2`, `y`) and the button let go there, as a selection
// by the mouse reaches the window.
inline void dragAcross(xcb_window_t window, int x1, int x2, int y) {
    xcb_connection_t* c = connection();
    xcb_translate_coordinates_reply_t* onRoot = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, root(), 0, 0), nullptr);
    ASSERT_NE(onRoot, nullptr) << "no such window";
    const int16_t left = onRoot->dst_x, top = onRoot->dst_y;
    std::free(onRoot);
    const auto send = [&](uint8_t type, int x, uint16_t state) {
        // A press, a release and a move share the layout of their fields.
        xcb_button_press_event_t event{};
        event.response_type = type;
        event.detail = type == XCB_MOTION_NOTIFY ? 0 : 1;
        event.time = XCB_CURRENT_TIME;
        event.root = root();
        event.event = window;
        event.child = XCB_NONE;
        event.root_x = int16_t(left + x);
        event.root_y = int16_t(top + y);
        event.event_x = int16_t(x);
        event.event_y = int16_t(y);
        event.state = state;
        event.same_screen = 1;
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    };
    send(XCB_BUTTON_PRESS, x1, 0);
    send(XCB_MOTION_NOTIFY, (x1 + x2) / 2, XCB_BUTTON_MASK_1);
    send(XCB_MOTION_NOTIFY, x2, XCB_BUTTON_MASK_1);
    send(XCB_BUTTON_RELEASE, x2, XCB_BUTTON_MASK_1);
    xcb_flush(c);
}

// A key typed wherever the server sends the keyboard's keys now.
inline void typeKeyToFocus(xcb_keysym_t keysym, uint16_t modifiers = 0) { typeKey(inputFocus(), keysym, modifiers); }

namespace keys {
constexpr xcb_keysym_t returnKey = 0xff0d, escape = 0xff1b, f10 = 0xffc7;
constexpr uint16_t control = XCB_MOD_MASK_CONTROL, shift = XCB_MOD_MASK_SHIFT, alt = XCB_MOD_MASK_1;
}  // namespace keys

}  // namespace rigmere::xserver
