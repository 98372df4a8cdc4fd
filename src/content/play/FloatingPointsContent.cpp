/*
 * Turns a number's settings into a physics body that carries its text as a child object. Preparar
 * makes the picture and the clip from the settings, then Construir assembles the components that
 * point at them. A single build runs both in turn, while a registered template runs Preparar once
 * and repeats Construir for each spawn, so its spawns share one sprite and one controller. The
 * root does the moving and the child does the showing.
 */
#include "content/play/FloatingPointsContent.hpp"

#include <memory>

#include "content/RefTo.hpp"
#include "content/play/PixelCanvas.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "presentation/EfectoPuntos.hpp"
#include "presentation/desvanecimientoPuntosCaracola.hpp"

namespace content::play {

namespace {

constexpr float kPixelesPorUnidad = 16.f;

// One still frame that lasts as long as the number shows, then hides the text.
engine::AnimatorControllerRef Desvanecer(const engine::SpriteRef& sprite, float visible) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "puntos " + sprite->name;
    c->entry = "flota";
    engine::AnimationClip clip;
    clip.name = "flota";
    clip.frames = {sprite};
    clip.frameDuration = visible;
    clip.loop = false;
    // The event sits exactly at the end of the only frame: with 2.5 the frame lasts 2.5 s and the
    // event is due at 2.5 s. The name is plain text, so the compiler does not notice if the
    // handler is renamed.
    clip.events = {{visible, "DesactivarTexto"}};
    c->states.emplace("flota", std::move(clip));
    return c;
}

struct Hecho {
    engine::SpriteRef sprite;
    engine::AnimatorControllerRef controlador;
};

Hecho Preparar(const PuntosFlotantes& p) {
    Hecho h;
    h.sprite = pixel::Texto(p.texto, p.color, p.borde, kPixelesPorUnidad);
    h.controlador = Desvanecer(h.sprite, p.visible);
    return h;
}

void Construir(engine::GameObject& root, const PuntosFlotantes& p, const Hecho& h) {
    engine::Engine& e = root.engine();
    root.tag = "Puntos";

    auto& rb = root.AddComponent<engine::Rigidbody>();
    rb.SetBodyType(engine::BodyType::Dynamic);
    rb.SetMass(1.f);
    rb.SetGravityScale(p.gravedad);
    rb.SetFreezeRotation(true);
    auto& audio1 = root.AddComponent<engine::AudioSource>();
    auto& audio2 = root.AddComponent<engine::AudioSource>();

    auto& efecto = root.AddComponent<EfectoPuntos>();
    efecto.velocidadPuntos = p.velocidadPuntos;
    efecto.miAudio = RefTo(audio1);
    efecto.miAudio2 = RefTo(audio2);
    efecto.usaAudio1 = p.usaAudio1;
    efecto.ninoAhogado = p.ninoAhogado;
    efecto.usaAudio2 = p.usaAudio2;
    efecto.gritoMono = p.gritoMono;

    engine::GameObject& texto = e.CreateObject("Texto", &root.transform());
    // The scale goes on the child, so it sizes the picture and leaves the body's own transform
    // alone.
    texto.transform().SetLocalScale(glm::vec3(p.escala));
    auto& sp = texto.AddComponent<engine::SpriteRenderer>();
    sp.sprite = h.sprite;
    sp.sortingOrder = kOrdenPuntos;
    auto& anim = texto.AddComponent<engine::Animator>();
    anim.controller = h.controlador;
    auto& apagado = texto.AddComponent<desvanecimientoPuntosCaracola>();
    apagado.texto = engine::Ref<engine::Component>(sp.shared_from_this());
}

}  // namespace

void ConstruirPuntosFlotantes(engine::GameObject& root, const PuntosFlotantes& p) { Construir(root, p, Preparar(p)); }

void RegistrarPuntosFlotantes(engine::Engine& engine, std::string nombre, PuntosFlotantes p,
                              std::function<void(engine::GameObject&)> ademas) {
    // The picture and the clip are made once for the template.
    engine.templates().Add(std::move(nombre), [p, h = Preparar(p), ademas](engine::GameObject& root) {
        Construir(root, p, h);
        // Calling an empty std::function throws, and empty is the default here. It runs after
        // Construir, so ademas finds the body, the audio sources and the text child in place.
        if (ademas) ademas(root);
    });
}

}  // namespace content::play
