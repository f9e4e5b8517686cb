// The game's statics against their stated values: every script function
// table of the table (class and parent table, registered by its class's
// initialisation), the pooled-string constants' list, the console records,
// the derived constants, the event listener lists, the fixed pools and
// records, the interior search table and shared path, the dispatch tables
// and the random generators' seeding. Rows whose owner is not built yet are
// counted as pending, not failed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../Game/GameTestSupport.h"
#include "AMemory.h"
#include "Assets/AModelLoader.h"
#include "CVar/AVarType.h"
#include "Plugins/PDebug/crExecutor.h"
#include "Debug/APrimeDebug.h"
#include "Presentation/Scripts/AMiscFunctions.h"
#include "FX/AParticleEmitter.h"
#include "FX/AParticleSystem.h"
#include "GUI/AGUI2KidCounter.h"
#include "GUI/AGUI2LifeHud.h"
#include "GameInterface/FrontEnd/ACreditsState.h"
#include "GameInterface/Menus/APstlMenuState.h"
#include "GameInterface/Play/AAnimalConversationState.h"
#include "GameInterface/Stack/AGameStateControllerEvent.h"
#include "HUD/AButtonSlamHudElement.h"
#include "Helpers/AGateManager.h"
#include "Helpers/AHintManager.h"
#include "MiniGame/BarnExplore/ABarnNpcActivityHelper.h"
#include "MiniGame/CowTipping/ACowTippingMiniGameState.h"
#include "MiniGame/GopherShop/AGopherShopInterface.h"
#include "Mod/AModLoader.h"
#include "Player/APlayerSimProfile.h"
#include "UnitMovement/PathfindingNetworks/AInteriorSearchNode.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "Units/Activities/AInteractionActivityEvent.h"
#include "Units/Components/AInventoryComponentInterface.h"
#include "Units/Activities/APlayerSimProfileActivity.h"
#include "Units/Activities/ATriggerGuiActivity.h"
#include "Units/Core/AUIDMapEvent.h"
#include "Units/Core/AUnitDestroyedEvent.h"
#include "Win32/Win32Layer.h"
#include "support/TTempFolder.h"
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

// Compares what the program's static objects hold with expected values, some from the shared rows
// and some written into the tests. Tests that need classes make a string pool, then an
// initialisation scope, and use FindTableOf to get from a class to its function table, or null
// when it has none. The start values are process-wide state, so anything an earlier test leaves
// behind shows up here; the tests that write to the locale and hint records therefore clear or
// restore them. Two tests use child processes, one to see several program starts, the other to run
// the console's start-up.
AFunctionTable* FindTableOf(const TClass* a_pClass)
{
  AFunctionTable::t_TableList& rList = AFunctionTable::GetTableList();
  // The walk ends at the list's End(), not at a null pointer.
  for (AFunctionTable* pTable = rList.Begin(); pTable != rList.End(); pTable = pTable->Next())
    if (pTable->GetTableClass() == a_pClass) return pTable;
  // No table names this class, for instance because the class has not been initialised yet.
  return nullptr;
}

