#pragma once
#include <QString>
#include <memory>
#include <string>
#include <vector>

class QSettings;

namespace rigmere::shell {

// The documents opened lately, kept in the application's settings so that a
// new start lists them.
class RecentDocumentsStore {
public:
    // An empty file name means the user's settings of the application;
    // tests name a file of their own.
    explicit RecentDocumentsStore(const QString& settingsFile = {});
    ~RecentDocumentsStore();

    // Most recent first, as stored (vanished files included).
    std::vector<std::string> list() const;
    // Puts `path` first.
    void note(const std::string& path);

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace rigmere::shell
