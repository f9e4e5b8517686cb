// What the world asks of the cameras: the current camera's view, whether the
// player's follow camera is the one in use, and the follow and chase camera
// helpers' targets and limits. Get never returns null: until the game system
// sets the camera manager, a silent service answers (no camera).
#pragma once

#include "Core/Types.h"
#include "Input/TInputInterface.h"
#include "Math/TMatrix44.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"
#include "Vorlen/TGenericEmitter.h"

class ACameraHelper;
class AUnit;
enum AInputCommand : Vorlen::TINT32;

class ACameraService
{
public:
  static ACameraService& Get() { return ms_pService ? *ms_pService : Silent(); }
  // Null: the silent service again.
  static void Set(ACameraService* a_pService) { ms_pService = a_pService; }

  // The world's vertical axis grows downward: up is -Y.
  static constexpr Vorlen::TVector4 WORLD_UP = Vorlen::TVector4(0.0f, -1.0f, 0.0f, 1.0f);
  static constexpr Vorlen::TVector4 INITIAL_LOOK_DIRECTION = Vorlen::TVector4(0.0f, 0.0f, 1.0f, 1.0f);

  virtual ~ACameraService();

  // The current camera's world transform (rows: right, the negated up,
  // forward, position); null without a camera.
  virtual const Vorlen::TMatrix44* GetCameraMatrix() const = 0;
  // Its viewing direction without the vertical part, normalised; +Z without
  // a camera.
  virtual Vorlen::TVector4 GetCameraFlatDirection() const = 0;
  // Within 1.6 horizontally (x and z) and 2.5 vertically of the current
  // camera; false without one.
  virtual Vorlen::TBOOL IsPointNearCamera(const Vorlen::TVector4& a_rPoint) const = 0;
  // The ray from the current camera through a point of the screen (in GUI
  // units); false without a camera or a renderer.
  virtual Vorlen::TBOOL GetScreenRay(const Vorlen::TVector2& a_rScreen, Vorlen::TVector4& a_rOrigin, Vorlen::TVector4& a_rDirection) const = 0;
  // The GUI mouse cursor's place on the screen, as GetScreenRay takes it;
  // false without a cursor or a renderer.
  virtual Vorlen::TBOOL GetCursorScreenPosition(Vorlen::TVector2& a_rScreen) const = 0;
  // False when a sphere at the point lies wholly outside one of the main
  // view's world planes; true without a main view.
  virtual Vorlen::TBOOL IsInMainView(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fRadius) const = 0;
  // The point projects onto the main view's screen from in front of the
  // current camera; false without a camera.
  virtual Vorlen::TBOOL IsOnScreen(const Vorlen::TVector4& a_rPoint) const { return TFALSE; }
  // The point lies in the current camera's view cone (its field of view)
  // within the distance; false without a camera.
  virtual Vorlen::TBOOL IsPointInView(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fMaxDistance) const { return TFALSE; }
  // Thrown once a frame after the world's animation update; null without a
  // renderer.
  virtual Vorlen::TGenericEmitter* GetAnimationUpdateEndEmitter() = 0;
  // The cameras stop (or go on) following their helpers.
  virtual void SetCamerasActive(Vorlen::TBOOL a_bActive) = 0;

  // A helper moves the current camera.
  virtual Vorlen::TBOOL HasCameraHelper() const = 0;
  // The helper moving the current camera is camera 0's split-screen helper
  // of that kind (1: the chase helper).
  virtual Vorlen::TBOOL IsSplitscreenHelperCurrent(Vorlen::TUINT32 a_uiIndex) const = 0;
  // Seconds since the chase helper took camera input while it is current;
  // 1000 otherwise.
  virtual Vorlen::TFLOAT GetCameraInputTime() const = 0;
  // The current helper takes the command; false without one.
  virtual Vorlen::TBOOL ProcessCameraCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent) = 0;
  virtual void DetachCameraHelpers() = 0;
  // The manager's own helpers that the world switches to.
  enum SharedHelper : Vorlen::TINT32
  {
    HELPER_FOLLOW,
    HELPER_CONVERSATION,
  };
  // The shared helper of the kind moves the current camera.
  virtual void UseCameraHelper(SharedHelper a_eHelper) {}
  // Camera 0's split-screen helper of that kind becomes the current one and
  // follows the unit.
  virtual void FollowWithSplitscreenHelper(Vorlen::TUINT32 a_uiIndex, AUnit* a_pUnit) = 0;

  // The chase helper of camera 0. False (nothing done) without one.
  virtual Vorlen::TBOOL GetChaseHeightOffset(Vorlen::TFLOAT& a_rfOffset) const = 0;
  virtual void SetChaseYawLimits(Vorlen::TBOOL a_bOn, Vorlen::TFLOAT a_fMin, Vorlen::TFLOAT a_fMax) = 0;
  // Re-aims the chase camera: it looks from the camera point at the target
  // point; unless kept, the camera itself stays as it was.
  virtual void AimChase(const Vorlen::TVector4& a_rCamera, const Vorlen::TVector4& a_rTarget, Vorlen::TBOOL a_bKeepCamera) = 0;

  // The bike ride: the bike camera follows the rider, blended into over the
  // time when it is above 0; the chase helper follows the unit on foot from
  // the current camera (at once for a time of 0), set again behind it when
  // asked; the bike camera blends toward the chase helper's distance.
  virtual void FollowRider(AUnit* a_pRider, Vorlen::TFLOAT a_fTransition) = 0;
  virtual void FollowOnFoot(AUnit* a_pUnit, Vorlen::TFLOAT a_fTransition, Vorlen::TBOOL a_bPlaceBehind) = 0;
  virtual void BlendRiderCameraToChase(Vorlen::TFLOAT a_fTime) = 0;
  // The renderer's near plane (1 without a renderer).
  virtual Vorlen::TFLOAT GetNearPlane() const = 0;
  // The renderer's far distance (1000 without a renderer).
  virtual Vorlen::TFLOAT GetFarPlane() const = 0;
  virtual void SetNearPlane(Vorlen::TFLOAT a_fNear) = 0;

  // Aiming: a point of the world in GUI units (false when it is not in
  // front of the current camera, or without one), and the ray from the
  // current camera through a point given in GUI units (false without a
  // camera or a renderer).
  virtual Vorlen::TBOOL WorldToGUI(const Vorlen::TVector4& a_rPoint, Vorlen::TVector2& a_rOut) const { return TFALSE; }
  virtual Vorlen::TBOOL GetGUIScreenRay(const Vorlen::TVector2& a_rGUI, Vorlen::TVector4& a_rOrigin, Vorlen::TVector4& a_rDirection) const
  {
    return TFALSE;
  }
  // The current camera at the position, looking at the point.
  virtual void PlaceCamera(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rTarget) {}
  // The helper moving the current camera, or null; and a helper taken
  // back after the helpers were detached: the chase helper is re-aimed from
  // where the camera is and becomes camera 0's chase helper again, any
  // other is set as it was.
  virtual ACameraHelper* GetCurrentCameraHelper() const { return TNULL; }
  virtual void RestoreCameraHelper(ACameraHelper* a_pHelper) {}

private:
  static ACameraService& Silent();
  static ACameraService* ms_pService;
};
