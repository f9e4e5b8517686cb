/*
 * Parses a sound container's header and entry table into a list of entries without touching the
 * sample data. Read clears the caller's list, checks the header, then decodes each fixed-size
 * record from its little-endian bytes and checks its values. The byte ranges gathered on the way
 * are sorted at the end to find entries that overlap. The caller's list is filled only when every
 * check has passed; a failure leaves it empty and gives the reason through FSBFail.
 */
#include "FMOD/FMODFSB.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace FMODFSB {

static uint32_t FSBReadU32(const uint8_t* a_p)
{
  return uint32_t(a_p[0]) | (uint32_t(a_p[1]) << 8) | (uint32_t(a_p[2]) << 16) | (uint32_t(a_p[3]) << 24);
}

static uint16_t FSBReadU16(const uint8_t* a_p)
{
  return uint16_t(a_p[0] | (a_p[1] << 8));
}

static bool FSBFail(std::string* a_pError, const char* a_szReason)
{
  if (a_pError) *a_pError = a_szReason;
  return false;
}

bool Read(const uint8_t* a_pData, size_t a_uiHave, uint64_t a_uiSize, std::vector<Entry>& a_rEntries, std::string* a_pError)
{
  a_rEntries.clear();
  a_uiHave = size_t(std::min<uint64_t>(a_uiHave, a_uiSize));
  if (!a_pData || a_uiHave < HEADER_SIZE) return FSBFail(a_pError, "truncated header");
  if (std::memcmp(a_pData, "PFSB", 4) != 0) return FSBFail(a_pError, "not a sound container");
  if (FSBReadU32(a_pData + 4) != VERSION) return FSBFail(a_pError, "unknown version");
  const uint32_t uiCount = FSBReadU32(a_pData + 8);
  if (uiCount > MAX_ENTRIES) return FSBFail(a_pError, "too many entries");
  // Checked in 64 bits before the vector is sized by the count: 2 entries need 16 + 2 * 48 = 112
  // bytes.
  if (uint64_t(HEADER_SIZE) + uint64_t(uiCount) * ENTRY_SIZE > a_uiHave) return FSBFail(a_pError, "truncated entry table");

  // No two entries share bytes: the data of all entries together is never
  // more than the container's size.
  std::vector<Entry> oEntries(uiCount);
  std::vector<std::pair<uint64_t, uint64_t>> oBlocks;  // offset, bytes
  oBlocks.reserve(uiCount);
  for (uint32_t i = 0; i < uiCount; i++)
  {
    const uint8_t* pRecord = a_pData + HEADER_SIZE + size_t(i) * ENTRY_SIZE;
    Entry& rEntry = oEntries[i];
    const char* szName = reinterpret_cast<const char*>(pRecord);
    // A name that fills all 32 bytes has no terminator, hence the bounded length.
    rEntry.oName.assign(szName, strnlen(szName, NAME_SIZE));
    rEntry.uiRate = FSBReadU32(pRecord + 32);
    rEntry.uiChannels = FSBReadU16(pRecord + 36);
    const uint32_t uiBits = FSBReadU16(pRecord + 38);
    rEntry.uiFrames = FSBReadU32(pRecord + 40);
    rEntry.uiOffset = FSBReadU32(pRecord + 44);
    if (rEntry.uiRate == 0 || rEntry.uiRate > MAX_RATE) return FSBFail(a_pError, "entry rate out of range");
    if (rEntry.uiChannels == 0 || rEntry.uiChannels > MAX_CHANNELS) return FSBFail(a_pError, "entry channels out of range");
    if (uiBits != 16) return FSBFail(a_pError, "entry is not 16-bit");
    const uint64_t uiBytes = uint64_t(rEntry.uiFrames) * rEntry.uiChannels * 2;
    if (uint64_t(rEntry.uiOffset) + uiBytes > a_uiSize) return FSBFail(a_pError, "entry data outside the container");
    // Empty entries own no bytes; listed here, one with an offset inside another entry's data
    // would count as shared.
    if (uiBytes) oBlocks.emplace_back(rEntry.uiOffset, uiBytes);
  }
  // Once sorted by offset, comparing neighbours is enough; a block may start exactly where the
  // previous one ends.
  std::sort(oBlocks.begin(), oBlocks.end());
  for (size_t i = 1; i < oBlocks.size(); i++)
    if (oBlocks[i - 1].first + oBlocks[i - 1].second > oBlocks[i].first) return FSBFail(a_pError, "entries share data");
  a_rEntries = std::move(oEntries);
  return true;
}

}  // namespace FMODFSB
