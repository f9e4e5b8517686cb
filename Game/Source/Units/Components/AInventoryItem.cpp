/*
 * Keeps one real unit out of play on behalf of an inventory. The two initialisers, Rebind and
 * LoadState each store a proxy reference to the unit, tell the unit's helper who carries it and
 * then call Stow, which finds the unit through that reference. The unit and type getters take the
 * same path, so they return the no-unit answer once the unit is gone. SaveState and LoadState
 * reduce the item to a count and two type names, and loading spawns a fresh unit.
 */
#include "Units/Components/AInventoryItem.h"

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/ACarryableUnitHelper.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"

using namespace Vorlen;

TDEFINE_CLASS(AInventoryItem, TObject, 0, 1)

namespace {

// Position and facing for units spawned straight into an item; they are stowed within the same
// call.
const TVector4 kOrigin(0.0f, 0.0f, 0.0f, 1.0f);
const TVector4 kFacing(0.0f, 0.0f, 1.0f, 1.0f);

}  // namespace

AInventoryItem::AInventoryItem() : m_iCount(0)
{
  m_awcDisplayName[0] = 0;
}

AInventoryItem::~AInventoryItem()
{
  m_oUnit = TNULL;
}

// Holds the unit's proxy and not a raw pointer, so GetUnit can return null after the unit has
// gone.
void AInventoryItem::SetUnitRef(AUnit* a_pUnit)
{
  if (a_pUnit)
    a_pUnit->GetProxyRef(m_oUnit);
  else
    m_oUnit = TNULL;
}

void AInventoryItem::SetCarrierOf(AUnit* a_pUnit, AUnit* a_pCarrier)
{
  if (ACarryableUnitHelper* pHelper = a_pUnit ? a_pUnit->GetCarryableHelper() : TNULL) pHelper->SetCarrier(a_pCarrier);
}

void AInventoryItem::PrepareModel(AUnit* a_pUnit)
{
  // The type check must come before the static_cast below, since an item may hold a unit that is
  // not animated.
  if (!a_pUnit || !a_pUnit->IsA(&TGetClass(AAnimatedUnit))) return;
  if (AModelInstance* pInstance = static_cast<AAnimatedUnit*>(a_pUnit)->GetModelInstance())
  {
    pInstance->ClearFlag0x04();
    pInstance->DisableSkinHDLighting();
  }
}

AUnit* AInventoryItem::GetUnit() const
{
  AUnitProxy* pProxy = m_oUnit.Get();
  return pProxy ? pProxy->GetUnit() : TNULL;
}

AUnitType* AInventoryItem::GetUnitType() const
{
  AUnit* pUnit = GetUnit();
  return pUnit ? pUnit->GetUnitType() : TNULL;
}

const TPString8& AInventoryItem::GetTypeName() const
{
  // Static, so the returned reference stays valid when there is no unit to supply a name.
  static const TPString8 s_oEmpty;
  AUnitType* pType = GetUnitType();
  return pType ? pType->GetName() : s_oEmpty;
}

// Only the item's side is reset: the unit is not unstowed and its carrier is not changed here.
void AInventoryItem::Clear()
{
  m_oUnit = TNULL;
  m_iCount = 0;
}

void AInventoryItem::InitFromUnit(AUnit* a_pUnit, AUnit* a_pCarrier, TINT32 a_iCount)
{
  SetUnitRef(a_pUnit);
  SetCount(a_iCount);
  SetCarrierOf(a_pUnit, a_pCarrier);
  PrepareModel(a_pUnit);
  // Must follow SetUnitRef, because Stow works on GetUnit() and returns at once while the
  // reference is empty.
  Stow(TTRUE);
}

void AInventoryItem::InitByTypeName(const TPString8& a_rTypeName, AUnit* a_pCarrier, TINT32 a_iCount)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnit* pUnit = TNULL;
  if (pUnits)
  {
    // A name with no unit type makes no unit: the item stays empty.
    AUnitFactory* pFactory = pUnits->GetUnitFactory();
    if (pFactory && pFactory->FindUnitType(a_rTypeName)) pUnit = pUnits->SpawnUnitByNameAt(a_rTypeName, kOrigin, kFacing);
  }
  PrepareModel(pUnit);
  SetCarrierOf(pUnit, a_pCarrier);
  SetUnitRef(pUnit);
  SetCount(a_iCount);
  Stow(TTRUE);
}

