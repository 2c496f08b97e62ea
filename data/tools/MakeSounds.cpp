// Synthesizes the sample sounds into a folder as PCM WAV files: the button click and hover, a chime per
// item colour for matches, the combo arpeggios and a short looping theme for the music voice.
//
// Every file is the plain 44-byte-header form: "RIFF", "WAVE", a 16-byte "fmt " block, then "data" at
// once. The output is the same on every run (no clock, no random seed), so rebuilding changes nothing.
//
// Usage: make-sounds <output folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr float PI = 3.14159265358979f;

struct sSamples
{
    int frequency = 22050; // samples per second
    int bits = 16;
    int channels = 1;
    std::vector<float> frames; // interleaved, -1 to 1
};

void putLittle(std::vector<std::uint8_t>& _out, std::uint32_t _value, int _bytes)
{
    for (int i = 0; i < _bytes; ++i)
        _out.push_back(static_cast<std::uint8_t>(_value >> (8 * i)));
}

void putText(std::vector<std::uint8_t>& _out, const char* _text)
{
    for (; *_text; ++_text)
        _out.push_back(static_cast<std::uint8_t>(*_text));
}

std::vector<std::uint8_t> encodeWav(const sSamples& _samples)
{
    std::vector<std::uint8_t> pcm;
    for (const float sample : _samples.frames)
    {
        const float clamped = std::fmax(-1.0f, std::fmin(1.0f, sample));
        if (_samples.bits == 8)
            pcm.push_back(static_cast<std::uint8_t>(std::lround(128.0f + clamped * 127.0f)));
        else
            putLittle(pcm, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0f))), 2);
    }
    const std::uint32_t block_align = static_cast<std::uint32_t>(_samples.channels * _samples.bits / 8);
    std::vector<std::uint8_t> file;
    file.reserve(44 + pcm.size());
    putText(file, "RIFF");
    putLittle(file, static_cast<std::uint32_t>(36 + pcm.size()), 4);
    putText(file, "WAVEfmt ");
    putLittle(file, 16, 4);
    putLittle(file, 1, 2); // PCM
    putLittle(file, static_cast<std::uint32_t>(_samples.channels), 2);
    putLittle(file, static_cast<std::uint32_t>(_samples.frequency), 4);
    putLittle(file, static_cast<std::uint32_t>(_samples.frequency) * block_align, 4);
    putLittle(file, block_align, 2);
    putLittle(file, static_cast<std::uint32_t>(_samples.bits), 2);
    putText(file, "data");
    putLittle(file, static_cast<std::uint32_t>(pcm.size()), 4);
    file.insert(file.end(), pcm.begin(), pcm.end());
    return file;
}

// Written beside the target and renamed over it, so that two builds never leave half a file.
bool writeFile(const std::filesystem::path& _path, const std::vector<std::uint8_t>& _bytes)
{
    const std::filesystem::path temporary = _path.string() + ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(_bytes.data()), static_cast<std::streamsize>(_bytes.size()));
        if (!out)
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, _path, error);
    return !error;
}

// A note: a sine with its octave, a quick attack and an exponential fall (_decay per second).
float tone(float _pitch, float _time, float _decay)
{
    const float envelope = std::fmin(1.0f, _time * 400.0f) * std::exp(-_decay * _time);
    return envelope * (0.8f * std::sin(2 * PI * _pitch * _time) + 0.2f * std::sin(4 * PI * _pitch * _time));
}

sSamples click(float _pitch, float _seconds, float _loudness)
{
    sSamples samples;
    samples.bits = 8;
    const int count = static_cast<int>(_seconds * samples.frequency);
    std::uint32_t noise = 12345;
    for (int i = 0; i < count; ++i)
    {
        const float t = static_cast<float>(i) / samples.frequency;
        noise = noise * 1103515245u + 12345u;
        const float hiss = (static_cast<float>((noise >> 16) & 0x7FFF) / 16384.0f - 1.0f) * std::exp(-300.0f * t);
        samples.frames.push_back(_loudness * (0.3f * hiss + tone(_pitch, t, 90.0f)));
    }
    return samples;
}

sSamples chime(float _pitch)
{
    sSamples samples;
    samples.frequency = 44100;
    const int count = samples.frequency * 3 / 10;
    for (int i = 0; i < count; ++i)
    {
        const float t = static_cast<float>(i) / samples.frequency;
        samples.frames.push_back(0.7f * (tone(_pitch, t, 12.0f) + 0.4f * tone(_pitch * 1.5f, t, 16.0f)));
    }
    return samples;
}

