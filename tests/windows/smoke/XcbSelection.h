#pragma once
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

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

}  // namespace rigmere::xserver
