/*
 * Counts references to a model through its registry entry. Assignment shares the entry and raises
 * its count; Release lowers the count or, for the last holder, deletes the model and hands the
 * entry back. A model without an entry has a single holder, which deletes it directly.
 */
#include "Render/TManagedModel.h"

#include "Render/TModel.h"
#include "Render/TSceneObject.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

TManagedModel::TManagedModel() : m_pModel(TNULL), m_pEntry(TNULL)
{
  TModelManager::FillFreeList();
}

TManagedModel::~TManagedModel()
{
  Release();
}

TManagedModel& TManagedModel::operator=(const TManagedModel& a_rOther)
{
  if (this == &a_rOther) return *this;
  Release();
  if (a_rOther.m_pEntry)
  {
    m_pModel = a_rOther.m_pModel;
    m_pEntry = a_rOther.m_pEntry;
    m_pEntry->IncRefCount();
  }
  else
  {
    TASSERT_MSG(a_rOther.m_pModel == TNULL, "TManagedModel - a model without a registry entry has one owner");
  }
  return *this;
}

void TManagedModel::Release()
{
  if (m_pModel)
  {
    if (m_pEntry)
    {
      if (m_pEntry->GetRefCount() == 1)
      {
        m_pModel->Delete();
        TModelManager::ReleaseEntry(m_pEntry);
      }
      else
      {
        m_pEntry->DecRefCount();
      }
    }
    else
    {
      m_pModel->Delete();
    }
  }
  m_pModel = TNULL;
  m_pEntry = TNULL;
}

TBOOL TManagedModel::Create(const char* a_szName, TKVZ* a_pKVZ)
{
  // A reference held before is given back rather than lost.
  Release();
  // Release has left m_pModel null and the call returns just the entry, so the model can arrive
  // only through *this. Success is therefore read from the member.
  m_pEntry = TModelManager::CreateModel(a_szName, *this, a_pKVZ);
  return m_pModel != TNULL;
}

TSceneObject* TManagedModel::CreateSceneObject(const char*)
{
  TSceneObject* pObject = new TSceneObject();
  pObject->Create(this);
  return pObject;
}

}  // namespace Vorlen
