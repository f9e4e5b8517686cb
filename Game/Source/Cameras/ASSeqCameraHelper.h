// The camera actor of a scripted sequence: an animated camera model is
// loaded for the sequence, its track plays camera animations on it, and
// every frame the camera sits on a bone of that model (or, in the look-at
// mode, at the bone looking at a second one). Named commands set the field
// of view at once or as a timed ramp, the terrain section drawn and the near
// plane. While current it takes every input and command. The sequence
// reaches it through its actor (GetActor): the two bases' per-frame updates
// differ in their results, so the actor is a member that forwards.
#pragma once

#include "Cameras/ACameraHelper.h"
#include "FSM/ASSeqActorInterface.h"
#include "Vorlen/TGenericListener.h"
#include "Vorlen/TPString8.h"

class AModelInstance;

namespace Vorlen {
class TAnimation;
class TSkeletonInstance;
}  // namespace Vorlen

class ASSeqCameraHelper : public ACameraHelper
{
  TDECLARE_CLASS(ASSeqCameraHelper, ACameraHelper)

public:
  // What the sequence's player drives.
  class Actor : public ASSeqActorInterface
  {
  public:
    explicit Actor(ASSeqCameraHelper& a_rHelper) : m_rHelper(a_rHelper) {}
    void Update(Vorlen::TFLOAT) override {}
    Vorlen::TBOOL StartCommand(Vorlen::TINT32 a_eType, const ASSeqCommand* a_pCommand) override { return m_rHelper.StartCommand(a_eType, a_pCommand); }
    Vorlen::TBOOL SetSequence(Vorlen::TBOOL a_bAttach, ASSeq* a_pSequence, Vorlen::TINT32) override { return m_rHelper.SetActive(a_bAttach, a_pSequence); }
    Vorlen::TBOOL UpdateCommand(Vorlen::TINT32, const ASSeqCommand* a_pCommand, Vorlen::TFLOAT a_fDeltaTime) override
    {
      return m_rHelper.UpdateActor(a_pCommand, a_fDeltaTime);
    }
    void StopCommand() override { m_rHelper.StopAnimation(); }

  private:
    friend class ASSeqCameraHelper;
    ASSeqCameraHelper& m_rHelper;
  };

  static constexpr Vorlen::TFLOAT NEAR_PLANE = 0.5f;
  static constexpr Vorlen::TFLOAT NO_RAMP = -1.0f;
  // The smallest near plane "SetNearClip" sets.
  static constexpr Vorlen::TFLOAT MIN_NEAR_PLANE = 0.01f;
  static constexpr Vorlen::TINT32 NAME_SIZE = 64;

  ASSeqCameraHelper();
  ~ASSeqCameraHelper() override;

  // The field-of-view ramp while active.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent*) override { return TTRUE; }
  Vorlen::TBOOL ProcessCommand(AInputCommand, const Vorlen::TInputInterface::InputEvent*) override { return TTRUE; }
  void OnAttach() override {}
  void OnRelease() override {}
  void OnStart() override {}
  // Unloads the camera model; the section choice and the ramp end.
  void OnDetach() override;

  // The actor's side.
  Actor& GetActor() { return m_oActor; }
  // Position (0), animation (4) and named commands (12); false while a
  // camera animation plays.
  Vorlen::TBOOL StartCommand(Vorlen::TINT32 a_eType, const ASSeqCommand* a_pCommand);
  // On: saves the field of view and the near plane (0.5 from now on) and
  // hands the terrain the section choice; off: gives them back. False
  // without a camera model, or when already so.
  Vorlen::TBOOL SetActive(Vorlen::TBOOL a_bOn, ASSeq* a_pSequence);
  // False without a model and while the animation plays.
  Vorlen::TBOOL UpdateActor(const ASSeqCommand* a_pCommand, Vorlen::TFLOAT a_fDeltaTime);
  void StopAnimation();
  Vorlen::TBOOL IsActive() const { return m_oActor.m_bAttached; }
  Vorlen::TBOOL IsIdle() const { return m_oActor.m_eState == ASSeqActorInterface::STATE_IDLE; }

  // The camera model for the sequence, placed at the position.
  void LoadCameraModel(const Vorlen::TPString8& a_rPath, ASSeq* a_pSequence, const Vorlen::TVector4& a_rPosition);
  // Look at the second bone of "bindCamera" instead of taking the bone's
  // matrix.
  void SetLookAtMode(Vorlen::TBOOL a_bOn) { m_bLookAtMode = a_bOn; }
  Vorlen::TBOOL IsLookAtMode() const { return m_bLookAtMode; }

  AModelInstance* GetCameraModel() const { return m_pCameraModel; }
  Vorlen::TSkeletonInstance* GetCameraSkeleton() const { return m_pCameraSkeleton; }
  Vorlen::TAnimation* GetAnimation() const { return m_pAnimation; }
  Vorlen::TINT32 GetCameraBone() const { return m_iCameraBone; }
  Vorlen::TINT32 GetTargetBone() const { return m_iTargetBone; }
  Vorlen::TFLOAT GetTargetFOV() const { return m_fTargetFOV; }
  static const char* GetTerrainSectionName() { return ms_szTerrainSectionName; }
  // The terrain's current section while a sequence films: the chosen one,
  // -1 without a choice.
  static Vorlen::TINT32 GetSequenceSection();

private:
  // The model's animation advances with the renderer's animation update.
  static Vorlen::TBOOL OnAnimationUpdateStart(void* a_pHelper, void*, void*);
  void HandleNamedCommand(const ASSeqCommand& a_rCommand);
  // The camera on the bone (and, in the look-at mode, facing the target).
  void PlaceOnBone();
  // False while the animation still plays.
  Vorlen::TBOOL StepAnimation(const ASSeqCommand* a_pCommand, Vorlen::TFLOAT a_fDeltaTime);
  void DestroyCameraModel();

  Actor m_oActor;
  AModelInstance* m_pCameraModel;
  Vorlen::TSkeletonInstance* m_pCameraSkeleton;
  Vorlen::TAnimation* m_pAnimation;
  Vorlen::TINT32 m_iCameraBone;
  Vorlen::TINT32 m_iTargetBone;
  Vorlen::TGenericListener m_oAnimationListener;
  Vorlen::TPString8 m_oModelName;
  Vorlen::TFLOAT m_fSavedFOV;
  Vorlen::TFLOAT m_fCurrentFOV;
  Vorlen::TFLOAT m_fTargetFOV;
  Vorlen::TFLOAT m_fFOVRate;
  Vorlen::TFLOAT m_fSavedNearPlane;
  Vorlen::TBOOL m_bLookAtMode;

  // The section chosen by "SetTerrain": a copy of the sequence's text (the
  // sequence may be unloaded while the choice holds); null when none.
  static const char* ms_szTerrainSectionName;
  static char ms_szTerrainSection[NAME_SIZE];
};
