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
// stands by it for a_fFirstStay, goes for a_fAway, comes back for
// a_fSecondStay and goes again for a_fAway; a squirt while the second cow
// is there tips it too and jumps to a_iWrong. The marked cow tipped while
// the other is away goes on past the turn; left standing through both goes
// to a_iStood.
struct CowTurn
{
  uint8_t uiCow, uiOther;
  int16_t iOtherPlace;
  float fFirstStay, fSecondStay;
};

void AddCowTurn(CowTippingLevel& a_rLevel, const CowTurn& a_rTurn, float a_fAway, int16_t a_iWrong, int16_t a_iStood)
{
  const int16_t iFirst = int16_t(a_rLevel.size());
  const int16_t iNext = int16_t(iFirst + 13);
  const uint8_t uiCow = a_rTurn.uiCow, uiOther = a_rTurn.uiOther;
  a_rLevel.insert(a_rLevel.end(), {
                                      {kMark, uiCow, 0, 0.0f},
                                      {kPlace, uiOther, a_rTurn.iOtherPlace, 0.0f},
                                      {kWaitHit, uiOther, int16_t(iFirst + 4), a_rTurn.fFirstStay},
                                      {kJump, 0, a_iWrong, 0.0f},
                                      {kHide, uiOther, 0, 0.0f},
                                      {kWaitHit, uiCow, int16_t(iFirst + 7), a_fAway},
                                      {kJump, 0, iNext, 0.0f},
                                      {kPlace, uiOther, a_rTurn.iOtherPlace, 0.0f},
                                      {kWaitHit, uiOther, int16_t(iFirst + 10), a_rTurn.fSecondStay},
                                      {kJump, 0, a_iWrong, 0.0f},
                                      {kHide, uiOther, 0, 0.0f},
                                      {kWaitHit, uiCow, a_iStood, a_fAway},
                                      {kJump, 0, iNext, 0.0f},
                                  });
}

}  // namespace

CowTippingLevel DemoCowTippingLevel(int a_iLevel)
{
  // The three cows stand at locators 1, 2 and 5 (slots 0, 1 and 4); the
  // cow beside one stands at 3, 4 or 6 on one side of it or 7, 8 or 9 on
  // the other.
  // Each level marks them in its own order with its own stays: after a cow
  // is tipped the next one's neighbour goes at a time that differs from
  // turn to turn, so squirts at any steady beat that tip one cow squirt
  // into a neighbour at another.
  struct LevelPlan
  {
    float fAway;
    CowTurn aTurns[3];
  };
  static const LevelPlan s_aPlans[3] = {
      {2.5f, {{0, 2, 3, 5.0f, 3.0f}, {1, 3, 4, 4.0f, 3.5f}, {4, 5, 6, 7.0f, 4.0f}}},
      {2.0f, {{1, 3, 8, 4.0f, 4.0f}, {4, 5, 9, 6.5f, 4.0f}, {0, 2, 7, 3.5f, 4.0f}}},
      {2.0f, {{4, 5, 6, 5.5f, 2.5f}, {0, 2, 7, 7.0f, 4.0f}, {1, 3, 4, 4.0f, 4.0f}}},
  };
  const LevelPlan& rPlan = s_aPlans[a_iLevel >= 0 && a_iLevel < 3 ? a_iLevel : 0];
  CowTippingLevel oLevel = {
      {kTimeLimit, 0, 0, 60.0f},       // 0: a minute to play
      {kPlace, 0, 1, 0.0f},            // 1: the three cows
      {kPlace, 1, 2, 0.0f},            // 2
      {kPlace, 4, 5, 0.0f},            // 3
      {kArrow, 7, 0, 0.0f},            // 4: the arrow's aiming look
      {kPowerBar, 1, 0, 0.0f},         // 5: the power bar
      {kPower, 0, 0, 1.0f},            // 6: full power
      {kPopup, 0, kTipTheCows, 1.5f},  // 7: "Tip the cows!"
  };
  // 8 to 46: the three turns; then the win (47), a wrong cow tipped (48 to
  // 50) and the cows left standing (51).
  const int16_t iWrong = int16_t(oLevel.size() + 3 * 13 + 1), iStood = int16_t(iWrong + 3);
  for (const CowTurn& rTurn : rPlan.aTurns) AddCowTurn(oLevel, rTurn, rPlan.fAway, iWrong, iStood);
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
