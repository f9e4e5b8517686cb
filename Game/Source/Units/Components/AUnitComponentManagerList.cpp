/*
 * Owns the component managers and updates them in the order in which the constructor inserts them.
 */
#include "Units/Components/AUnitComponentManagerList.h"

#include "Units/Components/AGeneralUnitComponentManager.h"
#include "Units/Interaction/AInteractionComponentManager.h"
#include "Units/Player/AControlComponentManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitComponentManagerList, TObject, 0, 1)

AUnitComponentManagerList::AUnitComponentManagerList()
{
  m_oManagers.InsertTail(new AGeneralUnitComponentManager);
  m_oManagers.InsertTail(new AInteractionComponentManager);
  m_oManagers.InsertTail(new AControlComponentManager);
}

AUnitComponentManagerList::~AUnitComponentManagerList()
{
  while (!m_oManagers.IsEmpty())
  {
    AUnitComponentManager* pManager = m_oManagers.Head();
    // Unlinked before it is deleted, because the list node is part of the manager itself.
    pManager->Remove();
    pManager->Delete();
  }
}

void AUnitComponentManagerList::Update(TFLOAT a_fDeltaTime)
{
  // The next manager is read after the current one's update, so a manager must not unlink or
  // delete itself while updating.
  for (AUnitComponentManager* pManager = m_oManagers.Begin(); pManager != m_oManagers.End();
       pManager = TDList<AUnitComponentManager>::Next(pManager))
    pManager->Update(a_fDeltaTime);
}