TEST(GameStatics, FunctionTablesHaveTheirClassAndParentTable)
{
  // Made before the scope so that it is destroyed after it: locals go in reverse order, and the
  // classes' pooled names need the pool until the scope has finished.
  testsupport::TStringPoolScope oPool;
  testsupport::TClassInitialisationScope oScope(&TGetClass(TObject));
  size_t uiPending = 0;
  std::string oPending;
  for (const gamestatics::FunctionTableRow& rRow : gamestatics::kFunctionTables)
  {
    // Adds the row's class to the failure messages, as the checks in the loop do not name it
    // themselves.
    SCOPED_TRACE(rRow.m_szClass);
    TClass* pClass = TClass::Find(rRow.m_szClass);
    // Initialisation registers the table, so it has to come before the search. A class that Find
    // does not know skips both.
    if (pClass) pClass->Initialize();
    AFunctionTable* pTable = pClass ? FindTableOf(pClass) : nullptr;
    if (!pTable)
    {
      // Reached both by a class that is not registered and by one that has no table after its
      // initialisation.
      uiPending++;
      oPending += std::string(" ") + rRow.m_szClass;
      continue;
    }
    // Works on a copy, because the row must keep its capitals: "AUnit" is compared as "aunit"
    // here, while parents are compared further down in their original spelling.
    TString8 oLower(rRow.m_szClass);
    oLower.MakeLower();
    EXPECT_STREQ(pTable->GetName().GetCString(), oLower.GetString());
    const AFunctionTable* pParent = pTable->GetParent();
    if (!rRow.m_szParent)
      EXPECT_EQ(pParent, nullptr);
    else
    {
      // Stops the whole test, not just this row, since the next lines follow the pointer. The
      // summary below is not printed then.
      ASSERT_NE(pParent, nullptr);
      ASSERT_NE(pParent->GetTableClass(), nullptr);
      EXPECT_STREQ(pParent->GetTableClass()->GetName(), rRow.m_szParent);
    }
  }
  // With 3 rows pending this prints 45 of 48 checked, followed by the three names, each with a
  // space in front.
  std::printf("[ GameStatics ] %zu of %zu function tables checked, %zu pending:%s\n", gamestatics::kNumFunctionTables - uiPending,
              gamestatics::kNumFunctionTables, uiPending, oPending.c_str());
  // Puts the count in the test's result report, so pending rows stay visible although the test
  // passes.
  RecordProperty("pending", int(uiPending));
}

// A table answers for its ancestors because their functions were copied into it. The test takes a
// function from the root of the coyote's chain, then one that must be found in the coyote's table
// but not in the table of a class from a separate chain.
TEST(GameStatics, ACoyoteAnswersTheScriptFunctionsOfItsChainOnly)
{
  testsupport::TStringPoolScope oPool;
  testsupport::TClassInitialisationScope oScope(&TGetClass(TObject));
  // Each table copies its parent's functions: the chain is set up from the root.
  for (const char* szClass : {"AUnit", "AVisibleUnit", "AAnimatedUnit", "ACharacterUnit", "APrecisionCoyote", "AUnitComponent", "AUnitBehaviour"})
    TClass::Find(szClass)->Initialize();
  // Looked up after the whole chain is set up; a table made before its parent was filled would
  // have nothing to copy.
  const AFunctionTable* pCoyote = FindTableOf(TClass::Find("APrecisionCoyote"));
  const AFunctionTable* pBehaviour = FindTableOf(TClass::Find("AUnitBehaviour"));
  const AFunctionTable* pUnit = FindTableOf(TClass::Find("AUnit"));
  ASSERT_TRUE(pCoyote && pBehaviour && pUnit);
  // Guards the access to function 0 below.
  ASSERT_GT(pUnit->GetNumFunctions(), 0);
  // Any function of AUnit would do; taking the first keeps the test independent of a particular
  // name.
  const TPString8& rUnitFunction = pUnit->GetFunction(0)->GetName();
  EXPECT_NE(pCoyote->FindFunction(rUnitFunction), nullptr) << "four links up";
  EXPECT_NE(pCoyote->FindFunction(TPString8("playerattacked")), nullptr);
  // AUnitBehaviour descends from AUnitComponent, which shares no table with the coyote's chain, so
  // the name found above must be missing here.
  EXPECT_EQ(pBehaviour->FindFunction(TPString8("playerattacked")), nullptr);
}

TEST(GameStatics, ThePooledStringConstantsAreListedInOrderAndEmptyBeforeThePool)
{
  std::vector<std::string> aNames;
  for (const AVarType* pType = AVarType::GetFirst(); pType; pType = pType->GetNext())
  {
    // No pool is made in this test. The pooled string is empty, but the plain name can still be
    // read.
    EXPECT_TRUE(pType->GetPString().IsEmpty()) << pType->GetName();
    aNames.push_back(pType->GetName());
  }
  const std::vector<std::string> aExpected(std::begin(gamestatics::kPooledStringNames), std::end(gamestatics::kPooledStringNames));
  // Comparing whole vectors finds a missing, extra or moved entry and keeps repeats: "Animations"
  // has to appear twice in a row.
  EXPECT_EQ(aNames, aExpected);
}

