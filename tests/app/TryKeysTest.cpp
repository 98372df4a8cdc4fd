/*
 * Checks the try-out keys at both ends: the command line, where help lists them and recording with
 * them is refused, and the boss templates, where the switch given at registration must reach the
 * components of each object made from them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "boss/catulu.hpp"
#include "boss/miniCatulu.hpp"
#include "content/boss/BossContent.hpp"
#include "content/play/DirectorContent.hpp"
#include "support/RunProgram.hpp"
#include "support/TestEngine.hpp"

namespace {

using testing_support::RunLifeguard;

std::string DataDir() {
    auto d = std::filesystem::temp_directory_path() / ("lifeguard-trykeys-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d.string();
}

TEST(TryKeysTest, HelpListsTheShowcaseWithItsKeyAndTheTryOutKeys) {
    auto r = RunLifeguard("--help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("4 character showcase: A"), std::string::npos);
    EXPECT_NE(r.out.find("--try-keys"), std::string::npos);
}

TEST(TryKeysTest, TheShowcaseRunsHeadlessAndTryKeysCannotBeRecorded) {
    const std::string dir = DataDir();
    auto ok = RunLifeguard("--headless --scene 4 --seconds 2 --data-dir " + dir);
    EXPECT_EQ(ok.exitCode, 0);
    // Matched as raw text, so it relies on the report having no space after the colon.
    EXPECT_NE(ok.lastLine.find("\"scene\":4"), std::string::npos);
    auto refused = RunLifeguard("--headless --try-keys --record " + dir + "/r.txt --data-dir " + dir);
    EXPECT_EQ(refused.exitCode, 2);
    // Reached even when a check above fails, since EXPECT does not leave the test.
    std::filesystem::remove_all(dir);
}

TEST(TryKeysTest, TheTemplatesTakeTheSwitch) {
    for (bool teclas : {false, true}) {
        // A new engine for each value, so templates registered with one setting never meet the
        // other.
        auto e = testing_support::MakeEngine();
        content::boss::RegisterBossTemplates(*e, teclas);
        auto* m = e->Instantiate(content::play::kPlantillaCatulu, {0, 0, 0});
        auto* c = e->Instantiate(content::boss::kPlantillaMiniCatulu, {0, 0, 0});
        ASSERT_TRUE(m && c);
        EXPECT_EQ(m->GetComponent<catulu>()->teclasDePrueba, teclas);
        EXPECT_EQ(c->GetComponent<miniCatulu>()->teclasDePrueba, teclas);
    }
}

}  // namespace
