/*
 * Sets up and drives single requirements and activities for the tests of their kinds. Load writes
 * the data and creates the manager that Passes then queries by requirement index. Play calls Load
 * itself, so it replaces the data and manager of an earlier Load.
 */
#include "Game/Units/InteractionKindsSupport.h"

#include "Units/Interaction/AInteractionUnitList.h"
#include "Units/Requirements/AInteractionRequirement.h"

using namespace Vorlen;

namespace interactiontest {

void KindsTest::SetUp()
{
  InteractionTest::SetUp();
  m_pRandom = std::make_unique<ARandom>();
  // The next id is shared by all event managers, so it is set back to keep a test's ids
  // independent of the tests before it.
  AInteractionEventManager::SetNextId(1);
}

void KindsTest::TearDown()
{
  // Units forget the events before the events go.
  if (AInteractionEventManager* pEvents = AInteractionEventManager::GetSingleton()) pEvents->Reset();
  // The base fixture's TearDown runs last, after all that was built on top of it is gone.
  m_pManager.reset();
  m_pEvents.reset();
  m_pRandom.reset();
  InteractionTest::TearDown();
}

void KindsTest::Load(const Entries& a_rRequirements, const Entries& a_rActivities, const Entries& a_rInteractions)
{
  Entries aFile = {{"r", PropertyNode::Block(a_rRequirements)}};
  aFile.insert(aFile.end(), a_rInteractions.begin(), a_rInteractions.end());
  // A pointer taken from Events() before this is dead if the fixture owned that event manager.
  m_pEvents.reset();
  // Without activities the set still gets one entry, "teststep", so interactions can refer to
  // activity 0.
  WriteData(a_rActivities.empty() ? Entries{{"teststep", Step(0)}} : a_rActivities, aFile);
  CreateManager();
}

AInteractionEventManager* KindsTest::Events()
{
  // Making the object is enough, as the return reads the singleton again and serves both cases.
  if (!AInteractionEventManager::GetSingleton()) m_pEvents = std::make_unique<AInteractionEventManager>();
  return AInteractionEventManager::GetSingleton();
}

std::vector<bool> KindsTest::Passes(int a_iRequirement, const std::vector<AUnit*>& a_rUnits, float* a_pWeight, int a_iMask)
{
  const TINT32 iIndex = a_iRequirement;
  EXPECT_TRUE(m_pManager && iIndex < m_pManager->GetNumRequirements()) << iIndex;
  // The expectation above does not leave the function, so the check is repeated; the empty result
  // then has fewer entries than there are units.
  if (!m_pManager || iIndex >= m_pManager->GetNumRequirements()) return {};
  AInteractionUnitList oList;
  for (AUnit* pUnit : a_rUnits) oList.Add(pUnit);
  AInteractionRequirement* pRequirement = m_pManager->GetRequirement(iIndex);
  const AInteractionUnitMask& rMask = pRequirement->EvaluateForList(oList);
  if (a_pWeight) *a_pWeight = rMask.m_fWeight;
  std::vector<bool> aPasses;
  // Verdict i belongs to a_rUnits[i], which relies on the list keeping the order of the Add calls.
  for (size_t i = 0; i < a_rUnits.size(); i++) aPasses.push_back(rMask.IsSet(a_iMask, TINT32(i)));
  return aPasses;
}

AInteractionSequence* KindsTest::Play(const Entries& a_rActivities, const std::vector<AUnit*>& a_rUnits, const Entries& a_rRequirements)
{
  // Every activity is played once in the order given: three activities give the steps 0, 1, 2.
  std::vector<int> aSteps;
  for (size_t i = 0; i < a_rActivities.size(); i++) aSteps.push_back(int(i));
  Load(a_rRequirements, a_rActivities,
       {{"i1", Interaction({{"trigger", PropertyNode::String("run")}, {"numunits", PropertyNode::Int(int(a_rUnits.size()))}}, aSteps)}});
  if (!m_pManager) return nullptr;
  std::vector<const AUnit*> aUnits(a_rUnits.begin(), a_rUnits.end());
  AInteractionSequence* pSequence = m_pManager->AssignInteractionToUnits(aUnits.data(), TINT32(aUnits.size()), TPString8("run"),
                                                                         AInteractionManager::ASSIGN_FORCED | AInteractionManager::ASSIGN_SKIP_PAIR_CHECK);
  // A null sequence fails the test but is still returned, so the caller has to check before using
  // it.
  EXPECT_NE(pSequence, nullptr);
  return pSequence;
}

AUnit* KindsTest::SpawnKnowing(const char* a_szType)
{
  AUnit* pUnit = Spawn(a_szType);
  if (pUnit) pUnit->AddComponent(new AUnitGameEventComponent);
  return pUnit;
}

}  // namespace interactiontest
