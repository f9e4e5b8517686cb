// The chase camera of ordinary play: behind and above a pivot over the
// target, turned and tilted by the player, pulled in front of walls and
// terrain by sphere sweeps, lifted when squeezed against a wall or when
// characters stand in the view; it fades the target when very close and
// pulls the renderer's near plane in. On the barn's stairs its stair camera
// takes over.
#pragma once

#include "Cameras/ACameraHelper.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"

class ABarnStairCamera;
struct AUnitHashResult;

class AGTAStyleCameraHelper : public ACameraHelper
{
  TDECLARE_CLASS(AGTAStyleCameraHelper, ACameraHelper)

public:
  // Collision objects with these flags are not hit by the camera's sweeps.
  static constexpr Vorlen::TUINT32 kSweepMask = 0x804;
  static constexpr Vorlen::TUINT32 kTargetSweepFlag = 0x800;

  // The chase values games tune, in the order the helper keeps them:
  // distance, height of the pivot, pitch (target and default, degrees),
  // the pitch ceiling (default and current) and the two probe radii.
  struct Tuning
  {
    Vorlen::TFLOAT fDistance;
    Vorlen::TFLOAT fHeight;
    Vorlen::TFLOAT fPitchTarget;
    Vorlen::TFLOAT fDefaultPitch;
    Vorlen::TFLOAT fMaxPitchDefault;
    Vorlen::TFLOAT fMaxPitch;
    Vorlen::TFLOAT fProbeRadius;
    Vorlen::TFLOAT fSmallProbeRadius;
  };
  static constexpr Tuning DEFAULT_TUNING = {5.0f, 1.7f, 11.0f, 11.0f, 22.0f, 22.0f, 0.43f, 0.2f};

  AGTAStyleCameraHelper();
  ~AGTAStyleCameraHelper() override;

  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  void OnAttach() override;
  void OnRelease() override;
  void OnStart() override;
  void SnapToTarget(Vorlen::TBOOL a_bKeepCamera) override;
  void SetTarget(Vorlen::TRef<AUnitProxy> a_oTarget) override;
  void ResetTarget() override;
  void OnDetach() override;
  // The look-at point stands in for the target's position.
  void SetLookAt(const Vorlen::TVector4& a_rPoint) override;
  Vorlen::TBOOL GetLookAt(Vorlen::TVector4& a_rOut) const override;

  Vorlen::TFLOAT GetHeightOffset() const { return m_fHeightOffset; }
  Tuning GetTuning() const;
  void SetTuning(const Tuning& a_rTuning);
  // The camera manager's first split-screen chase helper; null without one.
  static AGTAStyleCameraHelper* GetSplitscreenChase();
  // The helper's state describes the view from the camera point at the
  // target point; unless kept, the camera itself is put back as it was.
  void SetFromTargetAndCamera(const Vorlen::TVector4& a_rCamera, const Vorlen::TVector4& a_rTarget, Vorlen::TBOOL a_bKeepCamera);
  // Starts again as it was made: its eye at the origin, its default pitch
  // and distance, no turn; its next update swings it behind its target on
  // the origin's side, wherever it last looked from.
  void Restart();
  void SetBarnStairEnabled(Vorlen::TBOOL a_bEnabled);
  void SetBarnStairSuspended(Vorlen::TBOOL a_bSuspended) { m_bBarnStairSuspended = a_bSuspended; }
  void ForcePitchCheck(Vorlen::TBOOL a_bForce)
  {
    m_bYawActive = TTRUE;
    m_bForcePitchCheck = a_bForce;
  }
  // While enabled, the camera's bearing stays within [min, max] radians.
  void SetYawLimits(Vorlen::TBOOL a_bEnabled, Vorlen::TFLOAT a_fMin, Vorlen::TFLOAT a_fMax)
  {
    m_bYawLimitEnabled = a_bEnabled;
    m_fYawLimitMin = a_fMin;
    m_fYawLimitMax = a_fMax;
  }
  Vorlen::TBOOL AddTerrainCollisionFlag(Vorlen::TINT32 a_iBit);
  // False when the bit was not set.
  Vorlen::TBOOL RemoveTerrainCollisionFlag(Vorlen::TINT32 a_iBit);
  Vorlen::TUINT32 GetTerrainCollisionFlags() const { return m_uiTerrainCollisionFlags; }
  // Seconds since the last camera input.
  Vorlen::TFLOAT GetCameraInputTime() const { return m_fIdleTime; }