void AInventoryItem::Rebind(AUnit* a_pUnit, AUnit* a_pCarrier)
{
  SetUnitRef(a_pUnit);
  SetCarrierOf(a_pUnit, a_pCarrier);
  Stow(TFALSE);
}

void AInventoryItem::Stow(TBOOL a_bFull)
{
  AUnit* pUnit = GetUnit();
  if (!pUnit) return;
  pUnit->SetStateBit2(TFALSE);
  pUnit->SetMovement(TFALSE);
  pUnit->SetStateBit4(TFALSE);
  pUnit->SetStateBit6(TFALSE);
  pUnit->SetStateBit5(TTRUE);
  // Rebind stops here and so leaves the unit's visibility and animation controllers as they were.
  if (!a_bFull) return;
  if (pUnit->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(pUnit)->SetVisible(TFALSE);
  if (pUnit->IsA(&TGetClass(AAnimatedUnit)))
    if (AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(pUnit)->GetAnimatableObject()) pObject->SetAnimControllersDisabled(TFALSE);
}

void AInventoryItem::SaveState(AHackedQuickSave::Buffer* a_pBuffer)
{
  AUnit* pUnit = GetUnit();
  ACarryableUnitHelper* pHelper = pUnit ? pUnit->GetCarryableHelper() : TNULL;
  AUnit* pCarrier = pHelper ? pHelper->GetCarrier() : TNULL;
  static const TPString8 s_oEmpty;
  // The order count, carrier type, unit type is the format LoadState reads. Missing names are
  // written as empty strings, so the record has three fields in every case.
  a_pBuffer->WriteInt32(m_iCount);
  a_pBuffer->WritePString(pCarrier && pCarrier->GetUnitType() ? pCarrier->GetUnitType()->GetName() : s_oEmpty);
  a_pBuffer->WritePString(GetTypeName());
}

TBOOL AInventoryItem::LoadState(AHackedQuickSave::Buffer* a_pBuffer)
{
  // All three fields are read before anything can fail, so the buffer stands after this record
  // even when false is returned.
  const TINT32 iCount = a_pBuffer->ReadInt32();
  TPString8 oCarrierType;
  a_pBuffer->ReadPString(oCarrierType);
  TPString8 oUnitType;
  a_pBuffer->ReadPString(oUnitType);

  AUnitManager* pUnits = AUnitManager::GetSingleton();
  // Only the carrier's type was saved, so the carrier becomes whichever unit of that type the
  // manager finds; one marked for deletion counts as none.
  AUnit* pCarrier = pUnits && !oCarrierType.IsEmpty() ? pUnits->FindUnitOfType(oCarrierType) : TNULL;
  if (pCarrier && pCarrier->IsMarkedForDeletion()) pCarrier = TNULL;
  SetCount(iCount);
  AUnitFactory* pFactory = pUnits ? pUnits->GetUnitFactory() : TNULL;
  AUnitType* pType = pFactory && !oUnitType.IsEmpty() ? pFactory->FindUnitType(oUnitType) : TNULL;
  AUnit* pUnit = pType ? pUnits->SpawnUnitAt(pType, kOrigin, kFacing) : TNULL;
  if (!pUnit) return TFALSE;
  PrepareModel(pUnit);
  SetUnitRef(pUnit);
  SetCarrierOf(pUnit, pCarrier);
  Stow(TTRUE);
  return TTRUE;
}

// The result points into the unit or into this item's own buffer, which the next fallback call
// overwrites.
const TWCHAR* AInventoryItem::GetDisplayName()
{
  if (AUnit* pUnit = GetUnit())
  {
    const TWCHAR* pText = pUnit->GetDisplayName();
    if (pText && pText[0]) return pText;
  }
  const TPString8& rName = GetTypeName();
  const char* szName = rName.IsEmpty() ? "" : rName.GetString();
  TINT32 i = 0;
  // Stops at 31 characters to leave room for the terminator, so a 40-character name loses its last
  // 9. The cast through TUINT8 keeps bytes above 127 from being sign-extended.
  for (; i < DISPLAY_NAME_SIZE - 1 && szName[i]; i++) m_awcDisplayName[i] = TWCHAR(TUINT8(szName[i]));
  m_awcDisplayName[i] = 0;
  return m_awcDisplayName;
}
