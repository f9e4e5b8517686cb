// Writes cow-tipping data files ("Data/MinigameData/CowTipping/cowtipping.dat"):
// "CTIP", version 1, the gravity, the level table and the 8-byte
// instructions (opcode, target, argument, value), each level's jumps counted
// from its own first instruction.
//
//   fixtures::CowTippingLevel oLevel = {{1, 0, 1, 0.0f}, {10, 0, 0, 0.0f}, {16, 0, 0, 0.0f}};
//   std::vector<uint8_t> oBytes = fixtures::WriteCowTippingData(12.0f, {oLevel});
#pragma once

#include <cstdint>
#include <vector>

namespace fixtures {

struct CowTippingInstruction
{
  uint8_t uiOpcode = 0;
  uint8_t uiTarget = 0;
  int16_t iArg = 0;
  float fValue = 0.0f;
};
typedef std::vector<CowTippingInstruction> CowTippingLevel;

std::vector<uint8_t> WriteCowTippingData(float a_fGravity, const std::vector<CowTippingLevel>& a_rLevels);
// The demo's levels (0 to 2): three cows placed and marked in turn, a
// second cow standing by each for a while, going and coming back, for
// times of the level's own; the marked cow squirted while the other is away
// tips alone, while it is there tips both (a loss), left standing loses;
// all tipped win.
CowTippingLevel DemoCowTippingLevel(int a_iLevel = 0);

}  // namespace fixtures
