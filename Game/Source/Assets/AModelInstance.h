// One placed copy of a model: an engine scene object with its transform and
// skeleton state, plus the game's render flags, draw scale, lighting values
// and an emitter of instance events. Reference counted: the model holds one
// reference for every instance it made, others hold their own through
// TObjectRef. Every use of the model's levels of detail first checks that
// the model loaded.
#pragma once

#include "Math/TMatrix44.h"
#include "Math/TQuaternion.h"
#include "Math/TVector4.h"
#include "Vorlen/TGenericEmitter.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TRefCounted.h"

class AModel;
namespace Vorlen {
class TModel;
class TModelInstance;
class TSceneObject;
class TSkeleton;
class TSkeletonInstance;
class TTexture;
class TTransformObject;
}

class AModelInstance : public Vorlen::TObject, public Vorlen::TRefCounted
{
  TDECLARE_CLASS(AModelInstance, Vorlen::TObject)

public:
  enum Flags : Vorlen::TUINT8
  {
    FLAG_VISIBLE = 0x01,
    FLAG_IN_VIEW = 0x02,
    FLAG_DRAW_WITH_DEFAULT_MATERIALS = 0x04,
    FLAG_USE_LIGHTS = 0x08,
    FLAG_SECOND_PASS = 0x10,
    FLAGS_LIGHTING_MODE = 0xE0,
  };

  // The value thrown (through a pointer to it) on the emitter.
  enum Event : Vorlen::TUINT32
  {
    EVENT_IN_VIEW_CHANGED = 0,
    EVENT_SHOWN = 2,
    EVENT_HIDDEN = 3,
  };

  static constexpr Vorlen::TUINT32 ALL_CLIP_PLANES = 63;
  static constexpr Vorlen::TFLOAT PARALLEL_EPSILON = 1.1920929e-7f;

  // Hidden, second pass, lights on, no model or scene object.
  AModelInstance();
  // An instance of a_pModel drawing a_pSceneObject (owned from now on).
  AModelInstance(AModel* a_pModel, Vorlen::TSceneObject* a_pSceneObject, Vorlen::TBOOL a_bVisible);
  ~AModelInstance() override;
  AModelInstance(const AModelInstance&) = delete;
  AModelInstance& operator=(const AModelInstance&) = delete;

  // Flags and visibility.
  void SetVisible(Vorlen::TBOOL a_bVisible);
  Vorlen::TBOOL IsVisible() const { return (m_uiFlags & FLAG_VISIBLE) != 0; }
  void SetInView(Vorlen::TBOOL a_bInView);
  Vorlen::TBOOL GetFlagBit1() const { return (m_uiFlags & FLAG_IN_VIEW) != 0; }
  Vorlen::TBOOL DrawWithDefaultMaterials() const { return (m_uiFlags & FLAG_DRAW_WITH_DEFAULT_MATERIALS) != 0; }
  void ClearFlag0x04() { m_uiFlags &= Vorlen::TUINT8(~FLAG_DRAW_WITH_DEFAULT_MATERIALS); }
  void SetUseLights(Vorlen::TBOOL a_bUseLights) { SetFlag(FLAG_USE_LIGHTS, a_bUseLights); }
  Vorlen::TBOOL UsesLights() const { return (m_uiFlags & FLAG_USE_LIGHTS) != 0; }
  void SetSecondPass(Vorlen::TBOOL a_bSecondPass) { SetFlag(FLAG_SECOND_PASS, a_bSecondPass); }
  Vorlen::TBOOL IsSecondPass() const { return (m_uiFlags & FLAG_SECOND_PASS) != 0; }
  // The flags become a_iValue | (flags & 0x1F): a_iValue is a lighting mode.
  void SetFlagBits(Vorlen::TINT32 a_iValue) { m_uiFlags = Vorlen::TUINT8(a_iValue | (m_uiFlags & 0x1F)); }
  Vorlen::TUINT8 GetFlags() const { return m_uiFlags; }
  Vorlen::TUINT32 GetClipFlags() const { return m_uiClipFlags; }
  void SetClipFlags(Vorlen::TUINT32 a_uiClipFlags) { m_uiClipFlags = a_uiClipFlags; }
  const Vorlen::TVector4& GetScale() const { return m_vScale; }
  void SetScale(const Vorlen::TVector4& a_rScale) { m_vScale = a_rScale; }

  AModel* GetModel() const { return m_pModel; }
  const Vorlen::TPString8& GetModelName() const;
  Vorlen::TSceneObject* GetSceneObject() const { return m_pSceneObject; }
  // A transform of no use when the instance has no scene object.
  Vorlen::TTransformObject& GetTransform();
  Vorlen::TSkeletonInstance* GetSkeletonInstance() const;
  Vorlen::TSkeleton* GetSkeleton() const;
  Vorlen::TGenericEmitter& GetEmitter() { return m_oEmitter; }
  // The engine model, when it loaded with at least one level of detail.
  Vorlen::TModel* GetLoadedModel() const;

