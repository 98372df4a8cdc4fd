#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "allies/NinoEstadisticas.hpp"
#include "app/Program.hpp"
#include "content/RunWatch.hpp"
#include "enemies/Caracola.hpp"
#include "enemies/Tiburon.hpp"
#include "enemies/galapago.hpp"
#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Subsystem.hpp"
#include "platform/animation/Animator.hpp"

namespace {

// Watches every sea creature of a run at the end of each frame: which came,
// which died (its death had begun when last seen), which went after a bite, and
// any that went without either.
class CensoCriaturas : public engine::Subsystem {
public:
    explicit CensoCriaturas(engine::Engine& e) : e_(e) {}

    enum class Estado { Vivo, Muerto, Mordio };
    struct Ficha {
        std::string tipo;
        Estado estado = Estado::Vivo;
        bool sigue = true;
        engine::Ref<engine::GameObject> objeto;
    };
    std::map<long, Ficha> fichas;
    int desaparecidos = 0;  // removed while neither dying nor done biting

    void Draw() override {
        // By the tags a creature can carry: a shark that bit or died is "Neutralizado".
        std::vector<engine::GameObject*> objetos;
        for (const char* tag : {"Tiburon", "Neutralizado", "Caracola", "Galapago"})
            for (engine::GameObject* o : e_.FindAllWithTag(tag)) objetos.push_back(o);
        for (engine::GameObject* o : objetos) {
            if (o->destroyRequested()) continue;
            std::string tipo;
            Estado estado = Estado::Vivo;
            if (o->GetComponent<Tiburon>()) {
                tipo = "shark";
                const auto* a = o->GetComponent<engine::Animator>();
                auto vio = [&](const char* trig) {
                    for (const auto& s : a->triggerHistory())
                        if (s == trig) return true;
                    return false;
                };
                if (vio("volar")) estado = Estado::Muerto;
                else if (vio("ataque")) estado = Estado::Mordio;
            } else if (auto* c = o->GetComponent<Caracola>()) {
                tipo = "conch";
                if (!c->puedeDamage) estado = Estado::Muerto;
            } else if (auto* g = o->GetComponent<galapago>()) {
                tipo = "turtle";
                if (g->vida == 0) estado = Estado::Muerto;
            } else {
                continue;
            }
            Ficha& f = fichas[o->id()];
            f.tipo = tipo;
            f.objeto = o->ref();
            if (estado != Estado::Vivo) f.estado = estado;
        }
        // Gone means destroyed: the game-over step only hides them.
        for (auto& [id, f] : fichas)
            if (f.sigue && !f.objeto.get()) {
                f.sigue = false;
                if (f.estado == Estado::Vivo) ++desaparecidos;
            }
    }

    int Cuantos(const std::string& tipo, Estado estado, bool sigue) const {
        int n = 0;
        for (const auto& [id, f] : fichas) n += f.tipo == tipo && f.estado == estado && f.sigue == sigue;
        return n;
    }
    int Aparecidos(const std::string& tipo) const {
        int n = 0;
        for (const auto& [id, f] : fichas) n += f.tipo == tipo;
        return n;
    }

private:
    engine::Engine& e_;
};

using Estado = CensoCriaturas::Estado;

TEST(WholeRunCreaturesTest, ABotRunWithCreaturesEndsAndEveryCreatureIsAccountedFor) {
    auto dir = std::filesystem::temp_directory_path() / ("lifeguard-creatures-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    app::Options o;
    o.scene = 1;
    o.seed = 21;
    o.headless = true;
    o.autoplay = true;
    o.seconds = 900;
    o.dataDir = dir.string();
    app::Program program(o);
    engine::Engine& e = program.engine();
    auto& censo = e.AddSubsystem<CensoCriaturas>(e);
    ASSERT_EQ(program.Run(), 0);

    const auto& watch = *e.GetSubsystem<content::RunWatch>();
    EXPECT_TRUE(watch.ended);
    const RunTally& tally = *RunTally::De(e);
    // Three, and one more for each life a power-up gave back.
    EXPECT_GE(watch.livesLost, 3);
    EXPECT_LE(watch.livesLost, 3 + tally.Get("pickups", "life"));
    EXPECT_GE(watch.lowestScore, 0);
    EXPECT_GE(watch.lowestSalud, 0);
    EXPECT_LE(watch.highestSalud, 10);
    const NinoEstadisticas& s = *NinoEstadisticas::De(e);
    EXPECT_EQ(s.aparecidos, s.salvados + s.ahogados + s.llevados + s.sinFinal + s.enJuego());

    EXPECT_EQ(censo.desaparecidos, 0);
    for (const char* tipo : {"shark", "conch", "turtle"}) {
        SCOPED_TRACE(tipo);
        const int muertos = censo.Cuantos(tipo, Estado::Muerto, false) + censo.Cuantos(tipo, Estado::Muerto, true);
        const int idos = censo.Cuantos(tipo, Estado::Mordio, false);
        const int enJuego = censo.Cuantos(tipo, Estado::Vivo, true) + censo.Cuantos(tipo, Estado::Mordio, true);
        EXPECT_GT(censo.Aparecidos(tipo), 0);
        EXPECT_GT(tally.Get("kills", tipo), 0);
        EXPECT_EQ(tally.Get("kills", tipo), muertos);
        EXPECT_EQ(censo.Aparecidos(tipo), muertos + idos + enJuego);
    }
    // Only sharks bite, and each bite takes a swimmer (unless another ending came first).
    EXPECT_LE(s.llevados, censo.Cuantos("shark", Estado::Mordio, false) + censo.Cuantos("shark", Estado::Mordio, true));
    EXPECT_GT(tally.Get("eggs_fired"), 0);
    EXPECT_GT(tally.Get("damage_taken"), 0);  // creatures took lives, not the clock alone
    std::filesystem::remove_all(dir);
}

}  // namespace