  Vorlen::TBOOL HasYawLimits() const { return m_bYawLimitEnabled; }
  Vorlen::TFLOAT GetYawMin() const { return m_fYawLimitMin; }
  Vorlen::TFLOAT GetYawMax() const { return m_fYawLimitMax; }
  const Vorlen::TVector4& GetEyePosition() const { return m_vEyePosition; }
  const Vorlen::TVector4& GetPivot() const { return m_vPivot; }
  Vorlen::TFLOAT GetPitch() const { return m_fPitch; }
  // Turns the camera about the target by the yaw and tilts it by the pitch
  // (a talk's right stick).
  void AddOrbit(Vorlen::TFLOAT a_fYaw, Vorlen::TFLOAT a_fPitch)
  {
    m_fYawDelta += a_fYaw;
    m_fPitch += a_fPitch;
  }
  Vorlen::TFLOAT GetMaxPitch() const { return m_fMaxPitch; }
  Vorlen::TFLOAT GetYawSpeed() const { return m_fYawSpeed; }
  Vorlen::TFLOAT GetCurrentDistance() const { return m_fCurrentDistance; }
  Vorlen::TFLOAT GetAllowedDistance() const { return m_fAllowedDistance; }
  Vorlen::TFLOAT GetTargetOpacity() const { return m_fTargetOpacity; }
  Vorlen::TBOOL IsBlockedByUnits() const { return m_bBlockedByUnits; }
  ABarnStairCamera* GetBarnStairCamera() const { return m_pBarnStairCamera; }
  // A scene that turns the camera itself asks the helper to stop following
  // on its own; kept for the scene (the helper still follows).
  void SetFollowSuspended(Vorlen::TBOOL a_bSuspended) { m_bFollowSuspended = a_bSuspended; }
  Vorlen::TBOOL IsFollowSuspended() const { return m_bFollowSuspended; }
  // Whether the player may turn the camera with the stick or the mouse.
  void SetUserTurn(Vorlen::TBOOL a_bAllowed) { m_bAnalogRotateEnabled = a_bAllowed; }
  Vorlen::TBOOL IsUserTurnAllowed() const { return m_bAnalogRotateEnabled; }

  // A sphere swept against the collision objects (but those sharing a flag
  // with the mask) and, unless the mask has bit 0, the terrain; the length
  // is cut to the free distance. True on terrain or a flagged object.
  static Vorlen::TBOOL SweepSphere(const Vorlen::TVector4& a_rStart, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fRadius,
                                   Vorlen::TFLOAT& a_rfLength, Vorlen::TVector4& a_rNormal, Vorlen::TUINT32 a_uiMask, Vorlen::TUINT32 a_uiTerrainFlags);
  // The renderer's near plane for a camera at that distance from the pivot:
  // 0.5 from 0.9 on, else a ninth of the distance, never below 0.01.
  static Vorlen::TFLOAT GetNearPlane(Vorlen::TFLOAT a_fDistance);
  // SweepSphere with the camera's mask, the unit's own collision object
  // left out.
  static Vorlen::TBOOL SweepPastUnit(AUnit* a_pUnit, const Vorlen::TVector4& a_rStart, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fRadius,
                                     Vorlen::TFLOAT& a_rfLength, Vorlen::TVector4& a_rNormal, Vorlen::TUINT32 a_uiTerrainFlags);
  // Whether a character (not the target, not a chick) stands within the
  // radius of the segment B-C in the horizontal plane; characters near the
  // camera are told so.
  static Vorlen::TBOOL IsViewBlockedByUnits(const AUnitHashResult* a_pUnits, Vorlen::TUINT32 a_uiCount, const Vorlen::TVector4& a_rB,
                                            const Vorlen::TVector4& a_rC, const Vorlen::TVector4& a_rCamera, const AUnit* a_pTarget,
                                            Vorlen::TFLOAT a_fRadius);

private:
  // What one update decided about the pitch.
  struct PitchPlan
  {
    Vorlen::TBOOL bApproach = TTRUE;
    Vorlen::TBOOL bUpdate = TFALSE;
    Vorlen::TFLOAT fRate = 1.0f;
    // The ceiling sinks once per update.
    Vorlen::TBOOL bCeilingLowered = TFALSE;
  };

