#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "windows/shell/RecentDocumentsStore.h"

using rigmere::shell::RecentDocumentsStore;

// The recent documents keep each path's own bytes: a file whose name is
// not UTF-8 comes back from the settings as the file it is, so a new start
// still finds it and lists it.
TEST(RecentDocumentsStore, KeepsEachPathsOwnBytesAcrossStarts) {
    const std::string notUtf8 = "/shows/set\xFF"
                                "list.xml";
    const std::string cutShort = "/shows/\xC3(.ses";
    const struct {
        const char* what;
        std::vector<std::string> noted;  // oldest first
    } cases[] = {
        {"one name that is not UTF-8", {notUtf8}},
        {"names of both kinds", {"/shows/B\u00FChne.xml", notUtf8, cutShort, "/shows/tour.ses"}},
        {"UTF-8 names alone", {"/shows/a.xml", "/shows/B\u00FChne.xml"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("settings.ini"));
        {
            RecentDocumentsStore store(settings);
            for (const std::string& path : c.noted) store.note(path);
        }
        const std::vector<std::string> expected(c.noted.rbegin(), c.noted.rend());
        EXPECT_EQ(RecentDocumentsStore(settings).list(), expected);
    }
}

// A list an earlier start wrote, as text, reads as it was written, and a
// path noted now goes in front of it.
TEST(RecentDocumentsStore, ReadsTheListEarlierStartsWrote) {
    const struct {
        const char* what;
        QStringList written;
        std::vector<std::string> read;
    } cases[] = {
        {"two paths", {QStringLiteral("/shows/B\u00FChne.xml"), QStringLiteral("/shows/a, b.ses")},
         {"/shows/B\u00FChne.xml", "/shows/a, b.ses"}},
        {"one path", {QStringLiteral("/shows/a.xml")}, {"/shows/a.xml"}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("settings.ini"));
        {
            QSettings earlier(settings, QSettings::IniFormat);
            earlier.setValue(QStringLiteral("recentDocuments"), c.written);
        }
        RecentDocumentsStore store(settings);
        EXPECT_EQ(store.list(), c.read);
        const std::string added = "/shows/\xFE"
                                  "new.xml";
        store.note(added);
        std::vector<std::string> now{added};
        now.insert(now.end(), c.read.begin(), c.read.end());
        EXPECT_EQ(RecentDocumentsStore(settings).list(), now);
    }
}
