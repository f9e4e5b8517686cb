// The base of the camera helpers: one way of moving a camera (following a
// unit, a spline, a bone...). The camera manager binds every helper to a
// camera, makes one current and updates it every frame.
#pragma once

#include "Input/AInputCommand.h"
#include "Input/TInputInterface.h"
#include "Math/TVector4.h"
#include "Units/Core/AUnitProxy.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TRefCounted.h"

class ACamera;
class AUnit;

class ACameraHelper : public Vorlen::TObject
{
  TDECLARE_CLASS(ACameraHelper, Vorlen::TObject)

public:
  ACameraHelper() = default;
  ~ACameraHelper() override = default;

  // The camera becomes the manager's current one.
  virtual void Init();
  // Places and turns the camera; the manager ignores the result.
  virtual Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) = 0;
  virtual Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) = 0;
  // True when the helper took the command.
  virtual Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent) = 0;
  // On an instant switch, before OnStart.
  virtual void OnAttach() = 0;
  virtual void OnRelease() = 0;
  // Whenever the helper becomes current.
  virtual void OnStart() = 0;
  // The manager's current camera position (w 1).
  virtual void GetCameraVector(Vorlen::TVector4& a_rOut);
  // The camera goes to its resting place behind the target at once.
  virtual void SnapToTarget(Vorlen::TBOOL a_bKeepCamera) {}
  virtual void SetTarget(Vorlen::TRef<AUnitProxy> a_oTarget) { m_oTarget = a_oTarget; }
  // The unit's own proxy, through SetTarget.
  virtual void SetTargetUnit(AUnit* a_pUnit);
  virtual void ResetTarget() { m_oTarget = TNULL; }
  // When the helper stops being current.
  virtual void OnDetach() {}
  virtual Vorlen::TFLOAT GetFOV();
  // A point the helper follows instead of its target's position; the zero
  // vector clears it. Helpers that only follow their target ignore it.
  virtual void SetLookAt(const Vorlen::TVector4& a_rPoint) {}
  // False when no look-at point is set.
  virtual Vorlen::TBOOL GetLookAt(Vorlen::TVector4& a_rOut) const { return TFALSE; }
  // Told by a game that it now drives the helper, with a mode; the base and
  // the helpers that need no waking do nothing.
  virtual void Activate(Vorlen::TINT32 a_iMode) {}

  const Vorlen::TRef<AUnitProxy>& GetTarget() const { return m_oTarget; }
  // The target's unit, or null.
  AUnit* GetTargetUnit() const { return m_oTarget ? m_oTarget->GetUnit() : TNULL; }
  ACamera* GetCamera() const { return m_pCamera; }
  void SetCamera(ACamera* a_pCamera) { m_pCamera = a_pCamera; }

  // The look-at functions refuse directions within about 25.8 degrees of
  // the camera's up or down: the camera is then left unchanged.
  void LookAt(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo);
  void LookAtDirection(const Vorlen::TVector4& a_rDirection);
  void LookAtPoint(const Vorlen::TVector4& a_rPoint);

  // Within 1.6 horizontally and 2.5 vertically.
  static Vorlen::TBOOL IsInRange(const Vorlen::TVector4& a_rA, const Vorlen::TVector4& a_rB);
  // One exponential step from current towards target, at the falling or
  // rising rate; true once the target is reached (out then holds it).
  static Vorlen::TBOOL ApproachValue(Vorlen::TFLOAT* a_pfOut, Vorlen::TFLOAT a_fTarget, Vorlen::TFLOAT a_fCurrent, Vorlen::TFLOAT a_fRateFall,
                                     Vorlen::TFLOAT a_fRateRise, Vorlen::TFLOAT a_fDeltaTime);

protected:
  Vorlen::TBOOL PassesPoleGuard(const Vorlen::TVector4& a_rDirection) const;

  Vorlen::TRef<AUnitProxy> m_oTarget;
  ACamera* m_pCamera = TNULL;
};
