// Reads the darts game's tuning "Data/fuzz_dartsdata.kvz" and plays a
// board whose plate mesh names are the input's bytes cut into pieces: the
// rounds' fields summed, the plates' colours and values, a round started
// and turned.
#include <string.h>

#include "MiniGame/Darts/ADartBoard.h"
#include "MiniGame/Darts/ADartsData.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace {

constexpr const char* kDartsDataPath = "Data/fuzz_dartsdata.kvz";

// Plate names from the input: 20 pieces of up to 16 bytes, each ended.
struct TDartsFuzzScene : ADartBoardScene
{
  TDartsFuzzScene(const uint8_t* a_pData, size_t a_uiSize)
  {
    for (int i = 0; i < ADartBoard::NUM_PLATES; i++)
    {
      const size_t uiStart = a_uiSize ? (size_t(i) * 16) % a_uiSize : 0;
      const size_t uiLength = a_uiSize > uiStart ? (a_uiSize - uiStart < 16 ? a_uiSize - uiStart : 16) : 0;
      memcpy(m_aacNames[i], a_pData + uiStart, uiLength);
      m_aacNames[i][uiLength] = 0;
    }
  }
  const char* GetPlateMeshName(TINT32 a_iPlate) override { return m_aacNames[a_iPlate]; }
  TBOOL RayHitsPlate(TINT32 a_iPlate, const TVector4&, const TVector4&, TFLOAT& a_rfDistance) override
  {
    a_rfDistance = 20.0f + TFLOAT(a_iPlate);
    return TTRUE;
  }

  char m_aacNames[ADartBoard::NUM_PLATES][17] = {};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(kDartsDataPath, a_pData, a_uiSize);
    ADartsData oData;
    double dSum = oData.Load(kDartsDataPath) ? 1.0 : 0.0;
    for (TINT32 r = 0; r < ADartsData::NUM_ROUNDS; r++)
    {
      const ADartsRoundData& rRound = oData.GetRound(r);
      dSum += double(rRound.m_iMode) + double(rRound.m_fMultiplier) + double(rRound.m_fOuterRingSpeed);
    }
    TDartsFuzzScene oScene(a_pData, a_uiSize);
    ADartBoard oBoard;
    oBoard.SetScene(&oScene);
    oBoard.Build();
    oBoard.StartRound(oData.GetRound(0));
    oBoard.TurnRings(0.5f);
    ADartHit oHit;
    oBoard.HitTest(oHit, TVector4(-20.0f, 0.0f, 0.0f, 1.0f), TTRUE, TTRUE);
    for (TINT32 i = 0; i < ADartBoard::NUM_PLATES; i++) dSum += double(oBoard.GetPlateValue(i)) + double(oBoard.GetPlateColour(i));
    dSum += double(oHit.m_iPoints) + double(oBoard.BestTarget(1)) + double(oBoard.GetRingAngle(0));
    fuzz::Keep(dSum);
  });
}
