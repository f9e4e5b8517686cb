/*
 * Ties a component to its unit and to the script system. The unit is reached through its proxy
 * each time it is asked for, so a component does not hold a bare unit pointer. Script calls find
 * their component through GetScriptInstance, which reads the tag of the calling context.
 */
#include "Units/Components/AUnitComponent.h"

#include "FSM/AMethodPointerNArgsRT.h"
#include "FSM/ATaggedObjectRef.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AUnitComponent::ms_oFunctionTable(&TGetClass(AUnitComponent), TNULL);

TDEFINE_CLASS_NOCREATE(AUnitComponent)
TDEFINE_CLASS_RECORD(AUnitComponent, TObject, 0, 1)

void AUnitComponent::InitialiseClass()
{
  ms_oFunctionTable.Initialise(&AUnitComponent::GetScriptInstance);
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("GetOwner", &AUnitComponent::GetUnit));
}

void AUnitComponent::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

// Callers must expect null on each call, since either the proxy or the unit behind it may be
// missing.
AUnit* AUnitComponent::GetUnit() const
{
  AUnitProxy* pProxy = m_pUnitProxy.Get();
  return pProxy ? pProxy->GetUnit() : TNULL;
}

void AUnitComponent::SetUnit(AUnit* a_pUnit)
{
  if (a_pUnit)
    a_pUnit->GetProxyRef(m_pUnitProxy);
  else
    m_pUnitProxy = TNULL;
}

void* AUnitComponent::GetScriptInstance(AFunctionTable* a_pTable, void* a_pContext)
{
  const ATaggedObjectRef* pContext = static_cast<const ATaggedObjectRef*>(a_pContext);
  if (!pContext || !pContext->m_pObject) return TNULL;
  // The casts are unchecked, so the tag has to match the object's real type.
  if (pContext->m_eTag == ATaggedObjectRef::Tag_UnitComponent) return static_cast<AUnitComponent*>(pContext->m_pObject);
  if (pContext->m_eTag == ATaggedObjectRef::Tag_Unit)
  {
    AUnit* pUnit = static_cast<AUnit*>(pContext->m_pObject);
    return a_pTable ? pUnit->GetComponentExact(a_pTable->GetTableClass()) : TNULL;
  }
  return TNULL;
}
