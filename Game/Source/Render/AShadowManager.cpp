/*
 * Moves the entries of a fixed array between a free and a used list, and lets a used entry hold a
 * particle effect only part of the time. Adding a shadow makes its effect and puts the entry in
 * use; Update then decides for each entry whether the effect should exist, and hands the ones that
 * need moving to Place, which rebuilds the effect's matrix from the ground below. An effect can
 * also end by itself, and a callback then clears the entry's pointer, so a used entry without an
 * effect is normal. Owners are plain pointers that Update dereferences, so RemoveShadow must be
 * called before an owner is destroyed.
 */
#include "Render/AShadowManager.h"

#include "Assets/AModelInstance.h"
#include "Math/TVector3.h"
#include "Services/ACameraService.h"
#include "Services/AEffectService.h"
#include "Services/AGameMode.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AAnimatedUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(AShadowManager, TObject, 0, 1)

namespace {

const TVector4 kEffectPosition(0.0f, 0.0f, 0.0f, 1.0f);
// The same vector that Place takes as the normal of flat ground.
const TVector4 kEffectDirection(0.0f, -1.0f, 0.0f, 1.0f);
// The ground search under a shadow.
constexpr TFLOAT kProbeRadius = 0.5f;
constexpr TFLOAT kMaxGroundDistance = 10.0f;
constexpr TUINT32 kGroundTypeMask = 0x80000;
// A shadow is moved once its owner has moved 0.01 horizontally.
constexpr TFLOAT kMoveThresholdSq = 0.0001f;

// Without a camera matrix the output is left untouched. Update then counts every shadow as far
// away and ends its effect.
TBOOL ShadowManagerGetCameraPosition(TVector4& a_rOut)
{
  const TMatrix44* pCamera = ACameraService::Get().GetCameraMatrix();
  if (!pCamera) return TFALSE;
  a_rOut = pCamera->GetTranslation();
  return TTRUE;
}

// Left squared to save the root, and compared with NEAR_DISTANCE_SQ. An offset of (20, 10, 20)
// gives 400 + 100 + 400 = 900, which is not below 900 and so already counts as far.
TFLOAT ShadowManagerDistanceSq(const TVector4& a_rA, const TVector4& a_rB)
{
  const TFLOAT fX = a_rA.x - a_rB.x, fY = a_rA.y - a_rB.y, fZ = a_rA.z - a_rB.z;
  return fX * fX + fY * fY + fZ * fZ;
}

}  // namespace

AShadowManager::AShadowManager() : m_iLastEffectType(-1)
{
  for (Entry& rEntry : m_aEntries) m_oFree.PushBack(&rEntry);
}

// Both lists are emptied by hand so that no entry is still linked when the lists and the array are
// destroyed.
AShadowManager::~AShadowManager()
{
  while (!m_oUsed.IsEmpty()) DestroyEffect(m_oUsed.PopFront());
  while (!m_oFree.IsEmpty()) m_oFree.PopFront();
}

// A linear walk over the used entries, at most 250. Free entries are not searched, so an owner
// left in one could not match.
AShadowManager::Entry* AShadowManager::FindEntry(const void* a_pOwner) const
{
  if (!a_pOwner) return TNULL;
  for (auto it = m_oUsed.Begin(); it != m_oUsed.End(); ++it)
    if (it->m_pOwner == a_pOwner) return &*it;
  return TNULL;
}

// The entry may hold a newer effect, or none, by the time an old one reports its end, so only a
// matching pointer is cleared. The entry's address stays good because entries live in the
// manager's own array.
void AShadowManager::OnEffectEnded(AParticleEffect* a_pEffect, void* a_pEntry)
{
  Entry* pEntry = static_cast<Entry*>(a_pEntry);
  if (pEntry->m_pEffect == a_pEffect) pEntry->m_pEffect = TNULL;
}

// Any kind other than KIND_CAR gets the plain "shadow" type. The effect starts at the origin and
// is not stored in the entry here: the caller stores, positions and null-checks it.
AParticleEffect* AShadowManager::CreateEffect(Entry* a_pEntry, TINT32 a_iKind)
{
  AEffectService& rEffects = AEffectService::Get();
  m_iLastEffectType = rEffects.FindEffectType(a_iKind == KIND_CAR ? "shadow_car" : "shadow");
  AParticleEffect* pEffect = rEffects.CreateEffect(m_iLastEffectType, kEffectPosition, kEffectDirection);
  if (pEffect) rEffects.SetEffectEndCallback(pEffect, OnEffectEnded, a_pEntry);
  return pEffect;
}

