/*
 * Simulates and draws rain around the camera as groups of falling streaks and groups of ground
 * splashes. All groups are allocated in the constructor and afterwards only move between free and
 * active lists. Update runs first each frame: it stores the frame time, a random seed and the
 * splash centre, moves the active groups and retires surplus drop groups. Render then uses the
 * stored time and seed to spawn the drop groups that are due, and has each active group rebuild
 * and draw its mesh. The y axis points down, so falling adds to y and heights above zero are
 * negative.
 */
#include "Render/ARainEffect.h"

#include "Assets/AAssetLoader.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Math/TMath.h"
#include "Physics/ACollisionManager.h"
#include "Render/ASysMaterial.h"
#include "Render/ASysMesh.h"
#include "Render/ASysShader.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Terrain/ATerrainInterface.h"

using namespace Vorlen;

namespace {

constexpr const char* kRainEffectLibraryPath = "Data\\MiscTextures\\Weather.mlq";
constexpr const char* kRainTexture = "World\\Rain.tga";
constexpr const char* kSplashTexture = "World\\Rain_splash.tga";
// Both pools of kind 4, a strip; 40 vertices and 60 indices per group.
constexpr TUINT32 kGroupPools = 0x64;
// Room for ten drops of four vertices or five splashes of eight. At six strip indices per quad,
// both come to ten quads and 60 indices, so raising either group size means raising these too.
constexpr TUINT16 kGroupVertices = 40;
constexpr TUINT16 kGroupIndices = 60;
// White with alpha 0x4C, 76 of 255. Spawn replaces it before a drop group is first drawn.
constexpr TUINT32 kStartColour = 0x4CFFFFFFu;
// Groups below this intensity are neither spawned nor drawn.
constexpr TFLOAT kMinIntensity = 0.05f;
// Splashes: the ground ray ignores collision group 19.
constexpr TUINT32 kSplashTypeMask = 0x80000;
constexpr TFLOAT kSplashRayLength = 200.0f;

struct RainVertex
{
  TFLOAT x, y, z;
  TUINT32 uiColour;
  TFLOAT u, v;
};
// Build writes through a pointer cast from the locked stream, so the struct must have no padding:
// 12 bytes of position, 4 of colour and 8 of texture coordinates.
static_assert(sizeof(RainVertex) == 24);

// The camera's matrix (rows right, up, forward, position), or the identity.
TMatrix44 CameraMatrix()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  return pCamera ? pCamera->GetMatrix() : TMatrix44::IDENTITY;
}

TRenderContext* RainEffectCurrentContext()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  return pRenderer ? pRenderer->GetCurrentContext() : TNULL;
}

// Returns null without a system shader. Without a library manager the material is still made, but
// with a null texture.
ASysMaterial* MakeMaterial(const char* a_szTexture, TBOOL a_bTwoSided)
{
  ASysShader* pShader = ASysShader::GetSingleton();
  if (!pShader) return TNULL;
  ASysMaterial* pMaterial = pShader->CreateMaterial(TNULL);
  pMaterial->Create(ASysMaterial::BLENDMODE(1));
  pMaterial->SetBlendMode(ASysMaterial::BLENDMODE(1));
  AMaterialLibraryManager* pManager = AMaterialLibraryManager::GetSingleton();
  pMaterial->SetTexture(pManager ? pManager->RequireTexture(a_szTexture) : TNULL);
  pMaterial->SetTextureNum(1);
  if (a_bTwoSided) pMaterial->SetFlags(1, TTRUE);
  return pMaterial;
}

// The result can be null, or a mesh without a material when its pools could not be made. Build
// checks for null and for a failed lock before it writes.
ASysMesh* MakeGroupMesh(ASysMaterial* a_pMaterial)
{
  ASysShader* pShader = ASysShader::GetSingleton();
  if (!pShader) return TNULL;
  ASysMesh* pMesh = pShader->CreateMesh(TNULL);
  if (pMesh && pMesh->CreatePools(kGroupPools, kGroupVertices, kGroupIndices)) pMesh->SetMaterial(a_pMaterial);
  return pMesh;
}

}  // namespace

// Kept apart from SplashRandom, so the reseeding in Render does not disturb the splash sequence.
TRandom& ARainEffect::DropRandom()
{
  static TRandom s_oRandom;
  return s_oRandom;
}

