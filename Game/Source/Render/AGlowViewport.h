// The glow objects: light sources that shine a small projected cone into the
// world (lamps, lights carried by models). Each has a light id, its index in
// a fixed pool. Every frame the renderer's Update follows each object to its
// model's bone, recomputes its frustum and projection and registers its id
// with the current render context; code that draws a mesh asks for the ids
// of the glows that touch the mesh's bounding sphere.
#pragma once

#include "Math/TMatrix44.h"
#include "Math/TPlane.h"
#include "Math/TSphere.h"
#include "Render/TRenderContext.h"
#include "Vorlen/TSingleton.h"

namespace Vorlen {
class TSceneObject;
}

class AGlowViewport : public Vorlen::TSingleton<AGlowViewport>
{
public:
  typedef Vorlen::TUINT8 TLightID;

  // Light ids are 8-bit and 255 means none.
  static constexpr Vorlen::TINT32 MAX_NUM_GLOW_OBJECTS = (1 << 8 * sizeof(TLightID)) - 2;

  // Which axis of the bone a glow shines along.
  enum AXIS : Vorlen::TINT32
  {
    AXIS_NEGZ = -3,
    AXIS_NEGY = -2,
    AXIS_NEGX = -1,
    AXIS_X = 0,
    AXIS_Y = 1,
    AXIS_Z = 2,
  };

  class GlowObject
  {
  public:
    // Perspective, 45 degrees, near 0.1, far 30, looking along +z from the origin.
    GlowObject();

    // Stores the projection, computes the world-space frustum and the
    // projection-view matrix of the world-to-light matrix.
    void Setup(const Vorlen::TMatrix44& a_rWorldToLight, const Vorlen::TRenderContext::VIEWPORTPARAMS& a_rViewportParams,
               const Vorlen::TRenderContext::PROJECTIONPARAMS& a_rProjectionParams, Vorlen::TUINT32 a_uiProjectionType);

    Vorlen::TBOOL IsEnabled() const { return m_bEnabled; }
    Vorlen::TBOOL IsNightLight() const { return m_bNightLight; }
    void SetEnabled(Vorlen::TBOOL a_bEnabled) { m_bEnabled = a_bEnabled; }
    void SetNightLight(Vorlen::TBOOL a_bNightLight) { m_bNightLight = a_bNightLight; }
    void SetSceneObject(Vorlen::TSceneObject* a_pSceneObject) { m_pSceneObject = a_pSceneObject; }
    Vorlen::TSceneObject* GetSceneObject() const { return m_pSceneObject; }
    void SetBoneIndex(Vorlen::TINT32 a_iBone) { m_iBoneIndex = a_iBone; }
    Vorlen::TINT32 GetBoneIndex() const { return m_iBoneIndex; }
    void SetAxis(Vorlen::TINT32 a_iAxis) { m_iAxis = a_iAxis; }
    Vorlen::TINT32 GetAxis() const { return m_iAxis; }
    void SetOffsetMatrix(const Vorlen::TMatrix44& a_rMatrix) { m_oOffsetMatrix = a_rMatrix; }
    const Vorlen::TMatrix44& GetOffsetMatrix() const { return m_oOffsetMatrix; }

    const Vorlen::TMatrix44& GetProjectionViewMatrix() const { return m_oProjectionViewMatrix; }
    const Vorlen::TPlane* GetFrustumPlanes() const { return m_aFrustumPlanes; }
    const Vorlen::TRenderContext::VIEWPORTPARAMS& GetViewportParams() const { return m_oViewportParams; }
    const Vorlen::TRenderContext::PROJECTIONPARAMS& GetProjectionParams() const { return m_oProjectionParams; }
    Vorlen::TUINT32 GetProjectionType() const { return m_uiProjectionType; }
    TLightID GetLightID() const { return m_uiLightID; }
    GlowObject* GetNext() const { return m_pNext; }

  private:
    friend class AGlowViewport;

    Vorlen::TMatrix44 m_oProjectionViewMatrix;
    Vorlen::TRenderContext::VIEWPORTPARAMS m_oViewportParams;
    Vorlen::TRenderContext::PROJECTIONPARAMS m_oProjectionParams;
    // 1 orthographic, anything else perspective.
    Vorlen::TUINT32 m_uiProjectionType;
    Vorlen::TINT32 m_iBoneIndex;
    Vorlen::TSceneObject* m_pSceneObject;
    Vorlen::TINT32 m_iAxis;
    Vorlen::TPlane m_aFrustumPlanes[Vorlen::TRenderContext::NUM_FRUSTUM_PLANES];
    Vorlen::TBOOL m_bNightLight;
    Vorlen::TBOOL m_bEnabled;
    Vorlen::TMatrix44 m_oOffsetMatrix;
    GlowObject* m_pNext;
    TLightID m_uiLightID;
  };

  // A pool of a_iMaxNumGlowObjects, at most MAX_NUM_GLOW_OBJECTS.
  explicit AGlowViewport(Vorlen::TINT32 a_iMaxNumGlowObjects);
  ~AGlowViewport();
  AGlowViewport(const AGlowViewport&) = delete;
  AGlowViewport& operator=(const AGlowViewport&) = delete;

  // From the head of the free list to the head of the used list; null when
  // the pool is used up.
  GlowObject* CreateGlowObject();
  // Back to the head of the free list; null, and an object not in use, change nothing.
  void RemoveGlowObject(GlowObject* a_pGlowObject);
  GlowObject* GetFirstUsedObject() const { return m_pHeadUsedObject; }

  // The ids of at most four enabled glows of the used list, in its order,
  // whose frustum touches the sphere; night lights count only at night.
  void GetInfluencingLightIDs(const Vorlen::TSphere& a_rSphere, Vorlen::TLightIDList& a_rLightIDs) const;
  // Once a frame: the glows follow their bones and register with the
  // current render context.
  void Update();

  Vorlen::TINT32 GetNumGlowObjects() const { return m_iNumGlowObjects; }

private:
  Vorlen::TINT32 m_iNumGlowObjects;
  GlowObject* m_pGlowObjects;
  GlowObject* m_pHeadUsedObject;
  GlowObject* m_pHeadFreeObject;
};