  // Transform. The up axis is (0, -1, 0); the instance faces along its
  // negative Y axis.
  void SetTransform(const Vorlen::TMatrix44& a_rMatrix);
  void SetPosition(const Vorlen::TVector4& a_rPosition);
  void GetPosition(Vorlen::TVector4& a_rOut) const;
  void SetPositionAndDirection(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection);
  void SetPositionAndDirection(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection, Vorlen::TBOOL a_bUnused);
  void SetPositionAndDirectionWithFallback(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection,
                                           const Vorlen::TVector4& a_rFallback);
  void SetPositionAndDirectionKeepSide(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection);
  void SetDirection(const Vorlen::TVector4& a_rDirection);
  void SetDirectionWithFallback(const Vorlen::TVector4& a_rDirection, const Vorlen::TVector4& a_rFallback);
  void SetPositionAndRotation(const Vorlen::TVector4& a_rPosition, const Vorlen::TQuaternion& a_rRotation);
  // Pitch and roll in radians.
  void SetPositionDirectionPitchRoll(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fPitch,
                                     Vorlen::TFLOAT a_fRoll);
  // False only when the direction is exactly (-Y, 1) of the local matrix.
  Vorlen::TBOOL HasDirectionChanged(const Vorlen::TVector4& a_rDirection) const;
  void GetYAxis(Vorlen::TVector4& a_rOut) const;
  void GetLocalMatrix(Vorlen::TMatrix44& a_rOut) const;

  // Bones; -1 when the skeleton has no such bone (case ignored).
  Vorlen::TINT32 GetBoneID(const Vorlen::TPString8& a_rName) const;
  Vorlen::TINT32 FindBoneID(const Vorlen::TPString8& a_rName) const { return GetBoneID(a_rName); }
  const char* GetBoneName(Vorlen::TINT32 a_iBone) const;
  // The bone's current matrix, its translation scaled by the draw scale.
  void GetBoneLocalMatrix(Vorlen::TINT32 a_iBone, Vorlen::TMatrix44& a_rOut) const;
  void GetBoneWorldMatrix(Vorlen::TINT32 a_iBone, Vorlen::TMatrix44& a_rOut) const;

  // Opacity, materials and lighting.
  void SetOpacity(Vorlen::TFLOAT a_fAlpha);
  Vorlen::TFLOAT GetOpacity() const;
  void DisableOpacity();
  // Lighting mode 0x20, and the model's skin materials (shared by every
  // instance of it) without high-detail lighting.
  void DisableSkinHDLighting();
  // The model's skin materials (shared by every instance of it) with or
  // without high-detail lighting; the lighting mode stays.
  void SetSkinMaterialsHDLighting(Vorlen::TBOOL a_bOn);
  void SetSkinLightingTexture(const char* a_szTextureName, Vorlen::TINT32 a_iNumWords, const char* const* a_ppWords);
  void ChangeTexture(const char* a_szTextureName, const char* a_szMaterialName, const char* a_szLightingName);
  // With lighting mode 0: the shade and light values at the position.
  void UpdateLighting();
  Vorlen::TFLOAT GetShadeValue() const { return m_fShadeValue; }
  Vorlen::TFLOAT GetLightValue() const { return m_fLightValue; }
  // Lighting mode 0x20: the owner's fixed values.
  void SetLightingValues(Vorlen::TFLOAT a_fShade, Vorlen::TFLOAT a_fLight)
  {
    m_fShadeValue = a_fShade;
    m_fLightValue = a_fLight;
  }
  // The terrain section whose lighting spheres mode 0x80 looks up (-1: none).
  Vorlen::TINT32 GetSectionIndex() const { return m_iSectionIndex; }
  void SetSectionIndex(Vorlen::TINT32 a_iSection) { m_iSectionIndex = a_iSection; }

  static void RotateVectorByQuaternion(Vorlen::TVector4& a_rOut, const Vorlen::TQuaternion& a_rQuat, const Vorlen::TVector4& a_rVec);
  static void BuildDirectionMatrix(Vorlen::TMatrix44& a_rOut, const Vorlen::TVector4& a_rDirection, const Vorlen::TVector4& a_rUp);
  static void BuildDirectionMatrixWithFallback(Vorlen::TMatrix44& a_rOut, const Vorlen::TVector4& a_rDirection, const Vorlen::TVector4& a_rUp,
                                               const Vorlen::TVector4& a_rFallback);
  // The scene object's custom render method: lights, scales and draws the
  // instance's level of detail.
  static void RenderCallback(Vorlen::TModelInstance* a_pInstance, void* a_pUserData);

private:
  friend class AModel;

  void SetFlag(Vorlen::TUINT8 a_uiFlag, Vorlen::TBOOL a_bSet);
  void Throw(Event a_eEvent);
  // The matrix with its translation set, into the scene object.
  void SetMatrixWithTranslation(Vorlen::TMatrix44& a_rMatrix, const Vorlen::TVector4& a_rPosition);

  Vorlen::TVector4 m_vScale;
  AModel* m_pModel;
  Vorlen::TUINT32 m_uiClipFlags;
  Vorlen::TFLOAT m_fShadeValue;
  Vorlen::TFLOAT m_fLightValue;
  Vorlen::TSceneObject* m_pSceneObject;
  Vorlen::TGenericEmitter m_oEmitter;
  Vorlen::TUINT8 m_uiFlags;
  Vorlen::TINT32 m_iSectionIndex = -1;
};
