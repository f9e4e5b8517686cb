// Reads the tapper's tuning file: "Data/fuzz_tapper.kvz" loaded, every
// value and level walked; the mugs' points and the floats lie within what
// the game sums and converts. Then the rules play what the file drives:
// each level's start (its first customers spawned one by one) and two
// seconds of its frames, in a bar of four lanes whose doors are free.
#include "MiniGame/Tapper/ATapperData.h"
#include "MiniGame/Tapper/ATapperGame.h"
#include "fuzz/FuzzSupport.h"
#include "MiniGame/AMiniGameDataFile.h"
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace Vorlen;

namespace {

constexpr const char* kTapperPath = "Data/fuzz_tapper.kvz";

// Lane n runs along +x at z = 2n: taps at x = 0, doors at x = 10.
TVector4 TapperFuzzPoint(TFLOAT a_fX, TINT32 a_iLane)
{
  return TVector4(a_fX, 0.0f, 2.0f * TFLOAT(a_iLane), 1.0f);
}

// The scene: every lane's door goal found, random numbers from a fixed
// sequence.
struct TapperFuzzWorld : ATapperWorld
{
  TBOOL FindGoal(const char* a_szName, TVector4& a_rPosition) override
  {
    if (strncmp(a_szName, "start", 5) != 0 || a_szName[5] < '1' || a_szName[5] > '4' || a_szName[6] != '\0') return TFALSE;
    a_rPosition = TapperFuzzPoint(10.0f, a_szName[5] - '0');
    return TTRUE;
  }
  TFLOAT RandomFloat() override { return TFLOAT(Next() % 1000u) / 1000.0f; }
  TINT32 RandomInt(TINT32 a_iUpper) override { return a_iUpper > 0 ? TINT32(Next() % TUINT32(a_iUpper)) : 0; }
  TFLOAT GetTime() override { return m_fTime; }

  TUINT32 Next()
  {
    m_uiSeed = m_uiSeed * 1664525u + 1013904223u;
    return m_uiSeed >> 8;
  }
  TUINT32 m_uiSeed = 1;
  TFLOAT m_fTime = 0.0f;
};

void TapperFuzzPlay(const ATapperData& a_rData)
{
  TapperFuzzWorld* pWorld = new TapperFuzzWorld;
  ATapperGame* pGame = new ATapperGame;
  pGame->m_pData = &a_rData;
  pGame->m_pWorld = pWorld;
  pGame->m_iNumDestGoals = 4;
  for (TINT32 l = 1; l <= 4; l++)
  {
    TapperLanes& rLanes = pGame->m_oLanes;
    rLanes.m_avTap[l - 1] = TapperFuzzPoint(0.0f, l);
    rLanes.m_avEnd[l - 1] = rLanes.m_avEnemyStart[l - 1] = TapperFuzzPoint(10.0f, l);
    rLanes.m_avEnemyEnd[l - 1] = rLanes.m_avBeerStart[l - 1] = rLanes.m_avEmptyEnd[l - 1] = TapperFuzzPoint(1.0f, l);
    rLanes.m_avBeerEnd[l - 1] = rLanes.m_avEmptyStart[l - 1] = rLanes.m_avDancerEnd[l - 1] = TapperFuzzPoint(8.0f, l);
    rLanes.m_avDest[l - 1] = TapperFuzzPoint(1.5f, l);
    rLanes.m_avDancerStart[l - 1] = TapperFuzzPoint(2.0f, l);
  }
  ATapperRules::StartGame(*pGame);
  constexpr TFLOAT kFrame = 1.0f / 30.0f;
  for (TINT32 iLevel = 0; iLevel < a_rData.GetNumLevels(); iLevel++)
  {
    pGame->m_iLevel = iLevel;
    pGame->m_iCurtainMode = 0;
    ATapperRules::StartLevel(*pGame);
    TINT32 iActive = 0;
    for (const TapperCustomer& rCustomer : pGame->m_aCustomers) iActive += rCustomer.m_bActive ? 1 : 0;
    fuzz::Require(iActive == pGame->m_iActive && iActive <= ATapperGame::NUM_CUSTOMERS, "a level's start counts other customers than it spawned");
    for (TINT32 f = 0; f < 60; f++)
    {
      pWorld->m_fTime += kFrame;
      ATapperRules::UpdateFrame(*pGame, kFrame);
    }
  }
  delete pGame;
  delete pWorld;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(kTapperPath, a_pData, a_uiSize);
    ATapperData* pData = new ATapperData;
    double dSum = pData->Load(kTapperPath) ? 1.0 : 0.0;
    for (TINT32 i = 0; i < ATapperData::NUM_INTS; i++) dSum += pData->GetInt(i);
    for (TINT32 i = 1; i <= 4; i++)
      fuzz::Require(abs(pData->GetInt(i)) <= AMiniGameDataFile::MAX_POINTS, "a mug's points beyond what the scores sum");
    for (TINT32 i = 0; i < ATapperData::NUM_FLOATS; i++)
    {
      dSum += pData->GetFloat(i);
      fuzz::Require(fabsf(pData->GetFloat(i)) <= AMiniGameDataFile::MAX_MAGNITUDE, "a float that is no number or beyond a million");
    }
    for (TINT32 i = 0; i < pData->GetNumLevels(); i++)
    {
      const TapperLevel* pLevel = pData->GetLevel(i);
      dSum += double(pLevel->m_iNumLanes) + double(pLevel->m_iQuota) + pLevel->m_fParTime + pLevel->m_afKindWeights[3];
      fuzz::Require(pLevel->m_iStartCustomers >= 0 && pLevel->m_iStartCustomers <= ATapperData::MAX_CUSTOMERS,
                    "a level's start customers beyond the customers the game holds");
    }
    for (TINT32 i = 0; i < ATapperData::NUM_VARIANTS; i++) dSum += pData->GetLevelsForVariant(i);
    TapperFuzzPlay(*pData);
    fuzz::Keep(dSum);
    delete pData;
  });
}
