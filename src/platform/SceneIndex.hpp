#pragma once
#include <cstdint>
#include <cstring>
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
    // FinishDrops: looked up in each list when a few went from it, or the list is
    // walked once when many did, however many. A label given to it afterwards leaves the index alone.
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
    // Labels are short and looked up many times a frame: read eight (or four)
    // bytes at a time, the last read overlapping, and mixed; no library call.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            const char* p = s.data();
            const std::size_t n = s.size();
            std::uint64_t h = n * 0x9E3779B97F4A7C15ull;
            if (n >= 8) {
                for (std::size_t i = 0; i + 8 < n; i += 8) h = Mix(h ^ Load<std::uint64_t>(p + i));
                h = Mix(h ^ Load<std::uint64_t>(p + n - 8));
            } else if (n >= 4) {
                h = Mix(h ^ (std::uint64_t(Load<std::uint32_t>(p)) << 32 | Load<std::uint32_t>(p + n - 4)));
            } else if (n > 0) {
                const auto byte = [&](std::size_t i) { return std::uint64_t(static_cast<unsigned char>(p[i])); };
                h = Mix(h ^ (byte(0) << 16 | byte(n / 2) << 8 | byte(n - 1)));
            }
            return static_cast<std::size_t>(h);
        }
        template <class W>
        static W Load(const char* p) {
            W w;
            std::memcpy(&w, p, sizeof w);
            return w;
        }
        static std::uint64_t Mix(std::uint64_t h) {
            h *= 0xFF51AFD7ED558CCDull;
            return h ^ (h >> 32);
        }
    };
    struct Bucket {
        std::vector<GameObject*> list;
        std::vector<GameObject*> gone;  // dropped since the last FinishDrops
    };
    using Buckets = std::unordered_map<std::string, Bucket, Hash, std::equal_to<>>;
    static constexpr std::size_t kFewGone = 8;  // more than these from one list: it is walked
    Buckets& Of(ObjectLabel::Kind kind) { return kind == ObjectLabel::Name ? byName_ : byTag_; }
    const Buckets& Of(ObjectLabel::Kind kind) const { return kind == ObjectLabel::Name ? byName_ : byTag_; }
    static void Insert(std::vector<GameObject*>& list, GameObject& o);
    static void Remove(std::vector<GameObject*>& list, GameObject& o);

    Buckets byName_, byTag_;
    // The buckets with something gone (an element of a map stays where it is as the map grows).
    std::vector<std::pair<ObjectLabel::Kind, Buckets::value_type*>> touched_;
};

}  // namespace engine
