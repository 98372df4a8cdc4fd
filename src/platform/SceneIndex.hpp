#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ObjectLabel.hpp"

namespace engine {

class GameObject;

// The scene's objects by name and by tag, each list in creation order, so that a
// lookup walks only the objects that carry the label it asks for. Kept up to date
// as objects are made, renamed, re-tagged and destroyed; being switched on or off
// or about to be destroyed is checked by the lookups themselves. A name's list goes
// when it empties; a tag's stays (see KeptTag).
class SceneIndex {
public:
    void Add(GameObject& o);
    void Relabel(GameObject& o, ObjectLabel::Kind kind, const std::string& from, const std::string& to);
    // An object that is gone (GameObject::destroyed_) leaves its lists at the next
    // FinishDrops, which walks each list touched once, however many went from it.
    void Drop(GameObject& o);
    void FinishDrops();
    void Clear();

    // The objects with this label, in creation order (some may be gone or switched off).
    const std::vector<GameObject*>& With(ObjectLabel::Kind kind, std::string_view label) const;
    // The same list for a tag, which stays where it is for the index's life: tags are
    // few, so their lists are kept even while no object carries them. Code that reads
    // the same tags every frame holds these instead of looking the tags up each time.
    const std::vector<GameObject*>& KeptTag(std::string_view tag);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    struct Bucket {
        std::vector<GameObject*> list;
        bool dropping = false;  // one of it went: walked at FinishDrops
    };
    using Buckets = std::unordered_map<std::string, Bucket, Hash, std::equal_to<>>;
    Buckets& Of(ObjectLabel::Kind kind) { return kind == ObjectLabel::Name ? byName_ : byTag_; }
    const Buckets& Of(ObjectLabel::Kind kind) const { return kind == ObjectLabel::Name ? byName_ : byTag_; }
    static void Insert(std::vector<GameObject*>& list, GameObject& o);
    static void Remove(std::vector<GameObject*>& list, GameObject& o);

    Buckets byName_, byTag_;
    std::vector<std::pair<ObjectLabel::Kind, std::string>> touched_;
};

}  // namespace engine
