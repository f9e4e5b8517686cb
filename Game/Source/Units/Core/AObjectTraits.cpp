/*
 * Turns a unit type's property block into handling data, and turns a handling into an interaction.
 * Parse fills the flags, vectors and numbers and builds a trigger object for each trigger key that
 * holds a block, so a null trigger pointer means the type has no such handling. A trigger's Fire
 * passes its event name to the shared FireEvent, which asks the interaction manager for the
 * interaction. The traits own their triggers and replace them on each Parse with a non-null block.
 */
#include "Units/Core/AObjectTraits.h"

#include "Assets/AModelInstance.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitType.h"
#include "Units/Core/AVisibleUnit.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AObjectTraits, AUnitStaticData, 0, 1)

namespace {

// The interactions that handlings start are assigned with these options.
constexpr TUINT32 kTriggerOptions = 5;

// Writes the bit both ways: a missing key counts as false and clears it. With flags 0x5 and
// "Heavy" (0x1) absent, the result is 0x4, so a second Parse never inherits a flag from the first.
void ReadFlag(const PBProperties& a_rBlock, const char* a_szKey, TUINT8& a_ruiFlags, TUINT8 a_uiBit)
{
  TBOOL bValue = TFALSE;
  a_rBlock.GetOptionalBool(a_szKey, bValue);
  if (bValue)
    a_ruiFlags |= a_uiBit;
  else
    a_ruiFlags &= TUINT8(~a_uiBit);
}

// Here the caller picks what a missing key means. "BreakWhenThrown" passes true, so an empty block
// still sets bit 0x1, while "Drop" passes false and ends up cleared.
void ReadFlag(const PBProperties& a_rBlock, const char* a_szKey, TUINT32& a_ruiFlags, TUINT32 a_uiBit, TBOOL a_bDefault)
{
  TBOOL bValue = a_bDefault;
  a_rBlock.GetOptionalBool(a_szKey, bValue);
  if (bValue)
    a_ruiFlags |= a_uiBit;
  else
    a_ruiFlags &= ~a_uiBit;
}

}  // namespace

// Triggers

TBOOL AObjectTraits::Trigger::Load(const PBProperties*)
{
  // Triggers without settings of their own, such as EquipTrigger, use this version; their block
  // only has to exist.
  return TTRUE;
}

TBOOL AObjectTraits::Trigger::FireEvent(AUnit* a_pHandler, AUnit* a_pObject, const char* a_szEvent)
{
  // Only the object is tested for availability here; the handler goes to the manager without a
  // check in this method.
  if (!AInteractionComponent::IsUnitAvailable(a_pObject, TTRUE)) return TFALSE;
  AInteractionManager* pInteractions = AInteractionManager::GetSingleton();
  if (!pInteractions) return TFALSE;
  AUnit* apUnits[2] = {a_pObject, a_pHandler};
  return pInteractions->AssignInteractionToUnits(apUnits, 2, TPString8(a_szEvent), kTriggerOptions) != TNULL;
}

TBOOL AObjectTraits::ThrowTrigger::Load(const PBProperties* a_pProperties)
{
  if (!a_pProperties) return TTRUE;
  a_pProperties->GetOptionalFloat("Strength", m_fStrength);
  a_pProperties->GetOptionalFloat("UpDirection", m_fUpDirection);
  a_pProperties->GetOptionalFloat("BaseThrowSpeed", m_fBaseThrowSpeed);
  a_pProperties->GetOptionalBool("CanSpin", m_bCanSpin);
  a_pProperties->GetOptionalBool("Destroy", m_bDestroy);
  return TTRUE;
}

