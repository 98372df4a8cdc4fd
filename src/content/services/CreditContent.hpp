#pragma once

namespace engine {
class Button;
class Engine;
class GameObject;
}  // namespace engine

class CreditManager;

namespace content::services {

// The credits of the title: the message above PLAY, the credit light beside it
// (lit with credits, dark and crossed without), the insert-credit button on the
// other side with the hand pointing at it, and the credit advert behind that
// button. PLAY spends a credit as it starts the run. Nothing of it shows during
// the free starts.
CreditManager& AddCredits(engine::Engine& e, engine::GameObject& canvas, engine::Button& jugar);

}  // namespace content::services
