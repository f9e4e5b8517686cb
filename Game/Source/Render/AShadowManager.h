// Blob shadows: a particle effect ("shadow", or "shadow_car" for cars) lying
// on the ground under a unit or a model instance, turned to the ground's
// slope and the owner's facing, and present only while its owner is shown
// and within 30 units of the camera. At most 250 shadows; a singleton,
// updated once per frame by the particle-effect manager.
//
//   AShadowManager::GetSingleton()->AddShadow(pUnit, 1.25f, -1, -0.1f, 0, 0);
#pragma once

#include "Math/TVector2.h"
#include "Math/TVector4.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class AAnimatedUnit;
class AModelInstance;
class AParticleEffect;

class AShadowManager : public Vorlen::TObject, public Vorlen::TSingleton<AShadowManager>
{
  TDECLARE_CLASS(AShadowManager, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 MAX_SHADOWS = 250;
  // The square of the distance from the camera within which shadows exist.
  static constexpr Vorlen::TFLOAT NEAR_DISTANCE_SQ = 900.0f;
  // The kind of a car shadow.
  static constexpr Vorlen::TINT32 KIND_CAR = 1;

  enum Flags : Vorlen::TUINT8
  {
    // The shadow is wanted.
    FLAG_SHOWN = 0x01,
    FLAG_UNIT = 0x02,
    FLAG_MODEL = 0x04,
    FLAG_FROZEN = 0x08,
    // Also keeps the shadow where it is (given at creation).
    FLAG_STILL = 0x10,
    // Created with all three axes scaled by the width.
    FLAG_UNIFORM_CREATE = 0x20,
    // Placed with separate width and depth.
    FLAG_WIDTH_DEPTH = 0x40,
    // Placed at the next update without the movement test.
    FLAG_FRESH = 0x80,
  };

  // A shadow under its owner's own position rather than a bone (the
  // callers' "colour value -1").
  static constexpr Vorlen::TINT8 BONE_NONE = -1;

  struct Entry : public Vorlen::T2GenericDList::Node
  {
    // An AAnimatedUnit (FLAG_UNIT) or an AModelInstance (FLAG_MODEL).
    void* m_pOwner = TNULL;
    AParticleEffect* m_pEffect = TNULL;
    // x: the width (and uniform scale), y: the depth.
    Vorlen::TVector2 m_vSize = Vorlen::TVector2(0.0f, 0.0f);
    Vorlen::TFLOAT m_fHeightOffset = 0.0f;
    Vorlen::TINT32 m_iKind = 0;
    // -1: the owner's own position.
    Vorlen::TINT8 m_iBone = -1;
    Vorlen::TUINT8 m_uiFlags = 0;
  };

  // Every entry free.
  AShadowManager();
  // Ends the effects still held.
  ~AShadowManager() override;
  AShadowManager(const AShadowManager&) = delete;
  AShadowManager& operator=(const AShadowManager&) = delete;

  // The unit's entry: an existing one unchanged, else a new shadow at the
  // unit's steering position (height offset added); null when no effect can
  // be made or all 250 entries are used.
  Entry* AddShadow(AAnimatedUnit* a_pUnit, const Vorlen::TVector2& a_rSize, Vorlen::TINT8 a_iBone, Vorlen::TFLOAT a_fHeightOffset,
                   Vorlen::TUINT8 a_uiFlags, Vorlen::TINT32 a_iKind);
  Entry* AddShadow(AAnimatedUnit* a_pUnit, Vorlen::TFLOAT a_fSize, Vorlen::TINT8 a_iBone, Vorlen::TFLOAT a_fHeightOffset, Vorlen::TUINT8 a_uiFlags,
                   Vorlen::TINT32 a_iKind)
  {
    return AddShadow(a_pUnit, Vorlen::TVector2(a_fSize, a_fSize), a_iBone, a_fHeightOffset, a_uiFlags, a_iKind);
  }
  // The same for a model instance, at its position.
  void AddModelShadow(AModelInstance* a_pInstance, const Vorlen::TVector2& a_rSize, Vorlen::TINT8 a_iBone, Vorlen::TFLOAT a_fHeightOffset,
                      Vorlen::TUINT8 a_uiFlags, Vorlen::TINT32 a_iKind);
  void AddModelShadow(AModelInstance* a_pInstance, Vorlen::TFLOAT a_fSize, Vorlen::TINT8 a_iBone, Vorlen::TFLOAT a_fHeightOffset,
                      Vorlen::TUINT8 a_uiFlags, Vorlen::TINT32 a_iKind)
  {
    AddModelShadow(a_pInstance, Vorlen::TVector2(a_fSize, a_fSize), a_iBone, a_fHeightOffset, a_uiFlags, a_iKind);
  }

  // These take an owner; a null owner, or one without a shadow, is ignored.
  void RemoveShadow(void* a_pOwner);
  // Showing a shadow without an effect makes a "shadow" effect, whatever
  // its kind.
  void SetShadowVisible(void* a_pOwner, Vorlen::TBOOL a_bShown);
  void SetShadowFrozen(void* a_pOwner, Vorlen::TBOOL a_bFrozen);
  // Taken at the next placement.
  void SetShadowSize(void* a_pOwner, const Vorlen::TVector2& a_rSize);

  // Every shadow with an effect is placed again at the next update.
  void InvalidatePositions();
  // Ends every shadow.
  void Reset();
  // Once per frame: effects made and ended by visibility and distance,
  // shadows placed on the ground when they are fresh or their owner moved.
  void Update();

  Entry* FindEntry(const void* a_pOwner) const;
  Vorlen::TINT32 GetNumShadows() const { return m_oUsed.Size(); }
  Vorlen::TINT32 GetNumFree() const { return m_oFree.Size(); }

  // A terrain collision model of a section has loaded; blob shadows do not
  // use the terrain's models.
  void OnCollisionModelLoaded(void* a_pModelNode, Vorlen::TINT32 a_iSection) {}

private:
  // An effect of the kind's type; the entry forgets it when it ends.
  AParticleEffect* CreateEffect(Entry* a_pEntry, Vorlen::TINT32 a_iKind);
  void DestroyEffect(Entry* a_pEntry);
  // Sizes a new effect by the creation flags.
  static void SizeNewEffect(Entry* a_pEntry);
  // On the ground under the target, facing a_rFacing; left where it is
  // when no ground is found.
  void Place(Entry* a_pEntry, const Vorlen::TVector4& a_rTarget, const Vorlen::TVector4& a_rFacing);
  static void OnEffectEnded(AParticleEffect* a_pEffect, void* a_pEntry);

  Entry m_aEntries[MAX_SHADOWS];
  Vorlen::T2DList<Entry> m_oUsed;
  Vorlen::T2DList<Entry> m_oFree;
  // The effect type last looked up by name.
  Vorlen::TINT32 m_iLastEffectType;
};
