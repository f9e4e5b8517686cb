/*
 * Generates the dome's positions once, then writes them with fresh colours into meshes when a
 * layer is drawn or the cached gradient is stale. Create must have succeeded before either render
 * call does anything. SetSkyColors stores targets and a timer, Update runs the timer, and Render1
 * blends start and target by it. During a fade each layer is refilled for the frame; at rest the
 * gradient comes from one cached mesh guarded by m_bDirty. The start colours stay as they are
 * until the fade ends or another begins. The star model has its own load, draw and unload path.
 */
#include "Render/ASkyDome.h"

#include "Assets/AAssetLoader.h"
#include "Assets/AKeyFrameLibraryManager.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Math/TMath.h"
#include "Render/ASysMaterial.h"
#include "Render/ASysMesh.h"
#include "Render/ASysShader.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TSceneObject.h"

using namespace Vorlen;

// With row vectors the dome's up (0, 0, 1) becomes (0, -1, 0) and its y axis becomes the world's
// z.
const TMatrix44 ASkyDome::DOME_TO_WORLD(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);

namespace {

constexpr const char* kSkyDomeLibraryPath = "Data\\Sky\\sky.mlq";
constexpr const char* kCloudTextureNames[ASkyDome::NUM_SKIES] = {"sky_sunny_16.tga", "sky_night_16.tga"};
constexpr const char* kStarsName = "stars";
constexpr const char* kStarsModel = "data\\models\\stars";
// Pool options: the per-draw dome (both pools of kind 4) and the cached
// gradient (kind 2), both strips.
constexpr TUINT32 kDomePools = 100;
constexpr TUINT32 kCachedPools = 82;
constexpr TFLOAT kSkyDomeTwoPi = 6.2831855f;

// One vertex as it lies in stream 0 of the locked mesh; FillDome casts the raw buffer to this
// type, so the order and size of the fields must match the pool's format.
struct SkyVertex
{
  TFLOAT x, y, z;
  TUINT32 uiColour;
  TFLOAT u, v;
};
static_assert(sizeof(SkyVertex) == 24);

// Scales to 0..255, cutting off the fraction, and clips afterwards: 0.5 gives 127, 1.2 gives 306
// and so 255, and a negative value gives 0.
TUINT32 PackChannel(TFLOAT a_fValue)
{
  TINT32 iValue = TINT32(a_fValue * 255.0f);
  TMath::Clip(iValue, 0, 255);
  return TUINT32(iValue);
}

// Opaque: alpha 255, then red, green and blue.
TUINT32 PackColour(const TVector4& a_rColour)
{
  return 0xFF000000u | (PackChannel(a_rColour.x) << 16) | (PackChannel(a_rColour.y) << 8) | PackChannel(a_rColour.z);
}

// Blends all four components, though the blended alpha is lost later because PackColour writes
// 255.
TVector4 LerpColour(const TVector4& a_rA, const TVector4& a_rB, TFLOAT a_fT)
{
  TVector4 vOut;
  vOut.Lerp4(a_rA, a_rB, a_fT);
  return vOut;
}

// Null when there is no renderer; both render methods then return before touching any state.
TRenderContext* SkyDomeCurrentContext()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  return pRenderer ? pRenderer->GetCurrentContext() : TNULL;
}

}  // namespace

// The target matrices are copied from the current ones, which works because the class declares the
// current ones first and members are initialised in that order. Start and target are thus equal,
// and m_bDirty makes the first Render1 fill the cached mesh.
ASkyDome::ASkyDome()
    : m_iNumCachedMeshes(0),
      m_iNumMeshes(0),
      m_iRings(0),
      m_iSegments(0),
      m_fHeight(0.0f),
      m_fRadius(0.0f),
      m_iPreviousSkyIndex(0),
      m_iCurrentSkyIndex(0),
      m_oGradientColours(0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1),
      m_oCloudColours(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1),
      m_fCurrentValue(0.0f),
      m_oTargetGradientColours(m_oGradientColours),
      m_oTargetCloudColours(m_oCloudColours),
      m_fTargetValue(0.0f),
      m_ppCachedMeshes(TNULL),
      m_apDomeMeshes(),
      m_iNextDomeMesh(0),
      m_pTextureLibrary(TNULL),
      m_pGradientMaterial(TNULL),
      m_apCloudMaterials(),
      m_apCloudTextures(),
      m_pDomeVertices(TNULL),
      m_fFadeDuration(0.0f),
      m_fFadeTime(0.0f),
      m_bFading(TFALSE),
      m_bDirty(TTRUE),
      m_vTint(1.0f, 1.0f, 1.0f, 1.0f),
      m_fStarsOpacity(1.0f),
      m_fRotationAngle(1.0f),
      m_fRotationSpeed(0.05f),
      m_vSunDirection(0.1615603f, -0.14003125f, 0.82599306f, 0.0f),
      m_fSunMin(4.0f),
      m_fSunMax(20.0f),
      m_pStars(TNULL),
      m_uiFlags(FLAG_DRAW | FLAG_ROTATE)
{
  // The literal components are not of unit length, so the direction is scaled here.
  m_vSunDirection.Normalise();
}

