#include "windows/common/AppCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
#include <utility>
#include <vector>

namespace rigmere::AppCursor {

namespace {

struct Held {
    Token token;
    Qt::CursorShape shape;
};

// The cursors held, the latest last. While any is held the platform's
// stack holds exactly one of ours, changed to the latest.
std::vector<Held>& held() {
    static std::vector<Held> list;
    return list;
}

}  // namespace

Token show(Qt::CursorShape shape) {
    static Token next = 0;
    const Token token = ++next;
    if (held().empty())
        QGuiApplication::setOverrideCursor(QCursor(shape));
    else
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    held().push_back({token, shape});
    return token;
}

void takeBack(Token token) {
    auto& list = held();
    const auto it = std::find_if(list.begin(), list.end(), [token](const Held& h) { return h.token == token; });
    if (it == list.end()) return;
    list.erase(it);
    if (list.empty())
        QGuiApplication::restoreOverrideCursor();
    else
        QGuiApplication::changeOverrideCursor(QCursor(list.back().shape));
}

}  // namespace rigmere::AppCursor
