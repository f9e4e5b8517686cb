// Compressed streams for fixtures.
//
//   std::vector<uint8_t> oPacked = fixtures::CompressRNKZ(pData, uiSize);  // the engine's own compressor
//   // A stream of hand-written commands (a literal "a", then 9 bytes at distance 1):
//   std::vector<uint8_t> oHand = fixtures::MakeRNKZ({0x80, 'a', 0x08, 0x00}, 10);
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fixtures {

// Header and commands as TCompress::Compress writes them.
std::vector<uint8_t> CompressRNKZ(const void* a_pData, size_t a_uiSize, bool a_bBigEndian = false);
inline std::vector<uint8_t> CompressRNKZ(const std::vector<uint8_t>& a_rData, bool a_bBigEndian = false)
{
  return CompressRNKZ(a_rData.data(), a_rData.size(), a_bBigEndian);
}

// A header (16 bytes, or 20 with the XOR value for version 0x10003) in front
// of a_rCommands; the packed size is their count.
std::vector<uint8_t> MakeRNKZ(const std::vector<uint8_t>& a_rCommands, uint32_t a_uiUnpackedSize, uint32_t a_uiVersion = 0x10002,
                              uint32_t a_uiXorValue = 0, bool a_bBigEndian = false);

}  // namespace fixtures
