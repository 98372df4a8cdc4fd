#include "allies/Helicoptero.hpp"

#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"
#include "spawning/ArrojarObjetos.hpp"

void Helicoptero::OnStart() {
    Sonar();
    RunTally::Contar(engine(), "helicopter_flights");
}

void Helicoptero::Sonar() {
    if (auto* s = miAudio.get(); s && miAudioClip) s->PlayOneShot(miAudioClip);
}

void Helicoptero::FrameStep() {
    engine::Transform& t = transform();
    // Out it faces left; back, half a turn about the vertical makes its left
    // point toward larger x (and draws it mirrored).
    if (!mediaVuelta) {
        t.SetRotation(glm::quat(1, 0, 0, 0));
    } else {
        const glm::vec3 e = t.eulerAngles();
        t.SetEulerAngles({e.x, 180.f, e.z});
    }
    t.Translate(t.left() * velocidad * time().deltaTime);

    const float x = t.position().x;
    if (x <= kGiro && !mediaVuelta) {
        mediaVuelta = true;
        Sonar();
    }
    // Once: in its last 0.1 s the next helicopter may already be out, and its flag is not ours.
    if (x >= kSalida && mediaVuelta && !devuelto_) {
        devuelto_ = true;
        if (ArrojarObjetos* a = ArrojarObjetos::Instance()) a->puedeLanzarHelicoptero = true;
        Destroy(gameObject(), kRetiro);
    }
}
