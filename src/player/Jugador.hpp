#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/Singleton.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/UI.hpp"

namespace engine {
class Rigidbody;
class CapsuleCollider;
}  // namespace engine

// The lifeguard. One lives at a time; enemies, allies and the run manager reach it
// through Instance() and a few public fields (impactoIzquierda before a blow,
// restriccionY, controlDamage, puedeActivarEscudo, PC and Smartphone).
class Jugador : public engine::Behaviour, public engine::Singleton<Jugador> {
public:
    // Sounds: 0 hurt, 1 revival, 2 shield chime, 3 jump, 4 pulled, 5 heavy hurt.
    std::vector<engine::AudioClipRef> audioPlayer;
    engine::Ref<engine::AudioSource> miAudio;    // hurt, revival, pulled
    engine::Ref<engine::AudioSource> miAudio2;   // jump, shield chime, heavy hurt
    engine::Ref<engine::SpriteRenderer> miSp;

private:
    engine::Ref<engine::Joystick> joystick;      // phone mode, from "Canvas"

public:
    float velocidad = 0;                         // scene units a second

private:
    engine::Ref<engine::Rigidbody> rb;

public:
    engine::Ref<engine::Animator> anim;

    // Templates, by name.
    std::string plantillaPlatano;
    std::string plantillaSalvavidas;
    std::string plantillaEfectoResurreccion;
    std::string plantillaCorazonRoto;
    std::string plantillaCorazonUp;
    std::string plantillaEscudo;

    engine::Ref<engine::GameObject> shadow;               // child at (0, -2.31, 0)
    engine::Ref<engine::GameObject> damageEnemigosSalto;  // hit zone, on only in a jump
    engine::Ref<engine::GameObject> colisionadorDisparos; // what projectiles and items hit
    float fuerzaRb = 0;                                   // knock-back impulse
    bool controlDamage = true;
    engine::Ref<engine::CapsuleCollider> miCol;
    // Launch points: 0 lifebuoy, 1 banana facing right, 2 banana facing left, 3 hearts.
    std::vector<engine::Ref<engine::GameObject>> lanzadores;
    // Throw impulses: 0 lifebuoy, 1 banana.
    std::vector<float> fuerzaLanzamiento;
    std::vector<bool> controladores;

private:
    bool salvavidasBool = false;
    bool platanoBool = false;

public:
    bool PC = false;          // keyboard mode
    bool Smartphone = false;  // joystick mode

private:
    float h = 0;
    float v = 0;
    bool puedeJugar = true;

public:
    bool restriccionY = false;  // a jump is under way

private:
    bool puedeSaltar = true;
    bool controlShadow = false;

public:
    bool neutralizarFruta = false;
    bool impactoIzquierda = false;  // set by the attacker just before a blow

    // Interstitial advert shown on pause, called by its method name "ShowAd";
    // left empty, pausing shows nothing.
    engine::Ref<engine::Behaviour> anuncioIntersticial;

private:
    bool controladorCorazonRoto = false;
    bool controladorCorazonUp = false;

public:
    bool controlAtraido = true;
    bool puedeActivarEscudo = true;

    Jugador();

    void OnCreate() override;
    void OnStart() override;
    void FrameStep() override;
    void PhysicsStep() override;

    // Controls (buttons through the run manager, and the keyboard).
    void LanzarPlatano();
    void LanzarSalvavidas();
    void Salto();
    void Pausa();
    // The phone's helicopter button: taken as an H press is, at the next physics
    // step, and refused as H is while one is out (or while the game stands still).
    void PedirHelicoptero();

    // Harm, death and revival.
    void Damage();
    void Damage2();
    void Atraido();
    void Muerte();
    void Resurreccion();
    void LanzarCorazonRoto();
    void LanzarCorazonUp();
    void ActivarEscudo();
    void RestablecerVelocidadRb_();

    // Read-only views of the private state, for the scene's other pieces and tests.
    bool PuedeJugar() const { return puedeJugar; }
    bool PuedeSaltar() const { return puedeSaltar; }
    bool ControlShadow() const { return controlShadow; }
    engine::Rigidbody* Cuerpo() const;

private:
    void GiroPersonaje();
    void GestorAnimaciones();
    void LimitacionMovimiento();
    void GestorCapas();
    void AccionesTeclado();
    void Mover(glm::vec2 entrada);
    void GuiarSombra(glm::vec3 paso);

    void RestablecerVelocidadRb();
    void RestablecerControlDamage();
    void RestablecerControlAtraido();
    void RestablecerControladorCorazonRoto();
    void RestablecerControladorCorazonUp();
    void SonidoEscudo();
    void OcultarAvisoPerderVida();
    void RestaurarVelocidad();
    void EvitarQueAfecteRigidBody();

    void Golpe(int clipExtra, const char* trigger);
    void Disparar(const std::string& plantilla, int lanzador, int fuerza, float torque, const char* trigger);
    void LanzarCorazon(const std::string& plantilla, bool& control, const char* restablecer);

    long frameTeclaH = -1;   // the frame whose H press was already acted on
    bool teclaHPendiente = false;
};
