#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// A list kept in the order things were added, whose removals cost O(1): each item
// records its slot, a removal leaves a hole, and Compact closes all holes in one
// pass, keeping the order. Walks skip holes; things may be added or removed while
// the list is walked. `Handle` is a raw or unique pointer.
template <class Handle>
class SlotList {
public:
    void Add(Handle h, int& slot) {
        slot = static_cast<int>(items_.size());
        items_.push_back(std::move(h));
    }
    // Takes the item out of its slot (null if it was not in the list).
    Handle Take(int& slot) {
        if (slot < 0 || slot >= static_cast<int>(items_.size())) return Handle{};
        Handle h = std::move(items_[static_cast<std::size_t>(slot)]);
        items_[static_cast<std::size_t>(slot)] = nullptr;
        slot = -1;
        ++holes_;
        return h;
    }
    // `slotOf(item)` is the item's slot record, renumbered here.
    template <class SlotOf>
    void Compact(SlotOf slotOf) {
        if (holes_ == 0) return;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (!items_[i]) continue;
            if (kept != i) items_[kept] = std::move(items_[i]);
            slotOf(*items_[kept]) = static_cast<int>(kept);
            ++kept;
        }
        items_.resize(kept);
        holes_ = 0;
    }
    template <class F>
    void ForEach(F&& f) const {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i]) f(*items_[i]);
    }
    std::size_t size() const { return items_.size() - holes_; }
    void Clear() {
        items_.clear();
        holes_ = 0;
    }

private:
    std::vector<Handle> items_;
    std::size_t holes_ = 0;
};

}  // namespace engine