void AShadowManager::DestroyEffect(Entry* a_pEntry)
{
  AParticleEffect* pEffect = a_pEntry->m_pEffect;
  // Cleared before the effect is destroyed, so if OnEffectEnded is called during the destruction
  // it finds no match and changes nothing. An entry without an effect passes through harmlessly,
  // which lets Update call this without a test.
  a_pEntry->m_pEffect = TNULL;
  // Effects end with their manager: one still held has its manager.
  if (pEffect) AEffectService::Get().DestroyEffect(pEffect);
}

// Multiplies the matrix the effect was created with. A size of (2, 3) makes axis 0 twice and axis
// 2 three times as long and leaves axis 1 alone, or doubles all three with FLAG_UNIFORM_CREATE.
// Place later starts from identity and goes by FLAG_WIDTH_DEPTH instead.
void AShadowManager::SizeNewEffect(Entry* a_pEntry)
{
  TMatrix44& rMatrix = AEffectService::Get().GetEffectMatrix(a_pEntry->m_pEffect);
  if (a_pEntry->m_uiFlags & FLAG_UNIFORM_CREATE)
  {
    rMatrix.Scale(a_pEntry->m_vSize.x);
  }
  else
  {
    rMatrix.AsBasisVector3(0).Multiply(a_pEntry->m_vSize.x);
    rMatrix.AsBasisVector3(2).Multiply(a_pEntry->m_vSize.y);
  }
}

AShadowManager::Entry* AShadowManager::AddShadow(AAnimatedUnit* a_pUnit, const TVector2& a_rSize, TINT8 a_iBone, TFLOAT a_fHeightOffset,
                                                 TUINT8 a_uiFlags, TINT32 a_iKind)
{
  if (!a_pUnit) return TNULL;
  if (Entry* pExisting = FindEntry(a_pUnit)) return pExisting;
  // A full pool adds nothing.
  if (m_oFree.IsEmpty()) return TNULL;
  // The entry is only looked at here. It leaves the free list once the effect exists, so a failed
  // creation returns with both lists unchanged.
  Entry* pEntry = &*m_oFree.Back();
  AParticleEffect* pEffect = CreateEffect(pEntry, a_iKind);
  if (!pEffect) return TNULL;

  m_oFree.Erase(m_oFree.Back());
  pEntry->m_pOwner = a_pUnit;
  pEntry->m_pEffect = pEffect;
  pEntry->m_vSize = a_rSize;
  pEntry->m_fHeightOffset = a_fHeightOffset;
  pEntry->m_iKind = a_iKind;
  pEntry->m_iBone = a_iBone;
  // FLAG_UNIT tells Update which type to cast m_pOwner to, so it must agree with the pointer
  // stored above.
  pEntry->m_uiFlags = TUINT8(a_uiFlags | FLAG_UNIT | FLAG_SHOWN);

  TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
  // A unit without steering keeps the origin as its start. Update also needs the steering position
  // for its distance test, so it ends such a unit's effect.
  if (ASteer* pSteer = a_pUnit->GetSteer()) pSteer->GetPosition(vPosition);
  vPosition.y += a_fHeightOffset;
  vPosition.w = 1.0f;
  AEffectService::Get().GetEffectMatrix(pEffect).SetTranslation(vPosition);
  SizeNewEffect(pEntry);
  m_oUsed.PushBack(pEntry);
  return pEntry;
}

// Follows the same order as AddShadow, but tells the caller nothing about failure. The height
// offset is stored for Place and not added to the starting position.
void AShadowManager::AddModelShadow(AModelInstance* a_pInstance, const TVector2& a_rSize, TINT8 a_iBone, TFLOAT a_fHeightOffset, TUINT8 a_uiFlags,
                                    TINT32 a_iKind)
{
  if (!a_pInstance || FindEntry(a_pInstance) || m_oFree.IsEmpty()) return;
  Entry* pEntry = &*m_oFree.Back();
  AParticleEffect* pEffect = CreateEffect(pEntry, a_iKind);
  if (!pEffect) return;

  m_oFree.Erase(m_oFree.Back());
  pEntry->m_pOwner = a_pInstance;
  pEntry->m_pEffect = pEffect;
  pEntry->m_vSize = a_rSize;
  pEntry->m_fHeightOffset = a_fHeightOffset;
  pEntry->m_iKind = a_iKind;
  pEntry->m_iBone = a_iBone;
  pEntry->m_uiFlags = TUINT8(a_uiFlags | FLAG_MODEL | FLAG_SHOWN);

  TVector4 vPosition;
  a_pInstance->GetPosition(vPosition);
  vPosition.w = 1.0f;
  AEffectService::Get().GetEffectMatrix(pEffect).SetTranslation(vPosition);
  SizeNewEffect(pEntry);
  m_oUsed.PushBack(pEntry);
}

