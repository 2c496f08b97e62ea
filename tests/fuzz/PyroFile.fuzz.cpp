// Feeds arbitrary bytes to the particle kit's effect file reader, then plays the first emitters of an
// accepted file for a few steps: a definition the reader lets through must also simulate soundly.
#include "platform/pyro/Definition.h"
#include "platform/pyro/Emitter.h"
#include "platform/pyro/Exception.h"
#include "platform/pyro/Library.h"
#include "platform/pyro/ParticleFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::shared_ptr<Platform::sPyroContent> content;
    try
    {
        content = Platform::parsePyroContent(std::string_view(reinterpret_cast<const char*>(data), size));
    }
    catch (const Platform::CPyroException&)
    {
        return 0;
    }
    Platform::cParticleLibrary library;
    Platform::cParticleFile file(library, content);
    for (std::size_t i = 0; i < file.getEmitterCount() && i < 2; ++i)
    {
        const Platform::sEmitterDefinition& definition = *file.getEmitter(i);
        if (definition.bitmap >= int(content->bitmaps.size()))
            std::abort();
        auto emitter = file.createEmitter(definition.getName());
        float time = 0.0f;
        for (int step = 0; step < 3; ++step)
        {
            time += 0.25f;
            emitter->advance(time, 0.25f);
            emitter->emit(time, 0.25f, 1.0f, 2.0f, 0.0f, true);
            if (emitter->getParticleCount() > definition.max_particles)
                std::abort();
        }
        emitter->render();
    }
    return 0;
}
