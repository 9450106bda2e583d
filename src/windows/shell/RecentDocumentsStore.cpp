#include "windows/shell/RecentDocumentsStore.h"

#include <QFile>
#include <QSettings>

#include "windows/shell/model/RecentDocuments.h"

namespace rigmere::shell {

namespace {

const QString key = QStringLiteral("recentDocuments");

}  // namespace

RecentDocumentsStore::RecentDocumentsStore(const QString& settingsFile)
    : settings_(settingsFile.isEmpty() ? std::make_unique<QSettings>()
                                       : std::make_unique<QSettings>(settingsFile, QSettings::IniFormat)) {}

RecentDocumentsStore::~RecentDocumentsStore() = default;

std::vector<std::string> RecentDocumentsStore::list() const {
    std::vector<std::string> paths;
    for (const QString& path : settings_->value(key).toStringList())
        if (!path.isEmpty()) paths.push_back(QFile::encodeName(path).toStdString());
    return paths;
}

void RecentDocumentsStore::note(const std::string& path) {
    QStringList stored;
    for (const std::string& entry : RecentDocuments::noting(list(), path))
        stored << QFile::decodeName(QByteArray::fromStdString(entry));
    settings_->setValue(key, stored);
    settings_->sync();
}

}  // namespace rigmere::shell