// Rising notes, the later ones a little to the right.
sSamples arpeggio(int _notes)
{
    sSamples samples;
    samples.channels = 2;
    const float base = 523.25f;
    const float steps[] = {1.0f, 1.25f, 1.5f, 2.0f};
    const float spacing = 0.07f;
    const float length = spacing * static_cast<float>(_notes) + 0.3f;
    const int count = static_cast<int>(length * samples.frequency);
    for (int i = 0; i < count; ++i)
    {
        const float t = static_cast<float>(i) / samples.frequency;
        float left = 0.0f;
        float right = 0.0f;
        for (int n = 0; n < _notes; ++n)
        {
            const float start = spacing * static_cast<float>(n);
            if (t < start)
                continue;
            const float note = tone(base * steps[n % 4] * static_cast<float>(1 + n / 4), t - start, 10.0f);
            const float pan = static_cast<float>(n + 1) / static_cast<float>(_notes + 1);
            left += note * (1.0f - pan);
            right += note * pan;
        }
        samples.frames.push_back(0.6f * left);
        samples.frames.push_back(0.6f * right);
    }
    return samples;
}

// Eight bars of a pentatonic tune over a bass line. Each note dies away within its beat, so the end
// meets the start without a click when the music voice loops.
sSamples theme()
{
    sSamples samples;
    samples.channels = 2;
    const float beat = 0.25f; // seconds
    const int melody[] = {0, 2, 4, 7,  4, 2, 0, -1, 2, 4, 7, 9, 7, 4, 2,  -1,
                          4, 7, 9, 12, 9, 7, 4, -1, 2, 0, 2, 4, 2, 0, -3, -1};
    const int bass[] = {-12, -5, -10, -8};
    const int beats = static_cast<int>(sizeof(melody) / sizeof(melody[0]));
    const int per_beat = static_cast<int>(beat * samples.frequency);
    for (int b = 0; b < beats; ++b)
    {
        const int step = melody[b];
        const float lead = 440.0f * std::pow(2.0f, static_cast<float>(step) / 12.0f);
        const float low = 220.0f * std::pow(2.0f, static_cast<float>(bass[(b / 8) % 4]) / 12.0f);
        for (int i = 0; i < per_beat; ++i)
        {
            const float t = static_cast<float>(i) / samples.frequency;
            const float fade = std::fmin(1.0f, (beat - t) * 200.0f); // silent at the beat's end
            const float melody_sample = step == -1 ? 0.0f : tone(lead, t, 8.0f);
            const float bass_sample = (b % 2 == 0) ? tone(low, t, 5.0f) : tone(low, t + beat, 5.0f);
            samples.frames.push_back(fade * (0.45f * melody_sample + 0.35f * bass_sample));
            samples.frames.push_back(fade * (0.30f * melody_sample + 0.45f * bass_sample));
        }
    }
    return samples;
}
// The menu's waterfall: two seconds of filtered noise from a fixed linear congruential sequence. The
// last second is cross-faded into the first, so the loop has no seam.
sSamples waterfall()
{
    sSamples samples;
    const int length = 2 * samples.frequency;
    std::vector<float> noise(static_cast<std::size_t>(length) + static_cast<std::size_t>(samples.frequency));
    std::uint32_t state = 12345u;
    float low = 0.0f;
    for (float& value : noise)
    {
        state = state * 1664525u + 1013904223u;
        const float white = static_cast<float>(state >> 8) / 16777216.0f * 2.0f - 1.0f;
        low += 0.12f * (white - low); // a soft rush rather than a hiss
        value = low;
    }
    const int overlap = samples.frequency;
    for (int i = 0; i < length; ++i)
    {
        float value = noise[static_cast<std::size_t>(i)];
        if (i < overlap)
        {
            const float t = static_cast<float>(i) / static_cast<float>(overlap);
            value = value * t + noise[static_cast<std::size_t>(i + length)] * (1.0f - t);
        }
        samples.frames.push_back(0.8f * value);
    }
    return samples;
}
// A short rush of noise whose pitch rises: an item sliding to its neighbour's place.
sSamples swoosh(float _pitch)
{
    sSamples samples;
    const int count = samples.frequency * 18 / 100;
    std::uint32_t state = 777u;
    float low = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const float t = static_cast<float>(i) / samples.frequency;
        state = state * 1664525u + 1013904223u;
        const float white = static_cast<float>(state >> 8) / 16777216.0f * 2.0f - 1.0f;
        low += (0.05f + 0.3f * t / 0.18f) * (white - low);
        const float envelope = std::sin(PI * t / 0.18f);
        samples.frames.push_back(envelope * (0.5f * low + 0.2f * tone(_pitch * (1.0f + t), t, 6.0f)));
    }
    return samples;
}

