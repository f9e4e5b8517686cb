// The three component managers of the system, in update order: the general
// manager, the interaction component manager and the control component
// manager. The unit manager creates the list when it is created and deletes
// it after all units are gone.
#pragma once

#include "Units/Components/AUnitComponentManager.h"
#include "Vorlen/TGenericDList.h"
#include "Vorlen/TObject.h"

class AUnitComponentManagerList : public Vorlen::TObject
{
  TDECLARE_CLASS(AUnitComponentManagerList, Vorlen::TObject)

public:
  AUnitComponentManagerList();
  // Deletes the managers from the head of the list.
  ~AUnitComponentManagerList() override;

  // Each manager's update with that time, head to tail.
  void Update(Vorlen::TFLOAT a_fDeltaTime);

  const Vorlen::TDList<AUnitComponentManager>& GetManagers() const { return m_oManagers; }

private:
  Vorlen::TDList<AUnitComponentManager> m_oManagers;
};
