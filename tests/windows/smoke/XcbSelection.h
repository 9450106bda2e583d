#pragma once
#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

// What the smoke tests' own X clients (a drag source, a clipboard manager)
// need of the protocol's atoms and selections.
namespace rigmere::xserver {

// The atom the X server knows by `name`, made if it has none yet; none on a
// broken connection.
inline xcb_atom_t xcbAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// Tells the client that asked for a selection where its answer stands:
// `property` on its window, or none when it was refused.
inline void notifySelection(xcb_connection_t* connection, const xcb_selection_request_event_t& request,
                            xcb_atom_t property) {
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    xcb_flush(connection);
}

// The text a selection (PRIMARY, CLIPBOARD) holds, asked of its owner as a
// program that pastes it asks (xclip -o -selection primary): on a
// connection of its own, so its owner may be this very process, answering
// from its event loop while this waits on another thread. Nothing when the
// owner refuses or does not answer within `patience`.
inline std::optional<std::string> selectionText(const char* selection,
                                                std::chrono::milliseconds patience = std::chrono::seconds(10)) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    std::optional<std::string> text;
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return text;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t into = xcbAtom(c, "RIGMERE_TEST_PASTED");
    xcb_convert_selection(c, window, xcbAtom(c, selection), xcbAtom(c, "UTF8_STRING"), into, XCB_CURRENT_TIME);
    xcb_flush(c);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    bool answered = false;
    while (!answered && std::chrono::steady_clock::now() < deadline && !xcb_connection_has_error(c)) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            pollfd ready{xcb_get_file_descriptor(c), POLLIN, 0};
            ::poll(&ready, 1, 50);
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY) {
            answered = true;
            if (reinterpret_cast<xcb_selection_notify_event_t*>(event)->property == into) {
                xcb_get_property_reply_t* reply = xcb_get_property_reply(
                    c, xcb_get_property(c, 1, window, into, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20), nullptr);
                if (reply)
                    text.emplace(static_cast<const char*>(xcb_get_property_value(reply)),
                                 size_t(xcb_get_property_value_length(reply)));
                std::free(reply);
            }
        }
        std::free(event);
    }
    xcb_destroy_window(c, window);
    xcb_disconnect(c);
    return text;
}

}  // namespace rigmere::xserver