TRandom& ARainEffect::SplashRandom()
{
  static TRandom s_oRandom;
  return s_oRandom;
}

// Rises from 0 at y = -20 to 1 at y = -60; a camera at y = -40 gives (-40 + 20) / -40 = 0.5. The
// drop code uses it to make rain seen from high up faster, wider and higher.
TFLOAT ARainEffect::GetHeightFactor()
{
  const TFLOAT y = CameraMatrix().GetTranslation().y;
  if (y > -20.0f) return 0.0f;
  if (y < -60.0f) return 1.0f;
  return (y + 20.0f) / -40.0f;
}

TBOOL ARainEffect::HasWorld()
{
  return ACollisionManager::GetSingleton() && ATerrainInterface::GetSingleton();
}

// Drop groups

ARainEffect::DropGroup::DropGroup(ASysMaterial* a_pMaterial)
    : m_pMesh(MakeGroupMesh(a_pMaterial)), m_pDrops(new TVector3[NUM_DROPS]), m_uiColour(kStartColour)
{
  for (TINT32 i = 0; i < NUM_DROPS; i++) m_pDrops[i] = TVector3(0.0f, 0.0f, 0.0f);
}

ARainEffect::DropGroup::~DropGroup()
{
  if (m_pMesh) m_pMesh->DestroyResource();
  delete[] m_pDrops;
}

// Moves each drop, and returns false once a retiring group has no drop left above y = 0, which
// tells the caller to free the group. A group that is not retiring always returns true.
TBOOL ARainEffect::DropGroup::Update(TFLOAT a_fDeltaTime, const TVector4& a_rCamera, ARainEffect* a_pRain, TBOOL a_bRetiring)
{
  const TFLOAT h = GetHeightFactor();
  const TFLOAT fWindStrength = a_pRain->m_fWindStrength;
  const TVector4& rWind = a_pRain->m_vWindDirection;
  const TFLOAT fWindFactor = 0.5f * h * fWindStrength + 0.5f;
  // With a fall speed of 80 and a step of 0.05 seconds, a drop falls 2 units at height factor 0
  // and 4 units at factor 1.
  const TFLOAT fFall = (0.5f * h + 0.5f) * a_pRain->m_fFallSpeed * a_fDeltaTime;
  const TFLOAT fRadius = TMath::Lerp(30.0f, 40.0f, h);
  const TFLOAT fTop = TMath::Lerp(-5.0f, -40.0f, h);
  // Half the radius at factor 0, fading to nothing at factor 1: how far a restarting drop is moved
  // against the wind, so that its drift carries it back towards the centre.
  const TFLOAT fLean = (1.0f - h) * 0.5f;
  // Looking steeply down, drops restart around the camera.
  const TVector4& rCentre = CameraMatrix().AsBasisVector4(2).y >= 0.505f ? a_rCamera : a_pRain->m_vSplashCentre;
  TRandom& rRandom = DropRandom();

  TBOOL bAnyAbove = TFALSE;
  for (TINT32 i = 0; i < NUM_DROPS; i++)
  {
    TVector3& rDrop = m_pDrops[i];
    rDrop.y += fFall;
    // Active drops restart just before they reach y = 0. Retiring ones skip this and fall on, so
    // the rain thins out instead of vanishing.
    if (!a_bRetiring && rDrop.y > -3.0f)
    {
      rDrop.x = rCentre.x + rRandom.GetFloat2() * fRadius;
      rDrop.y = fTop - rRandom.GetFloat() * 25.0f;
      rDrop.z = rCentre.z + rRandom.GetFloat2() * fRadius;
      rDrop.x -= fLean * rWind.x * fRadius * fWindFactor;
      rDrop.z -= fLean * rWind.z * fRadius * fWindFactor;
    }
    else if (a_bRetiring && rDrop.y < 0.0f)
    {
      bAnyAbove = TTRUE;
    }
    rDrop.x += 2.0f * fWindFactor * fWindStrength * rWind.x;
    rDrop.z += 2.0f * fWindFactor * fWindStrength * rWind.z;
  }
  return !a_bRetiring || bAnyAbove;
}