ASkyDome::~ASkyDome()
{
  DestroyResources();
}

void ASkyDome::Create(TFLOAT a_fRadius, TFLOAT a_fHeight, TINT32 a_iSegments, TINT32 a_iRings)
{
  // Releases the earlier dome first, so that Create can be called again with another shape. It
  // must come before the new counts are stored and the pointers overwritten.
  DestroyResources();
  m_iSegments = a_iSegments;
  m_iRings = a_iRings;
  m_fHeight = a_fHeight;
  m_fRadius = a_fRadius;
  // A dome needs two rings and one segment; its counts must fit 16 bits.
  if (!TVERIFY(m_iSegments > 0 && m_iRings > 1 && GetNumVertices() <= 0xFFFF && GetNumIndices() <= 0xFFFF)) return;
  // From here on IsCreated is true, since it tests this array. When the check above fails the
  // array stays null and both render calls do nothing.
  GenerateDomeVertices();

  ASysShader* pShader = ASysShader::GetSingleton();
  // Without a shader the dome still counts as created, but the materials and meshes stay null and
  // the drawing code skips them.
  if (pShader)
  {
    ASysMaterial* pGradient = pShader->CreateMaterial(TNULL);
    pGradient->SetBlendMode(ASysMaterial::BLENDMODE(8));
    pGradient->SetFlags(1, TTRUE);
    pGradient->SetName("UntexturedSky");
    m_pGradientMaterial = pGradient;
  }
  m_iNumCachedMeshes = 1;
  m_iNumMeshes = 1;
  // The empty parentheses set the entry to null, which DestroyMeshes and UpdateCachedMeshData rely
  // on if CreateMesh2 returns early.
  m_ppCachedMeshes = new TMesh*[1]();
  for (TINT32 i = 0; i < NUM_SKIES && pShader; i++)
  {
    ASysMaterial* pCloud = pShader->CreateMaterial(TNULL);
    pCloud->SetBlendMode(ASysMaterial::BLENDMODE(9));
    pCloud->SetFlags(1, TTRUE);
    pCloud->SetName("TexturedSky");
    m_apCloudMaterials[i] = pCloud;
  }
  // Has to follow the material loop, because the dome meshes are given cloud material 0.
  CreateMesh1();
  CreateMesh2();
  m_iPreviousSkyIndex = SKY_NIGHT;
  m_iCurrentSkyIndex = SKY_SUNNY;

  AMaterialLibraryManager::List* pList = AMaterialLibraryManager::List::GetSingleton();
  AMaterialLibraryManager* pManager = AMaterialLibraryManager::GetSingleton();
  if (pList && pManager)
  {
    m_pTextureLibrary = pList->CreateLibrary(kSkyDomeLibraryPath, AAssetLoader::GetAssetKVZ(AAssetType_Startup));
    // The textures are created from the library before they are looked up by name below.
    if (m_pTextureLibrary) pManager->CreateTextures(m_pTextureLibrary);
    for (TINT32 i = 0; i < NUM_SKIES; i++) m_apCloudTextures[i] = pManager->RequireTexture(kCloudTextureNames[i]);
  }
  // Runs last, as it hands the materials the textures fetched just above.
  ResetMaterials();
}

