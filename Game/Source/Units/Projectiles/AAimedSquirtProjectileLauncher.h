// The aimed milk squirt: instead of squirting straight ahead at a fixed
// angle it solves the ballistic arc to a target point (the point under a
// screen cursor, or a locked-on unit with lead), turns its owner toward it,
// predicts where the arc lands and which unit it hits, and throws carried
// units along the same kind of arc. While a player's launcher is active it
// drives the camera from behind the owner (the aim camera), turning it when
// the cursor is pushed into the screen's edge zones, and shows a target
// arrow. Characters and mini-games fire it at points (FireAt,
// FireAtWithAngle) with targeting suspended.
#pragma once

#include "Math/TVector2.h"
#include "Math/TVector4.h"
#include "Units/Core/AUnitProxy.h"
#include "Units/Projectiles/AMilkSquirtProjectileLauncher.h"

class ACameraHelper;
class AGUI2TargetArrow;

class AAimedSquirtProjectileLauncher : public AMilkSquirtProjectileLauncher
{
  TDECLARE_CLASS(AAimedSquirtProjectileLauncher, AMilkSquirtProjectileLauncher)

public:
  static constexpr Vorlen::TFLOAT AIMED_LAUNCH_SPEED = 20.0f;
  static constexpr Vorlen::TFLOAT RAY_LENGTH = 50.0f;
  static constexpr Vorlen::TFLOAT TRACE_STEP = 2.0f;
  static constexpr Vorlen::TUINT32 TERRAIN_MASK = 0x80000;
  static constexpr Vorlen::TUINT32 OBJECT_MASK = 0x800;
  // Units that may be locked on carry this flag.
  static constexpr Vorlen::TUINT32 TARGETABLE_FLAG = 0x200;
  // Input beyond these breaks a lock-on (mouse units, stick deflection).
  static constexpr Vorlen::TFLOAT MOUSE_BREAK = 10.0f;
  static constexpr Vorlen::TFLOAT STICK_BREAK = 0.3f;
  // The aim camera: the eye 1.7 above the owner, the camera 4 to 5 from it,
  // 1 below to 1.6 above its height.
  static constexpr Vorlen::TFLOAT EYE_HEIGHT = 1.7f;
  static constexpr Vorlen::TFLOAT CAMERA_MIN_DISTANCE = 4.0f;
  static constexpr Vorlen::TFLOAT CAMERA_MAX_DISTANCE = 5.0f;
  static constexpr Vorlen::TFLOAT CAMERA_BELOW_EYE = 1.0f;
  static constexpr Vorlen::TFLOAT CAMERA_ABOVE_EYE = 1.6f;

  AAimedSquirtProjectileLauncher();
  // Its own target arrow goes.
  ~AAimedSquirtProjectileLauncher() override;

  // Camera taken, cursor centred, interactions held; launch speed 20.
  void OnActivate() override;
  // Camera and interactions given back.
  void OnDeactivate() override;
  // Cursor input first, then "Shoot" and "ShootAlt"; nothing at all while
  // targeting is suspended.
  Vorlen::TBOOL ProcessCommand(Vorlen::TINT32 a_iCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL a_bCanFire,
                               Vorlen::TBOOL a_bCanFireUnit) override;
  // Targeting (unless suspended), then the squirt. True.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  // The solved aim, never more than a radian to the side of the owner's
  // facing (turned onto the facing beyond that).
  void GetAimDirection(Vorlen::TVector4& a_rOut) override;
  Vorlen::TFLOAT GetUnitLaunchSpeed(AUnit*) override { return m_fLaunchSpeed; }
  // Along the unit aim; along the facing when that points away from it.
  void GetUnitLaunchVelocity(Vorlen::TVector4& a_rOut, AUnit* a_pUnit) override;

  // A squirt (or, with a_bThrowUnit, a throw) at the point. True.
  Vorlen::TBOOL FireAt(const Vorlen::TVector4& a_rTarget, Vorlen::TBOOL a_bThrowUnit);
  // The same along the arc of the elevation angle (radians). True.
  Vorlen::TBOOL FireAtWithAngle(const Vorlen::TVector4& a_rTarget, Vorlen::TFLOAT a_fAngle, Vorlen::TBOOL a_bThrowUnit);
  // The arc to the unit's middle passes through it or ends within a unit
  // of it. False for null.
  Vorlen::TBOOL CanHitTarget(AUnit* a_pUnit);
  void ComputeAimDirections(const Vorlen::TVector4& a_rTarget);
  // The point moves ahead by the velocity over the flight time.
  void LeadTarget(Vorlen::TVector4& a_rPoint, const Vorlen::TVector4& a_rVelocity);
  // Only with a free cursor or a lock-on.
  void TurnOwnerToward(const Vorlen::TVector4& a_rPoint);

