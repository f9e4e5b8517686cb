// Writes the FMOD stand-in's sound containers (Platform/FMOD/FMODFSB.h) and
// the tones that fill them.
//
//   std::vector<uint8_t> oFile = fixtures::FSBWriter::Write({
//       fixtures::FSBWriter::Tone("step", 440.0f, 22050, 0.25f),
//   });
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

class FSBWriter
{
public:
  struct Entry
  {
    std::string oName;
    uint32_t uiRate = 22050;
    uint32_t uiChannels = 1;
    std::vector<int16_t> oData;  // frames x channels
  };

  // A sine tone of a_fFrequency Hz, a_fSeconds long, mono, at a_fLevel (0 to
  // 1) of full scale.
  static Entry Tone(const std::string& a_rName, float a_fFrequency, uint32_t a_uiRate, float a_fSeconds, float a_fLevel = 0.5f);
  // A constant level, mono (a_iValue in every frame).
  static Entry Constant(const std::string& a_rName, int16_t a_iValue, uint32_t a_uiRate, uint32_t a_uiFrames);

  // Mono entries of one rate as the channels of one entry, cut to the
  // shortest.
  static Entry Interleave(const std::string& a_rName, const std::vector<Entry>& a_rChannels);

  static std::vector<uint8_t> Write(const std::vector<Entry>& a_rEntries);
};

}  // namespace fixtures
