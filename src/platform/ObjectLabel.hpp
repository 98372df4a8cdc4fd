#pragma once
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace engine {

class GameObject;

// A scene object's name or tag. It reads as the string it is; assigning it (the
// only way to change it) tells the scene, which keeps its lookups by name and by
// tag up to date. A copy is a plain label that belongs to no object.
class ObjectLabel : public std::string {
public:
    enum Kind { Name, Tag };

    ObjectLabel(GameObject* owner, Kind kind, std::string value)
        : std::string(std::move(value)), owner_(owner), kind_(kind) {}
    ObjectLabel(const ObjectLabel& other) : std::string(other), kind_(other.kind_) {}

    ObjectLabel& operator=(const ObjectLabel& v) { return Set(std::string(v)); }
    ObjectLabel& operator=(std::string v) { return Set(std::move(v)); }
    ObjectLabel& operator=(std::string_view v) { return Set(std::string(v)); }
    ObjectLabel& operator=(const char* v) { return Set(std::string(v)); }
    ObjectLabel& operator+=(std::string_view more) { return Set(str() + std::string(more)); }

    const std::string& str() const { return *this; }

    // Changes in place would go unseen: assign instead.
    void clear() = delete;
    void append() = delete;
    void push_back(char) = delete;
    void pop_back() = delete;
    void insert() = delete;
    void erase() = delete;
    void replace() = delete;
    void resize() = delete;
    void assign() = delete;
    void swap(std::string&) = delete;

private:
    ObjectLabel& Set(std::string v);

    GameObject* owner_ = nullptr;
    Kind kind_;
};

}  // namespace engine

template <>
struct fmt::formatter<engine::ObjectLabel> : fmt::formatter<std::string_view> {
    template <class Context>
    auto format(const engine::ObjectLabel& l, Context& ctx) const {
        return fmt::formatter<std::string_view>::format(std::string_view(l), ctx);
    }
};
