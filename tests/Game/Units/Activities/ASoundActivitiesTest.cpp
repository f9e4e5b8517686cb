// The sound, icon and test activities and the test requirement.
#include <string>
#include <vector>

#include "Game/Units/InteractionKindsSupport.h"
#include "Game/Units/InteractionServicesSupport.h"
#include "Math/TVector3.h"
#include "Units/Activities/ASoundActivity.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Interaction/AWorldPositionActivityMessage.h"
#include "Units/Population/AAnimalPopulationManager.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

// Plays sound, icon and test blocks through a real sequence and checks what reaches the recording
// doubles, then asks the test requirement about two units. Play turns a list of blocks into
// activities and starts a sequence on the given units. A test then either calls Update on single
// activities, in an order of its own choosing, or runs Frame so that time passes and start and end
// events arrive. The doubles are created before the updates they record, and m_pManager is dropped
// before a second Play in the same test.
class ASoundActivitiesTest : public KindsTest
{
protected:
  typedef std::vector<std::string> Lines;
  static PropertyNode Sound(Entries a_aKeys) { return PropertyNode::Block(a_aKeys); }
};

TEST_F(ASoundActivitiesTest, TheFirstKeyOfTheListDecidesAndABlockWithoutOneIsDropped)
{
  SoundRequests oSound;
  AUnit* pCow = Spawn("cow", unitstest::Point(3.0f, 0.0f, 4.0f));
  // The first block lists "stop" ahead of "sfx", yet "cue 12" is logged: the activity's own order
  // of keys decides, not the order in the block.
  AInteractionSequence* pSequence = Play({{"sound", Sound({{"stop", PropertyNode::Int(9)}, {"sfx", PropertyNode::Int(12)}})},
                                          {"sound", Sound({{"volume", PropertyNode::Int(1)}})},
                                          {"sound", Sound({{"sfx3d", PropertyNode::Int(14)}})},
                                          {"sound", Sound({{"fadein", PropertyNode::Int(3)}})},
                                          {"sound", Sound({{"fadestop", PropertyNode::Int(3)}})}},
                                         {pCow});
  ASSERT_NE(pSequence, nullptr);
  // The block without a sound key is dropped at load.
  ASSERT_EQ(m_pManager->GetNumActivities(), 4);
  // Indices count the activities that were kept, so index 1 is the "sfx3d" block, written third.
  for (TINT32 i = 0; i < 4; i++) m_pManager->GetActivityByIndex(i)->Update(pSequence);
  EXPECT_EQ(oSound.m_aLines, (Lines{"cue 12", "at 14", "fade -1 1", "fadeout -1 stop"}));
  // The cow stands at x 3, so the placed sound was put at the participant.
  EXPECT_FLOAT_EQ(oSound.m_vLastPosition.x, 3.0f);
  EXPECT_EQ(static_cast<ASoundActivity*>(m_pManager->GetActivityByIndex(0))->GetHandle(), 0);
}

TEST_F(ASoundActivitiesTest, AStreamedVoiceOverIsPlacedOnceQueuedOrGivenUpAfterFiveSeconds)
{
  SoundRequests oSound;
  AUnit* pCow = Spawn("cow", unitstest::Point(1.0f, 0.0f, 0.0f));
  AInteractionSequence* pSequence = Play({{"sound", Sound({{"streamedvo3d", PropertyNode::Int(7)}})}}, {pCow});
  ASSERT_NE(pSequence, nullptr);
  ActivityEvents oEvents;
  // Never queued: it asks again each frame and ends after 5 s.
  int iFrames = 0;
  // The limit of 20 frames ends the loop if the end event never comes.
  while (oEvents.m_aKinds.size() < 2 && iFrames < 20)
  {
    Frame(0.5f);
    iFrames++;
  }
  EXPECT_EQ(oEvents.m_aKinds, (std::vector<int>{1, 2}));
  // Ten frames of 0.5 s make the 5 s.
  EXPECT_EQ(iFrames, 10);
  // Ten frames but nine requests: one frame passes without asking.
  EXPECT_EQ(oSound.m_aLines.size(), 9u);
  EXPECT_EQ(oSound.m_aLines.front(), "vo 7");

  oSound.m_aLines.clear();
  // The double now accepts the voice-over, but m_bVOReady is still false, so the activity has to
  // wait between queueing and placing.
  oSound.m_bQueueVO = true;
  m_pManager.reset();
  pSequence = Play({{"sound", Sound({{"streamedvo3d", PropertyNode::Int(7)}})}}, {pCow});
  ASSERT_NE(pSequence, nullptr);
  AInteractionActivity* pVO = m_pManager->GetActivityByIndex(0);
  EXPECT_EQ(pVO->Update(pSequence), AInteractionActivity::RESULT_RUNNING);
  EXPECT_EQ(pVO->Update(pSequence), AInteractionActivity::RESULT_RUNNING);
  oSound.m_bVOReady = true;
  EXPECT_EQ(pVO->Update(pSequence), AInteractionActivity::RESULT_FINISHED);
  // Three updates left a single "vo 7": once queued, the voice-over is not asked for again, and
  // the placing follows only when it is ready.
  EXPECT_EQ(oSound.m_aLines, (Lines{"vo 7", "voat 0"}));
  EXPECT_FLOAT_EQ(oSound.m_vLastPosition.x, 1.0f);
}

