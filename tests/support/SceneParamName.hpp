#pragma once
// A parameterised test's name from its scene's description: the letters and
// digits of its first 60 characters, then its place in the table (names may repeat).
#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace testing_support {

struct SceneParamName {
    template <class Scene>
    std::string operator()(const ::testing::TestParamInfo<Scene>& info) const {
        std::string n;
        for (const char* c = info.param.name; *c && n.size() < 60; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) n += *c;
        return n + "_" + std::to_string(info.index);
    }
};

}  // namespace testing_support
