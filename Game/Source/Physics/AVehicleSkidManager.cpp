/*
 * Draws tyre marks as flat textured strips from a fixed pool whose entries are reused by age.
 * Create builds the shared material and the pool, but NewSegment hands out nothing until
 * LoadTexture has found the texture. The caller fills in the segment it gets, OnUpdate ages the
 * pool, and Render draws what is young enough and inside the cull planes. OnUpdate and NewSegment
 * both refresh m_pNextSegment through FindOldest, so the choice is ready before the next request.
 */
#include "Physics/AVehicleSkidManager.h"

#include <cmath>

#include "Assets/AMaterialLibraryManager.h"
#include "Math/TMatrix44.h"
#include "Render/ASysMaterial.h"
#include "Render/ASysMesh.h"
#include "Render/ASysShader.h"
#include "Services/AEffectService.h"

using namespace Vorlen;

TDEFINE_CLASS(AVehicleSkidManager, TTask, 0, 1)

namespace {

// The pool options of a segment's mesh: both pools of kind 4, a strip.
constexpr TUINT32 kSegmentPools = 100;
// Marks lie this far above their contact.
constexpr TFLOAT kLift = 0.05f;

// Draw writes these records straight into the locked vertex stream, so the order and the 24 bytes
// must match the layout of the mesh's pool.
struct SkidVertex
{
  TFLOAT x, y, z;
  TUINT32 uiColour;
  TFLOAT u, v;
};
static_assert(sizeof(SkidVertex) == 24);

}  // namespace

// The age starts far past the 60 second lifetime, so an unused segment is not drawn and is handed
// out before one that has carried a mark.
AVehicleSkidManager::Segment::Segment()
    : m_pMesh(TNULL),
      m_uiUnused(0),
      m_vPosition(0.0f, 0.0f, 0.0f, 1.0f),
      m_vUp(0.0f, -1.0f, 0.0f, 0.0f),
      m_vForward(1.0f, 0.0f, 0.0f, 0.0f),
      m_fWidth(0.1f),
      m_fLength(0.1f),
      m_uiColour(0),
      m_fTexOffset(0.0f),
      m_fAge(FLT_MAX),
      m_fLifetime(60.0f)
{
}

AVehicleSkidManager::Segment::~Segment()
{
  if (m_pMesh) m_pMesh->DestroyResource();
}

AVehicleSkidManager::AVehicleSkidManager() : m_pMaterial(TNULL), m_pTexture(TNULL), m_pSegments(TNULL), m_pNextSegment(TNULL), m_iNumSegments(0) {}

AVehicleSkidManager::~AVehicleSkidManager()
{
  // The segments go first because their meshes may still hold the material destroyed below.
  delete[] m_pSegments;
  m_pSegments = TNULL;
  m_pNextSegment = TNULL;
  m_iNumSegments = 0;
  if (m_pMaterial) m_pMaterial->Destroy();
  m_pMaterial = TNULL;
}

void AVehicleSkidManager::Create(TINT32 a_iNumSegments)
{
  ASysShader* pShader = ASysShader::GetSingleton();
  // A material from an earlier call is kept, and the new meshes share it.
  if (!m_pMaterial && pShader)
  {
    m_pMaterial = pShader->CreateMaterial(TNULL);
    if (m_pMaterial && m_pMaterial->Create(ASysMaterial::BLENDMODE(1)))
    {
      m_pMaterial->SetTextureNum(1);
      AMaterialLibraryManager* pLibraries = AMaterialLibraryManager::GetSingleton();
      // This sets the material's texture but not m_pTexture, which is what NewSegment tests.
      m_pMaterial->SetTexture(pLibraries ? pLibraries->FindTexture(TEXTURE_NAME) : TNULL);
    }
  }

  // A second call replaces the segments.
  delete[] m_pSegments;
  // A count of zero or less leaves no array; m_pNextSegment then becomes null and NewSegment
  // returns null.
  m_iNumSegments = a_iNumSegments > 0 ? a_iNumSegments : 0;
  m_pSegments = m_iNumSegments > 0 ? new Segment[m_iNumSegments] : TNULL;
  for (TINT32 i = 0; i < m_iNumSegments && pShader; i++)
  {
    ASysMesh* pMesh = pShader->CreateMesh(TNULL);
    m_pSegments[i].m_pMesh = pMesh;
    if (pMesh && pMesh->CreatePools(kSegmentPools, 4, 4) && m_pMaterial) pMesh->SetMaterial(m_pMaterial);
  }
  // The old pointer led into the deleted array. New segments share one age, so the first can stand
  // as the oldest.
  m_pNextSegment = m_pSegments;
}

