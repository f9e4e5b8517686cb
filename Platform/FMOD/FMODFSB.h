// The sound container of the FMOD stand-in: a header, a table of named
// entries and their 16-bit PCM data (an entry's channels interleaved).
// Little-endian:
//
//   header (16 bytes): "PFSB", version 1, entry count, 0
//   entry (48 bytes):  name (32 bytes, zero-padded), rate (Hz), channels
//                      (16 bits), bits per sample (16 bits, always 16),
//                      frames, data offset (from the container's start)
//   data:              frames x channels signed 16-bit samples per entry
//
// The reader checks the table only: entries are played from the container
// in place (a sample bank) or read from the file as they play (a stream).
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
// The header and the largest table.
constexpr uint32_t MAX_TABLE_SIZE = HEADER_SIZE + MAX_ENTRIES * ENTRY_SIZE;

struct Entry
{
  std::string oName;
  uint32_t uiRate = 0;
  uint32_t uiChannels = 0;
  uint32_t uiFrames = 0;
  uint32_t uiOffset = 0;  // of the data, from the container's start
};

// The entries of a container of a_uiSize bytes whose first a_uiHave bytes
// are at a_pData (the header and the table at least, or the whole
// container); false (with the reason) when the header or an entry does not
// fit or holds values out of range, when an entry's data lies outside the
// container, or when two entries share data. Nothing outside the a_uiHave
// bytes is read.
bool Read(const uint8_t* a_pData, size_t a_uiHave, uint64_t a_uiSize, std::vector<Entry>& a_rEntries, std::string* a_pError = nullptr);

// A whole container in memory.
inline bool Read(const uint8_t* a_pData, size_t a_uiSize, std::vector<Entry>& a_rEntries, std::string* a_pError = nullptr)
{
  return Read(a_pData, a_uiSize, a_uiSize, a_rEntries, a_pError);
}

// One sample of the data (little-endian, at any byte).
inline int16_t SampleAt(const uint8_t* a_pSample)
{
  return int16_t(uint16_t(a_pSample[0] | (a_pSample[1] << 8)));
}

}  // namespace FMODFSB
