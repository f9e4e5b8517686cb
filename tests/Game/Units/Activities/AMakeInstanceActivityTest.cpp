// The make-instance activity on a regrowth crate lying in front of a cow:
// the crate is replaced by a unit of its unit type that joins the
// interaction, and regrows, is only taken, or stays as the mode says.
#include <memory>
#include <string>

#include "File/TKVZ.h"
#include "Fixtures/RegrowthWriter.h"
#include "Fixtures/TerrainWriter.h"
#include "Game/Units/InteractionKindsSupport.h"
#include "Helpers/ARegrowthManager.h"
#include "Math/TVector2.h"
#include "Terrain/ATerrainLocatorList.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Activities/AMakeInstanceActivity.h"
#include "Units/Interaction/AInteractionSequence.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

// Plays make-instance activities against a real regrowth manager holding a single crate, and
// checks the units, the participants and the regrowth lists afterwards. The fixture writes a
// regrowth file and a locator file, loads both, and lets the locator list place the crate two
// units ahead of a cow that faces it. The tests then update activity 0 by hand and use the helpers
// to ask whether a crate can still be found and how many chickens live. The regrowth manager has
// to be active before the locator list is created, because the list places its crate with it.
class AMakeInstanceActivityTest : public KindsTest
{
protected:
  void SetUp() override
  {
    KindsTest::SetUp();
    // A crate (model 0, never loaded: radius 0) whose unit is a chicken.
    fixtures::RegrowthFile oFile;
    fixtures::RegrowthType& rCrate = oFile.oTypes.emplace_back();
    rCrate.oName = "crate";
    rCrate.oBonePrefix = "crate";
    rCrate.uiTypeFlags = 2;
    rCrate.uiFirstModel = 0;
    rCrate.oUnitType = "chicken";
    // The apple has a type but no locator, so its name can be parsed while no apple is ever there
    // to be found.
    fixtures::RegrowthType& rApple = oFile.oTypes.emplace_back();
    rApple.oName = "apple";
    rApple.oBonePrefix = "apple";
    rApple.uiTypeFlags = 1;
    rApple.uiFirstModel = 0;
    oFile.oModels = {"data/models/crate.kvz"};
    unitstest::WriteFile("Data/treeregrowth/treeregrowth.kvz", fixtures::WriteRegrowth(oFile));
    m_pRegrowth = std::make_unique<ARegrowthManager>();
    // The manager is built after its data file is written and made active before any locator is
    // placed.
    m_pRegrowth->ResetGrowthObject(TTRUE);
    m_pRegrowth->Activate(TFALSE);
    // One crate two units ahead of the origin along +x, grown.
    fixtures::LocatorFile oLocators;
    fixtures::TerrainLocator oCrate;
    oCrate.oName = "crate_a";
    oCrate.afPosition[0] = 2.0f;
    oCrate.uiParameter = 5;
    oLocators.oLocators = {oCrate};
    oLocators.oGroups = std::vector<fixtures::TerrainLocatorGroup>{{"undefined", 0, 1}};
    fixtures::KVZWriter oWriter;
    fixtures::AddLocators(oWriter, oWriter.AddSection(), oLocators);
    unitstest::WriteFile("Data/crates.kvz", oWriter.Write());
    TKVZ* pFile = new TKVZ;
    ASSERT_EQ(pFile->Load(TString8("Data/crates.kvz"), 0), TKVZ::LOAD_OK);
    m_pList = std::make_unique<ATerrainLocatorList>();
    // The list places its crate with the regrowth manager.
    m_pList->Create(pFile);
    // Type 0 is the crate, the first type written. Stopping here keeps a crate that was never
    // placed from showing up as a failure of the activity.
    ASSERT_EQ(m_pRegrowth->GetTypeLists(0)->m_oGrowing.Size(), 1);
  }
  void TearDown() override
  {
    // The explicit order matters: left to the members' own destruction, the list would go before
    // the regrowth manager, since it is declared after it. Here the interactions go first, then
    // the regrowth manager, then the list whose crate it held.
    m_pManager.reset();
    m_pRegrowth->Deactivate();
    m_pRegrowth.reset();
    m_pList.reset();
    KindsTest::TearDown();
  }
  AUnit* FacingCow()
  {
    AUnit* pCow = Spawn("cow");
    // The crate lies at x = 2, so a cow looking along +x has it straight ahead.
    pCow->GetSteer()->SetDirection(TVector4(1.0f, 0.0f, 0.0f, 1.0f));
    return pCow;
  }
  // Searches from the origin along +x with a reach of 3, independently of the activity under test.
  // The mask admits crates alone, and the type that was found is not used.
  bool CrateInFront()
  {
    ARegrowthManager::TypeMask oMask;
    oMask.Crates();
    TINT32 iType = -1;
    return m_pRegrowth->FindObjectInFront(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector2(1.0f, 0.0f), oMask, iType, 3.0f, 0.7f) != nullptr;
  }
  // The cast is unchecked, so this is valid only after a Play whose first activity is a
  // make-instance.
  AMakeInstanceActivity* Made() { return static_cast<AMakeInstanceActivity*>(m_pManager->GetActivityByIndex(0)); }
  int Chickens()
  {
    int iCount = 0;
    // The comparison adds 0 or 1 for each unit. Units marked for deletion may still be listed, so
    // they are left out.
    for (AUnit* pUnit : Units()) iCount += pUnit->GetUnitType() == Type("chicken") && !pUnit->IsMarkedForDeletion();
    return iCount;
  }

