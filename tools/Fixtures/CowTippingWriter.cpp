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

namespace {

// Opcodes: 1 place, 3 hide, 4 wait, 5 wait for a hit, 6 jump, 9 arrow mode,
// 10 mark, 11 pop-up, 12 power bar, 13 power, 15 time limit, 16 win,
// 17 lose.
constexpr uint8_t kPlace = 1, kHide = 3, kWait = 4, kWaitHit = 5, kJump = 6, kArrow = 9, kMark = 10, kPopup = 11, kPowerBar = 12,
                  kPower = 13, kTimeLimit = 15, kWin = 16, kLose = 17;
// The demo's texts: "Tip the cows!", "Not that cow!".
constexpr int16_t kTipTheCows = 3969;
constexpr int16_t kNotThatCow = 3992;

// One cow's turn, thirteen instructions added to the level: it is marked and
// a second cow (slot a_uiOther, placed at a_iOtherPlace right beside it)
// stands by it, goes, comes back and goes again; a squirt while the second
// cow is there tips it too and jumps to a_iWrong. The marked cow tipped
// while the other is away goes on past the turn; left standing through both
// goes to a_iStood.
void AddCowTurn(CowTippingLevel& a_rLevel, uint8_t a_uiCow, uint8_t a_uiOther, int16_t a_iOtherPlace, float a_fFirstStay, int16_t a_iWrong,
                int16_t a_iStood)
{
  const int16_t iFirst = int16_t(a_rLevel.size());
  const int16_t iNext = int16_t(iFirst + 13);
  a_rLevel.insert(a_rLevel.end(), {
                                      {kMark, a_uiCow, 0, 0.0f},
                                      {kPlace, a_uiOther, a_iOtherPlace, 0.0f},
                                      {kWaitHit, a_uiOther, int16_t(iFirst + 4), a_fFirstStay},
                                      {kJump, 0, a_iWrong, 0.0f},
                                      {kHide, a_uiOther, 0, 0.0f},
                                      {kWaitHit, a_uiCow, int16_t(iFirst + 7), 2.5f},
                                      {kJump, 0, iNext, 0.0f},
                                      {kPlace, a_uiOther, a_iOtherPlace, 0.0f},
                                      {kWaitHit, a_uiOther, int16_t(iFirst + 10), 3.0f},
                                      {kJump, 0, a_iWrong, 0.0f},
                                      {kHide, a_uiOther, 0, 0.0f},
                                      {kWaitHit, a_uiCow, a_iStood, 2.5f},
                                      {kJump, 0, iNext, 0.0f},
                                  });
}

}  // namespace

CowTippingLevel DemoCowTippingLevel()
{
  CowTippingLevel oLevel = {
      {kTimeLimit, 0, 0, 60.0f},       // 0: a minute to play
      {kPlace, 0, 1, 0.0f},            // 1: cow 0 at target locator 1
      {kPlace, 1, 2, 0.0f},            // 2: cow 1 at target locator 2
      {kArrow, 7, 0, 0.0f},            // 3: the arrow's aiming look
      {kPowerBar, 1, 0, 0.0f},         // 4: the power bar
      {kPower, 0, 0, 1.0f},            // 5: full power
      {kPopup, 0, kTipTheCows, 1.5f},  // 6: "Tip the cows!"
  };
  // 7 to 19 and 20 to 32: the two cows' turns, cows 2 and 3 beside them at
  // locators 3 and 4; then the win (33), a wrong cow tipped (34 to 36) and
  // the cows left standing (37).
  AddCowTurn(oLevel, 0, 2, 3, 5.0f, 34, 37);
  AddCowTurn(oLevel, 1, 3, 4, 4.0f, 34, 37);
  oLevel.insert(oLevel.end(), {
                                  {kWin, 0, 0, 0.0f},
                                  {kPopup, 0, kNotThatCow, 2.0f},
                                  {kWait, 0, 0, 2.0f},
                                  {kLose, 0, 0, 0.0f},
                                  {kLose, 0, 0, 0.0f},
                              });
  return oLevel;
}

}  // namespace fixtures