  // The unit launch direction from one point to another at the speed
  // under gravity 9.8; straight at the target when it lies right above or
  // below.
  static void ComputeLaunchDirection(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo, Vorlen::TFLOAT a_fSpeed, Vorlen::TVector4& a_rOut);
  // The launch velocity along the elevation angle that reaches the target;
  // false (nothing written) when no such arc exists.
  static Vorlen::TBOOL ComputeLaunchVelocityForAngle(Vorlen::TFLOAT a_fAngle, const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo,
                                                     Vorlen::TVector4& a_rOut);
  // Follows the arc in steps against terrain and world objects (not the
  // owner's); the position ends at the arc's end. With a_bPickUnit the unit
  // the arc hits (or null) goes out. At speed 0 nothing is traced. Whether
  // something was hit.
  static Vorlen::TBOOL TraceTrajectory(AUnit* a_pOwner, Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fSpeed,
                                       Vorlen::TFLOAT a_fStepLength, Vorlen::TFLOAT a_fLength, Vorlen::TBOOL a_bPickUnit, AUnit*& a_rpHitUnit);
  // Y dropped, X and Z normalised ((0, 0, 1) for none).
  static void NormaliseXZ(Vorlen::TVector4& a_rVector);
  // Between two unit vectors, in [0, pi].
  static Vorlen::TFLOAT AngleBetween(const Vorlen::TVector4& a_rA, const Vorlen::TVector4& a_rB);
  // "c_pelvis", else "c_tamsin_pelvis", of an animated unit; -1.
  static Vorlen::TINT32 FindTargetBone(AUnit* a_pUnit);
  // The owner fades out as the aim camera comes near: opaque beyond 3,
  // gone below 2.
  static Vorlen::TFLOAT GetOwnerOpacity(Vorlen::TFLOAT a_fCameraDistance)
  {
    return a_fCameraDistance > 3.0f ? 1.0f : a_fCameraDistance >= 2.0f ? a_fCameraDistance - 2.0f : 0.0f;
  }

  // Targeting: lock on to a unit, or let go with null.
  void SetTarget(AUnit* a_pUnit);
  // The locked-on unit; one that has gone is let go.
  AUnit* GetTargetUnit();
  // Under the cursor, or hit by the predicted arc while locked on.
  AUnit* GetPointedUnit() const;
  // With a lock-on, the target point follows the target and the cursor
  // and the arrow follow the point.
  void UpdateTargetScreenPosition();
  Vorlen::TVector4 GetTargetPoint() const { return m_vTargetPoint; }
  Vorlen::TVector4 GetImpactPoint() const { return m_vImpactPoint; }
  // The arrow shown over the target: the launcher's own (made on the HUD
  // when it is first activated with targeting), or one given.
  AGUI2TargetArrow* GetTargetArrow() const { return m_pTargetArrow; }
  void SetTargetArrow(AGUI2TargetArrow* a_pArrow);
  // Suspension hides the arrow.
  void SetTargetingSuspended(Vorlen::TBOOL a_bSuspended);
  Vorlen::TBOOL IsTargetingSuspended() const { return m_bTargetingSuspended; }
  void SetFreeCursor(Vorlen::TBOOL a_bFree) { m_bFreeCursor = a_bFree; }
  void SetMoveAimsCursor(Vorlen::TBOOL a_bAims) { m_bMoveAimsCursor = a_bAims; }
  void SetControlsInteraction(Vorlen::TBOOL a_bControls) { m_bControlsInteraction = a_bControls; }
  Vorlen::TBOOL ControlsInteraction() const { return m_bControlsInteraction; }
  // The high-squirt scene arms the launcher: it aims, and its aim command
  // is taken. Kept for the scene; nothing more yet.
  void SetAiming(Vorlen::TBOOL a_bAiming) { m_bAiming = a_bAiming; }
  void SetAimCommandEnabled(Vorlen::TBOOL a_bEnabled) { m_bAimCommandEnabled = a_bEnabled; }
  Vorlen::TBOOL IsAiming() const { return m_bAiming; }
  Vorlen::TBOOL IsAimCommandEnabled() const { return m_bAimCommandEnabled; }

