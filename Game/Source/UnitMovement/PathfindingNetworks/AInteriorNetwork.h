// An interior navigation network.
// Least version: only what its callers need so far.
#pragma once

#include "UnitMovement/PathfindingNetworks/AGoalCollisionUpdateInterface.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TObject.h"

class AInteriorGoal;

class AInteriorNetwork : public Vorlen::TObject
{
  TDECLARE_CLASS(AInteriorNetwork, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 MAX_NUM_UPDATE_LISTS = 32;

  typedef Vorlen::TNodeList<AGoalCollisionUpdateInterface> UpdateList;

  AInteriorNetwork() = default;
  // Unlinks the interfaces; they stay their owners'.
  ~AInteriorNetwork() override;

  // The interface leaves the list it is in and joins the list of the goal's
  // index (none for a negative index).
  void AddGoalCollisionUpdate(AGoalCollisionUpdateInterface* a_pInterface, AInteriorGoal* a_pGoal);
  // The interface learns its goal, then as AddGoalCollisionUpdate.
  void AddGoalCollisionUpdateGoal(AGoalCollisionUpdateGoalInterface* a_pInterface, AInteriorGoal* a_pGoal);

  const UpdateList& GetGoalCollisionUpdates(Vorlen::TINT32 a_iIndex) const { return m_aUpdates[a_iIndex & (MAX_NUM_UPDATE_LISTS - 1)]; }

private:
  UpdateList m_aUpdates[MAX_NUM_UPDATE_LISTS];
};