// Places all drops at once, over a taller range than the restarts in Update use, so that the group
// does not fall as one sheet. Only x and z of the centre are used.
void ARainEffect::DropGroup::Spawn(const TVector4& a_rCentre, ARainEffect* a_pRain)
{
  const TFLOAT h = GetHeightFactor();
  const TFLOAT fRadius = TMath::Lerp(30.0f, 40.0f, h);
  const TFLOAT fTop = TMath::Lerp(-5.0f, -40.0f, h);
  const TFLOAT fLean = (1.0f - h) * 0.5f;
  const TVector4& rWind = a_pRain->m_vWindDirection;
  const TFLOAT fWindStrength = a_pRain->m_fWindStrength;
  TRandom& rRandom = DropRandom();
  for (TINT32 i = 0; i < NUM_DROPS; i++)
  {
    TVector3& rDrop = m_pDrops[i];
    rDrop.x = a_rCentre.x + rRandom.GetFloat2() * fRadius;
    rDrop.y = fTop - rRandom.GetFloat() * 32.0f;
    rDrop.z = a_rCentre.z + rRandom.GetFloat2() * fRadius;
    rDrop.x -= fLean * rWind.x * fRadius * fWindStrength;
    rDrop.z -= fLean * rWind.z * fRadius * fWindStrength;
  }
  // One colour for the whole group. A raw value of 1073741824 is halved and scaled to 0.125,
  // giving grey 0.625 * 255 = 159; a float draw of 0 gives alpha 127.
  const TUINT32 uiGrey = TUINT32((TFLOAT(rRandom.RandRaw() / 2) * 2.3283064e-10f + 0.5f) * 255.0f);
  const TUINT32 uiAlpha = TUINT32((rRandom.GetFloat() * 0.2f + 0.5f) * 255.0f);
  m_uiColour = (uiAlpha << 24) | (uiGrey << 16) | (uiGrey << 8) | uiGrey;
}

void ARainEffect::DropGroup::Build(const TVector4& a_rCamera, ARainEffect* a_pRain)
{
  ASysMesh::LockBuffer oLock;
  if (!m_pMesh || !m_pMesh->Lock(oLock)) return;
  RainVertex* pVertices = reinterpret_cast<RainVertex*>(oLock.oVertices.apStreams[0]);
  TUINT16* pIndices = oLock.oIndices.pBuffer;
  const TVector4& rWind = a_pRain->m_vWindDirection;
  // The offset from a streak's first end to its other end. It leans with the wind, and a positive
  // streak length points down.
  const TVector3 vStreak(a_pRain->m_fWindStrength * 30.0f * rWind.x, a_pRain->m_fStreakLength, a_pRain->m_fWindStrength * 30.0f * rWind.z);
  for (TINT32 k = 0; k < NUM_DROPS; k++)
  {
    const TVector3& p = m_pDrops[k];
    const TFLOAT dx = p.x - a_rCamera.x;
    const TFLOAT dz = -(p.z - a_rCamera.z);
    // Works on the squared distance to avoid a root. At 20 units t is (400 - 10) / 1225, about
    // 0.32, and the streak is almost twice its base width; t reaches 1 at a squared distance of
    // 1235.
    TFLOAT t = (dx * dx + dz * dz - 10.0f) / 1225.0f;
    TMath::Clip(t, 0.0f, 1.0f);
    // Streaks widen to four times their width from about 35 units on.
    const TFLOAT w = a_pRain->m_fDropWidth * (1.0f + 3.0f * t);
    // The side vector is perpendicular to the horizontal line to the camera, so the streak faces
    // it. Dividing by the larger component instead of the length is cheaper and lets the width
    // vary: with dx = 3 and dz = 4 the side is (w, 0, 0.75w), 1.25w long.
    const TFLOAT m = TMath::Max(TMath::Abs(dx), TMath::Abs(dz));
    // A drop right above or below the camera faces along x.
    const TVector3 vSide = m > 0.0f ? TVector3(dz / m * w, 0.0f, dx / m * w) : TVector3(w, 0.0f, 0.0f);
    RainVertex* pQuad = pVertices + k * 4;
    pQuad[0] = {p.x, p.y, p.z, m_uiColour, 0.0f, 0.0f};
    pQuad[1] = {p.x + vSide.x, p.y + vSide.y, p.z + vSide.z, m_uiColour, 1.0f, 0.0f};
    pQuad[2] = {p.x + vStreak.x, p.y + vStreak.y, p.z + vStreak.z, m_uiColour, 0.0f, 1.0f};
    pQuad[3] = {p.x + vStreak.x + vSide.x, p.y + vStreak.y + vSide.y, p.z + vStreak.z + vSide.z, m_uiColour, 1.0f, 1.0f};
    const TUINT16 uiFirst = TUINT16(k * 4);
    // Repeating the first and last index joins the quads into one strip through triangles of no
    // area. Drop 1 gives 4, 4, 5, 6, 7, 7. Six indices per quad, an even number, keep the winding
    // the same from quad to quad.
    const TUINT16 aIndices[6] = {uiFirst, uiFirst, TUINT16(uiFirst + 1), TUINT16(uiFirst + 2), TUINT16(uiFirst + 3), TUINT16(uiFirst + 3)};
    for (TINT32 i = 0; i < 6; i++) pIndices[k * 6 + i] = aIndices[i];
  }
  m_pMesh->Unlock(kGroupVertices, kGroupIndices);
  m_pMesh->Validate();
  m_pMesh->Render();
}

