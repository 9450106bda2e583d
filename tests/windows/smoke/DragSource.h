#pragma once
#include <gtest/gtest.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QUrl>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "XcbSelection.h"

// Another program dragging files onto a window: a client of the X server
// with a connection and a window of its own, speaking the source side
// of the X drag-and-drop protocol (XDND) as a file manager does. The target
// takes the drop exactly as it takes one from any program: it answers the
// positions, asks for the dropped list through the selection and says when
// it has finished with it.
namespace rigmere::xserver {

class DragSource {
public:
    // What the target said.
    struct Outcome {
        bool accepted = false;  // a position it would take the drop at
        bool finished = false;  // it took the drop and said it was done with it
    };

    DragSource() : c_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(c_)) return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        root_ = screen->root;
        window_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_flush(c_);
    }
    ~DragSource() {
        if (window_) xcb_destroy_window(c_, window_);
        xcb_disconnect(c_);
    }
    DragSource(const DragSource&) = delete;
    DragSource& operator=(const DragSource&) = delete;

    bool connected() const { return !xcb_connection_has_error(c_); }

    // Drags the files and folders at `paths` over `target`, a top-level
    // window, down its middle line from its top until it would take them,
    // and drops them there. Refused everywhere, the drag leaves the window
    // as a drag let go over a place that refuses it does. `alive` tells
    // whether the target's program still runs, so a crash is not waited for.
    Outcome drop(xcb_window_t target, const std::vector<std::string>& paths, std::function<bool()> alive) {
        return dragOver(target, paths, std::move(alive), std::nullopt, false);
    }

    // The same drag held at one place, `at` in the window's own pixels, and
    // let go there: taken or refused at that place alone. It offers the
    // files' addresses as text too, as the desktops' file managers do, so a
    // place that takes text could take them.
    Outcome dropAt(xcb_window_t target, std::pair<int, int> at, const std::vector<std::string>& paths,
                   std::function<bool()> alive) {
        return dragOver(target, paths, std::move(alive), at, true);
    }

private:
    Outcome dragOver(xcb_window_t target, const std::vector<std::string>& paths, std::function<bool()> alive,
                     std::optional<std::pair<int, int>> at, bool asText) {
        Outcome outcome;
        alive_ = std::move(alive);
        uriList_.clear();
        for (const std::string& path : paths)
            uriList_ += QUrl::fromLocalFile(QString::fromStdString(path)).toEncoded().toStdString() + "\r\n";
        asText_ = asText;
        const xcb_atom_t uriType = atom("text/uri-list");
        const xcb_atom_t textTypes[2] = {asText ? atom("text/plain;charset=utf-8") : xcb_atom_t(XCB_NONE),
                                         asText ? atom("text/plain") : xcb_atom_t(XCB_NONE)};
        xcb_set_selection_owner(c_, window_, atom("XdndSelection"), XCB_CURRENT_TIME);

        const auto frame = geometryOnRoot(target);
        if (!frame) {
            ADD_FAILURE() << "no such window";
            return outcome;
        }
        std::vector<std::pair<int, int>> places;
        if (at) {
            places.push_back({frame->x + at->first, frame->y + at->second});
        } else {
            for (int y = frame->y + step / 2; y < frame->y + frame->height; y += step)
                places.push_back({frame->x + frame->width / 2, y});
        }
        send(target, "XdndEnter", {window_, uint32_t(version) << 24, uriType, textTypes[0], textTypes[1]});
        for (size_t i = 0; i < places.size() && !outcome.accepted; ++i) {
            const auto [x, y] = places[i];
            send(target, "XdndPosition",
                 {window_, 0, uint32_t(x) << 16 | uint32_t(y), XCB_CURRENT_TIME, atom("XdndActionCopy")});
            const auto status = awaitMessage("XdndStatus");
            if (!status) return outcome;
            outcome.accepted = status->data.data32[1] & 1;
        }
        if (!outcome.accepted) {
            send(target, "XdndLeave", {window_, 0, 0, 0, 0});
            return outcome;
        }
        send(target, "XdndDrop", {window_, 0, XCB_CURRENT_TIME, 0, 0});
        if (const auto finished = awaitMessage("XdndFinished")) outcome.finished = finished->data.data32[1] & 1;
        return outcome;
    }

    static constexpr uint32_t version = 5;
    static constexpr int step = 16;  // pixels between the positions tried

    struct Frame {
        int x, y, width, height;
    };

    xcb_atom_t atom(const char* name) { return xcbAtom(c_, name); }

    std::optional<Frame> geometryOnRoot(xcb_window_t window) {
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr);
        xcb_translate_coordinates_reply_t* onRoot =
            xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, window, root_, 0, 0), nullptr);
        std::optional<Frame> frame;
        if (geometry && onRoot) frame = Frame{onRoot->dst_x, onRoot->dst_y, geometry->width, geometry->height};
        std::free(geometry);
        std::free(onRoot);
        return frame;
    }

    void send(xcb_window_t target, const char* type, std::initializer_list<uint32_t> data) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = target;
        message.type = atom(type);
        int i = 0;
        for (const uint32_t value : data) message.data.data32[i++] = value;
        xcb_send_event(c_, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(c_);
    }

    // The target asks for the dropped list: it is written on its window and
    // the target told where.
    void answer(const xcb_selection_request_event_t& request) {
        const xcb_atom_t property = request.property != XCB_NONE ? request.property : request.target;
        const bool text = asText_ && (request.target == atom("text/plain;charset=utf-8") ||
                                      request.target == atom("text/plain"));
        if (request.target != atom("text/uri-list") && !text) {
            notifySelection(c_, request, XCB_NONE);
            return;
        }
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, request.requestor, property, request.target, 8,
                            uint32_t(uriList_.size()), uriList_.data());
        notifySelection(c_, request, property);
    }

    // Waits for the target's message of `type`, answering its requests for
    // the data meanwhile. The deadline is only for a target that died.
    std::optional<xcb_client_message_event_t> awaitMessage(const char* type) {
        const xcb_atom_t wanted = atom(type);
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && alive_()) {
            xcb_generic_event_t* event = xcb_poll_for_event(c_);
            if (!event) {
                if (xcb_connection_has_error(c_)) break;
                pollfd ready{xcb_get_file_descriptor(c_), POLLIN, 0};
                ::poll(&ready, 1, 100);
                continue;
            }
            std::optional<xcb_client_message_event_t> found;
            switch (event->response_type & 0x7f) {
                case XCB_SELECTION_REQUEST: answer(*reinterpret_cast<xcb_selection_request_event_t*>(event)); break;
                case XCB_CLIENT_MESSAGE: {
                    const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                    if (message->type == wanted) found = *message;
                    break;
                }
                default: break;
            }
            std::free(event);
            if (found) return found;
        }
        ADD_FAILURE() << "the target never sent " << type << (alive_() ? "" : ": its program ended");
        return std::nullopt;
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = XCB_NONE;
    xcb_window_t window_ = XCB_NONE;
    std::string uriList_;
    bool asText_ = false;
    std::function<bool()> alive_;
};

}  // namespace rigmere::xserver
