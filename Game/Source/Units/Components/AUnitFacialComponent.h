// The face of an animated character: it blinks at random intervals and turns
// the head towards a point, a unit, a random direction or a random nearby
// unit by weighting four additive head animations ("lookl", "lookr",
// "looku", "lookd"). The wanted yaw and pitch are fractions of the type's
// head-turn limits; the current ones ease towards them every frame.
#pragma once

#include "Math/TVector4.h"
#include "Units/Components/AUnitComponent.h"

class AAnimatableObject;
class AUnitFacialComponentData;

class AUnitFacialComponent : public AUnitComponent
{
  TDECLARE_CLASS(AUnitFacialComponent, AUnitComponent)

public:
  enum Flags : Vorlen::TUINT16
  {
    FLAG_BLINK = 0x01,
    FLAG_LOOKING = 0x02,
    FLAG_LOOK_RANDOM = 0x04,
    FLAG_LOOK_POINT = 0x08,
    FLAG_LOOK_UNIT = 0x10,
    FLAG_LOOK_RANDOM_UNIT = 0x20,
    FLAG_RETURNING = 0x40,
    FLAG_TIMED = 0x80,
  };

  AUnitFacialComponent();
  ~AUnitFacialComponent() override;

  AFunctionTable* GetFunctionTable() override { return &ms_oFunctionTable; }
  // The general component manager.
  AUnitComponentManager* GetManager() override;
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;

  // Blinking on, nothing looked at; the own head height is measured. True.
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, AUnitFacialComponentData* a_pData);
  // Off: the face is left as it is; the unit no longer updates it.
  void SetEnabled(Vorlen::TBOOL a_bOn) { m_bEnabled = a_bOn; }
  Vorlen::TBOOL IsLooking() const { return (m_uiFlags & FLAG_LOOKING) != 0; }
  // Clears the look mode; turning off lets the head return to neutral
  // before looking ends. True.
  Vorlen::TBOOL SetLookActive(Vorlen::TBOOL a_bOn);
  // A duration below 0 looks until stopped.
  void LookAtPoint(Vorlen::TVector4 a_vPoint, Vorlen::TFLOAT a_fDuration);
  void LookAtUnit(AUnit* a_pTarget, Vorlen::TVector4 a_vDisplacement, Vorlen::TFLOAT a_fDuration);
  void LookAtUnitHead(AUnit* a_pTarget, Vorlen::TFLOAT a_fDuration);

  // Script commands.
  void SetLookRandom(Vorlen::TFLOAT a_fDuration);
  void SetLookTargetRandom(Vorlen::TFLOAT a_fDuration);
  void StopLook();
  void SetBlink(Vorlen::TBOOL a_bOn);
  void SetLookTargetByName(Vorlen::TPString8 a_strName);

  // The head bone's place in the unit's model space; (0, 0, 0, 1) and false
  // without an animated model with that bone.
  static Vorlen::TBOOL GetHeadPosition(AUnit* a_pUnit, Vorlen::TVector4& a_rOut);
  static Vorlen::TFLOAT GetHeadHeight(AUnit* a_pUnit);

  Vorlen::TUINT16 GetFlags() const { return m_uiFlags; }
  Vorlen::TFLOAT GetYaw() const { return m_fYaw; }
  Vorlen::TFLOAT GetYawTarget() const { return m_fYawTarget; }
  Vorlen::TFLOAT GetPitch() const { return m_fPitch; }
  Vorlen::TFLOAT GetPitchTarget() const { return m_fPitchTarget; }
  Vorlen::TFLOAT GetLookSpeed() const { return m_fLookSpeed; }
  Vorlen::TFLOAT GetBlinkTimer() const { return m_fBlinkTimer; }
  AUnit* GetLookTarget() const { return m_pLookTarget.Get() ? m_pLookTarget.Get()->GetUnit() : TNULL; }

  // The wanted weights towards the point.
  void LookAtPosition(const Vorlen::TVector4& a_rPoint);
  // The nearest unit within the radius in front of the unit (dot above the
  // minimum), player 0 first when it is nearer.
  AUnit* FindRandomLookTarget(Vorlen::TFLOAT a_fRadius, Vorlen::TFLOAT a_fMinDot);

  static AFunctionTable ms_oFunctionTable;

private:
  // Moves one weight towards its target and sets the pair's animations;
  // true when it was already there.
  Vorlen::TBOOL AnimateLookAxis(AAnimatableObject* a_pObject, Vorlen::TFLOAT& a_rfCurrent, Vorlen::TFLOAT a_fTarget, const char* a_szNegative,
                                const char* a_szPositive, Vorlen::TFLOAT a_fDeltaTime);
  AAnimatableObject* GetAnimatableObject() const;
  void StopLookAnimations(AAnimatableObject* a_pObject);

  Vorlen::TUINT16 m_uiFlags;
  Vorlen::TFLOAT m_fBlinkTimer;
  Vorlen::TFLOAT m_fYawTarget;
  Vorlen::TFLOAT m_fYaw;
  Vorlen::TFLOAT m_fPitchTarget;
  Vorlen::TFLOAT m_fPitch;
  Vorlen::TFLOAT m_fLookSpeed;
  Vorlen::TFLOAT m_fLookTimer;
  Vorlen::TFLOAT m_fLookDuration;
  Vorlen::TFLOAT m_fHeadHeight;
  Vorlen::TRef<AUnitProxy> m_pLookTarget;
  Vorlen::TVector4 m_vLookVector;
  AUnitFacialComponentData* m_pData;
};
