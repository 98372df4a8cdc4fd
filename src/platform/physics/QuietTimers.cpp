// Box2D times every step and every island with gettimeofday, only to fill in a
// profile that nothing here reads; in a bot run that was an eighth of a frame,
// and Debian's build has no switch for it. These definitions stand in for the
// library's (its calls go through the dynamic linker, and the program exports
// these: see CMakeLists.txt): the timer reads no clock and says 0 ms. Should
// the linker ever keep the library's own, all that is lost is the time saved.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.f; }

namespace engine {
// Referenced from PhysicsWorld.cpp so that this file is always linked in.
void UseQuietBox2DTimers() {}
}  // namespace engine