// Splash groups

ARainEffect::SplashGroup::SplashGroup(ASysMaterial* a_pMaterial)
    : m_iCount(NUM_SPLASHES),
      m_pMesh(MakeGroupMesh(a_pMaterial)),
      m_pPositions(new TVector3[NUM_SPLASHES]),
      m_pLifetimes(new TFLOAT[NUM_SPLASHES]),
      m_uiColour(kStartColour)
{
  for (TINT32 i = 0; i < NUM_SPLASHES; i++)
  {
    m_pPositions[i] = TVector3(0.0f, 0.0f, 0.0f);
    m_pLifetimes[i] = 0.0f;
  }
}

// The mesh is released through its resource call, while the arrays belong to the group alone.
ARainEffect::SplashGroup::~SplashGroup()
{
  if (m_pMesh) m_pMesh->DestroyResource();
  delete[] m_pPositions;
  delete[] m_pLifetimes;
}

void ARainEffect::SplashGroup::SetCount(TFLOAT a_fFactor, ARainEffect* a_pRain)
{
  // The arrays hold five.
  TINT32 iCount = TINT32(a_fFactor * TFLOAT(NUM_SPLASHES));
  TMath::Clip(iCount, 0, NUM_SPLASHES);
  // Only splashes beyond the old count are placed anew. A fraction is cut off: a factor of 0.5
  // gives 2 of 5. Groups start at the full count, so the first call from Update with 1.0 places
  // none.
  for (TINT32 i = m_iCount; i < iCount; i++) Respawn(i, a_pRain);
  m_iCount = iCount;
}

void ARainEffect::SplashGroup::Respawn(TINT32 a_iIndex, ARainEffect* a_pRain)
{
  TRandom& rRandom = SplashRandom();
  const TFLOAT a = rRandom.GetFloat2();
  const TFLOAT b = rRandom.GetFloat2();
  const TVector4& rCentre = a_pRain->m_vSplashCentre;
  // The ray starts 100 units above the splash centre and runs down. With the centre at y = -20 and
  // ground at 0 it starts at -120 and hits after 120, which puts the splash at -0.05, just above
  // the surface.
  const TVector4 vOrigin(rCentre.x + b * 10.0f, rCentre.y - 100.0f, rCentre.z + a * 10.0f, 1.0f);
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  const TFLOAT d =
      pTerrain ? pTerrain->GetRayHitDistance(vOrigin, TVector4(0.0f, 1.0f, 0.0f, 1.0f), kSplashRayLength, kSplashTypeMask, TTRUE) : kSplashRayLength;
  // A distance equal to the ray length means nothing was hit. The position and the expired
  // lifetime stay as they are, so Update tries again on its next call while it rains.
  if (d == kSplashRayLength) return;
  m_pPositions[a_iIndex] = TVector3(vOrigin.x, vOrigin.y + d - 0.05f, vOrigin.z);
  m_pLifetimes[a_iIndex] = TMath::Lerp(0.3f, 0.5f, rRandom.GetFloat());
}

