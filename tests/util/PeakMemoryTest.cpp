// The memory measure the readers' limits are checked with: it must count what
// the work takes, whatever the process held and freed before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "../fixtures/PeakMemory.h"

namespace rigmere {
namespace {

constexpr int64_t peakMiB = memorytest::MiB;

// Takes `bytes` and writes every page of them, so that they are resident.
void takeResident(int64_t bytes) {
    if (bytes == 0) return;
    std::unique_ptr<char[]> block(new char[static_cast<size_t>(bytes)]);
    std::memset(block.get(), 1, static_cast<size_t>(bytes));
    // Keeps the compiler from leaving out an allocation nobody reads.
    asm volatile("" : : "r"(block.get()) : "memory");
}

// Leaves about `bytes` freed but still resident in the heap, as earlier
// cases of a test program leave it: small blocks freed between some still
// held, so the heap cannot shrink. The held blocks are returned.
std::vector<std::unique_ptr<char[]>> leaveFreedHeap(int64_t bytes) {
    std::vector<std::unique_ptr<char[]>> blocks, held;
    const size_t block = 4096;
    for (int64_t taken = 0; taken < bytes; taken += static_cast<int64_t>(block)) {
        blocks.emplace_back(new char[block]);
        std::memset(blocks.back().get(), 1, block);
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i % 64 == 63) held.push_back(std::move(blocks[i]));
    }
    return held;
}

TEST(PeakMemory, CountsTheWorkAloneWhateverTheProcessHeldBefore) {
    struct Case {
        const char* what;
        int64_t freedBefore;
        int64_t work;
    };
    const Case cases[] = {
        {"no work, fresh heap", 0, 0},
        {"no work after 48 MiB freed", 48 * peakMiB, 0},
        {"8 MiB after 48 MiB freed", 48 * peakMiB, 8 * peakMiB},
        {"64 MiB after 16 MiB freed", 16 * peakMiB, 64 * peakMiB},
    };
    for (const auto how : {memorytest::PeakReset::InPlace, memorytest::PeakReset::FreshChild}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (how == memorytest::PeakReset::InPlace ? ", in place" : ", fresh child"));
            auto held = leaveFreedHeap(c.freedBefore);
            auto peak = memorytest::peakBytes([&] { takeResident(c.work); }, how);
            ASSERT_TRUE(peak);
            // The kernel sums a process's resident pages lazily: its counts
            // may be off by some pages either way.
            EXPECT_NEAR(static_cast<double>(*peak), static_cast<double>(c.work), static_cast<double>(peakMiB));
        }
    }
}

TEST(PeakMemory, WorkThatEndsItsProcessGivesNoFigure) {
    for (const auto how : {memorytest::PeakReset::InPlace, memorytest::PeakReset::FreshChild}) {
        EXPECT_FALSE(memorytest::peakBytes([] { std::_Exit(3); }, how));
    }
}

}  // namespace
}  // namespace rigmere
