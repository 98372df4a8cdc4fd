#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/SettingsStore.hpp"
#include "support/RunProgram.hpp"

namespace fs = std::filesystem;
using testing_support::RunLifeguard;
using testing_support::RunReportWithoutWallTime;

namespace {

std::string Text(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Corrida {
    nlohmann::json linea;
    std::string grabacion;
};

// A bot run that gets hit and blows up boats (and, by 80 s, meets the monster),
// with the shakes as the options leave them; drawn to a screenshot at the end.
Corrida Correr(const std::string& nombre, int sacudida, int movimientoReducido) {
    const fs::path dir = fs::temp_directory_path() / ("lifeguard-sacudida-" + nombre + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        engine::SqliteSettings store(dir / "settings.db");
        store.SetInt("opciones.sacudida", sacudida);
        store.SetInt("opciones.movimientoReducido", movimientoReducido);
        store.Save();
    }
    const std::string d = dir.string();
    auto r = RunLifeguard("--headless --scene 1 --autoplay --seconds 80 --seed 1 --data-dir '" + d + "' --record '" + d +
                          "/run.txt' --screenshot '" + d + "/end.png'");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    Corrida c{RunReportWithoutWallTime(r), Text(dir / "run.txt")};
    fs::remove_all(dir);
    return c;
}

}  // namespace

TEST(Sacudida, TheRunItsLineAndItsRecordingAreTheSameWithShakesOnOrOff) {
    const Corrida con = Correr("on", 1, 0);
    ASSERT_GT(con.linea["damage_taken"].get<int>(), 0);  // there were hits to shake at
    ASSERT_GT(con.linea["kills"]["boat"].get<int>(), 0);
    for (auto [nombre, sacudida, reducido] : {std::tuple{"off", 0, 0}, {"reduced", 1, 1}}) {
        SCOPED_TRACE(nombre);
        const Corrida otra = Correr(nombre, sacudida, reducido);
        EXPECT_EQ(otra.linea, con.linea);
        EXPECT_EQ(otra.grabacion, con.grabacion);
    }
}
