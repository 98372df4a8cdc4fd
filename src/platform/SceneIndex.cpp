/*
 * Keeps one list of objects per name and per tag, sorted by id. Add and Relabel edit the lists at
 * once by binary search, while Drop only marks an object's two buckets and queues them, and
 * FinishDrops later sweeps each queued list once.
 */
#include "platform/SceneIndex.hpp"

#include <algorithm>

#include "platform/GameObject.hpp"

namespace engine {

namespace {
const std::vector<GameObject*> kNone;
bool Older(const GameObject* a, const GameObject* b) { return a->id() < b->id(); }
}  // namespace

void SceneIndex::Insert(std::vector<GameObject*>& list, GameObject& o) {
    // Mostly a new object, the youngest: at the end.
    list.insert(std::upper_bound(list.begin(), list.end(), &o, Older), &o);
}

void SceneIndex::Remove(std::vector<GameObject*>& list, GameObject& o) {
    auto it = std::lower_bound(list.begin(), list.end(), &o, Older);
    if (it != list.end() && *it == &o) list.erase(it);
}

void SceneIndex::Add(GameObject& o) {
    Insert(byName_[o.name.str()].list, o);
    Insert(byTag_[o.tag.str()].list, o);
}

void SceneIndex::Relabel(GameObject& o, ObjectLabel::Kind kind, const std::string& from, const std::string& to) {
    Buckets& b = Of(kind);
    if (auto it = b.find(from); it != b.end()) {
        Remove(it->second.list, o);
        // A marked bucket stays because touched_ still names it, and FinishDrops erases it if it
        // is empty by then. Tag buckets stay even when empty.
        if (it->second.list.empty() && !it->second.dropping && kind == ObjectLabel::Name) b.erase(it);
    }
    Insert(b[to].list, o);
}

void SceneIndex::Drop(GameObject& o) {
    for (auto [kind, label] : {std::pair{ObjectLabel::Name, &o.name}, std::pair{ObjectLabel::Tag, &o.tag}}) {
        Bucket& b = Of(kind)[label->str()];
        // The flag keeps a label from being queued twice: three objects with one tag dropped
        // before a sweep give one entry for it.
        if (!b.dropping) touched_.emplace_back(kind, label->str());
        b.dropping = true;
    }
}

void SceneIndex::FinishDrops() {
    for (auto& [kind, label] : touched_) {
        Buckets& b = Of(kind);
        auto it = b.find(label);
        if (it == b.end()) continue;
        std::erase_if(it->second.list, [](GameObject* o) { return o->destroyed_; });
        it->second.dropping = false;
        if (it->second.list.empty() && kind == ObjectLabel::Name) b.erase(it);
    }
    touched_.clear();
}

void SceneIndex::Clear() {
    touched_.clear();
    byName_.clear();
    // Buckets are emptied, not erased, because references handed out by KeptTag point into them.
    for (auto& [tag, bucket] : byTag_) bucket = Bucket{};
}

const std::vector<GameObject*>& SceneIndex::With(ObjectLabel::Kind kind, std::string_view label) const {
    const Buckets& b = Of(kind);
    auto it = b.find(label);
    return it == b.end() ? kNone : it->second.list;
}

const std::vector<GameObject*>& SceneIndex::KeptTag(std::string_view tag) {
    auto it = byTag_.find(tag);
    // Adding to an unordered_map may rehash it but never moves its elements, so earlier references
    // stay good.
    if (it == byTag_.end()) it = byTag_.emplace(std::string(tag), Bucket{}).first;
    return it->second.list;
}

}  // namespace engine
