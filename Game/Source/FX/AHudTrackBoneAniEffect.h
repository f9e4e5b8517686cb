// An effect that carries a unit from the screen to a bone of another unit
// at its speed, growing or shrinking to its scale on the way; it finishes at
// the bone. With an item bone, that bone of the unit's model ends at the
// target bone.
#pragma once

#include "FX/AAniEffect.h"
#include "Vorlen/TPString8.h"

class AHudTrackBoneAniEffect : public AAniEffect
{
  TDECLARE_CLASS(AHudTrackBoneAniEffect, AAniEffect)

public:
  AHudTrackBoneAniEffect() = default;
  ~AHudTrackBoneAniEffect() override = default;

  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL ActsOn(const AUnit* a_pUnit) const override { return AAniEffect::ActsOn(a_pUnit) || (a_pUnit && a_pUnit == m_pTarget); }

  // The unit, the unit whose bone it goes to, the bone, the speed and a
  // flag word (kept).
  void Setup(AUnit* a_pUnit, AUnit* a_pTarget, const Vorlen::TPString8& a_rBone, Vorlen::TFLOAT a_fSpeed, Vorlen::TINT32 a_iFlags)
  {
    SetUnit(a_pUnit);
    m_pTarget = a_pTarget;
    m_strBone = a_rBone;
    m_fSpeed = a_fSpeed;
    m_iFlags = a_iFlags;
  }
  void SetScale(Vorlen::TFLOAT a_fScale) { m_fScale = a_fScale; }
  // The item's bone aligned with the target bone (-1: none).
  void SetItemBone(Vorlen::TINT32 a_iBone) { m_iItemBone = a_iBone; }
  AUnit* GetTarget() const { return m_pTarget; }
  const Vorlen::TPString8& GetBone() const { return m_strBone; }
  Vorlen::TFLOAT GetSpeed() const { return m_fSpeed; }
  Vorlen::TFLOAT GetScale() const { return m_fScale; }
  Vorlen::TINT32 GetItemBone() const { return m_iItemBone; }

private:
  AUnit* m_pTarget = TNULL;
  Vorlen::TPString8 m_strBone;
  Vorlen::TFLOAT m_fSpeed = 0.0f;
  Vorlen::TINT32 m_iFlags = 0;
  Vorlen::TFLOAT m_fScale = 1.0f;
  Vorlen::TINT32 m_iItemBone = -1;
  Vorlen::TFLOAT m_fStartScale = -1.0f;
  Vorlen::TFLOAT m_fStartDistance = -1.0f;
};
