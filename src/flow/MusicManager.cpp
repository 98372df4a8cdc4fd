#include "flow/MusicManager.hpp"

MusicManager::MusicManager() {
    Expose("PausarMusica", [this] { PausarMusica(); });
    Expose("ReanudarMusica", [this] { ReanudarMusica(); });
    Expose("PararMusica", [this] { PararMusica(); });
    Expose("ActivarMiAudio2", [this] { ActivarMiAudio2(); });
    Expose("DesactivarMiAudio2", [this] { DesactivarMiAudio2(); });
    Expose("SonidoBoton", [this] { SonidoBoton(); });
}

// Only the instance rule: the scene's own sources decide whether music starts with it.
void MusicManager::OnCreate() { ClaimInstance(*this); }

// A source the scene left out is its fault; the buttons then do nothing rather than crash.
void MusicManager::PausarMusica() {
    if (auto* s = miAudio.get()) s->Pause();
}

void MusicManager::ReanudarMusica() {
    if (auto* s = miAudio.get()) s->UnPause();
}

void MusicManager::PararMusica() {
    if (auto* s = miAudio.get()) s->Stop();
}

void MusicManager::ActivarMiAudio2() {
    if (auto* s = miAudio2.get()) s->Play();
}

void MusicManager::DesactivarMiAudio2() {
    if (auto* s = miAudio2.get()) s->Stop();
}

void MusicManager::SonidoBoton() {
    if (auto* s = miAudio3.get()) s->Play();
}