void ARainEffect::SplashGroup::Update(TFLOAT a_fDeltaTime, ARainEffect* a_pRain)
{
  for (TINT32 i = 0; i < m_iCount; i++)
  {
    m_pLifetimes[i] -= a_fDeltaTime;
    // New splashes have a lifetime of zero, so the first step of time places them. When the
    // intensity is zero, expired ones are left alone, and Build gives a negative lifetime alpha 0.
    if (m_pLifetimes[i] < 0.0f && a_pRain->m_fIntensity > 0.0f) Respawn(i, a_pRain);
    // Rising while young, sinking after.
    m_pPositions[i].y -= 2.0f * (m_pLifetimes[i] - 0.3f) * a_fDeltaTime;
  }
}

void ARainEffect::SplashGroup::Build()
{
  TRenderContext* pContext = RainEffectCurrentContext();
  ASysMesh::LockBuffer oLock;
  if (!pContext || !m_pMesh || !m_pMesh->Lock(oLock)) return;

  static const TFLOAT s_aGround[4][3] = {{-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f}};
  static const TFLOAT s_aGroundUV[4][2] = {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 1.0f}, {0.5f, 1.0f}};
  static const TFLOAT s_aUprightUV[4][2] = {{0.5f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}};

  // Half the camera's right axis.
  TMatrix44 oInverse;
  // Row 0 of the inverse is the camera's right axis in world space, which turns the upright quad
  // to the viewer. This relies on Render having set the model-view to the world-view matrix first.
  oInverse.Invert(pContext->GetModelViewMatrix());
  TVector4 r = oInverse.AsBasisVector4(0) * 0.5f;
  const TFLOAT aUpright[4][3] = {{-r.x, -0.4f - r.y, -r.z}, {r.x, r.y - 0.4f, r.z}, {-r.x, -r.y, -r.z}, {r.x, r.y, r.z}};

  RainVertex* pVertices = reinterpret_cast<RainVertex*>(oLock.oVertices.apStreams[0]);
  for (TINT32 k = 0; k < m_iCount; k++)
  {
    const TFLOAT L = m_pLifetimes[k];
    // The splash grows as it ages: scale 0.1 at a lifetime of 0.5, 0.26 at 0.3 and 0.5 at zero.
    // Alpha holds at 76 until the lifetime falls below 0.3, then fades with it.
    const TFLOAT fScale = (0.5f - L) * 0.8f + 0.1f;
    const TFLOAT fFade = L < 0.3f ? TMath::Max(L, 0.0f) : 0.3f;
    const TUINT32 uiColour = (TUINT32(fFade * 255.0f) << 24) | 0x00FFFFFFu;
    const TVector3& p = m_pPositions[k];
    // Four mirrorings of the ground quad keep neighbouring splashes from looking alike. Variant 3
    // turns the corner (0.5, 1) into (0, -1). Mirroring u stays within the left half of the
    // texture, as the right half holds the upright picture.
    const TINT32 iVariant = k % 4;
    for (TINT32 c = 0; c < 4; c++)
    {
      TFLOAT u = s_aGroundUV[c][0], v = s_aGroundUV[c][1];
      if (iVariant == 1 || iVariant == 3) u = 0.5f - u;
      if (iVariant == 2 || iVariant == 3) v = -v;
      pVertices[k * 8 + c] = {s_aGround[c][0] * fScale + p.x, s_aGround[c][1] * fScale + p.y, s_aGround[c][2] * fScale + p.z, uiColour, u, v};
      pVertices[k * 8 + 4 + c] = {aUpright[c][0] * fScale + p.x, aUpright[c][1] * fScale + p.y, aUpright[c][2] * fScale + p.z, uiColour,
                                  s_aUprightUV[c][0], s_aUprightUV[c][1]};
    }
  }
  TUINT16* pIndices = oLock.oIndices.pBuffer;
  // Each splash has two quads, ground and upright, joined in one strip in the same way as the
  // drops.
  for (TINT32 q = 0; q < 2 * m_iCount; q++)
  {
    const TUINT16 uiFirst = TUINT16(q * 4);
    const TUINT16 aIndices[6] = {uiFirst, uiFirst, TUINT16(uiFirst + 1), TUINT16(uiFirst + 2), TUINT16(uiFirst + 3), TUINT16(uiFirst + 3)};
    for (TINT32 i = 0; i < 6; i++) pIndices[q * 6 + i] = aIndices[i];
  }
  m_pMesh->Unlock(TUINT32(m_iCount * 8), TUINT32(12 * m_iCount));
  m_pMesh->Validate();
  m_pMesh->Render();
}

// The rain

