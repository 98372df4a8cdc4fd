#pragma once

namespace engine {
class Engine;
}

// The camera shakes of the play, by what caused them. They move the drawing
// only (see Renderer::Shake): a run, its headless line and its recording are the
// same with them or without. The player's options can switch them off.
enum class Sacudida { Golpe, Lancha, Monstruo };

void Sacudir(engine::Engine& e, Sacudida motivo);
