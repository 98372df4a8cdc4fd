#include "platform/audio/OpenAlDevice.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include <AL/alc.h>

namespace engine {

namespace {

// While it looks for a device, OpenAL Soft and the ALSA library under it write
// their own error lines straight to standard error (a dozen on a machine with no
// sound card). The game says what matters in one line of its own, so standard
// error is pointed at /dev/null for the look and put back after it.
class StderrQuiet {
public:
    StderrQuiet() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~StderrQuiet() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    StderrQuiet(const StderrQuiet&) = delete;
    StderrQuiet& operator=(const StderrQuiet&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(std::string& error) {
    ALCdevice* device = nullptr;
    {
        const StderrQuiet quiet;
        device = alcOpenDevice(nullptr);
    }
    if (!device) {
        error.clear();  // simply none there
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        error = "the sound device refused a context";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(device, context));
}

OpenAlDevice::~OpenAlDevice() {
    // The context is released first, since one that is still current cannot be destroyed, and the
    // device closes only once its context is gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

std::string OpenAlDevice::name() const {
    const ALCchar* n = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    return n ? n : "";
}

}  // namespace engine
