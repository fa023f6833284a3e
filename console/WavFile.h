// The speaker's recording as a WAV file (PC_WAV): mono, 16-bit samples at the synthesizer's rate.
#pragma once
#include "console/Files.h"

#include <cstdint>
#include <string>
#include <vector>

namespace console {

// Written whole or not at all: on a failure any old recording of that name is left as it was.
Status writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate);
// The samples of a recording writeWav wrote, for a program that takes over and goes on with it.
Result<std::vector<std::int16_t>> readWavSamples(const std::string& path, ReadFailure* failure = nullptr);

}  // namespace console
