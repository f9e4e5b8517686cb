/*
 * Turns the camera's stored settings into the projection and view state of the current render
 * context. The setters only store, so a change has no effect on the context until the next Render,
 * which must find both a renderer and a current context.
 */
#include "Render/TCameraObject.h"

#include <cmath>

#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"

namespace Vorlen {

namespace {

TFLOAT Clamp(TFLOAT a_fValue, TFLOAT a_fMin, TFLOAT a_fMax)
{
  TMath::Clip(a_fValue, a_fMin, a_fMax);
  return a_fValue;
}

}  // namespace

TCameraObject::TCameraObject()
    : m_fNear(1.0f),
      m_fFar(100.0f),
      m_fFOV(TMath::HALF_PI),
      m_uiVerticalFOV(0),
      m_eMode(MODE_PERSPECTIVE),
      m_fCentreX(0.5f),
      m_fCentreY(0.5f),
      m_bEnabled(TTRUE)
{
}

TFLOAT TCameraObject::SetFOV(TFLOAT a_fFOV)
{
  TFLOAT fOld = m_fFOV;
  m_fFOV = Clamp(a_fFOV, s_kMinFOV, s_kMaxFOV);
  return fOld;
}

TFLOAT TCameraObject::SetNear(TFLOAT a_fNear)
{
  TFLOAT fOld = m_fNear;
  m_fNear = a_fNear;
  return fOld;
}

TFLOAT TCameraObject::SetFar(TFLOAT a_fFar)
{
  TFLOAT fOld = m_fFar;
  m_fFar = a_fFar;
  return fOld;
}

TFLOAT TCameraObject::SetProjectionCentreX(TFLOAT a_fCentreX)
{
  TFLOAT fOld = m_fCentreX;
  m_fCentreX = Clamp(a_fCentreX, 0.0f, 1.0f);
  return fOld;
}

TFLOAT TCameraObject::SetProjectionCentreY(TFLOAT a_fCentreY)
{
  TFLOAT fOld = m_fCentreY;
  m_fCentreY = Clamp(a_fCentreY, 0.0f, 1.0f);
  return fOld;
}

void TCameraObject::Render()
{
  if (!m_bEnabled) return;
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TRenderContext* pContext = pRenderer ? pRenderer->GetCurrentContext() : TNULL;
  if (!pContext) return;

  // Starting from the context's own parameters keeps the fields that are not set below.
  TRenderContext::PROJECTIONPARAMS oParams = pContext->GetProjectionParams();
  const TFLOAT fWidth = pContext->GetWidth();
  const TFLOAT fHeight = pContext->GetHeight();
  oParams.m_Centre.x = fWidth * m_fCentreX;
  oParams.m_Centre.y = fHeight * m_fCentreY;

  const TBOOL bPerspective = m_eMode == MODE_PERSPECTIVE;
  const TFLOAT fTanHalfFOV = std::tan(m_fFOV * 0.5f);
  if (m_uiVerticalFOV != 0)
  {
    // Half the height over the tangent of half the angle is the focal length in pixels: a height
    // of 600 at 90 degrees gives 300 / 1 = 300.
    const TFLOAT fFocal = (fHeight * 0.5f) / fTanHalfFOV;
    oParams.m_Proj.x = fFocal;
    oParams.m_Proj.y = fFocal;
    if (bPerspective) oParams.m_Proj.x /= pRenderer->GetPixelAspectRatio();
  }
  else
  {
    TFLOAT fReference = fWidth;
    if (bPerspective)
    {
      // A width beyond 4:3 does not enlarge the image but shows more at the sides. At 1920 by 1080
      // the reference is 1440, so 90 degrees give a focal length of 720 instead of 960.
      const TFLOAT fLimit = fHeight * 1.3333334f;
      if (fReference > fLimit) fReference = fLimit;
    }
    const TFLOAT fFocal = (fReference * 0.5f) / fTanHalfFOV;
    oParams.m_Proj.x = fFocal;
    oParams.m_Proj.y = fFocal;
    if (bPerspective) oParams.m_Proj.y *= pRenderer->GetPixelAspectRatio();
  }
  oParams.m_fNearClip = m_fNear;
  oParams.m_fFarClip = m_fFar;

  pContext->SetProjectionParams(oParams);
  // SetMode takes any number; for an unknown one the context keeps the mode it had.
  if (m_eMode == MODE_PERSPECTIVE || m_eMode == MODE_ORTHOGRAPHIC) pContext->SetCameraMode(m_eMode);

  TMatrix44 oLocal;
  m_oTransform.GetLocalMatrixImp(oLocal);
  TMatrix44 oView;
  // The view is the inverse of the camera's placement, taking world points into camera space. It
  // also serves as the model-view matrix, which stands for a model without a transform of its own.
  oView.InvertOrthogonal(oLocal);
  pContext->SetWorldViewMatrix(oView);
  pContext->SetModelViewMatrix(oView);
  pContext->Update();
}

}  // namespace Vorlen
