// The hint pages opened at a note the player faces: the new-hint page
// collects the note's hint (numbered in order of collection), shows only
// that page without arrows or paging help, and the note goes.
#include "Game/Player/PlayerTestSupport.h"

#include <string>

#include "Assets/AModelInstance.h"
#include "Game/Helpers/HintTestSupport.h"
#include "GameInterface/Play/AHintDisplayState.h"
#include "Helpers/AHintManager.h"

using namespace Vorlen;

namespace {

class AHintDisplayStateNoteTest : public playertest::PlayerTest
{
protected:
  void SetUp() override
  {
    PlayerTest::SetUp();
    AHintManager::ResetState();
    m_pHints = new AHintManager;
    m_pHints->Load();
    m_pHints->OnActivate();
    // One note at (0, 10) facing -Z; the reader 2 in front of it, facing it.
    m_pList = hinttest::MakeHintList({hinttest::HintNote(1, 0.0f, playertest::kFloorY, 10.0f)}, "hintnote.kvz");
    ASSERT_NE(m_pList, nullptr);
    m_pHints->LoadSpots(m_pList);
    m_pHints->SetNumHints(1000);
    AUnitType* pType = m_pUnits->MakeType(unittest::TypeBlock("reader", "ABallSteer", "AHintTestReader"));
    m_pReader = m_pUnits->Spawn(pType, playertest::Point(0.0f, playertest::kFloorY, 8.0f));
    ASSERT_NE(m_pReader, nullptr);
    m_pReader->GetSteer()->SetPositionXYZ(0.0f, playertest::kFloorY, 8.0f);
    m_pReader->GetSteer()->SetFacingFromPartsXYZ(0.0f, 0.0f, 1.0f);
  }
  void TearDown() override
  {
    delete m_pHints;
    delete m_pList;
    AHintManager::ResetState();
    PlayerTest::TearDown();
  }
  // The pages opened as the game opens them for a note: new-hint mode.
  std::u16string Open(AHintDisplayState& a_rState)
  {
    a_rState.OnInsertion();
    a_rState.OnActivate();
    return std::u16string(a_rState.GetBook().GetCounterText());
  }
  static void Close(AHintDisplayState& a_rState)
  {
    a_rState.OnDeactivate();
    a_rState.OnRemoval();
  }

  AHintManager* m_pHints = nullptr;
  ATerrainLocatorList* m_pList = nullptr;
  AUnit* m_pReader = nullptr;
};

}  // namespace

TEST_F(AHintDisplayStateNoteTest, AFacedNoteOpensOnItsNewHintWhichIsCollected)
{
  // Two hints read before elsewhere: this one is the third.
  AHintManager::ms_oState.m_iNumCollectedHints = 2;
  ASSERT_TRUE(m_pHints->IsFacingHint(m_pReader));
  AHintDisplayState oState;
  EXPECT_EQ(Open(oState), u"3/64");
  EXPECT_TRUE(oState.IsNewHintMode());
  EXPECT_EQ(oState.GetHintIndex(), 2);
  EXPECT_EQ(AHintManager::GetNumCollectedHints(), 3);
  const AHintManager::HintSpot& rSpot = AHintManager::GetState().m_aSpots[0];
  EXPECT_EQ(rSpot.m_iNumHints, 63);
  EXPECT_EQ(rSpot.m_bVisible, 0) << "the note goes";
  EXPECT_FLOAT_EQ(rSpot.m_fRespawnTime, AHintManager::RESPAWN_TIME);
  EXPECT_EQ(m_pHints->GetFacingSpot(), -1);
  for (TINT32 i = 0; i < 2; i++)
    if (AModelInstance* pNote = m_pHints->GetNoteModel(i))
    {
      EXPECT_FALSE(pNote->IsVisible()) << i;
    }
  // Only the hint's page: no arrows, no paging help, no summary.
  EXPECT_FALSE(oState.GetBook().GetLeftArrow().IsVisible());
  EXPECT_FALSE(oState.GetBook().GetRightArrow().IsVisible());
  EXPECT_FALSE(oState.GetBook().GetHelp().IsVisible());
  EXPECT_FALSE(oState.GetBook().GetSummary().IsVisible());
  Close(oState);

  // The same note again at once: its spot waits out its 10 s, so nothing is
  // faced, and the pages browse what was read without collecting.
  EXPECT_FALSE(m_pHints->IsFacingHint(m_pReader));
  AHintDisplayState oAgain;
  Open(oAgain);
  EXPECT_FALSE(oAgain.IsNewHintMode());
  EXPECT_EQ(oAgain.GetHintIndex(), 0);
  EXPECT_EQ(AHintManager::GetNumCollectedHints(), 3);
  Close(oAgain);
}
