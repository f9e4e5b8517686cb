// The animal population with animated units: a placed unit's object moves
// on by the frame's time, and units in view wait to be moved, sixteen at
// the most (the next is logged).
#include <filesystem>
#include <memory>
#include <string>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Fixtures/StoryWriter.h"
#include "GUI/AGUI2ModelRenderer.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AMovableUnit.h"
#include "Units/Core/AUnitNameManager.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "Win32/Win32File.h"
#include "support/TLogRecord.h"
#include "support/TGameServices.h"

using namespace unitmodels;
using fixtures::AnimalSpawnDesc;
using fixtures::SpawnDataDesc;

namespace {

// Fixture that runs the population on real unit types and a spawn file written to disk. Each test
// fills an AnimalSpawnFile, hands it to MakePopulation, calls Populate and then looks its units up
// by name.
class PopulationModels : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    // The calf type below is built on this class, so a missing registration is reported here and
    // not as a failed type.
    ASSERT_NE(TClass::Find(TGetClass(AMovableUnit).GetName(), TNULL), nullptr);
    ASSERT_NE(MakeUnitType("calf", "AMovableUnit", {"cowtype"}), nullptr);
    // Made only when no name manager exists yet. Otherwise m_pNames stays null, and TearDown
    // leaves the existing manager alone.
    if (!AUnitNameManager::GetSingleton()) m_pNames = std::make_unique<AUnitNameManager>();
    std::filesystem::create_directories("Data/Units");
    testsupport::TGameServices::Set();
  }

  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    // The population goes before the name manager and before the base fixture's teardown, in
    // reverse order of creation, so what it was built upon is still there while it is destroyed.
    m_pPopulation.reset();
    m_pNames.reset();
    UnitModelTest::TearDown();
  }

  void MakePopulation(const fixtures::AnimalSpawnFile& a_rFile)
  {
    fixtures::WriteBytes("Data/Units/AnimalSpawn.kvz", fixtures::WriteAnimalSpawnFile(a_rFile));
    // The spawn file has just been written, so cached path lookups are dropped before the
    // population looks for it.
    Win32Layer::FlushPathCache();
    m_pPopulation = std::make_unique<AAnimalPopulationManager>();
    ASSERT_TRUE(m_pPopulation->LoadSpawnData());
  }

  AAnimatedUnit* Named(const std::string& a_rName) const
  {
    // The cast is unchecked: it holds only for names given to animated units. A name that is not
    // found comes back as null, so callers test the result before using it.
    return static_cast<AAnimatedUnit*>(AUnitNameManager::GetSingleton()->FindUnit(TPString8(a_rName.c_str())));
  }

  std::unique_ptr<AUnitNameManager> m_pNames;
  std::unique_ptr<AAnimalPopulationManager> m_pPopulation;
};

TEST_F(PopulationModels, APlacedUnitsObjectMovesOnByTheFramesTime)
{
  fixtures::AnimalSpawnFile oFile;
  oFile.aTables[fixtures::kTableUnitType] = {"calf"};
  oFile.aTables[fixtures::kTableUnitName] = {"daisy"};
  oFile.aTables[fixtures::kTableAnimation] = {"wave"};
  // The last two arguments are places in the type and name tables, counted from 1: type 1 is
  // "calf" and name 1 is "daisy". The animation below counts the same way, so 1 is "wave".
  SpawnDataDesc oDaisy = SpawnDataDesc::Of(0x05, 1, 1, 1);
  oDaisy.uiAnimation = 1;
  oFile.aSpawns = {AnimalSpawnDesc::Active(oDaisy)};
  MakePopulation(oFile);

  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  ASSERT_NE(pScheduler, nullptr);
  // The scheduler has to run before Populate, so that there is a frame time for the placed object
  // to be moved on by.
  pScheduler->Update(0.2f);
  const TFLOAT fFrame = pScheduler->GetCurrentDeltaTime();
  // With a frame time of zero the last check would pass even if the object had never been moved
  // on.
  ASSERT_GT(fFrame, 0.0f);
  ASSERT_TRUE(m_pPopulation->Populate(5, TFALSE));
  AAnimatedUnit* pDaisy = Named("daisy");
  ASSERT_NE(pDaisy, nullptr);
  ASSERT_NE(pDaisy->GetAnimatableObject(), nullptr);
  // "wave" started at the placement, then moved on once.
  EXPECT_FLOAT_EQ(pDaisy->GetAnimatableObject()->GetAnimationInterface().GetTimeSinceChange(), fFrame);
}