// Stores rings times segments positions without a seam vertex, which FillDome adds. The radius
// follows a cosine while the height grows evenly: with three rings the radii are 1, 0.707 and
// about 0 times m_fRadius at heights 0, 0.5 and 1 times m_fHeight, so the top ring shrinks to a
// point.
void ASkyDome::GenerateDomeVertices()
{
  m_pDomeVertices = new TVector3[size_t(m_iRings * m_iSegments)];
  for (TINT32 i = 0; i < m_iRings; i++)
  {
    // Divides by the ring count less one, which is why Create insists on at least two rings.
    const TFLOAT t = TFLOAT(i) / TFLOAT(m_iRings - 1);
    const TFLOAT r = TMath::Cos(t * 1.5707964f) * m_fRadius;
    for (TINT32 k = 0; k < m_iSegments; k++)
    {
      // Segment 0 lies towards the dome's +y, and the angle turns from there towards +x.
      const TFLOAT a = TFLOAT(k) * kSkyDomeTwoPi / TFLOAT(m_iSegments);
      m_pDomeVertices[i * m_iSegments + k] = TVector3(TMath::Sin(a) * r, TMath::Cos(a) * r, t * m_fHeight);
    }
  }
}

void ASkyDome::CreateMesh1()
{
  ASysShader* pShader = ASysShader::GetSingleton();
  for (TINT32 i = 0; i < NUM_DOME_MESHES && pShader; i++)
  {
    ASysMesh* pMesh = pShader->CreateMesh(TNULL);
    m_apDomeMeshes[i] = pMesh;
    // The material is a starting value only, since DrawFancyDome sets its own before each draw.
    // The counts fit 16 bits because Create has checked them.
    if (pMesh && pMesh->CreatePools(kDomePools, TUINT16(GetNumVertices()), TUINT16(GetNumIndices()))) pMesh->SetMaterial(m_apCloudMaterials[0]);
  }
}

// The cached mesh gets no material here; UpdateCachedMeshData and Render1_Impl set it.
void ASkyDome::CreateMesh2()
{
  ASysShader* pShader = ASysShader::GetSingleton();
  if (!pShader) return;
  ASysMesh* pMesh = pShader->CreateMesh(TNULL);
  m_ppCachedMeshes[0] = pMesh;
  if (pMesh) pMesh->CreatePools(kCachedPools, TUINT16(GetNumVertices()), TUINT16(GetNumIndices()));
}

// Only the cloud materials are touched, since the gradient has no texture. A texture that was not
// found is passed on as null.
void ASkyDome::ResetMaterials()
{
  for (TINT32 i = 0; i < NUM_SKIES; i++)
  {
    ASysMaterial* pCloud = static_cast<ASysMaterial*>(m_apCloudMaterials[i]);
    if (!pCloud) continue;
    pCloud->SetTexture(m_apCloudTextures[i]);
    pCloud->SetTextureNum(1);
  }
}

