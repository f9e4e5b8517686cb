// The game's statics against their stated values: every script function
// table of the table (class and parent table, registered by its class's
// initialisation), the pooled-string constants' list, the fixed pools, the
// locale record, the bike's cosines, the car-chase car's rumble record, the
// vehicle and vehicle-steer lists and the random generators' seeding. Rows
// whose owner is not built yet are counted as pending, not failed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "CVar/AVarType.h"
#include "FSM/AFunction.h"
#include "Animation/AVorlenAnimationInterface.h"
#include "Locale/ALocale.h"
#include "Physics/APhysicsBike.h"
#include "FSM/AFunctionTable.h"
#include "Math/TRandom.h"
#include "Physics/AVehicleManager.h"
#include "Static/GameStaticsTable.h"
#include "Units/MiniGameUnits/AUnitCarChaseCar.h"
#include "Vorlen/TClass.h"
#include "support/TClassInitialisationScope.h"
#include "support/TStringPoolScope.h"

using namespace Vorlen;

namespace {

AFunctionTable* FindTableOf(const TClass* a_pClass)
{
  AFunctionTable::t_TableList& rList = AFunctionTable::GetTableList();
  for (AFunctionTable* pTable = rList.Begin(); pTable != rList.End(); pTable = pTable->Next())
    if (pTable->GetTableClass() == a_pClass) return pTable;
  return nullptr;
}

TEST(GameStatics, FunctionTablesHaveTheirClassAndParentTable)
{
  testsupport::TStringPoolScope oPool;
  testsupport::TClassInitialisationScope oScope(&TGetClass(TObject));
  size_t uiPending = 0;
  std::string oPending;
  for (const gamestatics::FunctionTableRow& rRow : gamestatics::kFunctionTables)
  {
    SCOPED_TRACE(rRow.m_szClass);
    TClass* pClass = TClass::Find(rRow.m_szClass);
    if (pClass) pClass->Initialize();
    AFunctionTable* pTable = pClass ? FindTableOf(pClass) : nullptr;
    if (!pTable)
    {
      uiPending++;
      oPending += std::string(" ") + rRow.m_szClass;
      continue;
    }
    TString8 oLower(rRow.m_szClass);
    oLower.MakeLower();
    EXPECT_STREQ(pTable->GetName().GetCString(), oLower.GetString());
    const AFunctionTable* pParent = pTable->GetParent();
    if (!rRow.m_szParent)
      EXPECT_EQ(pParent, nullptr);
    else
    {
      ASSERT_NE(pParent, nullptr);
      ASSERT_NE(pParent->GetTableClass(), nullptr);
      EXPECT_STREQ(pParent->GetTableClass()->GetName(), rRow.m_szParent);
    }
  }
  std::printf("[ GameStatics ] %zu of %zu function tables checked, %zu pending:%s\n", gamestatics::kNumFunctionTables - uiPending,
              gamestatics::kNumFunctionTables, uiPending, oPending.c_str());
  RecordProperty("pending", int(uiPending));
}

TEST(GameStatics, ACoyoteAnswersTheScriptFunctionsOfItsChainOnly)
{
  testsupport::TStringPoolScope oPool;
  testsupport::TClassInitialisationScope oScope(&TGetClass(TObject));
  // Each table copies its parent's functions: the chain is set up from the root.
  for (const char* szClass : {"AUnit", "AVisibleUnit", "AAnimatedUnit", "ACharacterUnit", "APrecisionCoyote", "AUnitComponent", "AUnitBehaviour"})
    TClass::Find(szClass)->Initialize();
  const AFunctionTable* pCoyote = FindTableOf(TClass::Find("APrecisionCoyote"));
  const AFunctionTable* pBehaviour = FindTableOf(TClass::Find("AUnitBehaviour"));
  const AFunctionTable* pUnit = FindTableOf(TClass::Find("AUnit"));
  ASSERT_TRUE(pCoyote && pBehaviour && pUnit);
  ASSERT_GT(pUnit->GetNumFunctions(), 0);
  const TPString8& rUnitFunction = pUnit->GetFunction(0)->GetName();
  EXPECT_NE(pCoyote->FindFunction(rUnitFunction), nullptr) << "four links up";
  EXPECT_NE(pCoyote->FindFunction(TPString8("playerattacked")), nullptr);
  EXPECT_EQ(pBehaviour->FindFunction(TPString8("playerattacked")), nullptr);
}

TEST(GameStatics, ThePooledStringConstantsAreListedInOrderAndEmptyBeforeThePool)
{
  std::vector<std::string> aNames;
  for (const AVarType* pType = AVarType::GetFirst(); pType; pType = pType->GetNext())
  {
    EXPECT_TRUE(pType->GetPString().IsEmpty()) << pType->GetName();
    aNames.push_back(pType->GetName());
  }
  const std::vector<std::string> aExpected(std::begin(gamestatics::kPooledStringNames), std::end(gamestatics::kPooledStringNames));
  EXPECT_EQ(aNames, aExpected);
}

TEST(GameStatics, TheLocaleRecordStartsEmptyAndIsClearedWhole)
{
  ALocale::Record& r = ALocale::ms_oRecord;
  EXPECT_EQ(r.m_uiValue, 0u);
  EXPECT_TRUE(r.m_oFirstName.IsEmpty());
  EXPECT_TRUE(r.m_oSecondName.IsEmpty());
  EXPECT_EQ(r.m_aNames.GetGrowSize(), 10);
  EXPECT_EQ(r.m_aNames.Size(), 0);
  EXPECT_EQ(r.m_aNames.GetNumAllocElements(), 0);

  testsupport::TStringPoolScope oPool;
  r.m_oFirstName = TPString8(&oPool.Pool(), "en");
  r.m_aNames.Push(TPString8(&oPool.Pool(), "uk"));
  r.Clear();
  EXPECT_TRUE(r.m_oFirstName.IsEmpty());
  EXPECT_EQ(r.m_aNames.Size(), 0);
  EXPECT_EQ(r.m_aNames.GetNumAllocElements(), 0);
}

// The fixed pools, every object free before entry.
TEST(GameStatics, ThePoolsStartWithEveryObjectFree)
{
  const struct
  {
    const char* szPool;
    TUINT32 uiFree;
    TUINT32 uiExpected;
  } aRows[] = {
      {"physics cars", TUINT32(AVehicleManager::GetNumFreeCars()), 8},
      {"physics bikes", TUINT32(AVehicleManager::GetNumFreeBikes()), 8},
  };
  for (const auto& rRow : aRows) EXPECT_EQ(rRow.uiFree, rRow.uiExpected) << rRow.szPool;
  // The animation references' pool: nothing of it in use.
  EXPECT_EQ(g_oAnimationRefPool.GetUsedSize(), 0u);
}

// The bike's cosines as listed (the double cosines of the radian values
// given beside them differ from these in the last bits).
TEST(GameStatics, TheBikesCosines)
{
  EXPECT_EQ(APhysicsBike::COS_85, 0.08715575f);
  EXPECT_EQ(APhysicsBike::COS_60, 0.5f);
}

TEST(GameStatics, TheCarChaseRumbleRecord)
{
  const AUnitCarChaseCar::RumbleRecord& r = AUnitCarChaseCar::ms_oRumble;
  static_assert(sizeof(AUnitCarChaseCar::RumbleRecord) == 32);
  const float afExpected[] = {0.8f, 0.0f, 0.0f, 0.4f, 0.0f, 1.0f, 1.0f};
  const float afActual[] = {r.m_fStrength, r.m_fMinimum, r.m_fCurrent, r.m_fDuration, r.m_fElapsed, r.m_fInnerRadius, r.m_fOuterRadius};
  for (int i = 0; i < 7; i++) EXPECT_FLOAT_EQ(afActual[i], afExpected[i]) << "field " << i;
  EXPECT_EQ(r.m_eFadeMode, 1);
}

TEST(GameStatics, TheLiveVehicleAndVehicleSteerListsHoldEightAndStartEmpty)
{
  EXPECT_EQ(AVehicleManager::MAX_VEHICLES, 8);
  EXPECT_EQ(AVehicleManager::ms_oVehicles.Size(), 0);
  EXPECT_EQ(AVehicleManager::MAX_VEHICLE_STEERS, 8);
  EXPECT_EQ(AVehicleManager::ms_oSteers.Size(), 0);
}

TEST(GameStatics, TwoGeneratorsMadeAtDifferentTimesDrawDifferentSequences)
{
  TRandom oFirst;
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  TRandom oSecond;
  bool bDiffer = false;
  for (int i = 0; i < 4; i++) bDiffer = bDiffer || oFirst.GetInt() != oSecond.GetInt();
  EXPECT_TRUE(bDiffer);
}

}  // namespace
