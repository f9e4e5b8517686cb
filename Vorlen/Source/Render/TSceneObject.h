// What the game places in the world: an instance of a managed model with a
// transform, fade distances, an opacity and a shade coefficient. Each frame
// it culls its bounding sphere against the view, chooses the level of detail
// from the camera's distance and field of view, and draws its instance in
// its own space.
#pragma once

#include "Core/Types.h"
#include "Math/TSphere.h"
#include "Math/TVector2.h"
#include "Math/TVector3.h"
#include "Render/TTransformObject.h"

namespace Vorlen {

class TManagedModel;
class TModelInstance;
class TSkeletonInstance;

class TSceneObject
{
public:
  enum Flags : TUINT8
  {
    Flags_SkeletonUpdate = 0x1,
    Flags_DistanceCulling = 0x2,
    Flags_Opacity = 0x4,
    Flags_HasInstance = 0x8,
  };

  // The distance bands of Render, in world units from the camera.
  static constexpr TFLOAT BAND1_START = 17.0f;
  static constexpr TFLOAT BAND2_START = 19.5f;
  static constexpr TFLOAT BAND_END = 23.0f;

  TSceneObject();
  // Runs DestroyModelInstance.
  ~TSceneObject();
  TSceneObject(const TSceneObject&) = delete;
  // Copies every member but the instance, which stays the object's own (so
  // does its flag 8).
  TSceneObject& operator=(const TSceneObject& a_rOther);

  // Instances the managed model's model and resets the fade distances.
  void Create(TManagedModel* a_pModelRef);
  void Update(TFLOAT a_fDeltaTime);
  // Draws the instance when it passes the opacity and distance culling; d
  // is the camera's distance to a_rPosition. False when nothing is drawn.
  TBOOL Render(TUINT32 a_uiClipFlags, const TVector3& a_rPosition);
  // Culls the level-0 sphere against the view frustum, then Render.
  TBOOL RenderIfVisible();
  TBOOL ShouldAnimateThisFrame();
  void DestroyModelInstance();
  void Delete();

  TSkeletonInstance* GetSkeletonInstance() const;
  TManagedModel* GetModelRef() const { return m_pModelRef; }
  TModelInstance* GetInstance() const { return m_pInstance; }
  TTransformObject& GetTransform() { return m_oTransform; }
  const TTransformObject& GetTransform() const { return m_oTransform; }
  // x: fade start, y: fade end.
  TVector2& GetFadeDistances() { return m_vFadeDistances; }
  // x: 1 / (fade end - fade start), y: opacity.
  TVector2& GetFadeParams() { return m_vFadeParams; }
  TFLOAT GetShadeCoeff() const { return m_fShadeCoeff; }
  void SetShadeCoeff(TFLOAT a_fShadeCoeff) { m_fShadeCoeff = a_fShadeCoeff; }
  TUINT8 GetFlags() const { return m_uiFlags; }
  void SetFlags(TUINT8 a_uiFlags) { m_uiFlags = a_uiFlags; }
  const TUINT8* GetBytes() const { return m_aBytes; }

  void EnableSkeletonUpdate() { m_uiFlags |= Flags_SkeletonUpdate; }
  void DisableSkeletonUpdate() { m_uiFlags &= TUINT8(~Flags_SkeletonUpdate); }
  TBOOL IsSkeletonUpdateEnabled() const { return (m_uiFlags & Flags_SkeletonUpdate) != 0; }
  void EnableDistanceCulling() { m_uiFlags |= Flags_DistanceCulling; }
  void DisableDistanceCulling() { m_uiFlags &= TUINT8(~Flags_DistanceCulling); }
  void EnableOpacity() { m_uiFlags |= Flags_Opacity; }
  void DisableOpacity() { m_uiFlags &= TUINT8(~Flags_Opacity); }

  // Distance culling of all scene objects.
  static TBOOL ms_bDistanceCulling;

private:
  // The model's level-0 sphere, scaled and carried into the world by the
  // transform; false without a model.
  TBOOL GetWorldSphere(TSphere& a_rSphere) const;

  TManagedModel* m_pModelRef;
  TModelInstance* m_pInstance;
  TTransformObject m_oTransform;
  TUINT8 m_aBytes[8];
  TVector2 m_vFadeDistances;
  TVector2 m_vFadeParams;
  TFLOAT m_fShadeCoeff;
  TUINT8 m_uiFlags;
};

}  // namespace Vorlen