// Scales the model before firing, so the hold scale is already in place when the throw interaction
// is assigned. The scale stays applied even if FireEvent then returns false. A type without
// traits, or an object that is not a visible unit, skips the scaling but still fires.
TBOOL AObjectTraits::ThrowTrigger::Fire(AUnit* a_pHandler, AUnit* a_pObject)
{
  // The thrown object leaves the hand at the size its type holds it.
  AUnitType* pType = a_pObject ? a_pObject->GetUnitType() : TNULL;
  const AObjectTraits* pTraits = pType ? static_cast<const AObjectTraits*>(pType->GetStaticData(&TGetClass(AObjectTraits))) : TNULL;
  // The class test must come before the cast, because GetModelInstance is reached through
  // AVisibleUnit.
  if (pTraits && a_pObject->IsA(&TGetClass(AVisibleUnit)))
  {
    if (AModelInstance* pModel = static_cast<AVisibleUnit*>(a_pObject)->GetModelInstance())
    {
      const TFLOAT fScale = pTraits->GetHoldScale();
      pModel->SetScale(TVector4(fScale, fScale, fScale, 1.0f));
    }
  }
  return FireEvent(a_pHandler, a_pObject, EVENT);
}

TBOOL AObjectTraits::UseTrigger::Load(const PBProperties* a_pProperties)
{
  if (a_pProperties) ReadFlag(*a_pProperties, "Drop", m_uiFlags, FLAG_DROP, TFALSE);
  return TTRUE;
}

TBOOL AObjectTraits::AreaTrigger::Load(const PBProperties* a_pProperties)
{
  if (a_pProperties) a_pProperties->GetOptionalPString("AreaName", m_strAreaName);
  return TTRUE;
}

TBOOL AObjectTraits::BreakTrigger::Load(const PBProperties* a_pProperties)
{
  if (a_pProperties) ReadFlag(*a_pProperties, "BreakWhenThrown", m_uiFlags, FLAG_BREAK_WHEN_THROWN, TTRUE);
  return TTRUE;
}

// The traits

AObjectTraits::AObjectTraits()
    : m_uiFlags(0),
      m_pThrowTrigger(TNULL),
      m_pUseTrigger(TNULL),
      m_pAreaTrigger(TNULL),
      m_pEquipTrigger(TNULL),
      m_pBreakTrigger(TNULL),
      m_vHoldRotate(TVector4::VEC_ZERO),
      m_vHoldOffset(TVector4::VEC_ZERO),
      m_vItemOffset(TVector4::VEC_ZERO),
      m_vItemFacing(TVector4::VEC_POSX),
      m_vItemOffsetHud(TVector4::VEC_ZERO),
      m_fHoldScale(1.0f),
      m_fItemScale(1.0f),
      m_fRestitution(0.5f),
      m_fTangentialRestitution(0.5f),
      m_iMaxCarry(1)
{
}

AObjectTraits::~AObjectTraits()
{
  DeleteTriggers();
}

// Shared by the destructor and Parse. The pointers are nulled so that a later call deletes nothing
// twice. A trigger obtained earlier from a getter is dangling after this, so callers must not keep
// one across a Parse.
void AObjectTraits::DeleteTriggers()
{
  delete m_pThrowTrigger;
  delete m_pUseTrigger;
  delete m_pAreaTrigger;
  delete m_pEquipTrigger;
  delete m_pBreakTrigger;
  m_pThrowTrigger = TNULL;
  m_pUseTrigger = TNULL;
  m_pAreaTrigger = TNULL;
  m_pEquipTrigger = TNULL;
  m_pBreakTrigger = TNULL;
}

// The type test lets a key with a plain value, such as a bool, count as no trigger. An empty block
// does make one, with the defaults of its class. The caller owns the result.
template <typename T>
T* AObjectTraits::ReadTrigger(const PBProperties& a_rBlock, const char* a_szKey)
{
  const PBPropertyValue* pValue = a_rBlock.GetProperty(a_szKey);
  if (!pValue || pValue->GetType() != PBPropertyValue::Type::Properties) return TNULL;
  const PBProperties* pSettings = pValue->GetProperties();
  if (!pSettings) return TNULL;
  T* pTrigger = new T;
  pTrigger->Load(pSettings);
  return pTrigger;
}