// Returns false, with nothing written, when the mesh or the dome is absent or the lock fails, so
// that the caller can leave out the draw. On success the whole mesh is rewritten: vertices ring by
// ring from the horizon up, then one strip over all rings.
TBOOL ASkyDome::FillDome(TMesh* a_pMesh, const TVector4& a_rC0, const TVector4& a_rC1, const TVector4& a_rC2, const TVector4& a_rC3)
{
  ASysMesh* pMesh = static_cast<ASysMesh*>(a_pMesh);
  ASysMesh::LockBuffer oLock;
  if (!pMesh || !m_pDomeVertices || !pMesh->Lock(oLock)) return TFALSE;

  SkyVertex* pVertex = reinterpret_cast<SkyVertex*>(oLock.oVertices.apStreams[0]);
  for (TINT32 i = 0; i < m_iRings; i++)
  {
    SkyVertex* pRingStart = pVertex;
    for (TINT32 k = 0; k < m_iSegments; k++)
    {
      const TVector3& rPosition = m_pDomeVertices[i * m_iSegments + k];
      TFLOAT l = TFLOAT(k) / TFLOAT(m_iSegments);
      // Folds the turn so that both sides run from front to back. With 16 segments, k = 12 gives
      // 0.75 and then 0.25, so 2 * l is 0.5, halfway between the front and back colours.
      if (l > 0.5f) l = 1.0f - l;
      const TFLOAT z = rPosition.z > 0.0f ? rPosition.z : 0.0f;
      // The inner blends run front to back along the horizon and along the top; the outer one goes
      // from horizon to top by height. m_fHeight must not be 0, as it divides here and in the next
      // line.
      const TVector4 vColour = LerpColour(LerpColour(a_rC2, a_rC3, 2.0f * l), LerpColour(a_rC0, a_rC1, 2.0f * l), z / m_fHeight);
      // Amounts to 1.2 - 1.5 * z / m_fHeight. The horizon gives 1.2, clipped to 0.994, and from
      // about 0.8 of the height upwards the lower limit holds, so the texture is spread over the
      // band between.
      TFLOAT v = 1.0f - 1.5f * z / m_fHeight + 0.2f;
      TMath::Clip(v, 0.005859375f, 0.9941406f);
      *pVertex++ = {rPosition.x, rPosition.y, rPosition.z, PackColour(vColour), TFLOAT(k) / TFLOAT(m_iSegments) - 0.00390625f, v};
    }
    // The seam: the ring's first vertex again at the texture's far edge.
    *pVertex = *pRingStart;
    // This is 1 - 0.00390625, the value the formula above would give for k = m_iSegments, so the
    // last segment is as wide in the texture as the others.
    pVertex->u = 0.99609375f;
    pVertex++;
  }
  // The last place of the pool repeats the top (no index reaches it).
  pVertex[0] = pVertex[-1];

  TUINT16* pIndex = oLock.oIndices.pBuffer;
  // One more than the segments, because each ring in the buffer also holds its seam vertex.
  const TINT32 iStride = m_iSegments + 1;
  // The rings join without extra indices. With four segments the strip runs ..., 4, 9, 5, 10, ...;
  // vertices 9 and 5 are the seam and start of the same ring and share a position, so the
  // triangles 4-9-5 and 9-5-10 have no area. Each ring adds an even number of indices, which keeps
  // the winding the same from ring to ring.
  for (TINT32 i = 0; i < m_iRings - 1; i++)
  {
    for (TINT32 k = 0; k <= m_iSegments; k++)
    {
      *pIndex++ = TUINT16(i * iStride + k);
      *pIndex++ = TUINT16((i + 1) * iStride + k);
    }
  }
  // These counts must agree with what the loops wrote: three rings of four segments make 16
  // vertices and 20 indices.
  pMesh->Unlock(GetNumVertices(), GetNumIndices());
  pMesh->Validate();
  return TTRUE;
}

void ASkyDome::DrawFancyDome(const TVector4& a_rC0, const TVector4& a_rC1, const TVector4& a_rC2, const TVector4& a_rC3, TMaterial* a_pMaterial, TFLOAT,
                             TINT32)
{
  TMesh* pMesh = m_apDomeMeshes[m_iNextDomeMesh];
  // Advances even when this mesh is null, and wraps after NUM_DOME_MESHES; Render1_Impl sets the
  // counter back to 0 each frame.
  m_iNextDomeMesh = (m_iNextDomeMesh + 1) % NUM_DOME_MESHES;
  if (!pMesh) return;
  pMesh->SetMaterial(a_pMaterial);
  if (FillDome(pMesh, a_rC0, a_rC1, a_rC2, a_rC3)) pMesh->Render();
}

void ASkyDome::DrawFancyDome(const TMatrix44& a_rColours, TMaterial* a_pMaterial, TFLOAT a_fWeight, TINT32 a_iMode)
{
  DrawFancyDome(a_rColours.AsBasisVector4(0), a_rColours.AsBasisVector4(1), a_rColours.AsBasisVector4(2), a_rColours.AsBasisVector4(3), a_pMaterial,
                a_fWeight, a_iMode);
}

// Uses the target colours, not the blended ones. The cached mesh is not drawn during a fade, so
// filling it at the start of one leaves it ready for the first frame after the fade.
void ASkyDome::UpdateCachedMeshData(TINT32 a_iSkyIndex)
{
  ASysMaterial* pCloud = static_cast<ASysMaterial*>(m_apCloudMaterials[a_iSkyIndex]);
  if (pCloud)
  {
    pCloud->SetTexture(m_apCloudTextures[a_iSkyIndex]);
    pCloud->SetTextureNum(1);
  }
  TMesh* pMesh = m_ppCachedMeshes ? m_ppCachedMeshes[0] : TNULL;
  if (!pMesh) return;
  pMesh->SetMaterial(pCloud);
  const TMatrix44& rColours = m_oTargetGradientColours;
  FillDome(pMesh, rColours.AsBasisVector4(0), rColours.AsBasisVector4(1), rColours.AsBasisVector4(2), rColours.AsBasisVector4(3));
}

