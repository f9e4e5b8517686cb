// The base of every unit drawn from an animatable object (animals,
// characters, players, carried objects, mini-game pieces). Its object is
// made from the type's model names at spawn and destroyed at despawn; it
// answers the visible unit's operations through that object and can carry
// other animated units on the bones of its skeleton.
#pragma once

#include "Math/TVector4.h"
#include "Units/Core/AVisibleUnit.h"
#include "Vorlen/TPString8.h"

class AAnimatableObject;
class AAnimatableObjectType;

class AAnimatedUnit : public AVisibleUnit
{
  TDECLARE_CLASS(AAnimatedUnit, AVisibleUnit)

public:
  // The fade of the object's scene object: distances and first parameter.
  static constexpr Vorlen::TFLOAT FADE_DISTANCE_NEAR = 50.0f;
  static constexpr Vorlen::TFLOAT FADE_DISTANCE_FAR = 50.1f;
  static constexpr Vorlen::TFLOAT FADE_PARAMETER = 10.000152587890625f;

  AAnimatedUnit();
  ~AAnimatedUnit() override;

  AFunctionTable* GetFunctionTable() override { return &ms_oFunctionTable; }
  // The model instance's scale; the unit must be spawned.
  void SetScale(Vorlen::TFLOAT a_fScale) override;
  // The object (CreateAnimatableObject with the parameters' model index),
  // flag 0x10, then the visible unit's spawn.
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  // The object goes, then the visible unit's despawn.
  void OnDespawn() override;
  void Update(Vorlen::TFLOAT) override {}
  // The object and its attached objects.
  void SetVisible(Vorlen::TBOOL a_bVisible) override;
  // The model instance's visible flag; false without one.
  Vorlen::TBOOL IsVisible() override;
  // The object and its attached objects.
  void SetOpacity(Vorlen::TFLOAT a_fAlpha) override;
  // The steer's position and the model's render distance.
  void UpdateBounds() override;
  AModelInstance* GetModelInstance() override;

  // Attachment of other animated units to this one's bones.
  virtual void AddUnitToParent(AUnit* a_pParent, const Vorlen::TPString8& a_rBone);
  virtual void AttachUnit(AUnit* a_pChild, const Vorlen::TPString8& a_rParentBone, const Vorlen::TPString8& a_rChildBone,
                          const Vorlen::TVector4& a_rOffset, Vorlen::TFLOAT a_fScale);
  virtual void AttachUnit(AUnit* a_pChild, const Vorlen::TPString8& a_rParentBone, const Vorlen::TPString8& a_rChildBone);
  virtual void AttachUnit(AUnit* a_pChild, const Vorlen::TPString8& a_rParentBone);
  // The n-th unit attached at the bone; with a negative n, the first
  // attached object that belongs to a unit. Null when none matches.
  virtual AUnit* GetAttachedUnitAtBoneIndex(Vorlen::TINT32 a_iBone, Vorlen::TINT32 a_iN);
  virtual AUnit* GetAttachedUnit(const Vorlen::TPString8& a_rBone, Vorlen::TINT32 a_iN);
  // The child is placed where its bone 0 is and let go; reactivated on
  // request (moving, updated, hashed, shown, opaque, controllers off).
  virtual void DetachUnit(AUnit* a_pChild, Vorlen::TBOOL a_bReactivate, Vorlen::TBOOL a_bUpright);
  virtual void RemoveFromParent();

  // An object of the type of GetModelName (index), owned by this unit and
  // shown; none when no type has that name. Always true.
  Vorlen::TBOOL CreateAnimatableObject(Vorlen::TINT32 a_iIndex);
  // The type's model name at the index: a negative index gives the first,
  // others are taken modulo the number of names; empty without names.
  Vorlen::TPString8& GetModelName(Vorlen::TPString8& a_rOut, Vorlen::TINT32 a_iIndex);
  Vorlen::TBOOL IsAttachedToParent(AUnit* a_pParent);
  // Every object at the named bone is detached and hidden with its own.
  void DetachAllAtBone(const Vorlen::TPString8& a_rBone);
  // False without an object or a texture swap of that index.
  Vorlen::TBOOL ApplyTextureSwap(Vorlen::TINT32 a_iIndex, Vorlen::TBOOL a_bSecondTexture);
  Vorlen::TINT32 GetNumTextureSwaps();
  AAnimatableObjectType* GetAnimatableObjectType();
  // A unit with an object destroys it and keeps the new one; a unit without
  // one keeps none.
  void ReplaceAnimatableObject(AAnimatableObject* a_pObject);

  // The object, or null.
  AAnimatableObject* GetAnimatableObject() const { return m_pAnimatableObject; }
  // Gives the unit an object made elsewhere, in place of none; the unit
  // destroys it at despawn.
  void SetAnimatableObject(AAnimatableObject* a_pObject) { m_pAnimatableObject = a_pObject; }

  // Bits of the unit's flag word.
  void AddFlags(Vorlen::TUINT32 a_uiFlags) { SetStateFlag(a_uiFlags, TTRUE); }
  void RemoveFlags(Vorlen::TUINT32 a_uiFlags) { SetStateFlag(a_uiFlags, TFALSE); }
  // The unit's height value (a stalk's shown height).
  void SetHeight(Vorlen::TFLOAT a_fHeight) { m_fHeight = a_fHeight; }
  Vorlen::TFLOAT GetHeight() const { return m_fHeight; }

  static AFunctionTable ms_oFunctionTable;

protected:
  void DestroyAnimatableObject();

  AAnimatableObject* m_pAnimatableObject;
  Vorlen::TFLOAT m_fHeight = 0.0f;
};
