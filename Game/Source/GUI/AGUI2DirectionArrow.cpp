/*
 * Draws a 3D arrow in a small viewport of its own, pointing towards a target as seen from the
 * current camera. Create sets up the viewport, the model and a fixed camera once.
 * SetDirectionFromPositions stores a direction relative to the game camera, and the arrow turns
 * only when the next Tick applies it to the model.
 */
#include "GUI/AGUI2DirectionArrow.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Math/TVector3.h"
#include "Render/TCameraObject.h"
#include "Vorlen/TPString8.h"

using namespace Vorlen;

AGUI2DirectionArrow::AGUI2DirectionArrow() : m_vDirection(0.0f, 0.0f, 1.0f, 0.0f) {}

AGUI2DirectionArrow::~AGUI2DirectionArrow()
{
  m_oRenderer.DestroyAllModels();
  m_oRenderer.RemoveSelf();
}

void AGUI2DirectionArrow::Create(TFLOAT a_fWidth, TFLOAT a_fHeight)
{
  m_oRenderer.CreateViewport(a_fWidth, a_fHeight, TFALSE, TTRUE);
  SetDimensions(a_fWidth, a_fHeight);
  AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton();
  AAnimatableObjectType* pType = pManager ? pManager->FindAnimatableObjectType(TPString8("car_arrow_green")) : TNULL;
  // A missing manager or type ends up as a null arrow: the viewport and its camera are still set
  // up, and Tick then finds no model and returns.
  if (AAnimatableObject* pArrow = pType ? pManager->CreateAnimatableObject(pType, TNULL, 0) : TNULL)
  {
    pArrow->SetVisible(TFALSE, TTRUE);
    if (AModelInstance* pInstance = pArrow->GetModelInstance().Get()) pInstance->SetOpacity(1.0f);
    m_oRenderer.AddModel(pArrow, TNULL, TNULL);
  }
  AddChildTail(m_oRenderer);
  m_oRenderer.UpdateViewport();
  if (TCameraObject* pCamera = m_oRenderer.GetCameraObject()) pCamera->SetFOV(1.0471976f);
  const TVector4 vPosition(0.0f, -0.5f, -1.0f, 1.0f);
  // The negated position points from the camera back to the origin.
  TVector4 vLook(-vPosition.x, -vPosition.y, -vPosition.z, 0.0f);
  vLook.Normalise();
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.LookAtDirection(vLook, TVector4(0.0f, -1.0f, 0.0f, 0.0f));
  oMatrix.SetTranslation(vPosition);
  m_oRenderer.SetCameraMatrix(oMatrix);
}

void AGUI2DirectionArrow::DirectionFromPositions(const TVector4& a_rFrom, const TVector4& a_rTo, const TVector4& a_rCameraDirection, TVector4& a_rOut)
{
  // Heights are dropped on both vectors, so only the heading counts.
  TVector4 vTarget(a_rTo.x - a_rFrom.x, 0.0f, a_rTo.z - a_rFrom.z, 0.0f);
  TVector4 vCamera(a_rCameraDirection.x, 0.0f, a_rCameraDirection.z, 0.0f);
  // A target on the spot or a camera looking straight down has no angle:
  // straight ahead.
  if (vTarget.MagnitudeSqXZ() == 0.0f || vCamera.MagnitudeSqXZ() == 0.0f)
  {
    a_rOut.Set(0.0f, 0.0f, 1.0f, 0.0f);
    return;
  }
  vTarget.Normalise();
  vCamera.Normalise();
  TFLOAT fAngle = vTarget.GetAngleBetweenVector(vCamera);
  // The angle between two vectors does not tell left from right; the sign of this cross product
  // does. With the camera along +z, a target along +x gives 1 and keeps pi/2, while one along -x
  // gives -1 and becomes 3 pi/2.
  if (vCamera.z * vTarget.x - vTarget.z * vCamera.x < 0.0f) fAngle = 2.0f * 3.1415927f - fAngle;
  TVector3 vDirection(0.0f, 0.0f, 1.0f);
  vDirection.RotateY(fAngle);
  a_rOut.Set(vDirection.x, vDirection.y, vDirection.z, 0.0f);
}

void AGUI2DirectionArrow::SetDirectionFromPositions(const TVector4& a_rFrom, const TVector4& a_rTo)
{
  // Without a camera the view looks along +z.
  TVector4 vCamera(0.0f, 0.0f, 1.0f, 0.0f);
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL) pCamera->GetDirection(vCamera);
  DirectionFromPositions(a_rFrom, a_rTo, vCamera, m_vDirection);
}

void AGUI2DirectionArrow::SetShown(TBOOL a_bShown)
{
  m_oRenderer.SetVisible(a_bShown);
  SetVisible(a_bShown);
}

void AGUI2DirectionArrow::Tick(TFLOAT)
{
  AAnimatableObject* pArrow = m_oRenderer.GetModel(0);
  AModelInstance* pInstance = pArrow ? pArrow->GetModelInstance().Get() : TNULL;
  if (!pInstance) return;
  // The direction is set before the matrix is read, so that the scaled matrix written back
  // contains the new turn.
  pInstance->SetDirection(m_vDirection);
  TMatrix44 oMatrix;
  pInstance->GetLocalMatrix(oMatrix);
  oMatrix.Scale(3.0f);
  pInstance->SetTransform(oMatrix);
}