  std::unique_ptr<ARegrowthManager> m_pRegrowth;
  std::unique_ptr<ATerrainLocatorList> m_pList;
};

TEST_F(AMakeInstanceActivityTest, TheModesParseToTheirCombinationOrStayMakeAndRegrow)
{
  // Bit 0x1 stands for make and 0x2 for destroy, so both together give 0x3. A "make" of false sets
  // no bit, which is the same as giving no key, and the mode falls back to 0x5, that is make plus
  // the regrow bit 0x4.
  const struct
  {
    Entries aKeys;
    TUINT32 uiMode;
  } aCases[] = {
      {{}, 0x5},
      {{{"make", PropertyNode::Bool(false)}}, 0x5},
      {{{"destroy", PropertyNode::Bool(true)}}, 0x2},
      {{{"make", PropertyNode::Bool(true)}, {"destroy", PropertyNode::Bool(true)}}, 0x3},
  };
  for (const auto& rCase : aCases)
  {
    // Dropping the manager makes Play build a new one, so activity 0 is the one parsed from this
    // row and not from the row before.
    m_pManager.reset();
    ASSERT_NE(Play({{"makeinstance", PropertyNode::Block(rCase.aKeys)}}, {FacingCow()}), nullptr);
    EXPECT_EQ(Made()->GetMode(), rCase.uiMode);
  }
  // Types are matched by name whatever the key's case; the radius defaults to 1.7.
  m_pManager.reset();
  ASSERT_NE(Play({{"makeinstance", PropertyNode::Block({{"Type", PropertyNode::String("crate")}, {"type", PropertyNode::String("apple")}})}}, {FacingCow()}),
            nullptr);
  EXPECT_EQ(Made()->GetTypes().m_auiBits[1], 0u);
  // Both keys count: the second type is added to the first and does not replace it.
  EXPECT_EQ(Made()->GetTypes().m_auiBits[0], (1u << ARegrowthManager::TYPEBIT_CRATE) | (1u << 9)) << "the crate flag and the apple type";
  EXPECT_FLOAT_EQ(Made()->GetMaxRadius(), 1.7f);
}

