/*
 * Checks how a path is split into name and folder and shortened against the home folder, then how
 * the recent list is ordered, capped and filtered. It works on strings alone, with a predicate
 * standing for the disk.
 */
#include "windows/shell/model/PathText.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "windows/shell/model/RecentDocuments.h"

using namespace rigmere::shell;

TEST(PathText, NamesFoldersAndHome) {
    struct Case {
        const char* path;
        const char* name;
        const char* folder;
    };
    // A trailing slash is dropped before the split, so /home/sam/rig/ gives rig in /home/sam,
    // while the root is both its own name and folder.
    const Case cases[] = {
        {"/home/sam/show.xml", "show.xml", "/home/sam"},
        {"/home/sam/rig/", "rig", "/home/sam"},
        {"/show.xml", "show.xml", "/"},
        {"show.xml", "show.xml", ""},
        {"/", "/", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PathText::lastComponent(c.path), c.name);
        EXPECT_EQ(PathText::folderOf(c.path), c.folder);
    }
    EXPECT_EQ(PathText::abbreviatingHome("/home/sam/shows", "/home/sam"), "~/shows");
    EXPECT_EQ(PathText::abbreviatingHome("/home/sam", "/home/sam/"), "~");
    // Home must match whole components, not just a prefix.
    EXPECT_EQ(PathText::abbreviatingHome("/home/samuel/shows", "/home/sam"), "/home/samuel/shows");
    EXPECT_EQ(PathText::abbreviatingHome("/srv/x", ""), "/srv/x");
    EXPECT_EQ(PathText::abbreviatingHome("/srv/x", "/"), "/srv/x");
}

TEST(RecentDocuments, NewestFirstOnceAndCapped) {
    std::vector<std::string> list;
    // Twelve notings overflow the list, so /f0 and /f1 fall off the end.
    for (int i = 0; i < 12; ++i) list = RecentDocuments::noting(list, "/f" + std::to_string(i));
    ASSERT_EQ(list.size(), RecentDocuments::capacity);
    EXPECT_EQ(list.front(), "/f11");
    EXPECT_EQ(list.back(), "/f2");

    list = RecentDocuments::noting(list, "/f5");
    EXPECT_EQ(list.front(), "/f5");
    EXPECT_EQ(std::count(list.begin(), list.end(), "/f5"), 1);
    EXPECT_EQ(list.size(), RecentDocuments::capacity);

    // The two refused paths are the first two, so /f10 moves to the front.
    const auto kept = RecentDocuments::existing(list, [](const std::string& p) { return p != "/f5" && p != "/f11"; });
    EXPECT_EQ(kept.size(), list.size() - 2);
    EXPECT_EQ(kept.front(), "/f10");
}
