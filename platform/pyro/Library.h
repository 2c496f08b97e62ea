#pragma once
#include "platform/pyro/Files.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform
{
class cParticleFile;
class cParticleGraphics;

/// The particle kit's library: it loads effect files, which it keeps until it is shut down, hands the
/// bitmaps embedded in them to the bitmap loader its user installs, and draws through one graphics adapter.
class cParticleLibrary
{
public:
    static constexpr unsigned DEFAULT_QUADS_PER_BATCH = 512;

    explicit cParticleLibrary(unsigned _quads_per_batch = DEFAULT_QUADS_PER_BATCH);
    ~cParticleLibrary();
    cParticleLibrary(const cParticleLibrary&) = delete;
    cParticleLibrary& operator=(const cParticleLibrary&) = delete;

    unsigned getQuadsPerBatch() const { return m_quads_per_batch; }
    /// Different for every library a process makes, even one at the address of a freed one: users that
    /// keep its files know by it whether they are still the library's.
    std::uint64_t getSerial() const { return m_serial; }

    /// Effects draw through _graphics (not owned) from now on. _flags is reserved and must be 0.
    void init(cParticleGraphics* _graphics, unsigned _flags);
    /// Frees every loaded file and forgets the adapter. Emitters made earlier stay valid but draw nothing.
    void done();
    cParticleGraphics* getGraphics() const { return m_graphics; }

    /// Reads a whole effect file; the file object is the library's until done(). Throws CPyroException
    /// when the file is damaged or larger than the format allows.
    cParticleFile* loadFile(iPyroFile& _file);
    std::size_t getFileCount() const { return m_files.size(); }

    void setBitmapLoader(fLoadPyroBitmap _load, fFreePyroBitmap _free);
    fLoadPyroBitmap getBitmapLoader() const { return m_load_bitmap; }
    fFreePyroBitmap getBitmapFreer() const { return m_free_bitmap; }

    /// Emitters made from now on take their seeds from _seed, one after another: the same seed and the same
    /// order of creation replay the same particles.
    void setSeed(std::uint32_t _seed);
    std::uint32_t nextEmitterSeed();

private:
    unsigned m_quads_per_batch;
    std::uint64_t m_serial;
    cParticleGraphics* m_graphics = nullptr;
    std::vector<std::unique_ptr<cParticleFile>> m_files;
    fLoadPyroBitmap m_load_bitmap = nullptr;
    fFreePyroBitmap m_free_bitmap = nullptr;
    std::uint32_t m_seed = 1;
    std::uint32_t m_emitters_made = 0;
};
} // namespace Platform