TEST(GameStatics, TheLocaleRecordStartsEmptyAndIsClearedWhole)
{
  // A reference to the live record, so the changes below are made to the static object itself.
  ALocale::Record& r = ALocale::ms_oRecord;
  EXPECT_EQ(r.m_uiValue, 0u);
  EXPECT_TRUE(r.m_oFirstName.IsEmpty());
  EXPECT_TRUE(r.m_oSecondName.IsEmpty());
  // The grow size is set from construction, yet no memory is held until something is pushed.
  EXPECT_EQ(r.m_aNames.GetGrowSize(), 10);
  EXPECT_EQ(r.m_aNames.Size(), 0);
  EXPECT_EQ(r.m_aNames.GetNumAllocElements(), 0);

  // Made after the start values are checked. The record outlives this pool, so Clear has to drop
  // the pooled strings before the test ends.
  testsupport::TStringPoolScope oPool;
  r.m_oFirstName = TPString8(&oPool.Pool(), "en");
  r.m_aNames.Push(TPString8(&oPool.Pool(), "uk"));
  r.Clear();
  EXPECT_TRUE(r.m_oFirstName.IsEmpty());
  EXPECT_EQ(r.m_aNames.Size(), 0);
  // A size of 0 is not enough; the array must also have given back its memory.
  EXPECT_EQ(r.m_aNames.GetNumAllocElements(), 0);
}

// The fixed pools, every object free before entry.
TEST(GameStatics, ThePoolsStartWithEveryObjectFree)
{
  // The counts are read while the array is built, and the casts let pools with different count
  // types share one row type.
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
  // Compared exactly, since a tolerance would also accept a recomputed cosine that differs in the
  // last bits.
  EXPECT_EQ(APhysicsBike::COS_85, 0.08715575f);
  EXPECT_EQ(APhysicsBike::COS_60, 0.5f);
}

TEST(GameStatics, TheCarChaseRumbleRecord)
{
  const AUnitCarChaseCar::RumbleRecord& r = AUnitCarChaseCar::ms_oRumble;
  // Seven floats take 28 bytes, which leaves four for the fade mode. One more float in the record
  // stops the build here, a reminder to extend the arrays below.
  static_assert(sizeof(AUnitCarChaseCar::RumbleRecord) == 32);
  const float afExpected[] = {0.8f, 0.0f, 0.0f, 0.4f, 0.0f, 1.0f, 1.0f};
  const float afActual[] = {r.m_fStrength, r.m_fMinimum, r.m_fCurrent, r.m_fDuration, r.m_fElapsed, r.m_fInnerRadius, r.m_fOuterRadius};
  // The number in the message is the position in both arrays, so field 3 is the duration, 0.4.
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

// The emitters' generator is one of the statics seeded from the timer when
// the program starts: two runs of this program draw two sequences. In the
// runs it starts, the test prints the generator's first draws instead.
TEST(GameStatics, AStaticGeneratorDrawsAnotherSequenceInEachRunOfTheProgram)
{
  static const char* const s_szPrint = "VORLEN_PRINT_STATIC_DRAWS";
  // The variable tells the two roles of this test apart. A started run must return here, or it
  // would start two more runs of its own.
  if (std::getenv(s_szPrint))
  {
    std::printf("draws:");
    for (int i = 0; i < 4; i++) std::printf(" %d", int(AParticleGenericEmitter::Random().GetInt()));
    std::printf("\n");
    return;
  }
  std::vector<std::string> aDraws;
  for (int iRun = 0; iRun < 2; iRun++)
  {
    // On Linux this path names the running program itself, and the filter limits the new run to
    // this one test.
    const gametest::ChildResult oRun =
        gametest::RunProgram("/proc/self/exe", {"--gtest_filter=GameStatics.AStaticGeneratorDrawsAnotherSequenceInEachRunOfTheProgram"},
                             {std::string(s_szPrint) + "=1"});
    const std::vector<std::string> aLines = oRun.Lines("draws:");
    // Without exactly one line the run did not print its draws, and reading element 0 could go out
    // of range.
    ASSERT_EQ(aLines.size(), 1u) << oRun.m_oOutput;
    aDraws.push_back(aLines[0]);
  }
  // The lines are compared as text, so a single different number among the four draws is enough.
  EXPECT_NE(aDraws[0], aDraws[1]);
}

// The developer console's records: none registered before the tools start;
// the first four with the application, the others with the renderer, which
// unregisters them again.
TEST(GameStatics, TheConsoleRecordsRegisterUnderTheirNamesInTwoSteps)
{
  testsupport::TTempFolder oFolder;
  // The body reports problems as lines that start with "bad ", which the parent collects from the
  // output afterwards.
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    Win32Layer::SetCommandLine("pastrel");
    TUtil::VorlenCreate(TUtil::VORLENParams());
    // Looks a row up only as the kind it claims to be.
    auto Registered = [](const gamestatics::ConsoleRecordRow& a_rRow) {
      return a_rRow.m_bCommand ? crExecutor_FindCommand(a_rRow.m_szName) != nullptr : crExecutor_FindVariable(a_rRow.m_szName) != nullptr;
    };
    APrimeDebug::Initialise();
    // The comparison catches both errors: game.fps_limit must be there already, and story.act must
    // not be there yet.
    for (const gamestatics::ConsoleRecordRow& rRow : gamestatics::kConsoleRecords)
      if (Registered(rRow) != rRow.m_bEarly) gametest::Report("bad %s with the application", rRow.m_szName);
    APrimeDebug::OnRendererCreated();
    for (const gamestatics::ConsoleRecordRow& rRow : gamestatics::kConsoleRecords)
      if (!Registered(rRow)) gametest::Report("bad %s missing with the renderer", rRow.m_szName);
    // Every row has to be gone after this call, including the four that were registered before the
    // renderer existed.
    APrimeDebug::OnRendererDestroyed();
    for (const gamestatics::ConsoleRecordRow& rRow : gamestatics::kConsoleRecords)
      if (Registered(rRow)) gametest::Report("bad %s left after the renderer", rRow.m_szName);
    return 0;
  });
  // The body returns 0 even after reporting a bad row, so the exit code shows only a run that
  // broke off; the lines below show the wrong rows.
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  EXPECT_EQ(oResult.Lines("bad "), std::vector<std::string>()) << oResult.m_oOutput;
}