AVehicleSkidManager::Segment* AVehicleSkidManager::NewSegment()
{
  if (!m_pTexture || !m_pMaterial || !m_pNextSegment) return TNULL;
  Segment* pSegment = m_pNextSegment;
  pSegment->m_fTexOffset = 0.0f;
  // The age must be 0 before FindOldest runs, or this segment would win again and two marks would
  // share it.
  pSegment->m_fAge = 0.0f;
  FindOldest();
  return pSegment;
}

void AVehicleSkidManager::FindOldest()
{
  // Only a strictly greater age moves the choice, so a tie goes to the lowest index: ages 3, 9, 9
  // give index 1. An empty pool gives null.
  m_pNextSegment = m_pSegments;
  for (TINT32 i = 1; i < m_iNumSegments; i++)
    if (m_pSegments[i].m_fAge > m_pNextSegment->m_fAge) m_pNextSegment = &m_pSegments[i];
}

void AVehicleSkidManager::ExpireAll()
{
  // An age equal to the lifetime is enough, because Render asks for an age below it.
  for (TINT32 i = 0; i < m_iNumSegments; i++) m_pSegments[i].m_fAge = m_pSegments[i].m_fLifetime;
}

void AVehicleSkidManager::LoadTexture()
{
  // A failed search leaves the pointer null, so a later call tries again.
  if (m_pTexture) return;
  AMaterialLibraryManager* pLibraries = AMaterialLibraryManager::GetSingleton();
  m_pTexture = pLibraries ? pLibraries->FindTexture(TEXTURE_NAME) : TNULL;
  if (!m_pTexture || !m_pMaterial) return;
  m_pMaterial->SetTexture(m_pTexture);
  for (TINT32 i = 0; i < m_iNumSegments; i++)
  {
    // A mesh whose pools failed keeps no material.
    ASysMesh* pMesh = m_pSegments[i].m_pMesh;
    if (pMesh && pMesh->GetVertexPool()) pMesh->SetMaterial(m_pMaterial);
  }
}

void AVehicleSkidManager::ReleaseTexture()
{
  // The marks expire first so that none is drawn without the texture; the null pointer then holds
  // NewSegment back until LoadTexture succeeds.
  ExpireAll();
  m_pTexture = TNULL;
}

TBOOL AVehicleSkidManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  for (TINT32 i = 0; i < m_iNumSegments; i++)
  {
    Segment& rSegment = m_pSegments[i];
    // Ageing stops once the lifetime is reached: 59.99 plus 0.02 gives 60.01 and stays there.
    // Unused segments keep FLT_MAX and so stay first in line.
    if (rSegment.m_fLifetime > rSegment.m_fAge) rSegment.m_fAge += a_fDeltaTime;
  }
  FindOldest();
  return TTRUE;
}

TBOOL AVehicleSkidManager::IsVisible(const Segment& a_rSegment)
{
  const TPlane* pPlanes = TNULL;
  TINT32 iNumPlanes = 0;
  if (!AEffectService::Get().GetEffectCullPlanes(pPlanes, iNumPlanes)) return TFALSE;
  for (TINT32 i = 0; i < iNumPlanes; i++)
  {
    const TVector3& rNormal = pPlanes[i].GetNormal();
    const TFLOAT fSide = rNormal.x * a_rSegment.m_vPosition.x + rNormal.y * a_rSegment.m_vPosition.y + rNormal.z * a_rSegment.m_vPosition.z -
                         pPlanes[i].GetD();
    // The position is one end of the mark, which reaches m_fLength away from it. With length 2, a
    // distance of -1.5 stays visible and -2.5 is hidden.
    if (fSide < -a_rSegment.m_fLength) return TFALSE;
  }
  return TTRUE;
}

void AVehicleSkidManager::Render()
{
  for (TINT32 i = 0; i < m_iNumSegments; i++)
  {
    Segment& rSegment = m_pSegments[i];
    if (rSegment.m_fAge < rSegment.m_fLifetime && IsVisible(rSegment)) Draw(rSegment);
  }
}

