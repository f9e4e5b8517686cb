/*
 * Frames a set of points by sliding the current camera along a fixed view direction. Update calls
 * Frame, which finds the ground under the middle of the points on screen, eases its focus there
 * and then searches for the shortest distance at which AllOnScreen holds. The search moves the
 * real camera for each trial, so the camera is both measuring tool and result, and the closing
 * PlaceCamera must come last.
 */
#include "Cameras/AMultiCameraHelper.h"

#include <cstring>

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Render/ARenderer.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AMultiCameraHelper, ACameraHelper, 0, 1)

namespace {

constexpr TUINT32 kMultiCameraGroundFlags = 0xC02B;
constexpr TFLOAT kMultiCameraGroundProbe = 100.0f;

ACamera* MultiCameraCurrent()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  return pCameras ? pCameras->GetCurrentCamera() : TNULL;
}

}  // namespace

AMultiCameraHelper::AMultiCameraHelper()
    : m_iPointCount(0), m_vViewDirection(0.0f, 0.0f, 1.0f, 0.0f), m_fRate(1.8f), m_fMinDistance(0.0f), m_fMaxDistance(1000.0f), m_fCurrentDistance(0.0f)
{
  std::memset(static_cast<void*>(m_aPoints), 0, sizeof(m_aPoints));
}

void AMultiCameraHelper::OnAttach()
{
  if (ACamera* pCamera = MultiCameraCurrent()) pCamera->GetDirection(m_vViewDirection);
  m_vViewDirection.w = 0.0f;
  m_fCurrentDistance = m_fMinDistance;
}

TBOOL AMultiCameraHelper::Update(TFLOAT a_fDeltaTime)
{
  return Frame(a_fDeltaTime, TFALSE);
}

TBOOL AMultiCameraHelper::AddPoint(const TVector4& a_rPosition, TBOOL a_bOptional)
{
  TASSERT(m_iPointCount < MAX_POINTS);
  if (m_iPointCount >= MAX_POINTS) return TFALSE;
  m_aPoints[m_iPointCount++] = {a_rPosition, TNULL, TFALSE, a_bOptional};
  return TTRUE;
}

// A null proxy still takes a slot and counts as a point at the origin. The entry keeps a plain
// pointer, so the unit must be removed before it is destroyed.
TINT32 AMultiCameraHelper::AddUnit(TRef<AUnitProxy> a_oUnit, TBOOL a_bOptional)
{
  TASSERT(m_iPointCount < MAX_POINTS);
  if (m_iPointCount >= MAX_POINTS) return 0;
  m_aPoints[m_iPointCount++] = {TVector4(0.0f, 0.0f, 0.0f, 0.0f), a_oUnit ? a_oUnit->GetUnit() : TNULL, TTRUE, a_bOptional};
  return 1;
}

void AMultiCameraHelper::RemoveAt(TINT32 a_iIndex)
{
  for (TINT32 i = a_iIndex; i + 1 < m_iPointCount; i++) m_aPoints[i] = m_aPoints[i + 1];
  m_iPointCount--;
  std::memset(static_cast<void*>(&m_aPoints[m_iPointCount]), 0, sizeof(PointEntry));
}

void AMultiCameraHelper::RemovePoint(const TVector4& a_rPosition)
{
  for (TINT32 i = 0; i < m_iPointCount; i++)
  {
    const TVector4& v = m_aPoints[i].m_vPosition;
    if (!m_aPoints[i].m_bIsUnit && v.x == a_rPosition.x && v.y == a_rPosition.y && v.z == a_rPosition.z && v.w == a_rPosition.w)
    {
      RemoveAt(i);
      return;
    }
  }
}

void AMultiCameraHelper::RemoveUnit(TRef<AUnitProxy> a_oUnit)
{
  AUnit* pUnit = a_oUnit ? a_oUnit->GetUnit() : TNULL;
  for (TINT32 i = 0; i < m_iPointCount; i++)
    if (m_aPoints[i].m_pUnit == pUnit)
    {
      RemoveAt(i);
      return;
    }
}

void AMultiCameraHelper::ClearPoints()
{
  std::memset(static_cast<void*>(m_aPoints), 0, sizeof(m_aPoints));
  m_iPointCount = 0;
}

// Units are read afresh on each call, so the framing follows them; one without a steer counts as
// standing at the origin.
TVector4 AMultiCameraHelper::GetPointPosition(const PointEntry& a_rEntry)
{
  if (!a_rEntry.m_bIsUnit) return a_rEntry.m_vPosition;
  TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
  if (a_rEntry.m_pUnit && a_rEntry.m_pUnit->GetSteer()) a_rEntry.m_pUnit->GetSteer()->GetPosition(vPosition);
  return vPosition;
}

// Judges the camera where it stands at the moment of the call. On a 1280 by 720 viewport a point
// must lie within 160 to 1120 and 90 to 630.
TBOOL AMultiCameraHelper::AllOnScreen(TBOOL a_bIgnoreOptional) const
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  ACamera* pCamera = MultiCameraCurrent();
  if (!pRenderer || !pCamera) return TFALSE;
  TVector2 vSize;
  pRenderer->GetMainViewportSize(vSize);
  for (TINT32 i = 0; i < m_iPointCount; i++)
  {
    if (a_bIgnoreOptional && m_aPoints[i].m_bOptional) continue;
    TVector2 vScreen;
    pRenderer->ProjectToScreen(pCamera, GetPointPosition(m_aPoints[i]), vScreen);
    if (vScreen.x < vSize.x * 0.125f || vScreen.x > vSize.x * 0.875f || vScreen.y < vSize.y * 0.125f || vScreen.y > vSize.y * 0.875f) return TFALSE;
  }
  return TTRUE;
}

