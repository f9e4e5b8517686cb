// The camera of the barn's staircases: while the player climbs them it rides
// along a fixed path (one per staircase), staying at the path point nearest
// the player and looking at the player, blending in from the chase camera
// and back out to it. The player's control input is off while it rides.
#pragma once

#include "Cameras/ACameraSplinePath.h"
#include "Math/TVector4.h"

class AUnit;

class ABarnStairCamera
{
public:
  static constexpr Vorlen::TINT32 kNumSegments = 13;

  ABarnStairCamera();
  virtual ~ABarnStairCamera() = default;

  // Enabling builds both paths and starts idle; any change hands control
  // back.
  void SetEnabled(Vorlen::TBOOL a_bEnabled);
  // Follows the unit (the player); true.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime, AUnit* a_pUnit);
  Vorlen::TBOOL IsControlling() const { return m_bControlling; }

  Vorlen::TBOOL IsEnabled() const { return m_bEnabled; }
  Vorlen::TBOOL IsBlendingIn() const { return m_bBlendingIn; }
  Vorlen::TBOOL IsBlendingOut() const { return m_bBlendingOut; }
  Vorlen::TFLOAT GetBlendTime() const { return m_fBlendTime; }
  Vorlen::TFLOAT GetPathPosition() const { return m_fPathPosition; }
  const ACameraSplinePath& GetPathRight() const { return m_oPathRight; }
  const ACameraSplinePath& GetPathLeft() const { return m_oPathLeft; }
  // Off the stairs wherever the path lies: between the staircases, or with
  // no path fraction near.
  static Vorlen::TBOOL IsOffStairs(const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fFraction);

private:
  void BuildPaths();
  void HandBack();
  void TryEnter(const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fFraction, AUnit* a_pUnit);
  void Ride(const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fFraction, Vorlen::TFLOAT a_fDeltaTime);
  void BlendOutStep(Vorlen::TFLOAT a_fDeltaTime, AUnit* a_pUnit);
  // The current camera at the place, looking along the direction; that
  // becomes the last placement.
  void Place(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection);
  static void SetPlayerInput(AUnit* a_pUnit, Vorlen::TBOOL a_bEnabled);

  ACameraSplinePath m_oPathRight;
  ACameraSplinePath m_oPathLeft;
  ACameraSplinePath* m_pCurrentPath;
  Vorlen::TBOOL m_bEnabled;
  Vorlen::TFLOAT m_fPathPosition;
  Vorlen::TBOOL m_bControlling;
  Vorlen::TFLOAT m_fPathNudge;
  Vorlen::TVector4 m_vBlendStartPosition;
  Vorlen::TVector4 m_vBlendStartDirection;
  Vorlen::TVector4 m_vLastPosition;
  Vorlen::TVector4 m_vLastDirection;
  Vorlen::TBOOL m_bBlendingIn;
  Vorlen::TBOOL m_bBlendingOut;
  Vorlen::TFLOAT m_fBlendTime;
};