// The floats computed before entry, and the constants read in their place.
TEST(GameStatics, TheDerivedConstants)
{
  // Some of the values by hand: 2 - 0.8660254 gives 1.1339746, 30 * 2.76 gives 82.8, and 1.5 /
  // 2.76 gives about 0.5435.
  const struct
  {
    const char* szName;
    TFLOAT fValue;
    TFLOAT fExpected;
  } aRows[] = {
      {"kid counter, lit", AGUI2KidCounter::ms_fLitEase, 1.4142135f},
      {"kid counter, size", AGUI2KidCounter::ms_fSizeEase, 1.0514623f},
      {"life HUD", AGUI2LifeHud::ms_fPopScale, 1.4142135f},
      // Both pop curves peak at 2 - sin(2 pi / 3) as their own screens use it.
      {"menu dialog", APstlMenuState::ms_fDialogScale, 1.1339746f},
      {"gopher shop", AGopherShopInterface::ms_fPopScale, 1.1339746f},
      // The credits' timings from the speed factor 2.76.
      {"credits scroll", ACreditsState::ms_fScrollSpeed, 82.8f},
      {"credits long gap", ACreditsState::ms_fLongGap, 1.5f / 2.76f},
      {"credits short gap", ACreditsState::ms_fShortGap, 1.0f / 2.76f},
      {"button slam", AButtonSlamHudElement::BAND_LENGTH, 288.0f},
  };
  // The tolerance grows with the value, one millionth of it: about 0.00008 for 82.8 but only
  // 0.0000004 for the short gap.
  for (const auto& rRow : aRows) EXPECT_NEAR(rRow.fValue, rRow.fExpected, 1e-6f * rRow.fExpected) << rRow.szName;
}

// Listener lists of the global events: nothing listens before entry.
TEST(GameStatics, TheEventListenerListsStartEmpty)
{
  EXPECT_FALSE(TGlobalEvent<AInteractionActivityEvent>::HasListeners());
  EXPECT_FALSE(TGlobalEvent<AAnimalConversationEvent>::HasListeners());
  EXPECT_FALSE(TGlobalEvent<AGameStateControllerEvent>::HasListeners());
  EXPECT_FALSE(TGlobalEvent<AUnitDestroyedEvent>::HasListeners());
  EXPECT_FALSE(TGlobalEvent<AUIDMapEvent>::HasListeners());
  // These listeners are kept in a list of their own, not in a TGlobalEvent.
  EXPECT_TRUE(ATriggerGuiListener::GetList().IsEmpty());
}

