// The render context: everything a view is drawn with. The viewport rectangle
// and projection, the model-view and world-view matrices with the matrices
// and frustum planes derived from them (computed lazily under flag bits),
// fog, ambient colour, the lights of the object being drawn and clip flags.
// Abstract: the back end supplies Update, which sends the projection to the
// device.
#pragma once

#include "Core/Types.h"
#include "Math/TMatrix44.h"
#include "Math/TPlane.h"
#include "Math/TSphere.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"

namespace Vorlen {

class TRenderInterface;
class TSkeletonInstance;
class TCameraObject;

// The lights of the object being drawn: light ids, -1 for an empty entry.
class TLightIDList
{
public:
  static constexpr TINT32 MAX_NUM_LIGHTS = 4;

  TLightIDList() { Clear(); }

  void Clear()
  {
    for (TINT32 i = 0; i < MAX_NUM_LIGHTS; i++) m_aIDs[i] = -1;
  }

  // An index outside the list reads -1 and writes nowhere.
  TINT8 operator[](TINT32 a_iIndex) const;
  TINT8& operator[](TINT32 a_iIndex);

private:
  TINT8 m_aIDs[MAX_NUM_LIGHTS];
};

class TRenderContext
{
public:
  struct VIEWPORTPARAMS
  {
    TFLOAT fX;
    TFLOAT fY;
    TFLOAT fWidth;
    TFLOAT fHeight;
    TFLOAT fMinZ;
    TFLOAT fMaxZ;
  };

  struct PROJECTIONPARAMS
  {
    // The centre in viewport pixels, the focal lengths in pixels; a_fFOV is
    // the angle from the view axis to the top edge of the view.
    void SetFromFOV(TFLOAT a_fWidth, TFLOAT a_fHeight, TFLOAT a_fFOV, TFLOAT a_fNear, TFLOAT a_fFar);

    TVector2 m_Centre;
    TVector2 m_Proj;
    TFLOAT m_fNearClip;
    TFLOAT m_fFarClip;
  };

  enum FLAG : TUINT32
  {
    FLAG_DIRTY = 0x001,
    FLAG_FOG = 0x002,
    FLAG_HAS_MODELWORLDMATRIX = 0x004,
    FLAG_HAS_VIEWWORLDMATRIX = 0x008,
    FLAG_UNUSED_10 = 0x010,
    FLAG_UNUSED_20 = 0x020,
    FLAG_HAS_WORLDPLANES = 0x040,
    FLAG_UNUSED_80 = 0x080,
    FLAG_DIRTY_WORLDMODELMATRIX = 0x100,
    FLAG_DIRTY_VIEWMODELMATRIX = 0x200,
    FLAG_DISTANCEBAND_1 = 0x400,
    FLAG_DISTANCEBAND_2 = 0x800,
  };

  static constexpr TUINT32 NUM_FRUSTUM_PLANES = 6;
  static constexpr TUINT32 DEFAULT_CLIP_FLAGS = 0x3F;

  // The viewport takes the size of the renderer's current device mode, or
  // 640 x 480 when there is none (or no renderer).
  explicit TRenderContext(TRenderInterface* a_pRenderer);
  TRenderContext(const TRenderContext&) = default;
  TRenderContext& operator=(const TRenderContext&) = default;
  virtual ~TRenderContext();

  virtual void SetModelViewMatrix(const TMatrix44& a_rMatrix);
  virtual void SetWorldViewMatrix(const TMatrix44& a_rMatrix);
  virtual void Update() = 0;

  TRenderInterface* GetRenderer() const { return m_pRenderer; }

  // Flags
  TUINT32 GetFlags() const { return m_eFlags; }
  void SetFlag(TUINT32 a_uiFlags, TBOOL a_bSet);
  TBOOL IsDirty() const { return (m_eFlags & FLAG_DIRTY) != 0; }
  TBOOL IsFogEnabled() const { return (m_eFlags & FLAG_FOG) != 0; }
  void EnableFog(TBOOL a_bEnable) { SetFlag(FLAG_FOG, a_bEnable); }