ARainEffect::ARainEffect()
    : m_fFrameTime(0.0f),
      m_fIntensity(0.0f),
      m_fFallSpeed(80.0f),
      m_fMaxDropGroups(40.0f),
      m_fDropWidth(1.0f),
      m_fStreakLength(9.0f),
      m_fSpawnAccumulator(0.0f),
      m_fSpawnInterval(0.0f),
      m_uiFrameSeed(0),
      m_pRainMaterial(TNULL),
      m_pSplashMaterial(TNULL),
      m_iNumDropGroups(40),
      m_iNumSplashGroups(NUM_SPLASH_GROUPS),
      m_vSplashCentre(0.0f, 0.0f, 0.0f, 1.0f),
      m_vWindDirection(1.0f, 0.0f, 0.0f, 0.0f),
      m_fWindStrength(0.0f),
      m_pWeatherLibrary(TNULL),
      m_bPaused(TFALSE)
{
  // The materials must exist before the groups, because each group gives its material to its mesh
  // when it is built.
  CreateMaterials();
  for (TINT32 i = 0; i < m_iNumDropGroups; i++) m_oFreeDrops.InsertTail(new DropGroup(m_pRainMaterial));
  for (TINT32 i = 0; i < m_iNumSplashGroups; i++) m_oFreeSplashes.InsertTail(new SplashGroup(m_pSplashMaterial));
  m_fFrameTime = 0.0f;
}

ARainEffect::~ARainEffect()
{
  // Teardown runs from user to owner: the groups before the materials their meshes use, then the
  // library's textures, and the library last.
  m_oActiveDrops.DeleteAll();
  m_oFreeDrops.DeleteAll();
  m_oActiveSplashes.DeleteAll();
  m_oFreeSplashes.DeleteAll();
  if (m_pRainMaterial) m_pRainMaterial->Destroy();
  if (m_pSplashMaterial) m_pSplashMaterial->Destroy();
  m_pRainMaterial = m_pSplashMaterial = TNULL;
  if (m_pWeatherLibrary)
  {
    if (AMaterialLibraryManager* pManager = AMaterialLibraryManager::GetSingleton()) pManager->DestroyTextures(m_pWeatherLibrary);
    if (AMaterialLibraryManager::List* pList = AMaterialLibraryManager::List::GetSingleton()) pList->DestroyLibrary(m_pWeatherLibrary);
    m_pWeatherLibrary = TNULL;
  }
}

void ARainEffect::CreateMaterials()
{
  // The library's textures are created before MakeMaterial asks the manager for them by name.
  AMaterialLibraryManager::List* pList = AMaterialLibraryManager::List::GetSingleton();
  AMaterialLibraryManager* pManager = AMaterialLibraryManager::GetSingleton();
  if (pList && pManager)
  {
    m_pWeatherLibrary = pList->CreateLibrary(kRainEffectLibraryPath, AAssetLoader::GetAssetKVZ(AAssetType_Startup));
    if (m_pWeatherLibrary) pManager->CreateTextures(m_pWeatherLibrary);
  }
  m_pRainMaterial = MakeMaterial(kRainTexture, TTRUE);
  m_pSplashMaterial = MakeMaterial(kSplashTexture, TFALSE);
}

void ARainEffect::SetIntensity(TFLOAT a_fIntensity)
{
  m_fIntensity = a_fIntensity;
  // Seconds between two spawned groups. Intensity 0.5 with 40 groups gives 1 / 20 = 0.05, so the
  // full number is reached in about a second. Intensity 0 makes the interval infinite, but Render
  // returns before using it.
  m_fSpawnInterval = 1.0f / (a_fIntensity * m_fMaxDropGroups);
}

void ARainEffect::SetFallSpeedAndWind(TFLOAT a_fFallSpeed, TFLOAT a_fWindStrength)
{
  m_fFallSpeed = a_fFallSpeed;
  m_fWindStrength = a_fWindStrength;
}

void ARainEffect::SetDropSize(TFLOAT a_fWidth, TFLOAT a_fStreakLength)
{
  m_fDropWidth = a_fWidth;
  m_fStreakLength = a_fStreakLength;
}

