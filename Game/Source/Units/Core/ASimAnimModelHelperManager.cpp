/*
 * Keeps helper pointers packed at the front of a small array and updates them in the order they
 * were added. It never deletes a helper, so a helper must be removed before it is destroyed.
 */
#include "Units/Core/ASimAnimModelHelperManager.h"

#include "Units/Core/ASimAnimModelHelper.h"

using namespace Vorlen;

TDEFINE_CLASS(ASimAnimModelHelperManager, TTask, 0, 1)

TINT32 ASimAnimModelHelperManager::AddModelHelper(ASimAnimModelHelper* a_pHelper)
{
  if (!TVERIFY_TEXT(m_iNumHelpers < MAX_NUM_HELPERS, "m_iNumHelpers < MAX_NUM_HELPERS", "TASSERT")) return -1;
  m_apHelpers[m_iNumHelpers] = a_pHelper;
  return m_iNumHelpers++;
}

void ASimAnimModelHelperManager::RemoveModelHelper(ASimAnimModelHelper* a_pHelper)
{
  for (TINT32 i = 0; i < m_iNumHelpers; i++)
  {
    if (m_apHelpers[i] != a_pHelper) continue;
    // Closing the gap lowers later helpers' indices by one, so an index from AddModelHelper can go
    // stale.
    for (TINT32 j = i; j < m_iNumHelpers - 1; j++) m_apHelpers[j] = m_apHelpers[j + 1];
    m_apHelpers[--m_iNumHelpers] = TNULL;
    return;
  }
}

TBOOL ASimAnimModelHelperManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  for (TINT32 i = 0; i < m_iNumHelpers; i++) m_apHelpers[i]->OnUpdate(a_fDeltaTime);
  return TTRUE;
}
