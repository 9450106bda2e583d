/*
 * Checks the helpers that read number lists, write them back in short form, name VLANs for display
 * and mask secrets in configuration lines. Most tests walk a table of inputs and expected results
 * and print the input when a case fails. A refused list comes back as an empty result, while
 * masking returns the new line together with the number of secrets replaced. The tests share only
 * the bullet constant, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>
#include "../fixtures/CpuTime.h"

#include "switches/SwitchWords.h"

using namespace rigmere;
using Numbers = std::vector<int64_t>;

namespace {
// The same four bullets stand for a secret of any length, so the masked line doesn't give the
// length away.
const std::string kBullets = "\u2022\u2022\u2022\u2022";
}

// Results come back sorted and without duplicates: "5,3,3" gives 3, 5. A minus before the first
// digit is a sign, between two numbers it makes a range. Empty items are skipped, as in "1,,2" and
// "+4,".
TEST(SwitchWordsList, ReadsListsInNetgearForm) {
    struct Case {
        const char* text;
        Numbers expected;
    } cases[] = {
        {"1-3,5", {1, 2, 3, 5}},   {"10, 20 - 22", {10, 20, 21, 22}}, {"5,3,3", {3, 5}},
        {"1,,2", {1, 2}},          {"7", {7}},                        {"-5", {-5}},
        {"+4,", {4}},              {"\t8-9\t", {8, 9}},               {"3-3", {3}},
        {"1-5,2-3", {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        auto got = SwitchWords::list(c.text);
        // Must be an ASSERT, because the next line dereferences the result.
        ASSERT_TRUE(got) << c.text;
        EXPECT_EQ(*got, c.expected) << c.text;
    }
    // The largest size accepted; one number more, "1-4097", is refused in the next test.
    EXPECT_EQ(SwitchWords::list("1-4096")->size(), 4096u);
}

TEST(SwitchWordsList, RefusesWhatIsNoList) {
    // "1, ,2" is refused although "1,,2" is read, because an item holding only a blank is not an
    // empty one. The last two cases guard against overflow: one number is just past the int64_t
    // maximum, and the other range has a length that int64_t can't hold.
    for (const char* text : {"1-4097", "3-1", "1-3-5", "trunk", "", ",", "1, ,2", "1-", "--", "1-99999999",
                             "0x10", "9223372036854775808", "-9223372036854775808-9223372036854775807"})
        EXPECT_FALSE(SwitchWords::list(text)) << text;
}

TEST(SwitchWordsList, ManyRangesStayBoundedAndFast) {
    // Overlapping ranges repeated many times cost their length, not their expansion.
    std::string repeated;
    // Expanding each range in turn would produce 50000 * 4096 = 204,800,000 numbers, though only
    // 4096 differ.
    for (int i = 0; i < 50000; ++i) repeated += "1-4096,";
    const auto start = cputime::now();
    auto same = SwitchWords::list(repeated);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->size(), 4096u);
    // Disjoint ranges that would name more numbers than a VLAN list can hold are no list.
    std::string disjoint;
    // Each range names exactly 4096 numbers and would pass alone, so the refusal has to come from
    // the total, which the second range already takes to 8192.
    for (int i = 0; i < 50000; ++i) disjoint += std::to_string(i * 4096) + "-" + std::to_string(i * 4096 + 4095) + ",";
    EXPECT_FALSE(SwitchWords::list(disjoint));
    EXPECT_LT(cputime::now() - start, std::chrono::seconds(30));
}

TEST(SwitchWordsRanges, WritesShortForm) {
    EXPECT_EQ(SwitchWords::ranges({}), "");
    EXPECT_EQ(SwitchWords::ranges({5}), "5");
    // A run of two is written out; the dash starts at three.
    EXPECT_EQ(SwitchWords::ranges({1, 2}), "1, 2");
    EXPECT_EQ(SwitchWords::ranges({1, 2, 3}), "1-3");
    // Input may be unsorted and hold duplicates: sorted it is 1, 2, 2, 3, 7, 9, 10, 11.
    EXPECT_EQ(SwitchWords::ranges({11, 9, 10, 7, 3, 1, 2, 2}), "1-3, 7, 9-11");
    EXPECT_EQ(SwitchWords::ranges({-2, -1, 0, 4}), "-2-0, 4");
}

TEST(SwitchWordsVlan, NamesVLANsForDisplay) {
    SwitchConfig config;
    config.vlans = {SwitchVLAN{}, SwitchVLAN{}, SwitchVLAN{}};
    config.vlans[0].id = 10;
    config.vlans[0].name = "Dante";
    config.vlans[1].id = 11;
    // A name that merely repeats the number is not shown twice.
    config.vlans[1].name = "11";
    config.vlans[2].id = 12;
    EXPECT_EQ(SwitchWords::vlan(10, config), "10 Dante");
    EXPECT_EQ(SwitchWords::vlan(11, config), "11");
    EXPECT_EQ(SwitchWords::vlan(12, config), "12");
    // A VLAN the configuration doesn't hold still gets its number.
    EXPECT_EQ(SwitchWords::vlan(13, config), "13");
}

// Keywords match in either case and keep their spelling, and "encrypted" stays because the secret
// is the word after it. A quoted secret goes whole, quotes included. Without a keyword, a
// hexadecimal run is masked from 16 digits on: 15 stay, and so does a run joined to a preceding
// "x".
TEST(SwitchWordsMasked, MasksEachKindOfSecretOnce) {
    struct Case {
        const char* line;
        std::string expected;
        int64_t count;
    } cases[] = {
        {"username admin password s3cret level 15", "username admin password " + kBullets + " level 15", 1},
        {"username admin password encrypted abc123 level 1", "username admin password encrypted " + kBullets + " level 1", 1},
        {"USERNAME x PASSWORD Hunter2", "USERNAME x PASSWORD " + kBullets, 1},
        {"snmp-server user u1 g1 auth-sha-key Abc123xyz priv-aes128-key Def456uvw",
         "snmp-server user u1 g1 auth-sha-key " + kBullets + " priv-aes128-key " + kBullets, 2},
        {"snmp-server community \"my public\" ro", "snmp-server community " + kBullets + " ro", 1},
        {"snmp-server community private rw", "snmp-server community " + kBullets + " rw", 1},
        {"radius-server key Radius99", "radius-server key " + kBullets, 1},
        {"tacacs-server key encrypted Tacacs77", "tacacs-server key encrypted " + kBullets, 1},
        {"wpa passphrase LetMeIn!", "wpa passphrase " + kBullets, 1},
        {"enable secret $1$abcd$efghijkl", "enable secret " + kBullets, 1},
        {"hash $5$saltsalt$Zm9vYmFy rest", "hash " + kBullets + " rest", 1},
        {"token encrypted QUJDREVGR0g=!tail", "token encrypted " + kBullets + "!tail", 1},
        {"crypto 0123456789abcdef0123", "crypto " + kBullets, 1},
        {"crypto 0123456789abcdef next", "crypto " + kBullets + " next", 1},
        {"crypto 0123456789abcde", "crypto 0123456789abcde", 0},
        {"crypto x0123456789abcdef0123", "crypto x0123456789abcdef0123", 0},
        {"interface 1/0/3", "interface 1/0/3", 0},
        // The key id and digest name stay; the secret after them goes.
        {"ntp authentication-key 1 md5 NtpSecret9", "ntp authentication-key 1 md5 " + kBullets, 1},
        {"ip ospf message-digest-key 7 MD5 OspfSecret", "ip ospf message-digest-key 7 MD5 " + kBullets, 1},
        {"ntp authentication-key 2 sha256 ShaSecret8", "ntp authentication-key 2 sha256 " + kBullets, 1},
    };
    for (const auto& c : cases) {
        auto result = SwitchWords::masked(c.line);
        EXPECT_EQ(result.line, c.expected) << c.line;
        EXPECT_EQ(result.count, c.count) << c.line;
    }
}

// On the second pass the bullets stand where the secret was, after the same keyword; they must not
// be counted as another secret.
TEST(SwitchWordsMasked, MaskingTwiceChangesNothing) {
    for (const char* line : {"username a password p level 1", "snmp-server community \"a b\" ro",
                             "key 1 md5 xyz", "x 0123456789ABCDEF0123456789"}) {
        auto once = SwitchWords::masked(line);
        auto twice = SwitchWords::masked(once.line);
        EXPECT_EQ(twice.line, once.line) << line;
        EXPECT_EQ(twice.count, 0) << line;
    }
}

TEST(SwitchWordsMasked, HexRunAtEndOfLineBeforeLineFeed) {
    // A run that ends a line is masked whether or not a line feed follows.
    EXPECT_EQ(SwitchWords::masked("k 0123456789abcdef\n").line, "k " + kBullets + "\n");
    // The em space is three bytes in UTF-8. It has to end the word before the run, unlike the "x"
    // in the table above, and come through intact.
    EXPECT_EQ(SwitchWords::masked("k\u20030123456789abcdef").line, "k\u2003" + kBullets);
}
