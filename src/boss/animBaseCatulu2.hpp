#pragma once
#include <span>
#include <string_view>
#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"

class miniCatulu;

// A trigger child of the offspring: its flags say how it answers what touches
// it (projectiles, the player), and the child holding the base sprite's
// controller also hands that controller's clip events to the root.
class animBaseCatulu2 : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> miniCatulu;  // the offspring root
    bool colisionadorPlatano = false;  // bananas and lifebuoys: protection or damage
    bool punchJugador = false;         // the player's contact launches a punch (once)
    bool dano_izq = false;             // the player's contact pulls it, from the left
    bool dano_dch = false;             // ... from the right
    bool damage2_izq = false;          // the player's contact is punched and hurt
    bool damage2_dch = false;
    bool lanza = false;                // the player's contact starts the throw attack

    animBaseCatulu2();

    void OnTriggerEnter(engine::Collider& other) override;
    // The tags OnTriggerEnter looks for.
    std::span<const std::string_view> TriggerTags() const { return kTriggerTags; }
    static constexpr std::string_view kTriggerTags[] = {"Platano", "Salvavidas", "Jugador", "colisionadorDisparos"};

    static constexpr float kRestablecerTrasProyectil = 0.7f;
    static constexpr float kRestablecerTrasPunch = 0.35f;
    static constexpr float kHacerDano = 0.09f;

private:
    ::miniCatulu* Raiz() const;
    void Atraer(bool desdeIzquierda);
    void Golpear(bool impactoIzquierda);
    void HacerDano();
};
