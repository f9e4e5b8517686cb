// An authored camera animation: a small animated model whose skeleton
// carries a camera bone plays one of its sequences, and every frame the
// camera stands at that bone looking along the bone's -Z axis. While current
// it takes every input event and command.
#pragma once

#include "Cameras/ACameraHelper.h"
#include "Math/TMatrix44.h"
#include "Vorlen/TGenericListener.h"

class AAnimatableObject;
class AModelInstance;

namespace Vorlen {
class TAnimation;
class TSceneObject;
class TSkeletonInstance;
}  // namespace Vorlen

class ABoneAttachCameraHelper : public ACameraHelper
{
  TDECLARE_CLASS(ABoneAttachCameraHelper, ACameraHelper)

public:
  ABoneAttachCameraHelper() = default;
  ~ABoneAttachCameraHelper() override;

  // Places the camera at the bone; nothing before Setup.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent*) override { return TTRUE; }
  Vorlen::TBOOL ProcessCommand(AInputCommand, const Vorlen::TInputInterface::InputEvent*) override { return TTRUE; }
  void OnAttach() override {}
  // The owned animatable object, if any, goes to its manager.
  void OnRelease() override;
  void OnStart() override {}
  // Unloads the model.
  void OnDetach() override;

  // Loads and instantiates the model and finds the bone; the skeleton then
  // advances with the renderer's animation update. A missing model,
  // instance or bone asserts and leaves the helper unloaded.
  void Setup(const Vorlen::TPString8& a_rModelName, const char* a_szBoneName);
  // A sequence of the model's skeleton; an unknown one asserts and plays
  // nothing.
  void PlayAnimation(const char* a_szSequenceName);
  void SetAnimationSpeed(Vorlen::TFLOAT a_fSpeed);
  // Stops the bone's animation; the model stays loaded until OnDetach.
  void Stop();

  Vorlen::TBOOL IsLoaded() const { return m_pModelInstance != TNULL; }
  Vorlen::TINT32 GetBoneId() const { return m_iBoneId; }
  Vorlen::TAnimation* GetAnimation() const { return m_pAnimation; }
  const Vorlen::TMatrix44& GetBoneMatrix() const { return m_oBoneMatrix; }
  Vorlen::TSkeletonInstance* GetSkeletonInstance() const { return m_pSkeletonInstance; }

private:
  // The renderer's animation update starts: the skeleton moves on by the
  // scheduler's delta time.
  static Vorlen::TBOOL OnAnimationUpdateStart(void* a_pHelper, void*, void*);
  // Destroys the instance and unloads its model.
  void UnloadModel();

  Vorlen::TAnimation* m_pAnimation = TNULL;
  AModelInstance* m_pModelInstance = TNULL;
  Vorlen::TSceneObject* m_pSceneObject = TNULL;
  Vorlen::TSkeletonInstance* m_pSkeletonInstance = TNULL;
  Vorlen::TINT32 m_iBoneId = -1;
  Vorlen::TMatrix44 m_oBoneMatrix;
  Vorlen::TGenericListener m_oAnimationListener;
  AAnimatableObject* m_pAnimatableObject = TNULL;
};
