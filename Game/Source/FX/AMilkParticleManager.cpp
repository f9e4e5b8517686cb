/*
 * Runs a fixed pool of particles and draws them as quads facing the camera. Create checks a data
 * file and copies its settings, which also fix the pool's size. SpawnParticle takes a slot off a
 * free list and returns a handle; AdvanceParticle, GetParticlePosition and ReleaseParticles test
 * that handle with IsLive before they touch the slot. Update moves the live particles, frees those
 * whose life is over and makes the mesh once a shader and a texture exist; until then Render draws
 * nothing.
 */
#include "FX/AMilkParticleManager.h"

#include <string.h>

#include "Assets/AMaterialLibraryManager.h"
#include "File/TKVZ.h"
#include "File/TKVZRange.h"
#include "Render/ASysMaterial.h"
#include "Render/ASysMesh.h"
#include "Render/ASysShader.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// A sprite's corners and texture coordinates, and its two triangles.
const TFLOAT kMilkSpriteCorners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
const TFLOAT kMilkSpriteUVs[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
const TUINT16 kMilkSpriteQuad[6] = {0, 1, 2, 2, 1, 3};

struct MilkSpriteVertex
{
  TFLOAT x, y, z;
  TUINT32 uiColour;
  TFLOAT u, v;
};
// Render writes these vertices straight into the locked stream, so the struct must stay six packed
// 4-byte values.
static_assert(sizeof(MilkSpriteVertex) == 24);

TBOOL MilkParticleFail(const char* a_szPath, const char* a_szWhat)
{
  TUtil::Log(TUtil::LogType_Error, "AMilkParticleManager: %s %s\n", a_szPath, a_szWhat);
  return TFALSE;
}

// Both bounds are allowed. A NaN fails the comparisons and so counts as out of range.
TBOOL MilkParticleInRange(TFLOAT a_fValue, TFLOAT a_fMin, TFLOAT a_fMax)
{
  return a_fValue >= a_fMin && a_fValue <= a_fMax;
}

}  // namespace

AMilkParticleManager* AMilkParticleManager::Create(const char* a_szDataPath)
{
  if (GetSingleton() || !a_szDataPath) return TNULL;
  TKVZ oFile;
  if (oFile.Load(TString8(a_szDataPath), 0) != TKVZ::LOAD_OK)
  {
    MilkParticleFail(a_szDataPath, "cannot be read");
    return TNULL;
  }
  FileRecord oSettings;
  const TBOOL bRead = ReadFile(oFile, oSettings);
  // ReadFile has copied the record, so the settings outlive the closed file.
  oFile.Close();
  if (!bRead) return TNULL;
  return new AMilkParticleManager(a_szDataPath, oSettings);
}

TBOOL AMilkParticleManager::ReadFile(const TKVZ& a_rFile, FileRecord& a_rOut)
{
  const TKVZRange oRange(a_rFile);
  const FileRecord* pRecord = static_cast<const FileRecord*>(a_rFile.GetSymbolAddress("Main"));
  // The record must lie wholly inside the file before any of its fields is read.
  if (!oRange.ContainsRecords(pRecord, 1)) return MilkParticleFail("the file", "has no Main record");
  const FileRecord& r = *pRecord;
  const TBOOL bCount = r.iMaxParticles >= 1 && r.iMaxParticles <= MAX_PARTICLES;
  const TBOOL bValues = MilkParticleInRange(r.fEmissionRate, 0.0f, 10000.0f) && MilkParticleInRange(r.fSpeedVariance, 0.0f, 1.0f) &&
                        MilkParticleInRange(r.fSideSpread, 0.0f, 100.0f) && MilkParticleInRange(r.fVerticalSpread, 0.0f, 100.0f) &&
                        MilkParticleInRange(r.fGravity, -1000.0f, 1000.0f) && MilkParticleInRange(r.fLife, 0.001f, 1000.0f) &&
                        MilkParticleInRange(r.fSize, 0.0f, 100.0f);
  if (!bCount || !bValues) return MilkParticleFail("the file", "has settings out of range");
  // The constructor passes the name on as a C string, so a zero must come within its 32 bytes.
  if (!memchr(r.szTexture, 0, NAME_SIZE)) return MilkParticleFail("the file", "has a texture name that does not end");
  a_rOut = r;
  return TTRUE;
}

AMilkParticleManager::AMilkParticleManager(const char* a_szDataPath, const FileRecord& a_rSettings)
    : m_strDataPath(a_szDataPath), m_oSettings(a_rSettings), m_pParticles(new Particle[size_t(a_rSettings.iMaxParticles)]), m_iFirstFree(0),
      m_iNumLive(0), m_pTexture(TNULL), m_pMaterial(TNULL), m_pMesh(TNULL)
{
  // Chains every slot into the free list: a pool of 3 links 0 to 1, 1 to 2, and 2 to -1, the end.
  // Generations start at 0, so a slot's first particle has generation 1.
  for (TINT32 i = 0; i < m_oSettings.iMaxParticles; i++)
    m_pParticles[i] = Particle{TVector4::VEC_ZERO, TVector4::VEC_ZERO, 0.0f, i + 1 < m_oSettings.iMaxParticles ? i + 1 : -1, TFALSE, 0};
  if (AMaterialLibraryManager* pTextures = AMaterialLibraryManager::GetSingleton())
    m_pTexture = m_oSettings.szTexture[0] ? pTextures->RequireTexture(m_oSettings.szTexture) : TNULL;
}

