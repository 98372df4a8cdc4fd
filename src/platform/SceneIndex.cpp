/*
 * Keeps two maps, from name and from tag to objects, with each list sorted by id so that one
 * object is found by binary search. Destroyed objects leave in two steps: Drop notes them in their
 * buckets, and FinishDrops later takes them out of the lists. Between the two, lookups still
 * return them.
 */
#include "platform/SceneIndex.hpp"

#include <algorithm>

#include "platform/GameObject.hpp"

namespace engine {

namespace {
// With returns a reference, so an unknown label needs an empty list that outlives the call.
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
        // A bucket with drops waiting must stay, since touched_ points at it until FinishDrops.
        if (it->second.list.empty() && it->second.gone.empty() && kind == ObjectLabel::Name) b.erase(it);
    }
    Insert(b[to].list, o);
}

void SceneIndex::Drop(GameObject& o) {
    for (auto [kind, label] : {std::pair{ObjectLabel::Name, &o.name}, std::pair{ObjectLabel::Tag, &o.tag}}) {
        Buckets::value_type& entry = *Of(kind).try_emplace(label->str()).first;
        // Only the first drop registers the bucket: three objects dropped from one tag give one
        // touched_ entry.
        if (entry.second.gone.empty()) touched_.emplace_back(kind, &entry);
        entry.second.gone.push_back(&o);
    }
    o.indexed_ = false;
}

void SceneIndex::FinishDrops() {
    for (auto& [kind, entry] : touched_) {
        Bucket& bucket = entry->second;
        // Eight gone take eight binary searches; a ninth switches to one pass, which relies on
        // destroyed_ being set by then.
        if (bucket.gone.size() <= kFewGone)
            for (GameObject* o : bucket.gone) Remove(bucket.list, *o);
        else
            std::erase_if(bucket.list, [](GameObject* o) { return o->destroyed_; });
        bucket.gone.clear();
        if (bucket.list.empty() && kind == ObjectLabel::Name) {
            Buckets& b = Of(kind);
            b.erase(b.find(entry->first));
        }
    }
    touched_.clear();
}

void SceneIndex::Clear() {
    touched_.clear();
    byName_.clear();
    // Emptied in place, because references handed out by KeptTag must survive a clear.
    for (auto& [tag, bucket] : byTag_) bucket = Bucket{};
}

const std::vector<GameObject*>& SceneIndex::With(ObjectLabel::Kind kind, std::string_view label) const {
    const Buckets& b = Of(kind);
    auto it = b.find(label);
    return it == b.end() ? kNone : it->second.list;
}

const std::vector<GameObject*>& SceneIndex::KeptTag(std::string_view tag) {
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) it = byTag_.emplace(std::string(tag), Bucket{}).first;
    return it->second.list;
}

}  // namespace engine