// A low knock: an item landing in its cell.
sSamples knock(float _pitch)
{
    sSamples samples;
    const int count = samples.frequency / 10;
    for (int i = 0; i < count; ++i)
    {
        const float t = static_cast<float>(i) / samples.frequency;
        samples.frames.push_back(0.8f * tone(_pitch * (1.0f - 2.0f * t), t, 40.0f));
    }
    return samples;
}

// Two falling notes: a swap that cannot be made.
sSamples refusal()
{
    sSamples samples;
    const int half = samples.frequency / 8;
    for (int i = 0; i < 2 * half; ++i)
    {
        const float t = static_cast<float>(i % half) / samples.frequency;
        samples.frames.push_back(0.6f * tone(i < half ? 330.0f : 262.0f, t, 14.0f));
    }
    return samples;
}

// A slow chord that swells and dies away: the level is over.
sSamples finale()
{
    sSamples samples;
    samples.channels = 2;
    const float notes[] = {261.63f, 329.63f, 392.0f, 523.25f};
    const int count = samples.frequency * 2;
    for (int i = 0; i < count; ++i)
    {
        const float t = static_cast<float>(i) / samples.frequency;
        const float swell = std::fmin(1.0f, t * 4.0f) * std::exp(-1.5f * t);
        float left = 0.0f;
        float right = 0.0f;
        for (int n = 0; n < 4; ++n)
        {
            const float note = std::sin(2 * PI * notes[n] * t);
            left += note * (n % 2 ? 0.35f : 0.65f);
            right += note * (n % 2 ? 0.65f : 0.35f);
        }
        samples.frames.push_back(0.2f * swell * left);
        samples.frames.push_back(0.2f * swell * right);
    }
    return samples;
}

// The achievement fanfare: a rising major triad and its octave, each note ringing on under the next.
sSamples fanfare()
{
    sSamples samples;
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    const float step = 0.09f;
    const float length = step * 3.0f + 0.6f;
    const int count = static_cast<int>(length * samples.frequency);
    for (int i = 0; i < count; ++i)
    {
        const float t = static_cast<float>(i) / samples.frequency;
        float value = 0.0f;
        for (int n = 0; n < 4; ++n)
        {
            const float start = step * static_cast<float>(n);
            if (t >= start)
                value += 0.22f * tone(notes[n], t - start, 4.0f);
        }
        samples.frames.push_back(value);
    }
    return samples;
}

// A comic's story music: slow broken chords over a root, four seconds a chord, fading out at the end.
sSamples story(float _root, const int (&_chords)[4])
{
    sSamples samples;
    const float chord = 4.0f;
    const float note = 0.5f;
    const int per_chord = static_cast<int>(chord * samples.frequency);
    for (int c = 0; c < 4; ++c)
    {
        const float base = _root * std::pow(2.0f, static_cast<float>(_chords[c]) / 12.0f);
        const float pitches[] = {base, base * 1.2599f, base * 1.4983f, base * 2.0f};
        for (int i = 0; i < per_chord; ++i)
        {
            const float t = static_cast<float>(i) / samples.frequency;
            const int k = static_cast<int>(t / note);
            const float local = t - static_cast<float>(k) * note;
            const float pad = 0.15f * tone(base * 0.5f, t, 0.6f);
            const float end = (c == 3) ? std::fmin(1.0f, (chord - t) / chord) : 1.0f;
            samples.frames.push_back(end * (pad + 0.3f * tone(pitches[k % 4], local, 3.0f)));
        }
    }
    return samples;
}
} // namespace