  // The cursor's input (GUI units, or stick deflection): it moves while
  // the aim camera runs (breaking a lock-on when strong), else goes back
  // to the centre.
  void ProcessCursorInput(Vorlen::TBOOL& a_rbConsumed, Vorlen::TBOOL a_bMouse, Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY);
  // Which screen edges the cursor presses, and how deep.
  void UpdateEdgeFlags();
  void UpdateAimCamera(Vorlen::TFLOAT a_fDeltaTime);
  void StartAimCamera();
  void StopAimCamera();

  const Vorlen::TVector2& GetCursor() const { return m_vCursor; }
  void SetCursor(const Vorlen::TVector2& a_rCursor) { m_vCursor = a_rCursor; }
  Vorlen::TBOOL HasTarget() const { return m_bHasTarget; }
  Vorlen::TBOOL IsAimCameraActive() const { return m_bAimCameraActive; }
  const Vorlen::TVector4& GetAimVector() const { return m_vAimDirection; }
  const Vorlen::TVector4& GetUnitAimVector() const { return m_vUnitAimDirection; }
  Vorlen::TBOOL IsEdgeLeft() const { return m_bEdgeLeft; }
  Vorlen::TBOOL IsEdgeRight() const { return m_bEdgeRight; }
  Vorlen::TBOOL IsEdgeUp() const { return m_bEdgeUp; }
  Vorlen::TBOOL IsEdgeDown() const { return m_bEdgeDown; }
  Vorlen::TFLOAT GetEdgeAmountX() const { return m_fEdgeAmountX; }
  Vorlen::TFLOAT GetEdgeAmountY() const { return m_fEdgeAmountY; }

private:
  // The owner's model made more or less see-through (attachments too).
  void SetOwnerOpacity(Vorlen::TFLOAT a_fOpacity);
  // The owner's model draws with its own materials.
  void ClearOwnerModelFlag();
  void ShowArrow(Vorlen::TBOOL a_bShow);
  // The target's aim point: its aim bone, else its middle.
  Vorlen::TVector4 GetUnitAimPoint(AUnit* a_pUnit, Vorlen::TINT32 a_iBone, Vorlen::TFLOAT a_fHeightOffset) const;
  // Targeting's steps of the frame.
  void DriftCursor(Vorlen::TFLOAT a_fDeltaTime);
  void CheckLockOn();
  void AimAtCursor();
  void Aim(Vorlen::TFLOAT a_fDeltaTime);
  void PredictImpact();
  // The edge zones' sizes, fixed at first use.
  void FixEdgeSizes();

  Vorlen::TFLOAT m_fScreenWidth;
  Vorlen::TFLOAT m_fScreenHeight;
  Vorlen::TFLOAT m_fTargetHeightOffset;
  Vorlen::TBOOL m_bEdgeLeft;
  Vorlen::TBOOL m_bEdgeRight;
  Vorlen::TBOOL m_bEdgeUp;
  Vorlen::TBOOL m_bEdgeDown;
  Vorlen::TBOOL m_bTargetingSuspended;
  Vorlen::TBOOL m_bHasTarget;
  Vorlen::TBOOL m_bAimCameraActive;
  Vorlen::TBOOL m_bFreeCursor;
  Vorlen::TBOOL m_bSavedInteractionDisabled;
  Vorlen::TBOOL m_bMoveAimsCursor;
  Vorlen::TINT32 m_iTargetBone;
  Vorlen::TRef<AUnitProxy> m_oTarget;
  Vorlen::TRef<AUnitProxy> m_oPointedUnit;
  Vorlen::TVector4 m_vLastTargetPoint;
  Vorlen::TBOOL m_bControlsInteraction;
  Vorlen::TVector2 m_vCursor;
  AGUI2TargetArrow* m_pTargetArrow;
  Vorlen::TBOOL m_bOwnsTargetArrow;
  Vorlen::TVector4 m_vAimDirection;
  Vorlen::TVector4 m_vUnitAimDirection;
  Vorlen::TVector4 m_vImpactPoint;
  Vorlen::TVector4 m_vTargetPoint;
  Vorlen::TFLOAT m_fEdgeAmountX;
  Vorlen::TFLOAT m_fEdgeAmountY;
  ACameraHelper* m_pSavedCameraHelper;
  // The edge zones: margin 0.16 of the height, half the width, the upper
  // 0.3 of the height.
  Vorlen::TBOOL m_bEdgeSizesFixed;
  Vorlen::TFLOAT m_fEdgeMargin;
  Vorlen::TFLOAT m_fEdgeHalf;
  Vorlen::TFLOAT m_fEdgeZone;
  Vorlen::TBOOL m_bAiming = TFALSE;
  Vorlen::TBOOL m_bAimCommandEnabled = TFALSE;
};