  TUINT32 GetClipFlags() const { return m_eClipFlags; }
  // Returns the previous flags.
  TUINT32 SetClipFlags(TUINT32 a_uiFlags);
  TUINT32 GetGuardFlags() const { return m_eGuardFlags; }

  TUINT32 GetCameraMode() const { return m_eCameraMode; }
  void SetCameraMode(TUINT32 a_uiMode);

  // Viewport and projection
  const VIEWPORTPARAMS& GetViewportParameters() const { return m_oViewportParams; }
  void SetViewportParameters(const VIEWPORTPARAMS& a_rParams);
  const PROJECTIONPARAMS& GetProjectionParams() const { return m_oProjParams; }
  void SetProjectionParams(const PROJECTIONPARAMS& params);
  TFLOAT GetX() const { return m_oViewportParams.fX; }
  TFLOAT GetY() const { return m_oViewportParams.fY; }
  TFLOAT GetWidth() const { return m_oViewportParams.fWidth; }
  TFLOAT GetHeight() const { return m_oViewportParams.fHeight; }

  // Matrices; the derived ones are recomputed only when their bits say so.
  const TMatrix44& GetModelViewMatrix() const { return m_oModelViewMatrix; }
  const TMatrix44& GetWorldViewMatrix() const { return m_oWorldViewMatrix; }
  const TMatrix44& GetViewWorldMatrix();
  const TMatrix44& GetModelWorldMatrix();
  const TMatrix44& GetWorldModelMatrix();
  const TMatrix44& GetViewModelMatrix();

  // Planes
  const TPlane* GetFrustumPlanes() const { return m_aFrustumPlanes; }
  const TPlane* GetGuardPlanes() const { return m_aGuardPlanes; }
  const TPlane* GetWorldPlanes();
  // Copies the first a_iCount world planes (at most six).
  void GetWorldPlanes(TPlane* a_pPlanes, TINT32 a_iCount);

  // Fog and colours
  const TVector4& GetFogColor() const { return m_FogColour; }
  void SetFogColor(const TVector4& a_rColour) { m_FogColour = a_rColour; }
  void SetFogColor(TFLOAT a_fR, TFLOAT a_fG, TFLOAT a_fB) { m_FogColour.Set(a_fR, a_fG, a_fB, 0.0f); }
  TFLOAT GetFogDistanceStart() const { return m_fFogDistanceStart; }
  TFLOAT GetFogDistanceEnd() const { return m_fFogDistanceEnd; }
  void SetFogDistance(TFLOAT a_fStart, TFLOAT a_fEnd);
  const TVector4& GetAmbientColour() const { return m_AmbientColour; }
  void SetAmbientColour(const TVector4& a_rColour) { m_AmbientColour = a_rColour; }
  void SetAmbientColour(TFLOAT a_fR, TFLOAT a_fG, TFLOAT a_fB) { m_AmbientColour.Set(a_fR, a_fG, a_fB, 0.0f); }
  const TVector4& GetUnk16C() const { return m_Unk16C; }
  TVector4& GetUnk16C() { return m_Unk16C; }

  // Shading values
  TFLOAT GetAlphaBlend() const { return m_fAlphaBlend; }
  void SetAlphaBlend(TFLOAT a_fAlphaBlend) { m_fAlphaBlend = a_fAlphaBlend; }
  TFLOAT GetShadeCoeff() const { return m_fShadeCoeff; }
  void SetShadeCoeff(TFLOAT a_fShadeCoeff) { m_fShadeCoeff = a_fShadeCoeff; }
  TFLOAT GetUnk3AC() const { return m_fUnk3AC; }
  void SetUnk3AC(TFLOAT a_fValue) { m_fUnk3AC = a_fValue; }

