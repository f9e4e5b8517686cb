// Reads a cow-tipping data file from memory and runs each level's program
// for a few updates, with shots, hits and lobs.
#include "MiniGame/CowTipping/ACowTippingMiniGameState.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace {

class FuzzCowTipping : public ACowTippingMiniGameState
{
public:
  // Ignores the position and the radius: the flag alone decides the answer, so the loop below
  // chooses when a squirt is found.
  Vorlen::TBOOL FindSquirtNear(const TVector4&, TFLOAT) override { return m_bHit; }
  Vorlen::TBOOL m_bHit = TFALSE;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    FuzzCowTipping* pGame = new FuzzCowTipping;
    ACowTippingData* pData = new ACowTippingData;
    double dSum = 0.0;
    // Levels are counted only after a successful read; otherwise the sum stays 0.
    if (pData->Read(a_pData, TUINT32(a_uiSize)))
      for (TINT32 iLevel = 0; iLevel < pData->GetNumLevels(); iLevel++)
      {
        // One game object serves every level in turn, and a level that won't load is skipped.
        if (!pGame->LoadData(*pData, iLevel)) continue;
        for (TINT32 i = 0; i < 8; i++)
        {
          // Odd steps find a squirt and even ones don't, so each level gets four of both over 8 *
          // 0.75 = 6 units of program time.
          pGame->m_bHit = (i & 1) != 0;
          dSum += pGame->RunProgram(0.75f) + pGame->Shoot() + pGame->CheckHits();
        }
        dSum += pGame->GetPoints() + pGame->GetProgramCounter() + pGame->GetArrowMode() + pData->GetGravity();
      }
    fuzz::Keep(dSum);
    delete pData;
    delete pGame;
  });
}
