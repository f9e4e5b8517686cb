/*
 * Gathers frame time and passes it to the component managers, which it owns from OnCreate until
 * destruction.
 */
#include "Units/AUnitManager.h"

#include "Units/AUnitComponentManagerList.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitManager, TTask, 4, 0)

AUnitManager::AUnitManager() : m_pComponentManagers(TNULL), m_fComponentManagerTime(0.0f) {}

AUnitManager::~AUnitManager()
{
  delete m_pComponentManagers;
}

TBOOL AUnitManager::OnCreate()
{
  if (!m_pComponentManagers) m_pComponentManagers = new AUnitComponentManagerList;
  return TTRUE;
}

TBOOL AUnitManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  m_fComponentManagerTime += a_fDeltaTime;
  // A frame of zero length brings no update; after each update the gathered time starts again from
  // zero.
  if (m_fComponentManagerTime > 0.0f && m_pComponentManagers)
  {
    m_pComponentManagers->Update(m_fComponentManagerTime);
    m_fComponentManagerTime = 0.0f;
  }
  return TTRUE;
}
