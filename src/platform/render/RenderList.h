#pragma once
// The components of one kind that the renderer draws this frame: a list they join when enabled on
// an active object and leave when disabled, deactivated or destroyed. Joining and leaving cost
// O(1); the order of the items is not kept, so readers sort by what matters to them.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

template <class T> class RenderList {
public:
    // Adds the component; a component already listed stays listed once.
    void Add(T& item) {
        auto [slot, added] = Slots.try_emplace(&item, Entries.size());
        if (!added) return;
        Entries.push_back(&item);
        ++Changes;
    }
    // Removes the component; one that is not listed is ignored.
    void Remove(T& item) {
        auto slot = Slots.find(&item);
        if (slot == Slots.end()) return;
        size_t index = slot->second;
        Slots.erase(slot);
        if (index + 1 != Entries.size()) {
            Entries[index] = Entries.back();
            Slots[Entries[index]] = index;
        }
        Entries.pop_back();
        ++Changes;
    }
    bool Contains(const T& item) const { return Slots.count(&item) > 0; }
    // Every listed component; valid until the next Add or Remove.
    const std::vector<T*>& Items() const { return Entries; }
    size_t Size() const { return Entries.size(); }
    // Changes whenever a component joins or leaves, so a reader can keep what it derived from
    // the list until then.
    std::uint64_t Revision() const { return Changes; }

private:
    std::vector<T*> Entries;
    std::unordered_map<const T*, size_t> Slots;
    std::uint64_t Changes = 0;
};

} // namespace engine
