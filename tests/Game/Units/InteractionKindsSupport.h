// What the tests of the requirement and activity kinds share: the
// interaction fixture with an event manager and the game's random source, a
// loader of requirements, activities and interactions, a unit list's
// verdicts, and an interaction that plays the activities on given units.
#pragma once

#include <memory>
#include <vector>

#include "ARandom.h"
#include "Game/Units/InteractionTestSupport.h"
#include "Units/Interaction/AInteractionEventManager.h"
#include "Units/Interaction/AUnitGameEventComponent.h"

namespace interactiontest {

// Per unit: allowed in the role.
typedef std::vector<bool> Verdicts;

class KindsTest : public InteractionTest
{
protected:
  void SetUp() override;
  void TearDown() override;

  // Requirements (an "r" block), the activity set, then interactions.
  void Load(const Entries& a_rRequirements, const Entries& a_rActivities = {}, const Entries& a_rInteractions = {});
  // The requirement of that load index over the units: whether each may
  // take the role (mask 0, 1 or 2), and the weight.
  std::vector<bool> Passes(int a_iRequirement, const std::vector<AUnit*>& a_rUnits, float* a_pWeight = nullptr, int a_iMask = 0);
  // Loads the activities as the interaction "run" over as many units, and
  // starts it on them (frames not run yet).
  AInteractionSequence* Play(const Entries& a_rActivities, const std::vector<AUnit*>& a_rUnits, const Entries& a_rRequirements = {});
  // A unit of the type with an event store.
  AUnit* SpawnKnowing(const char* a_szType);
  static AUnitGameEventComponent* Store(AUnit* a_pUnit) { return a_pUnit->GetComponent<AUnitGameEventComponent>(); }
  // The interaction manager's event manager, or one of the test's own
  // while there is no interaction manager (a new manager replaces it).
  AInteractionEventManager* Events();

  std::unique_ptr<AInteractionEventManager> m_pEvents;
  std::unique_ptr<ARandom> m_pRandom;
};

}  // namespace interactiontest
