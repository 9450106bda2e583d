#pragma once
#include <poll.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "XcbSelection.h"

// A clipboard manager of the desktop's kind, as another client of the X
// server: it owns the CLIPBOARD_MANAGER selection, and when a program that
// is ending asks it to save the clipboard (SAVE_TARGETS), it takes the
// clipboard's text from that program and keeps it, so it can still be
// pasted after the program has gone. It runs on a thread of its own with a
// connection of its own while the test works the program.
namespace rigmere::xserver {

class ClipboardManager {
public:
    ClipboardManager() : c_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(c_)) return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        window_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        manager_ = atom("CLIPBOARD_MANAGER");
        xcb_set_selection_owner(c_, window_, manager_, XCB_CURRENT_TIME);
        xcb_flush(c_);
        thread_ = std::thread([this] { serve(); });
    }
    ~ClipboardManager() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (window_) xcb_destroy_window(c_, window_);
        xcb_disconnect(c_);
    }
    ClipboardManager(const ClipboardManager&) = delete;
    ClipboardManager& operator=(const ClipboardManager&) = delete;

    bool connected() const { return !xcb_connection_has_error(c_); }

    // Whether a program asked it to save its clipboard, and the text it kept.
    bool asked() const { return asked_; }
    // Runs on the manager's thread when a program asks it to save its
    // clipboard, before it takes the text.
    void whenAsked(std::function<void()> run) {
        std::lock_guard lock(mutex_);
        whenAsked_ = std::move(run);
    }
    std::optional<std::string> saved() const {
        std::lock_guard lock(mutex_);
        return saved_;
    }

private:
    xcb_atom_t atom(const char* name) { return xcbAtom(c_, name); }

    xcb_generic_event_t* nextEvent() {
        while (!stop_) {
            if (xcb_generic_event_t* event = xcb_poll_for_event(c_)) return event;
            if (xcb_connection_has_error(c_)) return nullptr;
            pollfd ready{xcb_get_file_descriptor(c_), POLLIN, 0};
            ::poll(&ready, 1, 50);
        }
        return nullptr;
    }

    void serve() {
        while (xcb_generic_event_t* event = nextEvent()) {
            if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
                const auto request = *reinterpret_cast<xcb_selection_request_event_t*>(event);
                if (request.selection == manager_ && request.target == atom("SAVE_TARGETS")) save(request);
            }
            std::free(event);
        }
    }

    // Takes the clipboard's text from its owner, then tells the program that
    // asked that it is kept.
    void save(const xcb_selection_request_event_t& request) {
        asked_ = true;
        std::function<void()> first;
        {
            std::lock_guard lock(mutex_);
            first = whenAsked_;
        }
        if (first) first();
        const xcb_atom_t text = atom("UTF8_STRING"), into = atom("RIGMERE_TEST_SAVED");
        xcb_convert_selection(c_, window_, atom("CLIPBOARD"), text, into, XCB_CURRENT_TIME);
        xcb_flush(c_);
        bool took = false;
        while (xcb_generic_event_t* event = nextEvent()) {
            const bool notified = (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
            if (notified && reinterpret_cast<xcb_selection_notify_event_t*>(event)->property == into) {
                xcb_get_property_reply_t* reply = xcb_get_property_reply(
                    c_, xcb_get_property(c_, 1, window_, into, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20), nullptr);
                if (reply) {
                    std::lock_guard lock(mutex_);
                    saved_.emplace(static_cast<const char*>(xcb_get_property_value(reply)),
                                   size_t(xcb_get_property_value_length(reply)));
                    took = true;
                }
                std::free(reply);
            }
            std::free(event);
            if (notified) break;
        }
        notifySelection(c_, request, took ? request.property : xcb_atom_t(XCB_NONE));
    }

    xcb_connection_t* c_;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t manager_ = XCB_NONE;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> asked_ = false;
    mutable std::mutex mutex_;
    std::optional<std::string> saved_;
    std::function<void()> whenAsked_;
    std::thread thread_;
};

}  // namespace rigmere::xserver
