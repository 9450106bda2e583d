/*
 * Wraps a vector of pointers so that it reads like a const vector of the items themselves. The
 * iterator walks the pointers and dereferences twice, and so hands out the item, never the
 * pointer. Copying a list copies pointers only, and both copies then refer to the same items.
 */
#pragma once
#include <cstddef>
#include <iterator>
#include <vector>

namespace rigmere {

// A list of items held elsewhere, read as references: an index orders and
// groups what the model holds without copying any of it. Valid while the
// items' owner lives and does not move them.
template <typename T>
class RefList {
public:
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        Iterator() = default;
        // Wraps a position in the pointer vector, so push_back or reserve on the list can
        // invalidate it as with any vector iterator.
        explicit Iterator(typename std::vector<const T*>::const_iterator at) : at_(at) {}
        const T& operator*() const { return **at_; }
        const T* operator->() const { return *at_; }
        const T& operator[](difference_type n) const { return *at_[n]; }
        Iterator& operator++() { ++at_; return *this; }
        Iterator operator++(int) { Iterator was = *this; ++at_; return was; }
        Iterator& operator--() { --at_; return *this; }
        Iterator operator--(int) { Iterator was = *this; --at_; return was; }
        Iterator& operator+=(difference_type n) { at_ += n; return *this; }
        Iterator& operator-=(difference_type n) { at_ -= n; return *this; }
        friend Iterator operator+(Iterator i, difference_type n) { return i += n; }
        friend Iterator operator+(difference_type n, Iterator i) { return i += n; }
        friend Iterator operator-(Iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.at_ - b.at_; }
        // Compares positions in the list, not items: two entries that refer to the same item are
        // still different positions.
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.at_ <=> b.at_; }

    private:
        typename std::vector<const T*>::const_iterator at_;
    };

    RefList() = default;
    // None of the pointers may be null, since every access dereferences without a test.
    explicit RefList(std::vector<const T*> items) : items_(std::move(items)) {}

    void reserve(size_t n) { items_.reserve(n); }
    // Keeps the address of the argument, so it must be an item that outlives the list, not a
    // temporary.
    void push_back(const T& item) { items_.push_back(&item); }

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // As with a vector, the index is not checked, and front() and back() need a list that is not
    // empty.
    const T& operator[](size_t i) const { return *items_[i]; }
    const T& front() const { return *items_.front(); }
    const T& back() const { return *items_.back(); }
    Iterator begin() const { return Iterator(items_.begin()); }
    Iterator end() const { return Iterator(items_.end()); }

private:
    std::vector<const T*> items_;
};

}  // namespace rigmere
