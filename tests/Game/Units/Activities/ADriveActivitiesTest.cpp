// Drive activities and requirements on animal attributes, and the test
// drive function.
#include <memory>
#include <vector>

#include "Game/Units/InteractionKindsSupport.h"
#include "Units/Activities/ADriveActivity.h"
#include "Units/Population/AAnimalAttributes.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

// Checks drive blocks in their two uses: as activities that change an animal attribute over time,
// and as requirements that compare it with a range. Attributes gives a unit the component both
// uses read. Activities are then played through frames or inspected after loading, while
// requirements are asked for a verdict per unit.
class ADriveActivitiesTest : public KindsTest
{
protected:
  // The component is attached before the happiness is set, and the returned pointer lets a test
  // read the value again after some frames.
  AAnimalAttributes* Attributes(AUnit* a_pUnit, float a_fHappiness)
  {
    auto* pAttributes = new AAnimalAttributes;
    a_pUnit->AddComponent(pAttributes);
    pAttributes->SetHappiness(a_fHappiness);
    return pAttributes;
  }
};

TEST_F(ADriveActivitiesTest, ARateChangesTheAttributeWhileTheActivityWaits)
{
  AUnit* pCow = Spawn("cow");
  AUnit* pChicken = Spawn("chicken");
  AAnimalAttributes* pCowAttributes = Attributes(pCow, 0.5f);
  AAnimalAttributes* pChickenAttributes = Attributes(pChicken, 0.1f);
  ASSERT_NE(Play({{"drive", PropertyNode::Block({{"attribute", PropertyNode::String("Happiness")}, {"rate", PropertyNode::Float(-0.1f)}, {"wait", PropertyNode::Int(2)}}),},
                  {"drive", PropertyNode::Block({{"attribute", PropertyNode::String("nosuch")}, {"change", PropertyNode::Float(0.3f)}})}},
                 {pCow, pChicken}),
            nullptr);
  // Four frames of 0.5 s make 2 s, the length of the wait. At -0.1 per second the cow goes from
  // 0.5 to 0.3; the chicken would go from 0.1 to -0.1 and stops at 0.
  for (int i = 0; i < 4; i++) Frame(0.5f);
  EXPECT_NEAR(pCowAttributes->GetHappiness(), 0.3f, 1e-5f);
  EXPECT_FLOAT_EQ(pChickenAttributes->GetHappiness(), 0.0f);
  // Two seconds have passed: the sequence is over, and the change of no
  // attribute did nothing.
  EXPECT_TRUE(m_pManager->GetSequencePool().GetUsed().IsEmpty());
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(ADriveActivitiesTest, LaterKeysOverrideARequestsDefaults)
{
  // The suggestfsm key selects the suggestion attribute and its flag, yet the 0.5 given by set
  // stays the value, and the flags of the three keys add up.
  Load({}, {{"drive", PropertyNode::Block({{"set", PropertyNode::Float(0.5f)}, {"suggestfsm", PropertyNode::String("graze")}, {"block", PropertyNode::Bool(true)}})}});
  ASSERT_EQ(m_pManager->GetActivityTable().Size(), 1);
  const ADriveActivity& oActivity = *static_cast<ADriveActivity*>(m_pManager->GetActivityTable()[0]);
  EXPECT_EQ(oActivity.GetAttribute(), AAnimalAttributes::ATTRIBUTE_SUGGESTION);
  EXPECT_EQ(oActivity.GetFlags(), ADriveActivity::DRIVE_SUGGEST_FSM | ADriveActivity::DRIVE_SET | ADriveActivity::DRIVE_BLOCK);
  EXPECT_FLOAT_EQ(oActivity.GetValue(), 0.5f);
}

TEST_F(ADriveActivitiesTest, RangesIncludeTheirEnds)
{
  Load({{"drive", PropertyNode::Block({{"name", PropertyNode::String("a")},
                                       {"attribute", PropertyNode::String("happiness")},
                                       {"range", PropertyNode::Array({PropertyNode::Float(0.2f), PropertyNode::Float(0.4f)})}})},
        {"drive", PropertyNode::Block({{"name", PropertyNode::String("b")}, {"attribute", PropertyNode::String("nosuch")}})}});
  std::vector<AUnit*> aUnits;
  // 0.2 and 0.4 lie on the ends and pass, 0.1 and 0.41 lie just outside. The rock is given no
  // attributes at all and must fail the range.
  for (float fValue : {0.2f, 0.4f, 0.1f, 0.41f}) Attributes(aUnits.emplace_back(Spawn("cow")), fValue);
  aUnits.push_back(Spawn("rock"));
  EXPECT_EQ(Passes(0, aUnits), (Verdicts{true, true, false, false, false}));
  // A requirement on an unknown attribute restricts nothing: even the rock passes.
  EXPECT_EQ(Passes(1, aUnits), (Verdicts{true, true, true, true, true}));
}

}  // namespace