TEST_F(PopulationModels, TheSeventeenthUnitInViewThatMustMoveIsLogged)
{
  fixtures::AnimalSpawnFile oFile;
  oFile.aTables[fixtures::kTableUnitType] = {"calf"};
  oFile.aTables[fixtures::kTableGoal] = {"pen"};
  for (int i = 1; i <= 17; i++)
  {
    oFile.aTables[fixtures::kTableUnitName].push_back("calf" + std::to_string(i));
    // Spawn i takes name i, which was pushed just above, so the names follow the order of the
    // list: the seventeenth spawn is "calf17". All of them share goal 1, "pen".
    SpawnDataDesc oCalf = SpawnDataDesc::Of(0x05, 1, 1, int16_t(i));
    oCalf.uiGoal = 1;
    oFile.aSpawns.push_back(AnimalSpawnDesc::Active(oCalf));
  }
  MakePopulation(oFile);
  ASSERT_TRUE(m_pPopulation->Populate(5, TFALSE));
  for (int i = 1; i <= 17; i++)
  {
    ASSERT_NE(Named("calf" + std::to_string(i)), nullptr) << i;
    // Only units in view are made to wait, so the count further down depends on every calf being
    // visible here.
    ASSERT_TRUE(Named("calf" + std::to_string(i))->IsVisible()) << i;
  }
  // The first placement defers nothing, so whatever waits later comes from the second Populate
  // alone.
  EXPECT_EQ(m_pPopulation->GetNumDeferredSpawns(), 0);

  // The time of day changes: every calf is in view, so each waits.
  testsupport::TLogRecord oLog;
  ASSERT_TRUE(m_pPopulation->Populate(5, TTRUE));
  // Seventeen calves must move but the list stops at its limit of sixteen. The one left over is
  // the last in spawn order, which is why the log names "calf17".
  EXPECT_EQ(m_pPopulation->GetNumDeferredSpawns(), AAnimalPopulationManager::MAX_NUM_DEFERRED_SPAWN);
  EXPECT_EQ(oLog.Count("wait to be placed"), 1) << "the seventeenth is logged";
  EXPECT_TRUE(oLog.Saw("\"calf17\""));
}

}  // namespace

TEST_F(PopulationModels, TheCornerViewShowsTheExclamationObjectWhileMarkersAreOn)
{
  // An empty spawn file is enough, since the corner view exists without any unit and before
  // markers are switched on.
  MakePopulation(fixtures::AnimalSpawnFile());
  AGUI2ModelRenderer* pView = m_pPopulation->GetExclamationView();
  ASSERT_NE(pView, nullptr);
  EXPECT_FLOAT_EQ(pView->GetWidth(), 100.0f);
  EXPECT_FLOAT_EQ(pView->GetHeight(), 100.0f);
  // The type must exist before markers are enabled, because the object shown in the view is made
  // from it.
  ASSERT_NE(MakeType("exclamation", animtest::PropertyBlock().Add("Model", animtest::PropertyValue::String("cow"))), nullptr);

  m_pPopulation->SetMarkersEnabled(TTRUE);
  AAnimatableObject* pMark = m_pPopulation->GetExclamationObject();
  ASSERT_NE(pMark, nullptr);
  EXPECT_EQ(pView->GetNumModels(), 1);
  EXPECT_EQ(pView->GetModel(0), pMark);
  // Drawn in the corner only: hidden in the world, the view anchored at
  // the bottom-right corner and hidden until a quest is assigned.
  EXPECT_FALSE(pMark->GetModelInstance().Get()->IsVisible());
  EXPECT_EQ(pView->GetAnchor(), T2GUIATTACHMENT_BOTTOMRIGHT);
  EXPECT_EQ(pView->GetPivot(), T2GUIATTACHMENT_BOTTOMRIGHT);
  EXPECT_FALSE(pView->HasFlags(T2GUIElement::FLAG_VISIBLE));
  // Enabling again adds nothing.
  m_pPopulation->SetMarkersEnabled(TTRUE);
  EXPECT_EQ(pView->GetNumModels(), 1);

  m_pPopulation->SetMarkersEnabled(TFALSE);
  // Switching off undoes all of it: the view loses its model, the object is gone and its type can
  // no longer be found. pMark must not be used from here on.
  EXPECT_EQ(pView->GetNumModels(), 0);
  EXPECT_EQ(m_pPopulation->GetExclamationObject(), nullptr);
  EXPECT_EQ(m_pObjects->FindAnimatableObjectType(TPString8("exclamation")), nullptr);
}