void AShadowManager::RemoveShadow(void* a_pOwner)
{
  Entry* pEntry = FindEntry(a_pOwner);
  if (!pEntry) return;
  DestroyEffect(pEntry);
  // Unlinks the entry from the used list before it joins the free one. It goes to the back, where
  // the next new shadow takes it first, so an Entry pointer kept from AddShadow may soon describe
  // another owner's shadow.
  pEntry->T2GenericDList::Node::Remove();
  pEntry->m_pOwner = TNULL;
  m_oFree.PushBack(pEntry);
}

// Acts on the effect at once instead of waiting for Update. The flag is changed even when no
// effect could be made, so Update tries again later.
void AShadowManager::SetShadowVisible(void* a_pOwner, TBOOL a_bShown)
{
  Entry* pEntry = FindEntry(a_pOwner);
  if (!pEntry) return;
  if (pEntry->m_pEffect && !a_bShown)
    DestroyEffect(pEntry);
  else if (!pEntry->m_pEffect && a_bShown)
    pEntry->m_pEffect = CreateEffect(pEntry, 0);
  pEntry->m_uiFlags &= TUINT8(~FLAG_SHOWN);
  if (a_bShown) pEntry->m_uiFlags |= FLAG_SHOWN;
}

// Freezing stops only the following of the owner. Distance and visibility still end the effect,
// and one made again by Update is fresh and gets placed once, frozen or not.
void AShadowManager::SetShadowFrozen(void* a_pOwner, TBOOL a_bFrozen)
{
  Entry* pEntry = FindEntry(a_pOwner);
  if (!pEntry) return;
  pEntry->m_uiFlags &= TUINT8(~FLAG_FROZEN);
  if (a_bFrozen) pEntry->m_uiFlags |= FLAG_FROZEN;
}

// An owner that stands still keeps the old size on screen until it moves or InvalidatePositions is
// called.
void AShadowManager::SetShadowSize(void* a_pOwner, const TVector2& a_rSize)
{
  if (Entry* pEntry = FindEntry(a_pOwner)) pEntry->m_vSize = a_rSize;
}

void AShadowManager::InvalidatePositions()
{
  // Entries without an effect are passed over, since Update sets the flag itself when it makes
  // one.
  for (auto it = m_oUsed.Begin(); it != m_oUsed.End(); ++it)
    if (it->m_pEffect) it->m_uiFlags |= FLAG_FRESH;
}

void AShadowManager::Reset()
{
  while (!m_oUsed.IsEmpty()) DestroyEffect(m_oUsed.PopFront());
  while (!m_oFree.IsEmpty()) m_oFree.PopFront();
  // The free list is rebuilt from the whole array, which is why both lists are emptied first: an
  // entry must not be linked twice. The remaining fields are overwritten when the entry is next
  // used.
  for (Entry& rEntry : m_aEntries)
  {
    rEntry.m_pOwner = TNULL;
    m_oFree.PushBack(&rEntry);
  }
}