TEST_F(AMakeInstanceActivityTest, TheCrateInFrontBecomesAUnitThatJoinsAndTheCrateRegrows)
{
  AUnit* pCow = FacingCow();
  AInteractionSequence* pSequence =
      Play({{"makeinstance", PropertyNode::Block({{"type", PropertyNode::String("crate")}, {"maxradius", PropertyNode::Float(3.0f)}})}}, {pCow});
  ASSERT_NE(pSequence, nullptr);
  // Proves that the search can find the crate beforehand; without this the later check that
  // nothing is in front could pass for the wrong reason.
  ASSERT_TRUE(CrateInFront());
  AInteractionActivity* pMake = m_pManager->GetActivityByIndex(0);
  EXPECT_EQ(pMake->Update(pSequence), AInteractionActivity::RESULT_FINISHED);
  ASSERT_EQ(Chickens(), 1);
  // The cow is participant 0 and the new unit is added behind it as participant 1.
  ASSERT_EQ(pSequence->GetNumParticipants(), 2);
  AUnit* pChicken = pSequence->GetParticipantUnit(1);
  ASSERT_NE(pChicken, nullptr);
  EXPECT_EQ(pChicken->GetUnitType(), Type("chicken"));
  TVector4 vAt;
  pChicken->GetSteer()->GetPosition(vAt);
  // The chicken stands where the crate stood, at x = 2, and not at the cow.
  EXPECT_FLOAT_EQ(vAt.x, 2.0f);
  EXPECT_FLOAT_EQ(vAt.z, 0.0f);
  // Regrowing from now: not ripe, so nothing is in front any more and the
  // made chicken is not searched from.
  EXPECT_FALSE(CrateInFront());
  // The growing list keeps the crate while it regrows, so its size stays 1 even though the search
  // no longer finds it.
  EXPECT_EQ(m_pRegrowth->GetTypeLists(0)->m_oGrowing.Size(), 1);
  // A second run finds no ripe crate, so it fails and makes no second chicken.
  EXPECT_EQ(pMake->Update(pSequence), AInteractionActivity::RESULT_FAILED);
  EXPECT_EQ(Chickens(), 1);
}

TEST_F(AMakeInstanceActivityTest, DestroyTakesTheCrateOnlyAndOtherTypesOrFarCratesFail)
{
  // The rows share one crate, so the row that takes it has to come last. The second row fails on
  // distance alone: the default radius of 1.7 does not reach a crate 2 units away.
  const struct
  {
    Entries aKeys;
    int iResult;
    bool bInFrontAfter;
    int iEmptyAfter;
  } aCases[] = {
      {{{"type", PropertyNode::String("apple")}, {"maxradius", PropertyNode::Float(3.0f)}}, AInteractionActivity::RESULT_FAILED, true, 0},
      {{{"type", PropertyNode::String("crate")}}, AInteractionActivity::RESULT_FAILED, true, 0},
      {{{"type", PropertyNode::String("crate")}, {"maxradius", PropertyNode::Float(3.0f)}, {"destroy", PropertyNode::Bool(true)}},
       AInteractionActivity::RESULT_FINISHED, false, 1},
  };
  for (const auto& rCase : aCases)
  {
    m_pManager.reset();
    AInteractionSequence* pSequence = Play({{"makeinstance", PropertyNode::Block(rCase.aKeys)}}, {FacingCow()});
    ASSERT_NE(pSequence, nullptr);
    EXPECT_EQ(m_pManager->GetActivityByIndex(0)->Update(pSequence), rCase.iResult);
    EXPECT_EQ(CrateInFront(), rCase.bInFrontAfter);
    // A crate taken without regrowing moves to the empty list, which is how destroy differs from
    // the default mode.
    EXPECT_EQ(m_pRegrowth->GetTypeLists(0)->m_oEmpty.Size(), rCase.iEmptyAfter);
    EXPECT_EQ(Chickens(), 0);
    EXPECT_EQ(pSequence->GetNumParticipants(), 1);
  }
}

}  // namespace
