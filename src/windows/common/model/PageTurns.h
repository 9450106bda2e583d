#pragma once
#include <cstdint>

namespace rigmere {

// The pages a window has shown, counted, so that a read that ends may tell
// whether the user has opened another page since they asked for it. A
// result turns the page only for a user still where they asked; one who
// went elsewhere meanwhile keeps that page, and the result waits on its own.
class PageTurns {
public:
    // When a read is asked: the count it is later held against.
    struct Asked {
        uint64_t turns = 0;
    };

    void turned() { ++turns_; }
    Asked asked() const { return {turns_}; }
    bool stayedSince(Asked asked) const { return asked.turns == turns_; }

private:
    uint64_t turns_ = 0;
};

}  // namespace rigmere
