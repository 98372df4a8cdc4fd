/*
 * Creates a MusicManager object with three child audio sources and wires them to miAudio, miAudio2
 * and miAudio3. The scene's music starts and loops by itself; the other two are left for a later
 * play call.
 */
#include "content/MusicContent.hpp"

#include "content/RefTo.hpp"
#include "content/audio/Sounds.hpp"
#include "flow/MusicManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/audio/AudioSource.hpp"

namespace content {

MusicManager& AddMusicManager(engine::Engine& e, const char* musicObject, const char* musicClip) {
    auto& objeto = e.CreateObject("MusicManager");
    auto& musica = objeto.AddComponent<MusicManager>();
    // Makes a child source and finds its clip by name; flags are left to the caller.
    auto fuente = [&](const char* nombre, const char* clip) -> engine::AudioSource& {
        auto& s = e.CreateObject(nombre, &objeto.transform()).AddComponent<engine::AudioSource>();
        s.clip = Sound(clip);
        return s;
    };
    auto& escena = fuente(musicObject, musicClip);
    escena.loop = true;
    escena.playOnCreate = true;
    escena.music = true;
    musica.miAudio = RefTo(escena);
    auto& gameOver = fuente("MusicaGameOver", "game_over");
    gameOver.music = true;
    musica.miAudio2 = RefTo(gameOver);
    // Unlike the other two, the click is not marked as music.
    musica.miAudio3 = RefTo(fuente("SonidoBoton", "click"));
    return musica;
}

}  // namespace content
