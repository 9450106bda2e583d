#include "windows/shell/RecentDocumentsStore.h"

#include <QFile>
#include <QSettings>
#include <QVariantList>

#include "windows/shell/model/RecentDocuments.h"

namespace rigmere::shell {

namespace {

const QString key = QStringLiteral("recentDocuments");

// A path as the settings keep it: as text while its bytes are UTF-8 (so the
// file reads as it always has), else as its own bytes. As text, a name that
// is not UTF-8 would come back with U+FFFD in place of its bytes and name a
// file that is not there.
QVariant storedEntry(const std::string& path) {
    const QByteArray bytes = QByteArray::fromStdString(path);
    const QString text = QFile::decodeName(bytes);
    if (QFile::encodeName(text) == bytes) return text;
    return bytes;
}

std::string pathOf(const QVariant& entry) {
    if (entry.typeId() == QMetaType::QByteArray) return entry.toByteArray().toStdString();
    return QFile::encodeName(entry.toString()).toStdString();
}

// The stored entries, whichever way the settings read them back: a list, or
// one entry alone (a list of one is written as that entry).
QVariantList entriesOf(const QVariant& value) {
    const int type = value.typeId();
    if (type == QMetaType::QVariantList || type == QMetaType::QStringList) return value.toList();
    if (!value.isValid()) return {};
    return {value};
}

}  // namespace

RecentDocumentsStore::RecentDocumentsStore(const QString& settingsFile)
    : settings_(settingsFile.isEmpty() ? std::make_unique<QSettings>()
                                       : std::make_unique<QSettings>(settingsFile, QSettings::IniFormat)) {}

RecentDocumentsStore::~RecentDocumentsStore() = default;

std::vector<std::string> RecentDocumentsStore::list() const {
    std::vector<std::string> paths;
    for (const QVariant& entry : entriesOf(settings_->value(key)))
        if (std::string path = pathOf(entry); !path.empty()) paths.push_back(std::move(path));
    return paths;
}

void RecentDocumentsStore::note(const std::string& path) {
    QVariantList stored;
    for (const std::string& entry : RecentDocuments::noting(list(), path)) stored << storedEntry(entry);
    settings_->setValue(key, stored);
    settings_->sync();
}

}  // namespace rigmere::shell
