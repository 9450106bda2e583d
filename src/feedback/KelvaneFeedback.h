#pragma once
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

class QSettings;

namespace rigmere::KelvaneFeedback {

// What the host application tells the feedback client about itself. The
// closures are asked on the main thread, each time their value is needed.
struct Config {
    using Text = std::function<std::optional<std::string>()>;

    // The application's identifier at the feedback service; it also names
    // its draft file and its outbox folders.
    std::string app;
    // The application's name as people read it.
    std::string appName;
    // Where the feedback service is; an https address without a path.
    QUrl server = defaultServer();
    // The host application's own sign-in token; a non-empty answer is sent
    // as a bearer token.
    Text accessToken;
    // The end of the application's log, offered with a report.
    Text logTail;
    // A suggestion for the form's "where in the app" field.
    Text whereText;
    // Asked before a window is photographed for the form; absent allows it.
    std::function<bool()> allowsScreenshot;

    Config(std::string app, std::string appName, QUrl server = defaultServer(), Text accessToken = {},
           Text logTail = {}, Text whereText = {}, std::function<bool()> allowsScreenshot = {})
        : app(std::move(app)),
          appName(std::move(appName)),
          server(std::move(server)),
          accessToken(std::move(accessToken)),
          logTail(std::move(logTail)),
          whereText(std::move(whereText)),
          allowsScreenshot(std::move(allowsScreenshot)) {}

    // A reserved name that never resolves: until an address is set, every
    // report stays queued.
    static QUrl defaultServer();
    // The address set under "Feedback/server" in `settings`, else the
    // default.
    static QUrl configuredServer(const QSettings& settings);
    // This program's own: app "rigmere", name "Rigmere", the server set in
    // the application's settings (`[Feedback] server=` in Rigmere.conf),
    // no sign-in token, no log. The window layer adds `whereText` (the main
    // window's title), which only it can know.
    static Config rigmere();
};

// How long the resend loop sleeps between two flushes of the outbox.
inline constexpr std::chrono::seconds resendInterval{900};

// Starts the resend loop: a flush of the outbox as soon as the event loop
// is free, then one `resendInterval` after each flush has ended, each with
// the standard store as it is then. Only the first call in a process has an
// effect; the loop runs as long as the process.
void start(const Config& config);

}  // namespace rigmere::KelvaneFeedback
