/*
 * Opens the default sound device and makes a context on it current, undoing the steps already
 * taken if a later one fails.
 */
#include "platform/audio/OpenAlDevice.hpp"

#include <AL/alc.h>

namespace engine {

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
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
