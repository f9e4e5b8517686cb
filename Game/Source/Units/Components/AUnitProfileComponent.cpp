/*
 * Writes the five masks to the quick-save buffer as bare 32-bit words and reads them back, with
 * the general manager as the component's manager.
 */
#include "Units/Components/AUnitProfileComponent.h"

#include "Units/Components/AGeneralUnitComponentManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitProfileComponent, AUnitComponent, 0, 1)

AUnitComponentManager* AUnitProfileComponent::GetManager()
{
  return AGeneralUnitComponentManager::GetSingletonSafe();
}

void AUnitProfileComponent::SaveState(AHackedQuickSave::Buffer* a_pBuffer)
{
  a_pBuffer->WriteUInt32(m_auiReputations[0]);
  a_pBuffer->WriteUInt32(m_auiReputations[1]);
  a_pBuffer->WriteUInt32(m_uiRelationships);
  a_pBuffer->WriteUInt32(m_auiInterests[0]);
  a_pBuffer->WriteUInt32(m_auiInterests[1]);
}

// Nothing in the buffer marks which mask is which, so the reads must mirror SaveState's order
// exactly; a change to one side alone shifts the values that follow.
void AUnitProfileComponent::LoadState(AHackedQuickSave::Buffer* a_pBuffer)
{
  m_auiReputations[0] = a_pBuffer->ReadUInt32();
  m_auiReputations[1] = a_pBuffer->ReadUInt32();
  m_uiRelationships = a_pBuffer->ReadUInt32();
  m_auiInterests[0] = a_pBuffer->ReadUInt32();
  m_auiInterests[1] = a_pBuffer->ReadUInt32();
}