TBOOL AObjectTraits::ReadVector(const PBPropertyValue* a_pValue, TVector4& a_rOut)
{
  if (!a_pValue || a_pValue->GetType() != PBPropertyValue::Type::Array) return TFALSE;
  const PBPropertyValueArray* pArray = a_pValue->GetArray();
  if (!pArray || (pArray->GetSize() != 3 && pArray->GetSize() != 4)) return TFALSE;
  // Values gather in a local array so that a bad element halfway leaves the output untouched. An
  // array of 1.0, 2.0, 3.0 gives (1, 2, 3, 1), since the preset fourth value remains.
  TFLOAT afValues[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (TUINT32 i = 0; i < pArray->GetSize(); i++)
  {
    const PBPropertyValue* pElement = pArray->GetValue(i);
    // Elements must be stored as floats; one of another type, an integer included, rejects the
    // whole vector.
    if (!pElement || pElement->GetType() != PBPropertyValue::Type::Float) return TFALSE;
    afValues[i] = pElement->GetFloat();
  }
  a_rOut.Set(afValues[0], afValues[1], afValues[2], afValues[3]);
  return TTRUE;
}

TBOOL AObjectTraits::Parse(const PBProperties* a_pProperties)
{
  // Without a block nothing is touched, so existing triggers and values survive.
  if (!a_pProperties) return TTRUE;
  const PBProperties& rBlock = *a_pProperties;

  ReadFlag(rBlock, "Heavy", m_uiFlags, FLAG_HEAVY);
  ReadFlag(rBlock, "Detector", m_uiFlags, FLAG_DETECTOR);
  ReadFlag(rBlock, "AutoPickup", m_uiFlags, FLAG_AUTO_PICKUP);
  ReadFlag(rBlock, "Obstruction", m_uiFlags, FLAG_OBSTRUCTION);

  // Read again, the triggers are made again.
  DeleteTriggers();
  m_pThrowTrigger = ReadTrigger<ThrowTrigger>(rBlock, "WhenThrow");
  m_pUseTrigger = ReadTrigger<UseTrigger>(rBlock, "WhenUse");
  m_pAreaTrigger = ReadTrigger<AreaTrigger>(rBlock, "WhenArea");
  m_pEquipTrigger = ReadTrigger<EquipTrigger>(rBlock, "WhenEquip");
  m_pBreakTrigger = ReadTrigger<BreakTrigger>(rBlock, "WhenBreak");

  rBlock.GetOptionalFloat("Restitution", m_fRestitution);
  rBlock.GetOptionalFloat("TangentialRestitution", m_fTangentialRestitution);
  rBlock.GetOptionalPString("InventoryForUse", m_strInventoryForUse);
  rBlock.GetOptionalPString("InventoryForStore", m_strInventoryForStore);
  rBlock.GetOptionalFloat("ItemScale", m_fItemScale);
  ReadVector(rBlock.GetProperty("HoldOffset"), m_vHoldOffset);
  rBlock.GetOptionalFloat("HoldScale", m_fHoldScale);
  rBlock.GetOptionalInt("MaxCarry", m_iMaxCarry);

  // These vectors return to their constructor values before reading, because ReadVector leaves its
  // output alone on a missing or malformed value and an earlier Parse would otherwise show
  // through.
  m_vItemOffset = TVector4::VEC_ZERO;
  ReadVector(rBlock.GetProperty("ItemOffset"), m_vItemOffset);
  m_vItemFacing = TVector4::VEC_POSX;
  ReadVector(rBlock.GetProperty("ItemFacing"), m_vItemFacing);
  m_vItemOffsetHud = TVector4::VEC_ZERO;
  ReadVector(rBlock.GetProperty("ItemOffsetHud"), m_vItemOffsetHud);
  m_vHoldRotate = TVector4::VEC_ZERO;
  ReadVector(rBlock.GetProperty("HoldRotate"), m_vHoldRotate);
  return TTRUE;
}
