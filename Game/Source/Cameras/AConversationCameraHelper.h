// The side-on two-shot of player 0 and the unit spoken to: on attach the
// shot side is chosen by terrain rays and the camera flies there along a
// camera spline; afterwards the spline only advances.
#pragma once

#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraHelperSpline.h"

class AInteractionSequence;

class AConversationCameraHelper : public ACameraHelper
{
  TDECLARE_CLASS(AConversationCameraHelper, ACameraHelper)

public:
  static Vorlen::TFLOAT ms_fSplineTangentScale;
  static Vorlen::TFLOAT ms_fSplineSpeed;

  AConversationCameraHelper() = default;
  ~AConversationCameraHelper() override;

  // Advances the spline.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  Vorlen::TBOOL ProcessCommand(AInputCommand, const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  // Chooses the shot for player 0 and starts the spline from the camera.
  void OnAttach() override;
  void OnRelease() override {}
  void OnStart() override {}

  // The first participant of the sequence's interaction that exists and is
  // not the player; null without one.
  static AUnit* FindPartner(const AInteractionSequence* a_pSequence, const AUnit* a_pPlayer);
  // Twice the maximum radius of a walk that opens the interaction, else 1.7.
  static Vorlen::TFLOAT GetShotFactor(const AInteractionSequence* a_pSequence);
  // The camera point of the shot 4 x factor from the pair's raised midpoint:
  // on the first side whose ray is free of terrain, else (both blocked, no
  // partner, or both on one spot) ahead of the player, its facing turned
  // about Y by 10 radians. The midpoint is written too.
  static Vorlen::TVector4 ChooseShot(AUnit* a_pPlayer, AUnit* a_pPartner, Vorlen::TFLOAT a_fFactor, Vorlen::TVector4& a_rMidpoint);

  const ACameraHelperSpline& GetSpline() const { return m_oSpline; }

private:
  ACameraHelperSpline m_oSpline;
  Vorlen::TRef<AUnitProxy> m_oPartner;
};
