/*
 * Turns mono 16-bit PCM WAV files into AudioClip objects. A request by name goes from loadAsset to
 * the world's Audio, which checks the name, looks in its cache and comes back to fromFile for a
 * new clip. fromFile reads the whole file, has parseWav check and decode it, and passes the
 * samples to fromSamples. Failures come back as nullptr with the reason in `error`; parseWav
 * returns only the end of that sentence, which fromFile puts after the clip and file names.
 */
#include "engine/audio/audio_clip.h"

#include <cstring>
#include <fstream>

#include "engine/audio/audio.h"
#include "engine/core/world.h"

namespace hex {

namespace {

// Larger files are refused rather than read into memory: the longest music of the game is a few MB.
constexpr std::uintmax_t kLargestFile = 64u * 1024u * 1024u;

// Builds the little-endian value byte by byte, so neither the machine's byte order nor the
// alignment of p matters. Each byte is widened before the shift, which keeps the top one out of a
// signed int's sign bit. The bytes 44 AC 00 00 give 44100.
std::uint32_t readU32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t readU16(const unsigned char* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

// The WAV format: a RIFF header, then chunks of (4-byte id, 4-byte size, data padded to an even size).
// We need the "fmt " chunk (PCM, 1 channel, 16 bits) and the "data" chunk; others are skipped.
std::string parseWav(const std::vector<unsigned char>& bytes, int& sampleRate,
                     std::vector<std::int16_t>& samples) {
    // The 12 bytes are "RIFF", a size and "WAVE". The size is not compared with the file; the
    // chunks are checked against the real length instead.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return "is not a WAV file (no RIFF/WAVE header)";
    bool haveFormat = false;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        const std::uint32_t size = readU32(chunk + 4);
        const std::size_t bodyStart = pos + 8;
        // Cannot wrap below zero, since the loop condition guarantees the 8 header bytes.
        const std::size_t available = bytes.size() - bodyStart;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below reach up to byte 16, so a shorter chunk is refused before any
            // is touched.
            if (size < 16 || size > available) return "has a broken format chunk";
            const unsigned char* f = chunk + 8;
            std::uint16_t format = readU16(f);
            const std::uint16_t channels = readU16(f + 2);
            const std::uint32_t rate = readU32(f + 4);
            const std::uint16_t bits = readU16(f + 14);
            // WAVE_FORMAT_EXTENSIBLE keeps the real format in the first two bytes of its sub-format.
            if (format == 0xFFFE && size >= 40) format = readU16(f + 24);
            if (format != 1)
                return "is not PCM (format " + std::to_string(format) + "); sound clips are 16-bit PCM mono";
            if (channels != 1) return "has " + std::to_string(channels) + " channels; sound clips are mono";
            if (bits != 16) return "has " + std::to_string(bits) + "-bit samples; sound clips are 16-bit";
            // The lower bound also rules out a rate of 0, which duration() would divide by, and
            // the upper one makes the conversion to int fit.
            if (rate < 1000 || rate > 192000)
                return "has an unusable sample rate of " + std::to_string(rate) + " Hz";
            sampleRate = int(rate);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return "has its sound data before its format chunk";
            if (size > available)
                return "is cut short: its data chunk holds " + std::to_string(size) + " bytes but only " +
                       std::to_string(available) + " follow";
            // An odd last byte is dropped: 7 bytes hold 3 samples.
            const std::size_t count = size / 2;
            if (count == 0) return "holds no sound";
            samples.resize(count);
            const unsigned char* d = chunk + 8;
            for (std::size_t i = 0; i < count; ++i)
                samples[i] = std::int16_t(readU16(d + 2 * i));
            // An empty string means success. Whatever follows the first data chunk is not looked
            // at.
            return {};
        }
        // A skipped chunk that claims more than the file holds ends the search, and the message
        // below then names the chunk still missing.
        if (size > available) break;
        // The padding byte is not counted in the size: a chunk of 5 bytes takes up 6.
        pos = bodyStart + size + (size & 1u);
    }
    return haveFormat ? "has no data chunk" : "has no format chunk";
}

} // namespace

// Keeps a name inside the sounds folder: separators are not in the allowed set, and a leading dot
// is refused, which rules out "..". So "door_wood_open" passes and "../door" does not.
std::string AudioClip::checkName(const std::string& name) {
    if (name.empty()) return "a sound clip name is empty";
    if (name.size() > 128) return "the sound clip name \"" + name.substr(0, 32) + "...\" is too long";
    if (name[0] == '.') return "the sound clip name \"" + name + "\" must not begin with '.'";
    for (char ch : name) {
        // Plain ranges instead of isalnum, so the answer does not depend on the locale and bytes
        // outside ASCII are refused.
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                           ch == '_' || ch == '-' || ch == '.';
        if (!plain)
            return "the sound clip name \"" + name +
                   "\" may hold only letters, digits, '_', '-' and '.' (no folders or blanks)";
    }
    return {};
}

std::shared_ptr<AudioClip> AudioClip::loadAsset(World& world, const std::string& name, std::string& error) {
    return world.system<Audio>().clip(name, error);
}

std::shared_ptr<AudioClip> AudioClip::fromFile(const std::filesystem::path& file, const std::string& name,
                                               std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "sound clip \"" + name + "\": cannot read " + file.string();
        return nullptr;
    }
    // Checked before the buffer is allocated, since its length comes straight from the file's
    // size.
    if (size > kLargestFile) {
        error = "sound clip \"" + name + "\": " + file.string() + " is larger than 64 MB";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes(size);
    // Also fails when fewer bytes arrive than the size promised. An empty file gets past this and
    // is refused by parseWav for its missing header.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
        error = "sound clip \"" + name + "\": cannot read " + file.string();
        return nullptr;
    }
    int rate = 0;
    std::vector<std::int16_t> samples;
    const std::string problem = parseWav(bytes, rate, samples);
    if (!problem.empty()) {
        error = "sound clip \"" + name + "\": " + file.string() + " " + problem;
        return nullptr;
    }
    return fromSamples(name, rate, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int sampleRate,
                                                  std::vector<std::int16_t> samples) {
    // duration() divides by the rate, so it is kept at 1 or more. Files have passed parseWav's
    // range by now; this matters for samples made in memory.
    if (sampleRate <= 0) sampleRate = 1;
    // The constructor is private, which make_shared could not call, hence the plain new.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), sampleRate, std::move(samples)));
}

} // namespace hex
