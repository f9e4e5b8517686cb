// What the conversation camera reads of the player's interaction: the
// partner among the participants and the opening walk's radius.
#include <gtest/gtest.h>

#include "Cameras/AConversationCameraHelper.h"
#include "Game/Units/InteractionFilesSupport.h"
#include "Game/Units/InteractionSteerSupport.h"
#include "Game/Units/InteractionTestSupport.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Interaction/AInteractionSequence.h"

using namespace Vorlen;

namespace interactiontest {

// Builds an interaction out of property data, assigns it to two units and hands the resulting
// sequence to the helper's static functions.
class AConversationCameraPartnerTest : public InteractionTest
{
protected:
  Entries ExtraUnitTypes() const override { return WalkUnitTypes(); }
  // Interaction "i1" of a walk with these keys, then a long step, for two
  // units.
  AInteractionSequence* Play(const Entries& a_rWalkKeys, const AUnit* a_pA, const AUnit* a_pB)
  {
    // The data is written before CreateManager so that the manager has it when it is made. The
    // trigger "go" and the unit count of 2 match the assignment below.
    WriteData({{"walk", PropertyNode::Block(a_rWalkKeys)}, {"teststep", Step(1000)}},
              {{"i1", Interaction({{"trigger", PropertyNode::String("go")}, {"numunits", PropertyNode::Int(2)}}, {0, 1})}});
    // A null result is caught by the ASSERT_NE in the test, before the sequence is used.
    if (!CreateManager()) return nullptr;
    const AUnit* aUnits[] = {a_pA, a_pB};
    return m_pManager->AssignInteractionToUnits(aUnits, 2, TPString8("go"),
                                                AInteractionManager::ASSIGN_FORCED | AInteractionManager::ASSIGN_SKIP_PAIR_CHECK | 1);
  }
};

TEST_F(AConversationCameraPartnerTest, TheOpeningWalksRadiusSetsTheFactorAndThePartnerIsTheOtherUnit)
{
  AUnit* pRam = Spawn("ram", unitstest::Point(-1.0f, 0.0f, 0.0f));
  AUnit* pEwe = Spawn("ewe", unitstest::Point(1.0f, 0.0f, 0.0f));
  const AInteractionSequence* pSequence =
      Play({{"type", PropertyNode::String("CENTRAL")}, {"radius", PropertyNode::Float(1.5f)}}, pRam, pEwe);
  ASSERT_NE(pSequence, nullptr);
  // The factor is twice the walk's radius: 2 x 1.5 = 3.
  EXPECT_FLOAT_EQ(AConversationCameraHelper::GetShotFactor(pSequence), 3.0f);
  // Asked from either side, the answer is the participant that was not passed in.
  EXPECT_EQ(AConversationCameraHelper::FindPartner(pSequence, pRam), pEwe);
  EXPECT_EQ(AConversationCameraHelper::FindPartner(pSequence, pEwe), pRam);
  EXPECT_EQ(AConversationCameraHelper::FindPartner(nullptr, pRam), nullptr);
  // Without a sequence the factor falls back to 1.7, which ChooseShot turns into a distance of 4 x
  // 1.7 = 6.8.
  EXPECT_FLOAT_EQ(AConversationCameraHelper::GetShotFactor(nullptr), 1.7f);
}

}  // namespace interactiontest