// Turning comes first, so the clouds keep moving while the fade is frozen or absent.
TBOOL ASkyDome::Update(TFLOAT a_fDeltaTime)
{
  if (m_uiFlags & FLAG_ROTATE)
  {
    // A positive speed lowers the angle. One full turn is added or taken off when a limit is
    // reached, which keeps the angle within a turn of 0 as long as a single step is smaller than a
    // turn.
    m_fRotationAngle -= a_fDeltaTime * m_fRotationSpeed;
    if (m_fRotationAngle >= kSkyDomeTwoPi)
      m_fRotationAngle -= kSkyDomeTwoPi;
    else if (m_fRotationAngle <= -kSkyDomeTwoPi)
      m_fRotationAngle += kSkyDomeTwoPi;
  }
  if ((m_uiFlags & FLAG_FREEZE_FADE) || !m_bFading) return TTRUE;
  m_fFadeTime += a_fDeltaTime;
  // At the end the targets are copied over exactly, and Render1_Impl goes back to the cached
  // gradient.
  if (m_fFadeTime >= m_fFadeDuration)
  {
    m_oGradientColours = m_oTargetGradientColours;
    m_oCloudColours = m_oTargetCloudColours;
    m_fCurrentValue = m_fTargetValue;
    m_bFading = TFALSE;
  }
  return TTRUE;
}

void ASkyDome::SetSkyColors(TFLOAT a_fDuration, const TMatrix44* a_pGradient, const TMatrix44* a_pClouds, TFLOAT a_fValue, TINT32 a_iSkyIndex,
                            TFLOAT a_fTime)
{
  // An index out of range keeps the present sky, as it is used to index the material and texture
  // arrays.
  if (!TVERIFY(a_iSkyIndex >= 0 && a_iSkyIndex < NUM_SKIES)) a_iSkyIndex = m_iCurrentSkyIndex;
  if (m_bFading)
  {
    // The present state becomes the start of the new fade.
    const TFLOAT t = m_fFadeDuration > 0.0f ? m_fFadeTime / m_fFadeDuration : 1.0f;
    // A fade of 4 that has run for 1 gives t = 0.25, so the new start is a quarter of the way to
    // the old targets. This must happen before the duration, time and targets are overwritten
    // below.
    TMatrix44 oGradient, oClouds;
    oGradient.Lerp(m_oGradientColours, m_oTargetGradientColours, t);
    oClouds.Lerp(m_oCloudColours, m_oTargetCloudColours, t);
    m_oGradientColours = oGradient;
    m_oCloudColours = oClouds;
    m_fCurrentValue = TMath::Lerp(m_fCurrentValue, m_fTargetValue, t);
  }
  m_fFadeDuration = a_fDuration;
  m_fFadeTime = a_fTime;
  // A null matrix leaves that target as it was, so one layer can be changed alone.
  if (a_pGradient) m_oTargetGradientColours = *a_pGradient;
  if (a_pClouds) m_oTargetCloudColours = *a_pClouds;
  m_fTargetValue = a_fValue;
  m_bFading = TTRUE;
  m_bDirty = TTRUE;
  m_iPreviousSkyIndex = m_iCurrentSkyIndex;
  m_iCurrentSkyIndex = a_iSkyIndex;
  // A fade with no time left, such as duration 0 at time 0, is finished at once instead of waiting
  // for the next Update.
  if (a_fDuration <= a_fTime)
  {
    m_oGradientColours = m_oTargetGradientColours;
    m_oCloudColours = m_oTargetCloudColours;
    m_fCurrentValue = m_fTargetValue;
    m_bFading = TFALSE;
  }
}

void ASkyDome::Render1()
{
  if (m_uiFlags & FLAG_DRAW) Render1_Impl();
}

void ASkyDome::Render2()
{
  if (m_uiFlags & FLAG_DRAW) Render2_Impl();
}

