#pragma once
// A range over the components of one type that a type query found: a snapshot shared with the query's
// cache (no copy per call), whose iteration passes over any component destroyed since it was taken. So a
// loop may create objects (they show in the next query) or destroy them (they are skipped) as it goes.
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/core/Object.h"

template <class T>
class ObjectsOfType {
public:
    using Items = std::vector<Ref<T>>;

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = T*;

        iterator() = default;
        iterator(typename Items::const_iterator at, typename Items::const_iterator end) : at_(at), end_(end) {
            SkipGone();
        }
        T* operator*() const { return at_->get(); }
        iterator& operator++() {
            ++at_;
            SkipGone();
            return *this;
        }
        iterator operator++(int) {
            iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const iterator& o) const { return at_ == o.at_; }

    private:
        void SkipGone() {
            while (at_ != end_ && !at_->get()) ++at_;
        }
        typename Items::const_iterator at_{}, end_{};
    };

    ObjectsOfType() = default;
    explicit ObjectsOfType(std::shared_ptr<const Items> items) : items_(std::move(items)) {}

    iterator begin() const { return items_ ? iterator(items_->begin(), items_->end()) : iterator(); }
    iterator end() const { return items_ ? iterator(items_->end(), items_->end()) : iterator(); }
    bool empty() const { return begin() == end(); }
    // How many are still there.
    std::size_t size() const { return static_cast<std::size_t>(std::distance(begin(), end())); }
    // The first one still there, or none.
    T* front() const { return empty() ? nullptr : *begin(); }

private:
    std::shared_ptr<const Items> items_;
};