void AVehicleSkidManager::Draw(Segment& a_rSegment)
{
  ASysMesh* pMesh = a_rSegment.m_pMesh;
  ASysMesh::LockBuffer oLock;
  if (!pMesh || !pMesh->Lock(oLock)) return;

  TMatrix44 oFrame = TMatrix44::IDENTITY;
  TVector4 vUp = a_rSegment.m_vUp;
  const TVector4& vForward = a_rSegment.m_vForward;
  TVector4 vSide;
  // The forward vector is kept as given and the up vector is rebuilt at right angles to it, so the
  // quad follows the line between the contacts even when the normal is not quite perpendicular.
  vSide.CrossProduct(vUp, vForward);
  vSide.Normalise();
  vUp.CrossProduct(vForward, vSide);
  vUp.Normalise();
  oFrame.SetBasisVector4(0, TVector4(vSide.x, vSide.y, vSide.z, 0.0f));
  oFrame.SetBasisVector4(1, TVector4(vUp.x, vUp.y, vUp.z, 0.0f));
  oFrame.SetBasisVector4(2, TVector4(vForward.x, vForward.y, vForward.z, 0.0f));
  // Up is negative y here, as the default m_vUp shows, so subtracting raises the mark off the
  // ground and keeps it from flickering against it.
  oFrame.SetTranslation(TVector4(a_rSegment.m_vPosition.x, a_rSegment.m_vPosition.y - kLift, a_rSegment.m_vPosition.z, 1.0f));

  const TFLOAT fHalf = a_rSegment.m_fWidth * 0.5f;
  const TFLOAT fLength = a_rSegment.m_fLength;
  // The stored offset belongs to the end at fLength, and the position's end gets the larger v.
  // Width 0.2, length 0.5 and offset 0.25 run from 0.25 to 2.75; AdvanceTexOffset turns that into
  // 0.75, where the next mark continues.
  const TFLOAT fFar = fLength / a_rSegment.m_fWidth + a_rSegment.m_fTexOffset;
  const TFLOAT fNear = a_rSegment.m_fTexOffset;
  const TFLOAT aLocal[4][5] = {
      {-fHalf, 0.0f, 0.0f, 1.0f, fFar},
      {-fHalf, 0.0f, fLength, 1.0f, fNear},
      {fHalf, 0.0f, 0.0f, 0.0f, fFar},
      {fHalf, 0.0f, fLength, 0.0f, fNear},
  };
  SkidVertex* pVertices = reinterpret_cast<SkidVertex*>(oLock.oVertices.apStreams[0]);
  for (TINT32 k = 0; k < 4; k++)
  {
    TVector3 vPosition;
    TMatrix44::TransformVector(vPosition, oFrame, TVector3(aLocal[k][0], aLocal[k][1], aLocal[k][2]));
    pVertices[k] = {vPosition.x, vPosition.y, vPosition.z, a_rSegment.m_uiColour, aLocal[k][3], aLocal[k][4]};
    oLock.oIndices.pBuffer[k] = TUINT16(k);
  }
  pMesh->Unlock(4, 4);
  pMesh->Validate();
  pMesh->Render();
}

TUINT32 AVehicleSkidManager::PackColour(TFLOAT a_fR, TFLOAT a_fG, TFLOAT a_fB, TFLOAT a_fA)
{
  // The product is cut, not rounded: 0.5 gives 127. Values outside 0..1 wrap instead of clamping,
  // so 2.0 gives 510 and, after the mask, 254.
  const auto Byte = [](TFLOAT a_fValue) { return TUINT32(TINT32(a_fValue * 255.0f)) & 0xFFu; };
  return (Byte(a_fA) << 24) | (Byte(a_fR) << 16) | (Byte(a_fG) << 8) | Byte(a_fB);
}

TFLOAT AVehicleSkidManager::AdvanceTexOffset(TFLOAT a_fCoord, TFLOAT a_fLength, TFLOAT a_fWidth)
{
  // Whole repeats are dropped to keep the offset small: 0.75 + 0.5 / 0.2 = 3.25 gives 0.25. A
  // width of zero or less leaves the coordinate unadvanced, and a result that is not finite
  // restarts at 0.
  const TFLOAT fCoord = a_fWidth > 0.0f ? a_fCoord + a_fLength / a_fWidth : a_fCoord;
  if (!std::isfinite(fCoord)) return 0.0f;
  const TFLOAT fFraction = fCoord - TMath::Floor(fCoord);
  // The difference of two floats may round up to 1 itself.
  return (fFraction >= 0.0f && fFraction < 1.0f) ? fFraction : 0.0f;
}
