/*
 * Makes RNKZ streams in two ways: by running data through TCompress into a memory file, or by
 * putting a header in front of command bytes that the caller supplies and that are copied
 * unchanged.
 */
#include "Fixtures/RNKZStream.h"

#include "Fixtures/ByteBuffer.h"
#include "Fixtures/MemoryFile.h"
#include "File/TCompress.h"

namespace fixtures {

std::vector<uint8_t> CompressRNKZ(const void* a_pData, size_t a_uiSize, bool a_bBigEndian)
{
  MemoryFile oFile;
  Vorlen::TCompress::Compress(&oFile, a_pData, Vorlen::TUINT32(a_uiSize), 0, a_bBigEndian);
  return oFile.Data();
}

std::vector<uint8_t> MakeRNKZ(const std::vector<uint8_t>& a_rCommands, uint32_t a_uiUnpackedSize, uint32_t a_uiVersion,
                              uint32_t a_uiXorValue, bool a_bBigEndian)
{
  // Swaps header words only: on a little-endian host, version 0x10002 is then stored as 00 01 00
  // 02.
  auto Order = [&](uint32_t a_uiValue) { return a_bBigEndian ? __builtin_bswap32(a_uiValue) : a_uiValue; };
  ByteBuffer oStream;
  oStream.Put(Order(0x5A4B4E52u));  // "RNKZ"
  oStream.Put(Order(a_uiVersion));
  oStream.Put(Order(uint32_t(a_rCommands.size())));
  oStream.Put(Order(a_uiUnpackedSize));
  if (a_uiVersion == 0x10003) oStream.Put(Order(a_uiXorValue));
  oStream.PutBytes(a_rCommands);
  return oStream.Bytes();
}

}  // namespace fixtures