AMilkParticleManager::~AMilkParticleManager()
{
  // Both stay null until CreateSprites has made them.
  if (m_pMesh) m_pMesh->DestroyResource();
  if (m_pMaterial) m_pMaterial->Destroy();
  delete[] m_pParticles;
}

// Rejects the -1 of a failed spawn, slots beyond a pool smaller than 4,096, and handles whose
// generation is not the slot's present one.
TBOOL AMilkParticleManager::IsLive(TINT32 a_iHandle) const
{
  if (a_iHandle < 0) return TFALSE;
  const TINT32 iSlot = SlotOf(a_iHandle);
  if (iSlot >= m_oSettings.iMaxParticles) return TFALSE;
  const Particle& rParticle = m_pParticles[iSlot];
  return rParticle.bLive && rParticle.iGeneration == (a_iHandle >> SLOT_BITS);
}

void AMilkParticleManager::GetParticleData(TFLOAT& a_rfEmissionRate, TFLOAT& a_rfSpeedVariance, TFLOAT& a_rfSideSpread, TFLOAT& a_rfVerticalSpread) const
{
  a_rfEmissionRate = m_oSettings.fEmissionRate;
  a_rfSpeedVariance = m_oSettings.fSpeedVariance;
  a_rfSideSpread = m_oSettings.fSideSpread;
  a_rfVerticalSpread = m_oSettings.fVerticalSpread;
}

// Pops the head of the free list; the next link must be read before the slot is overwritten. The
// generation wraps within 19 bits, which with the 12 slot bits keeps a handle non-negative. Slot 5
// on its first use gives 5 | (1 << 12) = 4101.
TINT32 AMilkParticleManager::SpawnParticle(const TVector4& a_rPosition, const TVector4& a_rVelocity)
{
  const TINT32 iIndex = m_iFirstFree;
  if (iIndex < 0) return -1;
  Particle& rParticle = m_pParticles[iIndex];
  m_iFirstFree = rParticle.iNextFree;
  const TINT32 iGeneration = (rParticle.iGeneration + 1) & GENERATION_MASK;
  rParticle = Particle{TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f), TVector4(a_rVelocity.x, a_rVelocity.y, a_rVelocity.z, 0.0f),
                       0.0f, -1, TTRUE, iGeneration};
  m_iNumLive++;
  return iIndex | (iGeneration << SLOT_BITS);
}

// The height uses the velocity from before the step plus half the gravity times time squared, so
// the velocity must change last. Apart from rounding, the result does not depend on how time is
// split: from rest with gravity 10, one second adds 5, and two half seconds add 1.25 and 3.75.
void AMilkParticleManager::Move(Particle& a_rParticle, TFLOAT a_fSeconds) const
{
  a_rParticle.vPosition.x += a_rParticle.vVelocity.x * a_fSeconds;
  a_rParticle.vPosition.y += a_rParticle.vVelocity.y * a_fSeconds + 0.5f * m_oSettings.fGravity * a_fSeconds * a_fSeconds;
  a_rParticle.vPosition.z += a_rParticle.vVelocity.z * a_fSeconds;
  a_rParticle.vVelocity.y += m_oSettings.fGravity * a_fSeconds;
  a_rParticle.fAge += a_fSeconds;
}

// Ages the particle too, but does not free it: one pushed past its life stays live until the next
// Update.
void AMilkParticleManager::AdvanceParticle(TINT32 a_iHandle, TFLOAT a_fSeconds)
{
  if (IsLive(a_iHandle)) Move(m_pParticles[SlotOf(a_iHandle)], a_fSeconds);
}

TBOOL AMilkParticleManager::GetParticlePosition(TINT32 a_iIndex, TVector4& a_rOut) const
{
  if (!IsLive(a_iIndex)) return TFALSE;
  a_rOut = m_pParticles[SlotOf(a_iIndex)].vPosition;
  return TTRUE;
}

// Takes a slot, not a handle, and the slot must be live, or the list and the count go wrong. The
// generation is kept so that the next spawn can raise it.
void AMilkParticleManager::Free(TINT32 a_iIndex)
{
  Particle& rParticle = m_pParticles[a_iIndex];
  rParticle.bLive = TFALSE;
  rParticle.iNextFree = m_iFirstFree;
  m_iFirstFree = a_iIndex;
  m_iNumLive--;
}

