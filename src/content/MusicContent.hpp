#pragma once

class MusicManager;

namespace engine {
class Engine;
}

namespace content {

// A scene's MusicManager with its three sources: the scene's music (it starts
// with the scene and loops, since no code starts it), the game-over music and
// the button click.
MusicManager& AddMusicManager(engine::Engine& e, const char* musicObject, const char* musicClip);

}  // namespace content
