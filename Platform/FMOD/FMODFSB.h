// The sound container of the FMOD stand-in: a header, a table of named
// entries and their 16-bit PCM data (an entry's channels interleaved).
// Little-endian:
//
//   header (16 bytes): "PFSB", version 1, entry count, 0
//   entry (48 bytes):  name (32 bytes, zero-padded), rate (Hz), channels
//                      (16 bits), bits per sample (16 bits, always 16),
//                      frames, data offset (from the container's start)
//   data:              frames x channels signed 16-bit samples per entry
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace FMODFSB {

constexpr uint32_t HEADER_SIZE = 16;
constexpr uint32_t ENTRY_SIZE = 48;
constexpr uint32_t NAME_SIZE = 32;
constexpr uint32_t VERSION = 1;
constexpr uint32_t MAX_ENTRIES = 4096;
constexpr uint32_t MAX_CHANNELS = 8;
constexpr uint32_t MAX_RATE = 192000;

struct Entry
{
  std::string oName;
  uint32_t uiRate = 0;
  uint32_t uiChannels = 0;
  uint32_t uiFrames = 0;
  std::vector<int16_t> oData;  // frames x channels
};

// The entries of a container of a_uiSize bytes; false (with the reason)
// when the header, an entry or its data does not fit or holds values out of
// range, or when two entries share data. Nothing outside the buffer is read,
// and the entries together hold no more samples than the buffer has room for.
bool Read(const uint8_t* a_pData, size_t a_uiSize, std::vector<Entry>& a_rEntries, std::string* a_pError = nullptr);

}  // namespace FMODFSB