int main(int _argc, char** _argv)
{
    if (_argc != 2)
    {
        std::fprintf(stderr, "usage: %s <output folder>\n", _argv[0]);
        return 2;
    }
    const std::filesystem::path folder = _argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        std::fprintf(stderr, "%s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }

    std::vector<std::pair<std::string, sSamples>> sounds;
    sounds.emplace_back("Click.wav", click(2000.0f, 0.04f, 0.9f));
    sounds.emplace_back("Hover.wav", click(3000.0f, 0.025f, 0.4f));
    const float colours[] = {523.25f, 587.33f, 659.25f, 783.99f, 880.0f, 1046.5f};
    for (int i = 0; i < 6; ++i)
        sounds.emplace_back("Matching" + std::to_string(i + 1) + ".wav", chime(colours[i]));
    for (int i = 1; i <= 3; ++i)
        sounds.emplace_back("MatchComboX" + std::to_string(i) + ".wav", arpeggio(i + 1));
    for (int i = 1; i <= 3; ++i)
    {
        sounds.emplace_back("ElementMove" + std::to_string(i) + ".wav", swoosh(300.0f + 60.0f * static_cast<float>(i)));
        sounds.emplace_back("ElementFalldown" + std::to_string(i) + ".wav", knock(110.0f + 20.0f * static_cast<float>(i)));
    }
    sounds.emplace_back("ItemCantMove.wav", refusal());
    // The drag-line item's pull, one for each way the line slides; both loop while it moves.
    sounds.emplace_back("BonusGoldPull1.wav", swoosh(120.0f));
    sounds.emplace_back("BonusGoldPull2.wav", swoosh(190.0f));
    // The blockers and prizes: a cage opening, a liana cut and the last one, a stone breaking and one
    // starting to slide, a key taken and a crystal breaking.
    sounds.emplace_back("CageUnlock.wav", arpeggio(3));
    sounds.emplace_back("LianaDamage.wav", swoosh(220.0f));
    sounds.emplace_back("LianaDestroy.wav", swoosh(160.0f));
    sounds.emplace_back("BreakInformal.wav", knock(70.0f));
    sounds.emplace_back("InformalMoving.wav", knock(50.0f));
    sounds.emplace_back("MatchingKey.wav", chime(1318.5f));
    sounds.emplace_back("BreakCrystal.wav", chime(1567.98f));
    // The snakes: the electric snake's buzz while it is held and its chain going off, the dragon's meal
    // and its end.
    sounds.emplace_back("LightningDraging.wav", swoosh(520.0f));
    sounds.emplace_back("LightningExplode.wav", knock(90.0f));
    sounds.emplace_back("BonusRedDragon.wav", swoosh(140.0f));
    sounds.emplace_back("BonusRedDragonExplode.wav", arpeggio(4));
    // The corner's, the sort's and the ultra's bonus sounds: a matched universal corner, a sorted line,
    // the comets going out and each one landing.
    sounds.emplace_back("BonusBrownExp.wav", knock(90.0f));
    sounds.emplace_back("BonusGreenMix.wav", swoosh(260.0f));
    sounds.emplace_back("BonusGoldExpReady.wav", arpeggio(5));
    sounds.emplace_back("BonusGoldExp.wav", chime(1174.66f));
    // The special items: the bomb's blast, the extinguisher's spray and hiss, the lightning's bolt.
    sounds.emplace_back("BombExplosion.wav", knock(45.0f));
    sounds.emplace_back("WaterSpray.wav", swoosh(520.0f));
    sounds.emplace_back("SteamHiss.wav", swoosh(140.0f));
    sounds.emplace_back("LightningBolt.wav", click(3600.0f, 0.2f, 1.0f));
    sounds.emplace_back("LevelFinishTheme.wav", finale());
    sounds.emplace_back("EndLevel.wav", arpeggio(6));
    sounds.emplace_back("MainTheme.wav", theme());
    sounds.emplace_back("Waterfall.wav", waterfall());
    sounds.emplace_back("AchievementGet.wav", fanfare());
    const int intro[] = {0, 5, 7, 0};
    const int ending[] = {0, -3, 5, 7};
    sounds.emplace_back("Comics1.wav", story(261.63f, intro));
    sounds.emplace_back("Comics2.wav", story(220.0f, ending));
    // The level screen: its start, the steps bonus, the finish panel's counting and its three suns.
    sounds.emplace_back("LevelStart.wav", arpeggio(3));
    sounds.emplace_back("StepsBonus.wav", chime(1318.5f));
    sounds.emplace_back("LevelScores.wav", click(1500.0f, 0.05f, 0.6f));
    sounds.emplace_back("LevelTime.wav", click(900.0f, 0.08f, 0.5f));
    sounds.emplace_back("LevelStars.wav", click(2500.0f, 0.04f, 0.6f));
    const float suns[] = {659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 3; ++i)
        sounds.emplace_back("LevelSun" + std::to_string(i + 1) + ".wav", chime(suns[i]));

    for (const auto& [name, samples] : sounds)
    {
        if (!writeFile(folder / name, encodeWav(samples)))
        {
            std::fprintf(stderr, "%s: cannot write\n", (folder / name).c_str());
            return 1;
        }
    }
    return 0;
}
