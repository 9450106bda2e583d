#pragma once
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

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

}  // namespace rigmere::xserver
