// The spatial requirements on small interaction files: facing within a
// threshold, places (a state on the stack, a distance to a position) and the
// distance between two candidates.
#include <cmath>
#include <set>
#include <string>

#include "Game/Units/InteractionTestSupport.h"
#include "Services/AStateStackService.h"
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Units/Requirements/AFacingRequirement.h"
#include "Units/Requirements/ALocationRequirement.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

// A state stack that holds the names it is given.
class TNamedStateStack : public AStateStackService
{
public:
  TINT32 GetNumStates() const override { return TINT32(m_oStates.size()); }
  // A state named is found by a token that stands for it.
  AGameState* FindNamedState(const char* a_szClass, NameMatch) const override
  {
    return m_oStates.count(a_szClass) != 0 ? reinterpret_cast<AGameState*>(const_cast<char*>(&m_cToken)) : nullptr;
  }

  void PushStateByName(const char* a_szClass) { m_oStates.insert(a_szClass); }

  std::set<std::string> m_oStates;
  char m_cToken = 0;
};

class ASpatialRequirementTest : public InteractionTest
{
protected:
  void SetUp() override
  {
    InteractionTest::SetUp();
    m_pOldStates = &AStateStackService::Get();
    AStateStackService::Set(&m_oStates);
  }
  void TearDown() override
  {
    AStateStackService::Set(m_pOldStates);
    InteractionTest::TearDown();
  }
  void Load(const Entries& a_rRequirements)
  {
    WriteData({{"teststep", Step(0)}}, {{"r", PropertyNode::Block(a_rRequirements)}});
    CreateManager();
  }
  // The requirement's verdict for each unit in the role, and its weight.
  std::vector<bool> Passes(TINT32 a_iRequirement, const std::vector<AUnit*>& a_rUnits, int a_iRole = 0, float* a_pWeight = nullptr)
  {
    AInteractionUnitList oList;
    for (AUnit* pUnit : a_rUnits) oList.Add(pUnit);
    const AInteractionUnitMask& rMask = m_pManager->GetRequirement(a_iRequirement)->EvaluateForList(oList);
    if (a_pWeight) *a_pWeight = rMask.m_fWeight;
    std::vector<bool> aPasses;
    for (size_t i = 0; i < a_rUnits.size(); i++) aPasses.push_back(rMask.IsSet(a_iRole, TINT32(i)));
    return aPasses;
  }

  TNamedStateStack m_oStates;
  AStateStackService* m_pOldStates = nullptr;
};

PropertyNode Named(const char* a_szName, Entries a_aKeys)
{
  a_aKeys.emplace_back("name", PropertyNode::String(a_szName));
  return PropertyNode::Block(a_aKeys);
}

TEST_F(ASpatialRequirementTest, FacingAnotherCandidateWithinTheThreshold)
{
  Load({{"facing", Named("f", {{"target", PropertyNode::String("interaction")},
                               {"category", PropertyNode::String("primary")},
                               {"targetcategory", PropertyNode::String("secondary")},
                               {"threshold", PropertyNode::Float(0.8f)}})},
        {"facing", Named("unknown", {{"target", PropertyNode::String("search")}, {"targettype", PropertyNode::String("dragon")}})}});
  // The search for a type that does not exist is dropped.
  ASSERT_EQ(m_pManager->GetNumRequirements(), 1);
  EXPECT_TRUE(m_oLog.Saw("unknown targettype"));

  // The cow faces +z; the chicken stands 36 (then 37) degrees off to the
  // side, facing away.
  for (float fDegrees : {36.0f, 37.0f})
  {
    SCOPED_TRACE(fDegrees);
    const float fAngle = fDegrees * 3.14159265f / 180.0f;
    AUnit* pCow = Spawn("cow");
    AUnit* pChicken = Spawn("chicken", unitstest::Point(5.0f * std::sin(fAngle), 0.0f, 5.0f * std::cos(fAngle)));
    const bool bFaces = fDegrees < 36.5f;
    EXPECT_EQ(Passes(0, {pCow, pChicken}, 0), (std::vector<bool>{bFaces, false}));
    EXPECT_EQ(Passes(0, {pCow, pChicken}, 1), (std::vector<bool>{false, bFaces}));
    // Listed the other way round, the chicken faces nobody: all fail.
    EXPECT_EQ(Passes(0, {pChicken, pCow}, 0), (std::vector<bool>{false, bFaces}));
  }
}

TEST_F(ASpatialRequirementTest, PlacesByStateAndByDistanceAndTheDistanceOfTwo)
{
  Load({{"location", Named("barn", {{"world", PropertyNode::String("barn")}})},
        {"location", Named("sim", {})},
        {"location", Named("spot", {{"position", PropertyNode::Array({PropertyNode::Float(1.0f), PropertyNode::Int(0), PropertyNode::Int(2)})},
                                    {"maxradius", PropertyNode::Int(5)}})},
        {"proximity", Named("half", {{"mindistance", PropertyNode::Float(1.0f)}})},
        {"proximity", Named("near", {{"mindistance", PropertyNode::Float(1.0f)}, {"maxdistance", PropertyNode::Float(3.0f)}})}});
  // The proximity with one bound is dropped.
  ASSERT_EQ(m_pManager->GetNumRequirements(), 4);
  EXPECT_EQ(static_cast<ALocationRequirement*>(m_pManager->GetRequirement(0))->GetLocationName(), TPString8("ABarnExploreMinigameState"));

  AUnit* pCow = Spawn("cow", unitstest::Point(6.0f, 0.0f, 2.0f));
  AUnit* pFar = Spawn("cow", unitstest::Point(6.01f, 0.0f, 2.0f));
  AUnit* pOn = Spawn("chicken", unitstest::Point(1.0f, 0.0f, 2.0f));
  EXPECT_EQ(Passes(0, {pCow}), (std::vector<bool>{false}));
  EXPECT_EQ(Passes(1, {pCow}), (std::vector<bool>{false}));
  m_oStates.PushStateByName("ASimState");
  EXPECT_EQ(Passes(0, {pOn}), (std::vector<bool>{false}));
  EXPECT_EQ(Passes(1, {pOn}), (std::vector<bool>{true}));
  m_oStates.PushStateByName("ABarnExploreMinigameState");
  EXPECT_EQ(Passes(0, {pFar}), (std::vector<bool>{true}));

  // Both bounds of the distance count.
  EXPECT_EQ(Passes(2, {pCow, pFar, pOn}), (std::vector<bool>{true, false, true}));

  float fWeight = 0.0f;
  Passes(3, {pOn, Spawn("chicken", unitstest::Point(1.0f, 0.0f, 4.0f))}, 0, &fWeight);
  EXPECT_EQ(fWeight, 1.0f);
  Passes(3, {pOn, pCow}, 0, &fWeight);
  EXPECT_EQ(fWeight, 0.0f);
  Passes(3, {pOn}, 0, &fWeight);
  EXPECT_EQ(fWeight, 1.0f);
}

}  // namespace