TEST_F(ASoundActivitiesTest, IconsRemoveMarkersAndTheMapIconButExclamationAddDoesNothing)
{
  MapHud oHud;
  AAnimalPopulationManager oPopulation;
  AUnit* pCow = Spawn("cow");
  AUnit* pChicken = Spawn("chicken");
  // The chicken takes no part in the sequence; only the "unitname" key leads the third block to
  // it.
  m_pNames->SetUnitName(TPString8("hen"), pChicken->GetId());
  AInteractionSequence* pSequence = Play({{"icon", PropertyNode::Block({{"action", PropertyNode::String("questionadd")}})},
                                          {"icon", PropertyNode::Block({{"action", PropertyNode::String("exclamationremove")}})},
                                          {"icon", PropertyNode::Block({{"action", PropertyNode::String("questionremove")}, {"unitname", PropertyNode::String("hen")}})},
                                          {"icon", PropertyNode::Block({{"action", PropertyNode::String("exclamationadd")}})}},
                                         {pCow});
  ASSERT_NE(pSequence, nullptr);
  // Runs one activity by index, which lets the test go 0, 3, 1, 2 instead of in block order.
  auto fnRun = [&](int a_iActivity) { return m_pManager->GetActivityByIndex(a_iActivity)->Update(pSequence); };
  fnRun(0);
  ASSERT_NE(oPopulation.FindMarker(pCow), nullptr);
  EXPECT_EQ(oPopulation.FindMarker(pCow)->m_iKind, 2);
  // Run while the cow still has its marker, so that a removal by this action would show.
  fnRun(3);
  EXPECT_NE(oPopulation.FindMarker(pCow), nullptr);
  // A marker takes its map icon with it; "questionremove" also removes the
  // unit's icon of its own.
  const int iBefore = oHud.m_iIconsRemoved;
  // The marker was made by "questionadd", and "exclamationremove" still takes it away.
  fnRun(1);
  EXPECT_EQ(oPopulation.FindMarker(pCow), nullptr);
  const int iByMarker = oHud.m_iIconsRemoved - iBefore;
  oPopulation.SetMarker(pChicken, 1, TFALSE);
  fnRun(2);
  EXPECT_EQ(oPopulation.FindMarker(pChicken), nullptr);
  // Both markers cost iByMarker icons, and "questionremove" adds one more. If a marker takes 1
  // icon, the sum is 1 + 1 + 1 = 3.
  EXPECT_EQ(oHud.m_iIconsRemoved - iBefore, 2 * iByMarker + 1);
}

TEST_F(ASoundActivitiesTest, ATestActivityRunsItsTimeMovingItsVector)
{
  AUnit* pCow = Spawn("cow");
  AInteractionSequence* pSequence = Play({{"test", PropertyNode::Block({{"time", PropertyNode::Int(2)}, {"print", PropertyNode::String("hello")}})}}, {pCow});
  ASSERT_NE(pSequence, nullptr);
  ActivityEvents oEvents;
  Frame(0.5f);
  EXPECT_NE(pSequence->FindMessage(&TGetClass(AWorldPositionActivityMessage), TPString8("testposition")), nullptr);
  for (int i = 0; i < 2; i++) Frame(0.5f);
  const TVector3* pVector = static_cast<const TVector3*>(pSequence->GetActivityData());
  // Three frames of 0.5 s are 1.5 s of the 2 s, so only the start has been reported and the
  // activity's data can still be read.
  EXPECT_EQ(oEvents.m_aKinds, std::vector<int>{1});
  EXPECT_FLOAT_EQ(pVector->x, 2.0f);
  // At 2 s of activity time it is done.
  Frame(0.5f);
  EXPECT_EQ(oEvents.m_aKinds, (std::vector<int>{1, 2}));
}

TEST_F(ASoundActivitiesTest, TheTestRequirementLetsEveryUnitPass)
{
  Load({{"test", PropertyNode::Block({})}});
  AUnit* pCow = Spawn("cow");
  AUnit* pRock = Spawn("rock");
  // Starts at 0, so the 1 checked below must have been written by Passes.
  float fWeight = 0.0f;
  EXPECT_EQ(Passes(0, {pCow, pRock}, &fWeight), (Verdicts{true, true}));
  EXPECT_FLOAT_EQ(fWeight, 1.0f);
}

}  // namespace