TEST(GameStatics, TheHintRecordStartsZeroAndANewGameRestoresIt)
{
  const AHintManager::State& r = AHintManager::GetState();
  // The size equals 64 spots of 12 bytes, 40 recipe bytes and three four-byte counts: 768 + 40 +
  // 12.
  static_assert(sizeof(AHintManager::State) == 820);
  // Compares field by field, so padding bytes between the fields do not matter.
  auto IsZero = [](const AHintManager::State& a_r) {
    for (const AHintManager::HintSpot& rSpot : a_r.m_aSpots)
      if (rSpot.m_iNumHints != 0 || rSpot.m_fRespawnTime != 0.0f || rSpot.m_bVisible) return false;
    for (TUINT8 bRecipe : a_r.m_abRecipes)
      if (bRecipe) return false;
    return a_r.m_iTotalHints == 0 && a_r.m_iNumCollectedHints == 0 && a_r.m_iNumRecipes == 0;
  };
  EXPECT_TRUE(IsZero(r));
  // A copy by value, because r keeps showing the live record while it is changed.
  const AHintManager::State oSaved = r;
  // High positions, 63 here and 39 in the recipes, expose a reset that stops before the end of an
  // array.
  AHintManager::ms_oState.m_aSpots[63].m_bVisible = 1;
  AHintManager::ms_oState.m_iNumRecipes = 3;
  AHintManager::ms_oState.m_abRecipes[39] = 1;
  AHintManager::ResetState();
  EXPECT_TRUE(IsZero(r));
  // Puts the start values back even if the reset above failed, as a failed EXPECT does not end the
  // test.
  AHintManager::ms_oState = oSaved;
}

TEST(GameStatics, TheMaterialNodesStartUnlinkedAndBothListsEmpty)
{
  EXPECT_TRUE(AModelLoader::GetFreeMaterials().IsEmpty());
  EXPECT_TRUE(AModelLoader::GetUsedMaterials().IsEmpty());
  // Goes by index because unlinked nodes cannot be reached through either list.
  for (TINT32 i = 0; i < AModelLoader::MAX_NUM_ALLOCATED_MATERIALS; i++)
  {
    const AModelLoader::MaterialNode& rNode = AModelLoader::GetAllocatedNode(i);
    EXPECT_FALSE(rNode.IsLinked()) << i;
    // A loader made by an earlier test has numbered the nodes.
    EXPECT_TRUE(rNode.m_uiIndex == 0 || rNode.m_uiIndex == i) << i;
    EXPECT_TRUE(rNode.m_pMaterial == nullptr && rNode.m_szKey[0] == 0 && rNode.m_uiRefCount == 0 &&
                rNode.m_szTextureName[0] == 0)
        << i;
  }
}

TEST(GameStatics, TheGatePrefixLengthAndTheModsFolder)
{
  EXPECT_EQ(AGateManager::ms_uiGatePrefixLength, 6u);
  // Each doubled backslash is one character. The path ends in a separator, so a file name can
  // follow directly.
  EXPECT_STREQ(AModLoader::GetModsBinariesDirectory(), "Mods\\Native\\");
}