void ARainEffect::Update(TFLOAT a_fDeltaTime)
{
  // While paused or without a world the drops stand still, though Render can still draw them.
  if (m_bPaused || !HasWorld()) return;

  // Every splash group joins the active list on the first update.
  while (!m_oFreeSplashes.IsEmpty())
  {
    SplashGroup* pGroup = m_oFreeSplashes.Remove(m_oFreeSplashes.Head());
    pGroup->SetCount(1.0f, this);
    m_oActiveSplashes.InsertHead(pGroup);
  }

  m_fFrameTime = a_fDeltaTime;
  // Render seeds the drop generator with this, so its spawns do not depend on how many numbers the
  // drop updates have used.
  m_uiFrameSeed = m_oRandom.RandRaw();

  const TMatrix44 oCamera = CameraMatrix();
  const TVector4& rCamera = oCamera.GetTranslation();
  const TVector4& rForward = oCamera.AsBasisVector4(2);
  // Ten units along the view direction, flattened to the camera's height. It must be set before
  // the groups update, as they restart around it.
  m_vSplashCentre.Set(rForward.x * 10.0f + rCamera.x, rCamera.y, rForward.z * 10.0f + rCamera.z, 1.0f);

  // The active list is newest first, so the groups past the limit are the oldest. With 40 groups
  // at most and intensity 0.5, those from index 20 on retire.
  const TINT32 iLimit = TINT32(m_fMaxDropGroups * m_fIntensity);
  TINT32 i = 0;
  for (DropGroup* pGroup = m_oActiveDrops.Begin(); pGroup != m_oActiveDrops.End(); i++)
  {
    // The next group is read before the update, because a finished group is relinked into the free
    // list.
    DropGroup* pNext = pGroup->Next();
    if (!pGroup->Update(a_fDeltaTime, rCamera, this, i >= iLimit))
    {
      m_oActiveDrops.Remove(pGroup);
      m_oFreeDrops.InsertTail(pGroup);
    }
    pGroup = pNext;
  }

  for (SplashGroup* pGroup = m_oActiveSplashes.Begin(); pGroup != m_oActiveSplashes.End(); pGroup = pGroup->Next()) pGroup->Update(m_fFrameTime, this);
}

void ARainEffect::Render()
{
  if (m_fIntensity < kMinIntensity) return;
  DropRandom().SetSeed(m_uiFrameSeed);
  // The accumulator falls by the frame time, and a group is due whenever it is below zero. From 0,
  // a frame of 0.1 seconds with an interval of 0.05 spawns two groups.
  m_fSpawnAccumulator -= m_fFrameTime;

  const TMatrix44 oCamera = CameraMatrix();
  const TVector4& rCamera = oCamera.GetTranslation();
  const TVector4& rForward = oCamera.AsBasisVector4(2);
  // At exactly the minimum intensity the existing groups are still drawn, but none are added.
  if (m_fIntensity > kMinIntensity)
  {
    const TINT32 iLimit = TINT32(m_fMaxDropGroups * m_fIntensity);
    const TVector4 vCentre(rCamera.x + 25.0f * rForward.x, 0.0f, rCamera.z + 25.0f * rForward.z, rCamera.w);
    while (m_fSpawnAccumulator < 0.0f)
    {
      // Leaving here keeps the accumulator negative, so the next group follows as soon as there is
      // room.
      if (m_oActiveDrops.Count() >= iLimit || m_oFreeDrops.IsEmpty()) break;
      m_fSpawnAccumulator += m_fSpawnInterval;
      DropGroup* pGroup = m_oFreeDrops.Remove(m_oFreeDrops.Head());
      pGroup->Spawn(vCentre, this);
      m_oActiveDrops.InsertHead(pGroup);
    }
  }

  // The geometry is in world space.
  TRenderContext* pContext = RainEffectCurrentContext();
  if (!pContext) return;
  // A copy, because the context's matrix is replaced on the next line and has to be put back after
  // the last group.
  const TMatrix44 oModelView = pContext->GetModelViewMatrix();
  pContext->SetModelViewMatrix(pContext->GetWorldViewMatrix());
  for (DropGroup* pGroup = m_oActiveDrops.Begin(); pGroup != m_oActiveDrops.End(); pGroup = pGroup->Next()) pGroup->Build(rCamera, this);
  if (HasWorld())
    for (SplashGroup* pGroup = m_oActiveSplashes.Begin(); pGroup != m_oActiveSplashes.End(); pGroup = pGroup->Next()) pGroup->Build();
  pContext->SetModelViewMatrix(oModelView);
}
