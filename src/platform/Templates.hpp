#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

// Named factories that build an object tree into a root object the engine made.
using TemplateBuilder = std::function<void(GameObject& root)>;

class Templates {
public:
    void Add(std::string name, TemplateBuilder build) { builders_[std::move(name)] = std::move(build); }
    bool Has(std::string_view name) const { return builders_.find(name) != builders_.end(); }
    const TemplateBuilder* Get(std::string_view name) const {
        auto it = builders_.find(name);
        return it == builders_.end() ? nullptr : &it->second;
    }
    // True the first time a missing template is asked for, so it is reported once.
    bool FirstMiss(std::string_view name) { return missed_.emplace(name).second; }

private:
    std::map<std::string, TemplateBuilder, std::less<>> builders_;
    std::set<std::string, std::less<>> missed_;
};

}  // namespace engine
