#include "Fixtures/CowTippingWriter.h"

#include <cstring>

namespace fixtures {

namespace {

void CowTippingPut(std::vector<uint8_t>& a_rOut, const void* a_pData, size_t a_uiSize)
{
  const uint8_t* pBytes = static_cast<const uint8_t*>(a_pData);
  a_rOut.insert(a_rOut.end(), pBytes, pBytes + a_uiSize);
}

void CowTippingPutU32(std::vector<uint8_t>& a_rOut, uint32_t a_uiValue)
{
  CowTippingPut(a_rOut, &a_uiValue, 4);
}

}  // namespace

std::vector<uint8_t> WriteCowTippingData(float a_fGravity, const std::vector<CowTippingLevel>& a_rLevels)
{
  std::vector<uint8_t> oBytes;
  CowTippingPut(oBytes, "CTIP", 4);
  CowTippingPutU32(oBytes, 1);
  CowTippingPut(oBytes, &a_fGravity, 4);
  CowTippingPutU32(oBytes, uint32_t(a_rLevels.size()));
  uint32_t uiFirst = 0;
  for (const CowTippingLevel& rLevel : a_rLevels)
  {
    CowTippingPutU32(oBytes, uiFirst);
    CowTippingPutU32(oBytes, uint32_t(rLevel.size()));
    uiFirst += uint32_t(rLevel.size());
  }
  CowTippingPutU32(oBytes, uiFirst);
  for (const CowTippingLevel& rLevel : a_rLevels)
    for (const CowTippingInstruction& rInstruction : rLevel)
    {
      CowTippingPut(oBytes, &rInstruction.uiOpcode, 1);
      CowTippingPut(oBytes, &rInstruction.uiTarget, 1);
      CowTippingPut(oBytes, &rInstruction.iArg, 2);
      CowTippingPut(oBytes, &rInstruction.fValue, 4);
    }
  return oBytes;
}

CowTippingLevel DemoCowTippingLevel()
{
  // Opcodes: 1 place, 4 wait, 5 wait for a hit, 9 arrow mode, 10 mark,
  // 11 pop-up, 12 power bar, 13 power, 15 time limit, 16 win, 17 lose.
  return {
      {15, 0, 0, 60.0f},   // 0: a minute to play
      {1, 0, 1, 0.0f},     // 1: cow 0 at target locator 1
      {1, 1, 2, 0.0f},     // 2: cow 1 at target locator 2
      {9, 7, 0, 0.0f},     // 3: the arrow's aiming look
      {12, 1, 0, 0.0f},    // 4: the power bar
      {13, 0, 0, 1.0f},    // 5: full power
      {11, 0, 3969, 1.5f}, // 6: "Tip the cows!"
      {10, 0, 0, 0.0f},    // 7: mark cow 0
      {5, 0, 12, 6.0f},    // 8: wait for its hit, or lose
      {10, 1, 0, 0.0f},    // 9: mark cow 1
      {5, 1, 12, 6.0f},    // 10: wait for its hit, or lose
      {16, 0, 0, 0.0f},    // 11: won
      {17, 0, 0, 0.0f},    // 12: lost
  };
}

}  // namespace fixtures
