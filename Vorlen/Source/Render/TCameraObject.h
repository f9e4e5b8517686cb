// The camera of a render context: where it stands (a transform), its clip
// distances, field of view, projection mode and projection centre. Render
// turns these into the current context's projection and view matrices.
#pragma once

#include "Core/Types.h"
#include "Render/TTransformObject.h"

namespace Vorlen {

class TCameraObject
{
public:
  enum MODE : TUINT32
  {
    MODE_PERSPECTIVE = 0,
    MODE_ORTHOGRAPHIC = 1,
  };

  // One degree and half a turn.
  static constexpr TFLOAT s_kMinFOV = 0.017453294f;
  static constexpr TFLOAT s_kMaxFOV = 3.1415927f;

  TCameraObject();

  // Each setter returns the previous value. The field of view is clamped to
  // [s_kMinFOV, s_kMaxFOV], the projection centre to [0, 1].
  TFLOAT SetFOV(TFLOAT a_fFOV);
  TFLOAT SetNear(TFLOAT a_fNear);
  TFLOAT SetFar(TFLOAT a_fFar);
  TFLOAT SetProjectionCentreX(TFLOAT a_fCentreX);
  TFLOAT SetProjectionCentreY(TFLOAT a_fCentreY);

  TFLOAT GetFOV() const { return m_fFOV; }
  TFLOAT GetNear() const { return m_fNear; }
  TFLOAT GetFar() const { return m_fFar; }
  TFLOAT GetProjectionCentreX() const { return m_fCentreX; }
  TFLOAT GetProjectionCentreY() const { return m_fCentreY; }
  TUINT32 GetMode() const { return m_eMode; }
  void SetMode(TUINT32 a_eMode) { m_eMode = a_eMode; }
  TBOOL IsEnabled() const { return m_bEnabled; }
  void Enable(TBOOL a_bEnable) { m_bEnabled = a_bEnable; }
  // Non-zero: the field of view spans the height, not the width.
  TUINT32 IsFOVVertical() const { return m_uiVerticalFOV; }
  void SetFOVVertical(TUINT32 a_uiVertical) { m_uiVerticalFOV = a_uiVertical; }

  TTransformObject& GetTransformObject() { return m_oTransform; }
  const TTransformObject& GetTransformObject() const { return m_oTransform; }

  // Projection parameters, camera mode and view matrices of the render
  // interface's current context; nothing while the camera is disabled.
  void Render();

private:
  TFLOAT m_fNear;
  TFLOAT m_fFar;
  TFLOAT m_fFOV;
  TUINT32 m_uiVerticalFOV;
  TUINT32 m_eMode;
  TFLOAT m_fCentreX;
  TFLOAT m_fCentreY;
  TTransformObject m_oTransform;
  TBOOL m_bEnabled;
};

}  // namespace Vorlen