// The path search's shared table and the steers' shared path, as made.
TEST(GameStatics, TheInteriorSearchTableAndTheSteersSharedPath)
{
  // Begin and End bracket the use of the shared table. The checks in between are EXPECTs, so End
  // is reached even when one fails.
  AInteriorSearchTable* pTable = AInteriorSearchTable::Begin();
  ASSERT_NE(pTable, nullptr);
  for (TINT32 i = 0; i < AInteriorSearchTable::NUM_NODES; i++)
  {
    const AInteriorSearchNode& rNode = pTable->GetNode(i);
    // Each node carries its own position as its area, and -1 stands for no parent because 0 is a
    // real area.
    EXPECT_TRUE(!rNode.IsLinked() && rNode.m_iArea == i && rNode.m_iParent == -1 && rNode.m_iState == 0 && rNode.m_fG == 0.0f &&
                rNode.m_fH == 0.0f && rNode.m_fF == 0.0f)
        << i;
  }
  // An empty list gives null instead of a node, which is how a caller can tell that nothing is
  // left.
  EXPECT_EQ(pTable->Pop(), nullptr) << "the open list is empty";
  AInteriorSearchTable::End(pTable);

  const AInteriorNetworkPath& rPath = AInteriorSteer::ms_oSharedPath;
  EXPECT_EQ(AInteriorNetworkPath::MAX_PATH_AREAS, 550);
  EXPECT_EQ(rPath.GetNumAreas(), 0);
  // Both indices start at -1, as 0 would already name an entry.
  EXPECT_EQ(rPath.m_iGoalIndex, -1);
  EXPECT_EQ(rPath.m_iAuxiliaryIndex, -1);
  EXPECT_EQ(rPath.m_uiFlags, 0);
  for (const TVector4* pPoint : {&rPath.m_vWaypoint, &rPath.m_vOverridePoint})
    EXPECT_TRUE(pPoint->x == 0.0f && pPoint->y == 0.0f && pPoint->z == 0.0f);
}

TEST(GameStatics, TheBarnExploreListsTheCowTippingHandlersAndThePoolAllocators)
{
  // The goat's spots and their goals' facings: two lists of six positions.
  EXPECT_EQ(ABarnNpcActivityHelper::t_GoatSpots::Capacity(), 6);
  EXPECT_TRUE(ABarnNpcActivityHelper::GetGoatSpots().IsEmpty());
  EXPECT_TRUE(ABarnNpcActivityHelper::GetGoatGoals().IsEmpty());
  // Eighteen handlers, one per opcode, none shared.
  static_assert(ACowTippingData::NUM_OPCODES == 18);
  for (TINT32 i = 0; i < ACowTippingData::NUM_OPCODES; i++)
  {
    EXPECT_NE(ACowTippingMiniGameState::ms_apHandlers[i], nullptr) << i;
    // Compares only with earlier entries, so each pair is checked once: 18 handlers make 153
    // pairs.
    for (TINT32 j = 0; j < i; j++) EXPECT_NE(ACowTippingMiniGameState::ms_apHandlers[i], ACowTippingMiniGameState::ms_apHandlers[j]) << i;
  }
  static_assert(AMemory::POOL_NUMOF == 8);
  // The cast below is unchecked, so every pool in this range must have an AMemoryPoolAllocator. A
  // null block means that the pool has no memory yet.
  for (TINT32 i = AMemory::POOL_None; i < AMemory::POOL_NUMOF; i++)
    EXPECT_EQ(static_cast<AMemoryPoolAllocator*>(AMemory::GetAllocator(AMemory::POOL(i)))->GetMemBlock(), nullptr) << "pool " << i;
}

TEST(GameStatics, TheParticleBlocksTheSimProfileAddersTheInventoryNameAndTheSavedHUD)
{
  // Unlike the vehicle pools, which start with eight free objects, these have nothing to hand out
  // at first.
  for (TINT32 i = 0; i < AParticleSystem::NUM_BLOCK_KINDS; i++) EXPECT_EQ(AParticleSystem::GetNumFree(AParticleSystem::BlockKind(i)), 0) << i;

  // The position selects the function, and both entries have the same type, so swapping them would
  // still compile; only this check would notice.
  EXPECT_TRUE(APlayerSimProfileActivity::ms_apfnFloatAdders[0] == &APlayerSimProfile::AddStamina);
  EXPECT_TRUE(APlayerSimProfileActivity::ms_apfnFloatAdders[1] == &APlayerSimProfile::AddMaxStamina);
  EXPECT_TRUE(APlayerSimProfileActivity::ms_apfnIntAdders[0] == &APlayerSimProfile::AddPickups);

  EXPECT_TRUE(AInventoryComponentInterface::ms_oDefaultName.IsEmpty());

  const AGameState::HUDParams& rHUD = AMiscFunctions::GetSavedHUDParams();
  EXPECT_EQ(rHUD.m_uiFlags, 0u);
  for (TUINT32 uiParam : rHUD.m_auiParams) EXPECT_EQ(uiParam, 0u);
}

}  // namespace