void AShadowManager::Update()
{
  if (AGameMode::IsTransitioning()) return;
  TVector4 vCamera(0.0f, 0.0f, 0.0f, 1.0f);
  const TBOOL bCamera = ShadowManagerGetCameraPosition(vCamera);

  for (auto it = m_oUsed.Begin(); it != m_oUsed.End(); ++it)
  {
    Entry* pEntry = &*it;
    AModelInstance* pInstance = TNULL;
    AAnimatedUnit* pUnit = TNULL;
    TBOOL bWanted = TFALSE, bNear = TFALSE;
    if (pEntry->m_uiFlags & FLAG_UNIT)
    {
      pUnit = static_cast<AAnimatedUnit*>(pEntry->m_pOwner);
      pInstance = pUnit->GetModelInstance();
      // The instance is tested here as part of bWanted, so past the check below pInstance is not
      // null for either kind of owner.
      bWanted = (pEntry->m_uiFlags & FLAG_SHOWN) && pInstance && pInstance->IsVisible() && pInstance->GetFlagBit1();
      ASteer* pSteer = pUnit->GetSteer();
      bNear = bCamera && pSteer && ShadowManagerDistanceSq(pSteer->GetPositionRef(), vCamera) < NEAR_DISTANCE_SQ;
    }
    else if (pEntry->m_uiFlags & FLAG_MODEL)
    {
      pInstance = static_cast<AModelInstance*>(pEntry->m_pOwner);
      bWanted = (pEntry->m_uiFlags & FLAG_SHOWN) && pInstance->GetFlagBit1();
      TVector4 vPosition;
      pInstance->GetPosition(vPosition);
      bNear = bCamera && ShadowManagerDistanceSq(vPosition, vCamera) < NEAR_DISTANCE_SQ;
    }
    // Only the effect goes; the entry stays in use, so the shadow comes back when its owner is
    // shown and near again.
    if (!bWanted || !bNear)
    {
      DestroyEffect(pEntry);
      continue;
    }
    if (!pEntry->m_pEffect)
    {
      pEntry->m_pEffect = CreateEffect(pEntry, pEntry->m_iKind);
      if (!pEntry->m_pEffect) continue;
      // A new effect lies at the origin, so it has to be placed now, whatever the movement test or
      // the frozen flag would say.
      pEntry->m_uiFlags |= FLAG_FRESH;
    }

    TVector4 vTarget(0.0f, 0.0f, 0.0f, 1.0f);
    if (pEntry->m_iBone == -1)
    {
      pInstance->GetPosition(vTarget);
    }
    else
    {
      TMatrix44 oBone;
      pInstance->GetBoneWorldMatrix(pEntry->m_iBone, oBone);
      vTarget = oBone.GetTranslation();
    }
    vTarget.w = 1.0f;

    if (pEntry->m_uiFlags & FLAG_FRESH)
    {
      pEntry->m_uiFlags &= TUINT8(~FLAG_FRESH);
    }
    else
    {
      if (pEntry->m_uiFlags & (FLAG_FROZEN | FLAG_STILL)) continue;
      // Measured from where the shadow was last put, not from the last frame, so slow movement
      // adds up: at 0.004 a frame, two frames give 0.000064 and are skipped, three give 0.000144
      // and move it. Height and turning on the spot do not count.
      const TVector4& rCurrent = AEffectService::Get().GetEffectMatrix(pEntry->m_pEffect).GetTranslation();
      const TFLOAT fX = rCurrent.x - vTarget.x, fZ = rCurrent.z - vTarget.z;
      if (fX * fX + fZ * fZ < kMoveThresholdSq) continue;
    }

    // Model instances, and units without steering, keep this fixed direction.
    TVector4 vFacing = ACameraService::INITIAL_LOOK_DIRECTION;
    if (pUnit && pUnit->GetSteer()) pUnit->GetSteer()->GetFacing(vFacing);
    vFacing.w = 1.0f;
    Place(pEntry, vTarget, vFacing);
  }
}

void AShadowManager::Place(Entry* a_pEntry, const TVector4& a_rTarget, const TVector4& a_rFacing)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain) return;
  // Flat ground unless the query finds its slope.
  TVector4 vGround, vNormal(0.0f, -1.0f, 0.0f, 1.0f);
  TVector3 vAngles;
  TINT32 iAlpha = 0;
  if (!pTerrain->GetGroundShadowInfo(a_rTarget, a_pEntry->m_fHeightOffset, vGround, iAlpha, vAngles, vNormal, kProbeRadius, kMaxGroundDistance,
                                     kGroundTypeMask))
    return;

  TMatrix44& rMatrix = AEffectService::Get().GetEffectMatrix(a_pEntry->m_pEffect);
  // Starting again from identity keeps the scale and rotation of earlier placements from piling
  // up. Both early returns come before this, so a failed search leaves the old matrix whole.
  rMatrix = TMatrix44::IDENTITY;
  rMatrix.SetTranslation(TVector4(vGround.x, vGround.y, vGround.z, 1.0f));
  rMatrix.LookAtDirection(vNormal, a_rFacing);
  // A quarter turn, minus half of pi. LookAtDirection aims an axis along the ground's normal; the
  // turn makes that axis 1 and leaves axes 0 and 2 lying along the slope, which the sizing below
  // relies on.
  rMatrix.RotateX(-1.5707964f);
  if (a_pEntry->m_uiFlags & FLAG_WIDTH_DEPTH)
  {
    rMatrix.AsBasisVector3(0).Multiply(a_pEntry->m_vSize.x);
    rMatrix.AsBasisVector3(2).Multiply(a_pEntry->m_vSize.y);
  }
  else
  {
    rMatrix.Scale(a_pEntry->m_vSize.x);
  }
}
