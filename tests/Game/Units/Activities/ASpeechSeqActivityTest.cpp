// The conversation staging activity: its actions, the bubbles it opens and
// fades, and the actors it gathers and places at the speech camera's stand
// points.
#include "Game/Units/SpeechTestSupport.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Activities/ASpeechSeqActivity.h"
#include "support/TRecordingSpeechCamera.h"

using namespace Vorlen;

// A still steer that counts how often it is told to find its place anew.
class ASpeechSeqTestSteer : public AStationarySteer
{
  TDECLARE_CLASS(ASpeechSeqTestSteer, AStationarySteer)

public:
  void Relocate() override { m_iRelocates++; }

  int m_iRelocates = 0;
};

TDEFINE_CLASS(ASpeechSeqTestSteer, AStationarySteer, 0, 1)

namespace speechtest {

class ASpeechSeqActivityTest : public SpeechTest
{
protected:
  static PropertyNode Action(const char* a_szAction, interactiontest::InteractionEntries a_aKeys = {})
  {
    a_aKeys.insert(a_aKeys.begin(), {"action", PropertyNode::String(a_szAction)});
    return PropertyNode::Block(a_aKeys);
  }
  ASpeechSeqActivity* Staging(int a_iIndex) { return static_cast<ASpeechSeqActivity*>(m_pInteractions->GetActivityByIndex(a_iIndex)); }
  static TVector4 Position(AUnit* a_pUnit) { return a_pUnit->GetSteer()->GetPositionRef(); }
};

TEST_F(ASpeechSeqActivityTest, EachActionSetsItsFlags)
{
  const struct
  {
    PropertyNode oBlock;
    TUINT16 uiFlags;
  } aCases[] = {
      {Action("camera"), ASpeechSeqActivity::SPEECHSEQ_CAMERA},
      {Action("setupactors", {{"goal", PropertyNode::String("porch")}}), ASpeechSeqActivity::SPEECHSEQ_SETUP_ACTORS},
      {Action("swapsetupactors"), ASpeechSeqActivity::SPEECHSEQ_SETUP_ACTORS},
      {Action("setupactorsskipposition"), 0x42},
      {Action("setupactorsfromlocator"), 0x202},
      {Action("setupactorsfromlocatorskippos"), 0x242},
      {Action("resetactors"), ASpeechSeqActivity::SPEECHSEQ_RESET_ACTORS},
      {Action("unsetactors"), ASpeechSeqActivity::SPEECHSEQ_UNSET_ACTORS},
      {Action("bubble", {{"value", PropertyNode::Bool(true)}}), ASpeechSeqActivity::SPEECHSEQ_BUBBLE_ON},
      {Action("bubble"), ASpeechSeqActivity::SPEECHSEQ_BUBBLE_OFF},
      {Action("dance"), 0},
  };
  interactiontest::InteractionEntries aActivities;
  for (const auto& rCase : aCases) aActivities.emplace_back("speechseq", rCase.oBlock);
  MakeActivities(aActivities);
  ASSERT_NE(m_pInteractions, nullptr);
  for (size_t i = 0; i < sizeof(aCases) / sizeof(aCases[0]); i++) EXPECT_EQ(Staging(int(i))->GetFlags(), aCases[i].uiFlags) << i;
  EXPECT_STREQ(Staging(0)->GetModel().GetCString(), "convpoint_01");
  EXPECT_STREQ(Staging(1)->GetGoal().GetCString(), "porch");
}

TEST_F(ASpeechSeqActivityTest, BubblesOpenBeforeTheLinesAndFadeOutAfterThem)
{
  MakeActivities({{"speechseq", Action("bubble", {{"value", PropertyNode::Bool(true)}})},
                  {"speech", Line(TEXT_HELLO)},
                  {"speechseq", Action("bubble")}});
  AUnit* pFarmer = SpawnNamed("farmer", TEXT_FARMER_NAME);
  AUnit* pCow = SpawnNamed("cow", TEXT_COW_NAME);
  AInteractionSequence* pSequence = Talk(pFarmer, pCow);
  ASSERT_NE(pSequence, nullptr);
  Run(0.2f);
  EXPECT_EQ(pSequence->GetCursor().m_iActivityIndex, 0) << "the bubble is still opening";
  EXPECT_EQ(m_pDialogs->GetDialog(0)->m_eState, ASpeechDialogManager::STATE_OPENING);
  Run(0.2f);
  EXPECT_EQ(pSequence->GetCursor().m_iActivityIndex, 1);
  // The line is typed at once into the open bubble.
  EXPECT_EQ(m_pDialogs->GetDialog(0)->m_eState, ASpeechDialogManager::STATE_TYPING);
  Run(5.0f);
  EXPECT_EQ(pSequence->GetCursor().m_iActivityIndex, 2);
  EXPECT_EQ(m_pDialogs->GetDialog(0)->m_eState, ASpeechDialogManager::STATE_CLOSING);
  Run(0.4f);
  EXPECT_EQ(m_pDialogs->GetDialog(0)->m_eState, ASpeechDialogManager::STATE_FREE);
  EXPECT_TRUE(pSequence->IsEnded() || pSequence->GetCursor().m_iActivityIndex == 3);
}

TEST_F(ASpeechSeqActivityTest, ActorsAreGatheredAndPlacedAtTheStandPoints)
{
  testsupport::TRecordingSpeechCamera oCamera;
  oCamera.m_oStandPoints[0] = TVector4(5.0f, 0.0f, 5.0f, 1.0f);
  oCamera.m_oStandPoints[1] = TVector4(6.0f, 0.0f, 6.0f, 1.0f);
  MakeActivities({{"speechseq", Action("setupactorsskipposition")}, {"speechseq", Action("setupactors")}});
  AUnit* pFarmer = SpawnNamed("farmer", TEXT_FARMER_NAME, "ACharacterUnit", TVector4(1.0f, 0.0f, 2.0f, 1.0f), "ASpeechSeqTestSteer");
  auto* pFarmerSteer = static_cast<ASpeechSeqTestSteer*>(pFarmer->GetSteer());
  AUnit* pPlayer = SpawnPlayer();
  ASSERT_NE(pPlayer, nullptr);

  // Skipping positions places only the player (actor 0); the character
  // keeps its place, and the camera shows it.
  AInteractionSequence* pSequence = Talk(pFarmer, pPlayer);
  ASSERT_NE(pSequence, nullptr);
  EXPECT_EQ(Staging(0)->SetupActors(pSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_EQ(oCamera.m_aActors, (std::vector<AUnit*>{pPlayer, pFarmer}));
  EXPECT_FLOAT_EQ(Position(pPlayer).x, 5.0f);
  EXPECT_FLOAT_EQ(Position(pFarmer).x, 1.0f);
  EXPECT_EQ(pFarmerSteer->m_iRelocates, 0);
  EXPECT_EQ(oCamera.m_aShotsForUnits, (std::vector<TINT32>{pFarmer->GetId()}));

  // Without skipping, the character goes to the second stand point, and
  // its steer finds its place there anew.
  EXPECT_EQ(Staging(1)->SetupActors(pSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_FLOAT_EQ(Position(pFarmer).x, 6.0f);
  EXPECT_FLOAT_EQ(Position(pFarmer).z, 6.0f);
  EXPECT_EQ(pFarmerSteer->m_iRelocates, 1);

  // In the third rig, the unit named "alwyn" is actor 0 and the character
  // shown, even after the player.
  AUnit* pAlwyn = SpawnNamed("cow", TEXT_COW_NAME);
  m_pNames->SetUnitName(TPString8("alwyn"), pAlwyn->GetId());
  m_pInteractions->FinishSequence(pSequence, TFALSE);
  pSequence = Talk(pPlayer, pAlwyn);
  ASSERT_NE(pSequence, nullptr);
  oCamera.m_iSetup = 2;
  oCamera.m_aShotsForUnits.clear();
  EXPECT_EQ(Staging(1)->SetupActors(pSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_EQ(oCamera.m_aActors, (std::vector<AUnit*>{pAlwyn, pPlayer}));
  EXPECT_EQ(oCamera.m_aShotsForUnits, (std::vector<TINT32>{pAlwyn->GetId()}));
  m_pInteractions->FinishSequence(pSequence, TFALSE);

  // Without a player there is no shot and no look: the actors are still
  // gathered and placed.
  oCamera.m_iSetup = 0;
  oCamera.m_aShotsForUnits.clear();
  pSequence = Talk(pFarmer, pAlwyn);
  ASSERT_NE(pSequence, nullptr);
  EXPECT_EQ(Staging(1)->SetupActors(pSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_EQ(oCamera.m_aActors, (std::vector<AUnit*>{pFarmer, pAlwyn}));
  EXPECT_TRUE(oCamera.m_aShotsForUnits.empty());
  EXPECT_FLOAT_EQ(Position(pFarmer).x, 5.0f);
  m_pInteractions->FinishSequence(pSequence, TFALSE);
}

}  // namespace speechtest