  // Lights of the object being drawn
  const TLightIDList& GetLightIDs() const { return m_LightIDs; }
  // The first free entry takes the id; with all four taken it is dropped.
  void AddLight(TINT8 a_iLightID);
  void ClearLightIDs();
  void SetLightingBounds(const TSphere& a_rSphere);
  // Null when none is set.
  const TSphere* GetLightingBounds() const { return m_bHasLightingBounds ? &m_LightingBounds : TNULL; }

  // What is being drawn
  TCameraObject* GetCameraObject() const { return m_pCameraObject; }
  void SetCameraObject(TCameraObject* a_pCamera) { m_pCameraObject = a_pCamera; }
  TSkeletonInstance* GetSkeletonInstance() const { return m_pSkeletonInstance; }
  void SetSkeletonInstance(TSkeletonInstance* a_pInstance) { m_pSkeletonInstance = a_pInstance; }

  // Projections, frusta (left, right, top, bottom, near, far; normals point
  // out of the frustum) and sphere culling.
  static void ComputePerspectiveProjection(TMatrix44& a_rOutProjection, const VIEWPORTPARAMS& a_rViewportParams,
                                           const PROJECTIONPARAMS& a_rProjParams);
  static void ComputeOrthographicProjection(TMatrix44& a_rOutProjection, const VIEWPORTPARAMS& a_rViewportParams,
                                            const PROJECTIONPARAMS& a_rProjParams);
  static void ComputePerspectiveFrustum(TPlane (&a_rOutFrustum)[NUM_FRUSTUM_PLANES], const VIEWPORTPARAMS& a_rViewportParams,
                                        const PROJECTIONPARAMS& a_rProjParams);
  static void ComputeOrthographicFrustum(TPlane (&a_rOutFrustum)[NUM_FRUSTUM_PLANES], const VIEWPORTPARAMS& a_rViewportParams,
                                         const PROJECTIONPARAMS& a_rProjParams);
  // False when the sphere lies wholly outside one of the six planes.
  static TBOOL CullSphereToFrustumSimple(const TSphere& a_rSphere, const TPlane* a_pPlanes, TINT32 a_iNumPlanes);
  // -1 when the sphere is outside a tested plane; otherwise the clip flags
  // less the planes the sphere lies wholly inside.
  static TINT32 CullSphereToFrustum(const TSphere& a_rSphere, const TPlane* a_pPlanes, TINT32 a_iClipFlags, TINT32 a_iMask);

protected:
  void SetDirty(TBOOL a_bDirty) { SetFlag(FLAG_DIRTY, a_bDirty); }

  TRenderInterface* m_pRenderer;
  TUINT32 m_eFlags;
  TUINT32 m_eClipFlags;
  TUINT32 m_eGuardFlags;
  TUINT32 m_eCameraMode;
  VIEWPORTPARAMS m_oViewportParams;
  PROJECTIONPARAMS m_oProjParams;
  TSkeletonInstance* m_pSkeletonInstance;
  TMatrix44 m_oModelViewMatrix;
  TMatrix44 m_oWorldViewMatrix;
  TMatrix44 m_oModelWorldMatrix;
  TMatrix44 m_oViewWorldMatrix;
  TVector4 m_AmbientColour;
  TVector4 m_FogColour;
  TVector4 m_Unk16C;
  TFLOAT m_fFogDistanceStart;
  TFLOAT m_fFogDistanceEnd;
  TPlane m_aFrustumPlanes[NUM_FRUSTUM_PLANES];
  TPlane m_aWorldPlanes[NUM_FRUSTUM_PLANES];
  TPlane m_aGuardPlanes[NUM_FRUSTUM_PLANES];
  TMatrix44 m_oWorldModelMatrix;
  TMatrix44 m_oViewModelMatrix;
  TFLOAT m_fAlphaBlend;
  TFLOAT m_fUnk3AC;
  TFLOAT m_fShadeCoeff;
  TLightIDList m_LightIDs;
  TCameraObject* m_pCameraObject;
  TSphere m_LightingBounds;
  TBOOL m_bHasLightingBounds;
};

}  // namespace Vorlen