void ASkyDome::Render1_Impl()
{
  TRenderContext* pContext = SkyDomeCurrentContext();
  if (!pContext || !IsCreated()) return;
  // Starts the frame's fills at the first mesh. A fade needs two cloud and two gradient fills,
  // exactly NUM_DOME_MESHES; a fifth would wrap round and overwrite the first.
  m_iNextDomeMesh = 0;
  if (m_bDirty)
  {
    UpdateCachedMeshData(m_iCurrentSkyIndex);
    m_bDirty = TFALSE;
  }

  const TMatrix44 oModelView = pContext->GetModelViewMatrix();
  TMatrix44 oView = oModelView;
  // Dropping the translation keeps the viewer at the centre of the dome, so the sky never comes
  // nearer.
  oView.SetTranslation(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  TMatrix44 r;
  r.Multiply(oView, DOME_TO_WORLD);
  TMatrix44 m = r;
  // m and qm flip the dome's z and so draw the copy below the horizon; q and qm also carry the
  // cloud turn about the vertical axis.
  m.Scale(1.0f, 1.0f, -1.0f);
  TMatrix44 q = r;
  q.RotateZ(m_fRotationAngle);
  TMatrix44 qm = q;
  qm.Scale(1.0f, 1.0f, -1.0f);

  pContext->SetModelViewMatrix(r);
  if (m_bFading)
  {
    TFLOAT t = m_fFadeDuration > 0.0f ? m_fFadeTime / m_fFadeDuration : 1.0f;
    TMath::Clip(t, 0.0f, 1.0f);
    TMatrix44 G, C;
    // The blend goes into locals, because the members must keep the start colours for the
    // following frames.
    G.Lerp(m_oGradientColours, m_oTargetGradientColours, t);
    C.Lerp(m_oCloudColours, m_oTargetCloudColours, t);

    pContext->SetModelViewMatrix(q);
    // The lower sky index first.
    const TBOOL bCurrentFirst = m_iCurrentSkyIndex <= m_iPreviousSkyIndex;
    const TINT32 aiOrder[2] = {bCurrentFirst ? m_iCurrentSkyIndex : m_iPreviousSkyIndex, bCurrentFirst ? m_iPreviousSkyIndex : m_iCurrentSkyIndex};
    for (TINT32 iIndex : aiOrder)
      DrawFancyDome(C, m_apCloudMaterials[iIndex], iIndex == m_iCurrentSkyIndex ? t : 1.0f - t, 2);
    pContext->SetModelViewMatrix(qm);
    // The gradient is filled afresh here, since the cached mesh holds only the target colours.
    DrawFancyDome(G, m_pGradientMaterial, 1.0f, 0);
    pContext->SetModelViewMatrix(r);
    DrawFancyDome(G, m_pGradientMaterial, 1.0f, 0);
  }
  else
  {
    // At rest the clouds take two dome meshes, while the gradient reuses the cached one under two
    // matrices without being filled again.
    pContext->SetModelViewMatrix(qm);
    DrawFancyDome(m_oCloudColours, m_apCloudMaterials[m_iCurrentSkyIndex], 1.0f, 1);
    pContext->SetModelViewMatrix(q);
    DrawFancyDome(m_oCloudColours, m_apCloudMaterials[m_iCurrentSkyIndex], 1.0f, 1);
    const TMatrix44* apViews[2] = {&m, &r};
    for (const TMatrix44* pView : apViews)
    {
      pContext->SetModelViewMatrix(*pView);
      for (TINT32 i = 0; i < m_iNumCachedMeshes; i++)
      {
        TMesh* pMesh = m_ppCachedMeshes[i];
        if (!pMesh) continue;
        // UpdateCachedMeshData left the cloud material on this mesh, so the gradient's is set
        // before each draw.
        pMesh->SetMaterial(m_pGradientMaterial);
        pMesh->Render();
      }
    }
  }
  // The caller's matrix is put back before the stars, which are placed in the world by their own
  // position.
  pContext->SetModelViewMatrix(oModelView);
  RenderStars();
}

void ASkyDome::Render2_Impl()
{
  TRenderContext* pContext = SkyDomeCurrentContext();
  if (!pContext || !IsCreated()) return;
  const TMatrix44 oModelView = pContext->GetModelViewMatrix();
  TMatrix44 oView = oModelView;
  oView.SetTranslation(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  TMatrix44 r;
  r.Multiply(oView, DOME_TO_WORLD);
  pContext->SetModelViewMatrix(r);
  // Render1_Impl usually clears the flag first; this catches one set since then. During a fade the
  // flag is left for Render1_Impl.
  if (!m_bFading && m_bDirty)
  {
    UpdateCachedMeshData(m_iCurrentSkyIndex);
    m_bDirty = TFALSE;
  }
  pContext->SetModelViewMatrix(oModelView);
}

// The model is made visible only for the length of this draw. It is moved to the camera each time,
// so the stars stay equally far away; without a current camera it keeps its last position.
void ASkyDome::RenderStars()
{
  if (!m_pStars || !(m_fStarsOpacity > 0.0f)) return;
  TSceneObject* pSceneObject = m_pStars->GetSceneObject();
  if (!pSceneObject) return;
  m_pStars->SetVisible(TTRUE);
  pSceneObject->EnableOpacity();
  pSceneObject->GetFadeParams().y = m_fStarsOpacity;
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL)
  {
    TVector4 vPosition = pCamera->GetMatrix().GetTranslation();
    vPosition.w = 1.0f;
    m_pStars->SetPosition(vPosition);
  }
  if (m_pStars->IsVisible()) pSceneObject->RenderIfVisible();
  m_pStars->SetVisible(TFALSE);
}

// Does nothing when the stars are already loaded. The two libraries are requested before the model
// is instantiated, and the model starts hidden, as RenderStars expects.
void ASkyDome::LoadStars()
{
  if (m_pStars) return;
  TKVZ* pKVZ = AAssetLoader::GetAssetKVZ(AAssetType_Startup);
  if (AKeyFrameLibraryManager* pKeyLibs = AKeyFrameLibraryManager::GetSingleton()) pKeyLibs->LoadLibrary(TPString8(kStarsName), pKVZ);
  if (AMaterialLibraryManager* pMatLibs = AMaterialLibraryManager::GetSingleton()) pMatLibs->LoadLibrary(TPString8(kStarsName), pKVZ, TFALSE);
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  m_pStars = pRepos ? pRepos->InstantiateNewModel(TPString8(kStarsModel), pKVZ) : TNULL;
  if (!m_pStars) return;
  m_pStars->SetVisible(TFALSE);
  m_pStars->SetTransform(DOME_TO_WORLD);
}

// Undoes LoadStars: the instance goes first, so that its model can count as unused, and the
// libraries follow.
void ASkyDome::UnloadStars()
{
  if (AModelRepos* pRepos = AModelRepos::GetSingleton())
  {
    if (m_pStars) pRepos->DestroyModelInstance(m_pStars);
    pRepos->UnloadUnusedModels();
  }
  m_pStars = TNULL;
  if (AKeyFrameLibraryManager* pKeyLibs = AKeyFrameLibraryManager::GetSingleton()) pKeyLibs->UnrefLibrary(TPString8(kStarsName));
  if (AMaterialLibraryManager* pMatLibs = AMaterialLibraryManager::GetSingleton()) pMatLibs->UnloadLibrary(TPString8(kStarsName), TFALSE);
}

// Needs the array and its count, so DestroyResources calls it before clearing either. Pointers are
// set to null, which makes a second call harmless.
void ASkyDome::DestroyMeshes()
{
  for (TINT32 i = 0; i < m_iNumCachedMeshes && m_ppCachedMeshes; i++)
  {
    if (m_ppCachedMeshes[i]) m_ppCachedMeshes[i]->DestroyResource();
    m_ppCachedMeshes[i] = TNULL;
  }
  for (TMesh*& rpMesh : m_apDomeMeshes)
  {
    if (rpMesh) rpMesh->DestroyResource();
    rpMesh = TNULL;
  }
}

// Called by the destructor and at the start of Create, so it copes with a dome that is partly
// built or absent. The stars are left alone, since UnloadStars releases them.
void ASkyDome::DestroyResources()
{
  DestroyMeshes();
  delete[] m_ppCachedMeshes;
  m_ppCachedMeshes = TNULL;
  m_iNumCachedMeshes = 0;
  m_iNumMeshes = 0;
  delete[] m_pDomeVertices;
  m_pDomeVertices = TNULL;
  if (m_pTextureLibrary)
  {
    // The textures are destroyed through the library, so this comes before the library itself
    // goes; the cloud texture pointers are merely cleared below.
    if (AMaterialLibraryManager* pManager = AMaterialLibraryManager::GetSingleton()) pManager->DestroyTextures(m_pTextureLibrary);
    if (AMaterialLibraryManager::List* pList = AMaterialLibraryManager::List::GetSingleton()) pList->DestroyLibrary(m_pTextureLibrary);
    m_pTextureLibrary = TNULL;
  }
  for (TTexture*& rpTexture : m_apCloudTextures) rpTexture = TNULL;
  if (m_pGradientMaterial) m_pGradientMaterial->Destroy();
  m_pGradientMaterial = TNULL;
  for (TMaterial*& rpMaterial : m_apCloudMaterials)
  {
    if (rpMaterial) rpMaterial->Destroy();
    rpMaterial = TNULL;
  }
}