  // A sweep that leaves the target's own collision object alone.
  Vorlen::TBOOL SweepFromTarget(const Vorlen::TVector4& a_rStart, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fRadius,
                                Vorlen::TFLOAT& a_rfLength, Vorlen::TVector4& a_rNormal) const;
  Vorlen::TVector4 Raised(const Vorlen::TVector4& a_rPoint) const
  {
    return Vorlen::TVector4(a_rPoint.x, a_rPoint.y - m_fHeightOffset, a_rPoint.z, 1.0f);
  }
  // The flat bearing from the pivot to the eye, turned by this update's yaw.
  Vorlen::TVector4 TurnedBearing(const Vorlen::TVector4& a_rFrom) const;
  Vorlen::TBOOL UpdateYawSpeed(Vorlen::TFLOAT a_fDeltaTime);
  void CheckDefaultPitch(const Vorlen::TVector4& a_rTarget, PitchPlan& a_rPlan, Vorlen::TFLOAT a_fDeltaTime);
  void CheckUnitsInView(const Vorlen::TVector4& a_rCamera, PitchPlan& a_rPlan);
  void Orbit(const Vorlen::TVector4& a_rTarget, PitchPlan& a_rPlan, Vorlen::TBOOL a_bMoved, Vorlen::TBOOL a_bDecaying, Vorlen::TFLOAT a_fDeltaTime);
  void ApplyYawLimit(Vorlen::TVector4& a_rBearing) const;
  void Collide(const Vorlen::TVector4& a_rFlat, const Vorlen::TVector4& a_rDirection, PitchPlan& a_rPlan, Vorlen::TBOOL a_bMoved,
               Vorlen::TBOOL a_bDecaying, Vorlen::TFLOAT a_fDeltaTime);
  void LowerCeiling(PitchPlan& a_rPlan, Vorlen::TFLOAT a_fDeltaTime);
  void UpdateDistance(Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TVector4 PlaceCamera(const Vorlen::TVector4& a_rCamera, Vorlen::TFLOAT a_fDeltaTime);
  void UpdateCloseness(const Vorlen::TVector4& a_rTarget, const Vorlen::TVector4& a_rEye, Vorlen::TFLOAT a_fDeltaTime);
  void ApplyTargetOpacity(Vorlen::TFLOAT a_fOpacity) const;
  // Runs one update that snaps every approach, the stair camera kept out.
  void SnapUpdate();

  Vorlen::TUINT32 m_uiTerrainCollisionFlags;
  Vorlen::TVector2 m_vRotateInput;
  Vorlen::TFLOAT m_fYawSpeed;
  Vorlen::TBOOL m_bYawActive;
  Vorlen::TBOOL m_bPitchActive;
  Vorlen::TVector4 m_vLastTargetPosition;
  Vorlen::TVector4 m_vEyePosition;
  Vorlen::TVector4 m_vPivot;
  Vorlen::TVector4 m_vLookPoint;
  Vorlen::TVector4 m_vTargetPositionOverride;
  Vorlen::TVector4 m_vTargetDirectionOverride;
  Vorlen::TFLOAT m_fCurrentDistance;
  Vorlen::TFLOAT m_fAllowedDistance;
  Vorlen::TFLOAT m_fDesiredDistance;
  Vorlen::TFLOAT m_fDistanceOutRate;
  Vorlen::TFLOAT m_fHeightOffset;
  Vorlen::TFLOAT m_fPitch;
  Vorlen::TFLOAT m_fYawDelta;
  Vorlen::TFLOAT m_fPitchTarget;
  Vorlen::TFLOAT m_fDefaultPitch;
  Vorlen::TFLOAT m_fMaxPitchDefault;
  Vorlen::TFLOAT m_fMaxPitch;
  Vorlen::TFLOAT m_fMinPitch;
  Vorlen::TFLOAT m_fTargetOpacity;
  Vorlen::TBOOL m_bBarnStairEnabled;
  Vorlen::TBOOL m_bBarnStairSuspended;
  ABarnStairCamera* m_pBarnStairCamera;
  Vorlen::TFLOAT m_fProbeRadius;
  Vorlen::TFLOAT m_fSmallProbeRadius;
  Vorlen::TBOOL m_bForcePitchCheck;
  Vorlen::TFLOAT m_fIdleTime;
  Vorlen::TBOOL m_bYawLimitEnabled;
  Vorlen::TFLOAT m_fYawLimitMin;
  Vorlen::TFLOAT m_fYawLimitMax;
  Vorlen::TBOOL m_bBlockedByUnits;
  Vorlen::TBOOL m_bAnalogRotateEnabled;
  Vorlen::TBOOL m_bFollowSuspended = TFALSE;
};
