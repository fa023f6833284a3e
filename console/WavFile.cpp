#include "console/WavFile.h"

#include <cstring>
#include <limits>

namespace console {
namespace {

constexpr std::size_t headerBytes = 44;

void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

Status writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate) {
    // The sizes in the header are 32-bit: a longer recording would say a wrong length.
    if (samples.size() > (std::numeric_limits<std::uint32_t>::max() - headerBytes) / 2)
        return fail(path + ": the recording is too long for a WAV file (over 4 GB)");
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string header = "RIFF";
    putLittleEndian(header, 36 + dataBytes, 4);
    header += "WAVEfmt ";
    putLittleEndian(header, 16, 4);  // the format chunk's size
    putLittleEndian(header, 1, 2);   // PCM
    putLittleEndian(header, 1, 2);   // mono
    putLittleEndian(header, static_cast<std::uint32_t>(sampleRate), 4);
    putLittleEndian(header, static_cast<std::uint32_t>(sampleRate) * 2, 4);  // bytes a second
    putLittleEndian(header, 2, 2);                                           // bytes a sample
    putLittleEndian(header, 16, 2);                                          // bits a sample
    header += "data";
    putLittleEndian(header, dataBytes, 4);

    Result<AtomicFile> file = AtomicFile::create(path);
    if (!file) return fail(file.error());
    if (Status written = file->write(header); !written) return written;
    // The samples as they lie in memory: little-endian, as the file wants them.
    const std::string_view data(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
    if (Status written = file->write(data); !written) return written;
    return file->commit();
}

Result<std::vector<std::int16_t>> readWavSamples(const std::string& path, ReadFailure* failure) {
    const Result<std::string> bytes =
            readWholeFile(path, headerBytes + std::numeric_limits<std::uint32_t>::max(), failure);
    if (!bytes) return fail(bytes.error());
    if (bytes->size() < headerBytes || bytes->compare(0, 4, "RIFF") != 0 ||
        bytes->compare(8, 8, "WAVEfmt ") != 0)
        return fail(path + ": is not a sound recording of the console (no WAV header)");
    std::vector<std::int16_t> samples((bytes->size() - headerBytes) / 2);
    std::memcpy(samples.data(), bytes->data() + headerBytes, samples.size() * 2);
    return samples;
}

}  // namespace console
