#include "Animation/AAnimatableObject.h"

#include "Animation/AAnimatableObjectType.h"
#include "Assets/AModelRepos.h"

using namespace Vorlen;

TDEFINE_CLASS(AAnimatableObject, TObject, 0, 1)

AAnimatableObject::AAnimatableObject() : m_pUnit(TNULL), m_pType(TNULL) {}

AAnimatableObject::~AAnimatableObject()
{
  if (AModelInstance* pInstance = m_pModelInstance.Get())
  {
    TObjectRef<AModelInstance> oInstance(pInstance);
    m_pModelInstance = TNULL;
    if (AModelRepos* pRepos = AModelRepos::GetSingleton()) pRepos->DestroyModelInstance(pInstance);
  }
}

TBOOL AAnimatableObject::Create(AAnimatableObjectType* a_pType, AUnit* a_pUnit, TUINT8)
{
  m_pUnit = a_pUnit;
  m_pType = a_pType;
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  if (!a_pType || !a_pType->GetModel() || !pRepos) return TFALSE;
  m_pModelInstance = pRepos->InstantiateModel(a_pType->GetModel());
  return m_pModelInstance.Get() != TNULL;
}