// A handle listed twice is freed once, since the first Free makes IsLive fail for the second.
void AMilkParticleManager::ReleaseParticles(TINT32 a_iCount, const TINT32* a_piIndices)
{
  for (TINT32 i = 0; a_piIndices && i < a_iCount; i++)
    if (IsLive(a_piIndices[i])) Free(SlotOf(a_piIndices[i]));
}

void AMilkParticleManager::Update(TFLOAT a_fDeltaTime)
{
  CreateSprites();
  for (TINT32 i = 0; i < m_oSettings.iMaxParticles; i++)
  {
    Particle& rParticle = m_pParticles[i];
    if (!rParticle.bLive) continue;
    Move(rParticle, a_fDeltaTime);
    // Freeing during the walk is fine because no particle changes its slot.
    if (rParticle.fAge >= m_oSettings.fLife) Free(i);
  }
}

void AMilkParticleManager::CreateSprites()
{
  ASysShader* pShader = ASysShader::GetSingleton();
  // Update calls this every frame; an existing mesh ends it at once, and a missing shader is tried
  // again next time.
  if (m_pMesh || !pShader || !m_pTexture) return;
  m_pMaterial = pShader->CreateMaterial(TNULL);
  m_pMaterial->Create(ASysMaterial::BLENDMODE(1));
  m_pMaterial->SetTexture(m_pTexture);
  m_pMaterial->SetTextureNum(1);
  m_pMaterial->SetFlags(1, TTRUE);
  m_pMesh = pShader->CreateMesh(TNULL);
  // At most 4,095 sprites, so that the 16,380 vertices and 24,570 indices fit the 16-bit counts.
  const TUINT32 uiCount = TUINT32(m_oSettings.iMaxParticles < 16383 / 4 ? m_oSettings.iMaxParticles : 16383 / 4);
  m_pMesh->CreatePools(ASysMesh::POOLFLAGS_VERTEX4 | ASysMesh::POOLFLAGS_INDEX4, TUINT16(uiCount * 4), TUINT16(uiCount * 6));
  m_pMesh->SetMaterial(m_pMaterial);
}

void AMilkParticleManager::Render()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TRenderContext* pContext = pRenderer ? pRenderer->GetCurrentContext() : TNULL;
  if (!m_pMesh || !pContext || m_iNumLive == 0) return;
  const TMatrix44& rCamera = pContext->GetWorldViewMatrix();
  // Holds the whole size: the corners lie at -0.5 and 0.5, so a size of 2 reaches 1 to each side
  // of the particle.
  const TFLOAT fHalf = m_oSettings.fSize;
  // The camera's right and up axes in world space, read from the first two columns of the view
  // matrix.
  const TVector3 vRight(rCamera.m_f11 * fHalf, rCamera.m_f21 * fHalf, rCamera.m_f31 * fHalf);
  const TVector3 vUp(rCamera.m_f12 * fHalf, rCamera.m_f22 * fHalf, rCamera.m_f32 * fHalf);
  const TINT32 iCapacity = m_pMesh->GetMaxVertices() / 4;
  ASysMesh::LockBuffer oLock;
  if (!m_pMesh->Lock(oLock)) return;
  MilkSpriteVertex* pVertices = reinterpret_cast<MilkSpriteVertex*>(oLock.oVertices.apStreams[0]);
  TINT32 iSprites = 0;
  // Live particles are packed together: iSprites counts the quads written, while i walks the
  // slots.
  for (TINT32 i = 0; i < m_oSettings.iMaxParticles && iSprites < iCapacity; i++)
  {
    const Particle& rParticle = m_pParticles[i];
    if (!rParticle.bLive) continue;
    for (TINT32 k = 0; k < 4; k++)
    {
      const TFLOAT a = kMilkSpriteCorners[k][0], b = kMilkSpriteCorners[k][1];
      pVertices[iSprites * 4 + k] = {rParticle.vPosition.x + vRight.x * a + vUp.x * b, rParticle.vPosition.y + vRight.y * a + vUp.y * b,
                                     rParticle.vPosition.z + vRight.z * a + vUp.z * b, m_oSettings.uiColour, kMilkSpriteUVs[k][0], kMilkSpriteUVs[k][1]};
    }
    // Each quad's indices are moved on to its own four vertices: sprite 2 gets 8, 9, 10, 10, 9,
    // 11.
    for (TINT32 k = 0; k < 6; k++) oLock.oIndices.pBuffer[iSprites * 6 + k] = TUINT16(iSprites * 4 + kMilkSpriteQuad[k]);
    iSprites++;
  }
  m_pMesh->Unlock(TUINT32(iSprites * 4), TUINT32(iSprites * 6));
  // The vertices are already in world space, so the view matrix alone must serve as model-view.
  // The old one is copied first and put back after the drawing.
  const TMatrix44 oModelView = pContext->GetModelViewMatrix();
  pContext->SetModelViewMatrix(pContext->GetWorldViewMatrix());
  m_pMesh->Validate();
  m_pMesh->Render();
  pContext->SetModelViewMatrix(oModelView);
}
