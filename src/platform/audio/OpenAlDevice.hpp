#pragma once
#include <memory>
#include <string>

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine {

// The default sound device with a current OpenAL context, closed on destruction.
class OpenAlDevice {
public:
    // Null when there is no usable device; `error` then says why, or is empty when
    // there is simply none.
    static std::unique_ptr<OpenAlDevice> Open(std::string& error);
    ~OpenAlDevice();
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    std::string name() const;

private:
    OpenAlDevice(ALCdevice_struct* device, ALCcontext_struct* context) : device_(device), context_(context) {}
    ALCdevice_struct* device_;
    ALCcontext_struct* context_;
};

}  // namespace engine