void AMultiCameraHelper::PlaceCamera(const TVector4& a_rPosition) const
{
  ACamera* pCamera = MultiCameraCurrent();
  if (!pCamera) return;
  pCamera->SetPosition(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
  pCamera->LookAtDirection(m_vViewDirection);
}

TBOOL AMultiCameraHelper::Frame(TFLOAT a_fDeltaTime, TBOOL a_bIgnoreOptional)
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  ACamera* pCamera = MultiCameraCurrent();
  if (m_iPointCount == 0 || !pRenderer || !pCamera) return TFALSE;

  TFLOAT fMinX = 3.4028235e38f, fMinY = 3.4028235e38f, fMaxX = -3.4028235e38f, fMaxY = -3.4028235e38f;
  for (TINT32 i = 0; i < m_iPointCount; i++)
  {
    if (a_bIgnoreOptional && m_aPoints[i].m_bOptional) continue;
    TVector2 vScreen;
    pRenderer->ProjectToScreen(pCamera, GetPointPosition(m_aPoints[i]), vScreen);
    if (vScreen.x < fMinX) fMinX = vScreen.x;
    if (vScreen.x > fMaxX) fMaxX = vScreen.x;
    if (vScreen.y < fMinY) fMinY = vScreen.y;
    if (vScreen.y > fMaxY) fMaxY = vScreen.y;
  }
  // The middle of the bounding box, not the average, so a cluster of points does not pull the view
  // to its side.
  const TVector2 vCentre((fMinX + fMaxX) * 0.5f, (fMinY + fMaxY) * 0.5f);

  // The ground point under the centre: along the ray, else behind it, else
  // where its line crosses Y = 0 (its origin when the ray is level).
  TVector4 o, s;
  pRenderer->GetScreenRay(pCamera, vCentre, o, s);
  TVector4 F = o;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  TFLOAT fAhead = kMultiCameraGroundProbe, fBehind = kMultiCameraGroundProbe;
  const TVector4 vBack(-s.x, -s.y, -s.z, s.w);
  // The length goes in as the reach and comes back as the hit distance. With neither hit, an
  // origin at Y -10 and a ray Y of 0.5 give o.y / s.y = -20, so F lies 20 along the ray at Y 0.
  if (pTerrain && pTerrain->CollideRay(o, s, fAhead, kMultiCameraGroundFlags, TFALSE))
    F = o + s * fAhead;
  else if (pTerrain && pTerrain->CollideRay(o, vBack, fBehind, kMultiCameraGroundFlags, TFALSE))
    F = o - s * fBehind;
  else if (s.y != 0.0f)
    F = o - s * (o.y / s.y);
  F.w = 1.0f;

  const TVector4 cp = pCamera->GetPosition();
  // Recovers the present focus from the camera's position, as no member stores it; moving the
  // camera from elsewhere shifts the focus too.
  TVector4 D = cp + m_vViewDirection * m_fCurrentDistance;
  D.w = 1.0f;

  if (!a_bIgnoreOptional)
  {
    // Tries the far limit around the final focus with every point. If that fails, the camera must
    // go back to cp, since the second pass projects through it and derives D from it; that pass
    // skips this block, so the recursion is one deep.
    pCamera->SetPosition(F - m_vViewDirection * m_fMaxDistance);
    if (!AllOnScreen(TFALSE))
    {
      pCamera->SetPosition(cp);
      return Frame(a_fDeltaTime, TTRUE);
    }
  }

  const TVector4 e = F - D;
  if (e.Magnitude() <= 0.01f || a_fDeltaTime * m_fRate >= 1.0f)
    D = F;
  else
    D = D + e * (m_fRate * a_fDeltaTime);
  D.w = 1.0f;

  // Halves the range until at most 0.1 remains: 0 to 1000 takes 14 trials. fHigh is the answer,
  // the last distance that fitted, or the far limit if none did. When optional points are ignored
  // the near half is left out, so fHigh stays above 500 there.
  TFLOAT fLow = m_fMinDistance, fHigh = m_fMaxDistance;
  if (a_bIgnoreOptional) fLow = (fLow + fHigh) * 0.5f;
  while (fHigh - fLow > 0.1f)
  {
    const TFLOAT fMid = (fLow + fHigh) * 0.5f;
    PlaceCamera(D - m_vViewDirection * fMid);
    if (AllOnScreen(a_bIgnoreOptional))
      fHigh = fMid;
    else
      fLow = fMid;
  }

  if (TMath::Abs(m_fCurrentDistance - fHigh) <= 0.001f)
    m_fCurrentDistance = fHigh;
  else
    m_fCurrentDistance -= (m_fCurrentDistance - fHigh) * m_fRate * a_fDeltaTime;
  PlaceCamera(D - m_vViewDirection * m_fCurrentDistance);
  return TTRUE;
}
