/*
 * Places a sun, its corona and a moon on the screen and draws them as sprites. Render saves the
 * camera state and calls Update, which picks the sun's direction by the hour, projects both
 * bodies, works out their opacities and fills the meshes. Render then draws the corona with the
 * scene's projection and the two discs with an orthographic one, and restores the state. The
 * visibility flags, positions and alphas kept in members link these steps, so Update must run
 * before the projection is changed.
 */
#include "Render/ASkyFlares.h"

#include <cmath>

#include "Assets/AAssetLoader.h"
#include "Assets/AMaterialLibrary.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/AGameTimeManager.h"
#include "Math/TMath.h"
#include "Math/TQuaternion.h"
#include "Math/TVector3.h"
#include "Physics/ACollisionManager.h"
#include "Physics/APhysics.h"
#include "Render/ASysMaterial.h"
#include "Render/ASysMesh.h"
#include "Render/ASysShader.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TTexture.h"
#include "Render/TTextureFactory.h"
#include "Terrain/ATerrainInterface.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

namespace {

constexpr const char* kSkyFlaresLibraryPath = "Data\\MiscTextures\\SunflaretexWin.mlq";
constexpr const char* kTextureNames[ASkyFlares::NUM_SPRITES] = {"sun.tga", "corona.tga", "moon.tga"};
// Pool options of the sprites: both pools of kind 2, a strip.
constexpr TUINT32 kSpritePools = 82;
// Room for more than is used: a disc takes 4 vertices and the corona 22, each with as many
// indices.
constexpr TUINT16 kSpriteVertices = 40;
constexpr TUINT16 kSpriteIndices = 60;
// The line of sight ignores objects marked by a prober.
constexpr TUINT32 kOcclusionObjectMask = 2048;
constexpr TFLOAT kMinOpacity = 0.01f;
// The moon is dropped this far off the screen while the sun is not shown.
constexpr TFLOAT kMoonMargin = 100.0f;
// Ten steps of 36 degrees close the circle; the eleventh repeats the first direction.
constexpr TINT32 kCoronaSteps = 11;

// One vertex as it lies in stream 0 of the locked mesh; both fill methods cast the raw buffer to
// it, so its layout must match the pool's format.
struct FlareVertex
{
  TFLOAT x, y, z;
  TUINT32 uiColour;
  TFLOAT u, v;
};
static_assert(sizeof(FlareVertex) == 24);

TRenderContext* SkyFlaresCurrentContext()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  return pRenderer ? pRenderer->GetCurrentContext() : TNULL;
}

// Cuts off the fraction, then clips: 0.5 gives 127, and values above 1 give 255.
TUINT32 SkyFlaresAlphaByte(TFLOAT a_fAlpha)
{
  TINT32 iValue = TINT32(a_fAlpha * 255.0f);
  TMath::Clip(iValue, 0, 255);
  return TUINT32(iValue);
}

// Without a scheduler the step is 0, so the sun's fade stands still.
TFLOAT GetDeltaTime()
{
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  return pScheduler ? pScheduler->GetCurrentDeltaTime() : 0.0f;
}

}  // namespace

// Turns the forward axis (0, 0, 1) by a fixed rotation. The scale divides by the quaternion's
// length, the root of 0.99999976, to make it a unit rotation.
TVector4 ASkyFlares::InitialDirection()
{
  const TFLOAT fScale = 1.0f / std::sqrt(0.99999976f);
  const TQuaternion oRotation(-0.046243802f * fScale, -0.477332f * fScale, -0.873416f * fScale, -0.0846163f * fScale);
  TVector3 vDirection;
  TQuaternion::RotateVector(vDirection, oRotation, TVector3(0.0f, 0.0f, 1.0f));
  return TVector4(vDirection.x, vDirection.y, vDirection.z, 1.0f);
}

// m_fFadeRate is the reciprocal of m_fFadeReset, 1 / 0.15 = 6.6667, so the fade takes 0.15 of
// scheduler time; changing one calls for changing the other.
ASkyFlares::ASkyFlares()
    : m_apMeshes(),
      m_apMaterials(),
      m_apTextures(),
      m_fSunOpacity(1.0f),
      m_fSunWidthFactor(0.1f),
      m_fSunHeightFactor(0.2f),
      m_fFadeReset(0.15f),
      m_fFadeRate(6.6666665f),
      m_fFadeTimer(0.0f),
      m_bSunVisible(TFALSE),
      m_bMoonVisible(TFALSE),
      m_bSunUnoccluded(TFALSE),
      m_uiCollisionTypeMask(0x80000),
      m_fMoonOpacity(1.0f),
      m_pTextureLibrary(TNULL),
      m_bEnabled(TTRUE),
      m_iHour(0),
      m_iMinute(0),
      m_iSecond(0),
      m_bFixedTime(TFALSE),
      m_fSunAlpha(0.0f),
      m_fMoonAlpha(0.0f),
      m_vSunPosition(0.0f, 0.0f, 0.0f, 1.0f),
      m_vMoonPosition(0.0f, 0.0f, 0.0f, 1.0f),
      m_bCoronaScaleSet(TFALSE),
      m_fCoronaScaleX(0.0f),
      m_fCoronaScaleY(0.0f)
{
  // Low and high sun start out equal, so the hour has no effect on the sun until one of them is
  // given another direction.
  m_vSunDirection = m_vMoonDirection = m_vLowSunDirection = m_vHighSunDirection = InitialDirection();

  // The textures of the library.
  AMaterialLibraryManager::List* pList = AMaterialLibraryManager::List::GetSingleton();
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TTextureFactory* pFactory =
      pRenderer ? static_cast<TTextureFactory*>(pRenderer->GetSystemResource(TRenderInterface::SYSRESOURCE_TEXTUREFACTORY)) : TNULL;
  if (pList) m_pTextureLibrary = pList->CreateLibrary(kSkyFlaresLibraryPath, AAssetLoader::GetAssetKVZ(AAssetType_Startup));
  // The loop runs only with both a library and a factory. An image that is not found leaves its
  // texture null, and the material below is then given null.
  for (TINT32 i = 0; i < NUM_SPRITES && m_pTextureLibrary && pFactory; i++)
  {
    const TINT32 iIndex = m_pTextureLibrary->FindTextureIndex(kTextureNames[i]);
    AMaterialLibrary::TextureEntry* pEntry = iIndex >= 0 ? m_pTextureLibrary->GetTexture(TUINT32(iIndex)) : TNULL;
    if (pEntry && pEntry->m_pTexture) m_apTextures[i] = pFactory->CreateFromT2Texture(pEntry->m_pTexture);
  }

  ASysShader* pShader = ASysShader::GetSingleton();
  // Without a shader there are no materials or meshes; Render and the fill methods test the meshes
  // for null.
  if (!pShader) return;
  for (TINT32 i = 0; i < NUM_SPRITES; i++)
  {
    if (m_apMaterials[i]) continue;
    ASysMaterial* pMaterial = pShader->CreateMaterial(TNULL);
    pMaterial->Create(ASysMaterial::BLENDMODE(6));
    pMaterial->SetTexture(m_apTextures[i]);
    pMaterial->SetTextureNum(1);
    pMaterial->SetFlags(1, TTRUE);
    m_apMaterials[i] = pMaterial;
  }
  // The corona is drawn after every other table, without depth test.
  static_cast<ASysMaterial*>(m_apMaterials[SPRITE_CORONA])->SetBlendMode(ASysMaterial::BLENDMODE(7));
  // Comes after the materials, as each mesh is given the one of the same sprite.
  for (TINT32 i = 0; i < NUM_SPRITES; i++)
  {
    ASysMesh* pMesh = pShader->CreateMesh(TNULL);
    m_apMeshes[i] = pMesh;
    if (pMesh && pMesh->CreatePools(kSpritePools, kSpriteVertices, kSpriteIndices)) pMesh->SetMaterial(m_apMaterials[i]);
  }
}

ASkyFlares::~ASkyFlares()
{
  // The library pointer belongs to this object, and the list that made it also destroys it.
  if (m_pTextureLibrary)
    if (AMaterialLibraryManager::List* pList = AMaterialLibraryManager::List::GetSingleton()) pList->DestroyLibrary(m_pTextureLibrary);
  m_pTextureLibrary = TNULL;
  for (TINT32 i = 0; i < NUM_SPRITES; i++)
  {
    if (m_apMaterials[i]) m_apMaterials[i]->Destroy();
    if (m_apMeshes[i]) m_apMeshes[i]->DestroyResource();
    // The engine textures made from the library's images go with it.
    if (m_apTextures[i]) m_apTextures[i]->DestroyResource();
    m_apMaterials[i] = TNULL;
    m_apMeshes[i] = TNULL;
    m_apTextures[i] = TNULL;
  }
}

// Holds the clock at this time: from now on Update reads these values instead of the game time
// manager's. They are not range-checked, and an hour of 20 or more simply gives the low sun.
void ASkyFlares::SetFixedTime(TINT32 a_iHour, TINT32 a_iMinute, TINT32 a_iSecond)
{
  m_iHour = a_iHour;
  m_iMinute = a_iMinute;
  m_iSecond = a_iSecond;
  m_bFixedTime = TTRUE;
}

void ASkyFlares::Render()
{
  // Nothing is drawn without terrain, or when both opacities are at or below the 0.01 limit. In
  // that case Update is not called either, so the fade timer and positions keep their last values.
  if (!m_bEnabled || !ATerrainInterface::GetSingleton() || !(m_fSunOpacity > kMinOpacity || m_fMoonOpacity > kMinOpacity)) return;
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TRenderContext* pContext = SkyFlaresCurrentContext();
  if (!pRenderer || !pContext) return;

  // Matrix and projection are copied by value, since the context's own are replaced further down.
  const TMatrix44 oModelView = pContext->GetModelViewMatrix();
  const TRenderContext::PROJECTIONPARAMS oProjection = pContext->GetProjectionParams();
  TRenderContext::PROJECTIONPARAMS oOrthographic;
  // Centre 0 and scale 1 let the disc vertices be given directly in screen pixels.
  oOrthographic.m_Centre = TVector2(0.0f, 0.0f);
  oOrthographic.m_Proj = TVector2(1.0f, 1.0f);
  oOrthographic.m_fNearClip = 0.05f;
  oOrthographic.m_fFarClip = 200.0f;

  // Must run while the scene's matrices are still set: ProjectToScreen reads the projection and
  // DrawCorona the model-view matrix.
  Update();

  // The corona with the scene's projection.
  if (m_bSunVisible && m_apMeshes[SPRITE_CORONA])
  {
    // The corona's vertices are already in view space, hence the identity.
    pContext->SetModelViewMatrix(TMatrix44::IDENTITY);
    m_apMeshes[SPRITE_CORONA]->Render();
  }

  // Flushed before the projection changes, so that what was queued with the scene's projection is
  // drawn with it; the second flush does the same for the discs.
  pRenderer->FlushOrderTables();
  pContext->SetCameraMode(1);
  pContext->SetProjectionParams(oOrthographic);
  pContext->Update();
  pContext->SetModelViewMatrix(TMatrix44::IDENTITY);
  if (m_bSunVisible && m_apMeshes[SPRITE_SUN]) m_apMeshes[SPRITE_SUN]->Render();
  if (m_bMoonVisible && m_apMeshes[SPRITE_MOON]) m_apMeshes[SPRITE_MOON]->Render();

  pRenderer->FlushOrderTables();
  // Sets mode 0 outright rather than restoring a saved mode, so Render expects to be called in
  // mode 0.
  pContext->SetCameraMode(0);
  pContext->SetProjectionParams(oProjection);
  pContext->Update();
  pContext->SetModelViewMatrix(oModelView);
}

// Decides what is seen and how strongly, then fills the meshes; it draws nothing itself. The
// direction follows the clock only once the main game is loaded, and until then it keeps its
// value.
void ASkyFlares::Update()
{
  // 1. The sun by the time of day.
  if (AGameLoader::IsMainGameLoaded())
  {
    TINT32 iHour = m_iHour, iMinute = m_iMinute, iSecond = m_iSecond;
    AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
    // The stored time is also used when there is no time manager.
    if (!m_bFixedTime && pTime)
    {
      iHour = pTime->GetCurrentHour();
      iMinute = pTime->GetCurrentMinute();
      iSecond = pTime->GetCurrentSecond();
    }
    // The time in hours with a fraction: 13:30:00 becomes 13.5.
    const TFLOAT h = TFLOAT(iHour) + TFLOAT(iMinute) / 60.0f + TFLOAT(iSecond) / 3600.0f;
    if (h <= 6.0f || h >= 20.0f)
    {
      m_vSunDirection = m_vLowSunDirection;
    }
    else if (h < 11.0f)
    {
      // The morning lasts five hours, so the factor is 0.2: 6:00 gives 0, 8:30 gives 0.5 and 11:00
      // gives 1.
      m_vSunDirection.Lerp4(m_vLowSunDirection, m_vHighSunDirection, TMath::EaseInOut((h - 6.0f) * 0.2f));
      // A blend of two unit vectors is shorter than 1, so its length is restored.
      m_vSunDirection.Normalise();
    }
    else if (h <= 15.0f)
    {
      m_vSunDirection = m_vHighSunDirection;
    }
    else
    {
      // The same five hours in reverse order: 15:00 gives the high sun, 17:30 the middle and 20:00
      // the low sun.
      m_vSunDirection.Lerp4(m_vHighSunDirection, m_vLowSunDirection, TMath::EaseInOut((h - 15.0f) * 0.2f));
      m_vSunDirection.Normalise();
    }
  }

  // 2. What is seen.
  TBOOL bMoonUnoccluded = TTRUE;
  // The moon is tested only against the screen, as it passes no occlusion test; the sun must also
  // have a clear line of sight.
  m_bMoonVisible = ProjectToScreen(m_vMoonPosition, m_vMoonDirection, bMoonUnoccluded, TFALSE, MOON_SPRITE_SIZE, MOON_SPRITE_SIZE);
  m_bSunVisible = ProjectToScreen(m_vSunPosition, m_vSunDirection, m_bSunUnoccluded, TTRUE, SUN_SPRITE_SIZE, SUN_SPRITE_SIZE);

  // 3. The sun fades out while hidden and back in when seen again.
  const TFLOAT fDeltaTime = GetDeltaTime();
  // Alpha is 1 less timer times rate. The timer counts up while the sun is hidden and down once it
  // is seen: at 0.06 the alpha is 0.6.
  TFLOAT fSunAlpha = 1.0f;
  if (!(m_fSunOpacity > kMinOpacity))
  {
    fSunAlpha = 0.0f;
  }
  else if (!m_bSunVisible)
  {
    m_fFadeTimer += fDeltaTime;
    fSunAlpha = 1.0f - m_fFadeTimer * m_fFadeRate;
    if (fSunAlpha < 0.0f)
    {
      // Holds the timer at the value where alpha reaches 0. However long the sun was hidden, it
      // then takes only 0.15 to come back fully.
      m_fFadeTimer = m_fFadeReset;
      fSunAlpha = 0.0f;
    }
  }
  else if (m_fFadeTimer > 0.0f)
  {
    m_fFadeTimer -= fDeltaTime;
    fSunAlpha = 1.0f - m_fFadeTimer * m_fFadeRate;
    if (fSunAlpha >= 1.0f)
    {
      fSunAlpha = 1.0f;
      // Set to exactly 0, so that the following frames skip this branch and keep alpha 1.
      m_fFadeTimer = 0.0f;
    }
  }

  // 4. The moon.
  TFLOAT fMoonAlpha = m_fMoonOpacity;
  if (!(m_fMoonOpacity > kMinOpacity)) fMoonAlpha = 0.0f;
  TRenderContext* pContext = SkyFlaresCurrentContext();
  if (!m_bSunVisible && pContext)
  {
    const TFLOAT fWidth = pContext->GetWidth(), fHeight = pContext->GetHeight();
    const TVector4& p = m_vMoonPosition;
    if (p.x <= -kMoonMargin || p.x >= fWidth + kMoonMargin || p.y <= -kMoonMargin || p.y >= fHeight + kMoonMargin) fMoonAlpha = 0.0f;
  }

  // 5, 6.
  fSunAlpha *= m_fSunOpacity;
  fMoonAlpha *= m_fMoonOpacity;
  // A sun just coming back may still have alpha 0; it then counts as not visible and its meshes
  // are neither filled nor drawn.
  m_bSunVisible = m_bSunVisible && fSunAlpha > 0.0f;
  m_bMoonVisible = m_bMoonVisible && fMoonAlpha > 0.0f;
  m_fSunAlpha = fSunAlpha;
  m_fMoonAlpha = fMoonAlpha;

  // 7.
  if (m_bSunVisible)
  {
    // These calls only fill the meshes; Render draws them once Update has returned.
    DrawSprite(m_vSunPosition, fSunAlpha, TFALSE);
    DrawCorona(m_vSunPosition, fSunAlpha);
  }
  if (m_bMoonVisible) DrawSprite(m_vMoonPosition, fMoonAlpha, TTRUE);
}

// Gives the pixel position of a far point in the direction and whether it can be seen. When there
// is no context, or the point lies before the near plane, it returns false and leaves both outputs
// at their earlier values.
TBOOL ASkyFlares::ProjectToScreen(TVector4& a_rOut, const TVector4& a_rDirection, TBOOL& a_rbUnoccluded, TBOOL a_bTestOcclusion, TFLOAT a_fWidth,
                                  TFLOAT a_fHeight)
{
  TRenderContext* pContext = SkyFlaresCurrentContext();
  if (!pContext) return TFALSE;
  TVector4 p = a_rDirection * SKY_DISTANCE;
  // The rotation only: the sky stays at infinity.
  TMatrix44::RotateVector(p, pContext->GetWorldViewMatrix(), p);
  const TRenderContext::PROJECTIONPARAMS& rProjection = pContext->GetProjectionParams();
  // Also keeps points behind the camera, and a z of 0, out of the division below.
  if (p.z < rProjection.m_fNearClip) return TFALSE;
  // With a scale and centre of 640, a point at x = 50, z = 100 lands at 50 / 100 * 640 + 640 = 960
  // pixels.
  a_rOut.Set(p.x / p.z * rProjection.m_Proj.x + rProjection.m_Centre.x, p.y / p.z * rProjection.m_Proj.y + rProjection.m_Centre.y, 1.0f, 1.0f);

  a_rbUnoccluded = TTRUE;
  if (a_bTestOcclusion)
  {
    ACameraManager* pCameras = ACameraManager::GetSingleton();
    ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
    ACollisionManager* pCollision = ACollisionManager::GetSingleton();
    if (pCamera && pCollision)
    {
      TVector4 vOrigin = pCamera->GetMatrix().GetTranslation();
      vOrigin.w = 1.0f;
      // The ray starts at the camera and is as long as the sky distance, so a hit anywhere along
      // it hides the sun. Without a camera or collision manager the view counts as clear.
      const APhysics::ARay oRay(vOrigin, a_rDirection, SKY_DISTANCE);
      TFLOAT fDistance = SKY_DISTANCE;
      if (pCollision->CollideRay(TNULL, oRay, fDistance, m_uiCollisionTypeMask, kOcclusionObjectMask)) a_rbUnoccluded = TFALSE;
    }
  }

  const TFLOAT fWidth = pContext->GetWidth(), fHeight = pContext->GetHeight();
  // Widened by half the sprite's size on each side, so a disc counts as on screen until it has
  // left it entirely.
  const TBOOL bOnScreen = a_rOut.x > -a_fWidth * 0.5f && a_rOut.y > -a_fHeight * 0.5f && a_rOut.x < fWidth + a_fWidth * 0.5f &&
                          a_rOut.y < fHeight + a_fHeight * 0.5f;
  return bOnScreen && (!a_bTestOcclusion || a_rbUnoccluded);
}

// Rewrites the sun's or moon's mesh as one square around the pixel position. Size and colour
// follow different rules for the two, and the mesh is left alone if the display, mesh or lock is
// not available.
void ASkyFlares::DrawSprite(const TVector4& a_rPosition, TFLOAT a_fAlpha, TBOOL a_bMoon)
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TRenderInterface::DISPLAYPARAMS* pDisplay = pRenderer ? pRenderer->GetCurrentDisplayParams() : TNULL;
  ASysMesh* pMesh = static_cast<ASysMesh*>(m_apMeshes[a_bMoon ? SPRITE_MOON : SPRITE_SUN]);
  if (!pDisplay || !pMesh) return;
  const TFLOAT W = TFLOAT(pDisplay->uiWidth), H = TFLOAT(pDisplay->uiHeight);

  TFLOAT s;
  TUINT32 uiColour;
  const TUINT32 uiAlpha = SkyFlaresAlphaByte(a_fAlpha);
  if (!a_bMoon)
  {
    const TFLOAT fX = a_rPosition.x / W - 0.5f, fY = a_rPosition.y / H - 0.5f;
    // Grows with the distance from the screen's centre: 0.2 at the centre, and 1 from a distance
    // of 0.4 of the screen onwards.
    TFLOAT m = TMath::Sqrt(fX * fX + fY * fY) * 2.0f + 0.2f;
    TMath::Clip(m, 0.0f, 1.0f);
    // s is half the square's side. At 1920 x 1080 with the starting factors it runs from 216
    // towards 192, so a sun at the centre (m = 0.2) gets 211.2. Multiplying by alpha makes the sun
    // shrink as it fades.
    s = TMath::Lerp(H * m_fSunHeightFactor, W * m_fSunWidthFactor, m) * a_fAlpha;
    // The sun's fade goes into the colour with alpha kept full, the moon's into alpha with the
    // colour kept white: 0.5 gives 0xFF7F7F7F for the sun and 0x7FFFFFFF for the moon.
    uiColour = 0xFF000000u | (uiAlpha << 16) | (uiAlpha << 8) | uiAlpha;
  }
  else
  {
    // Independent of position and alpha: with the starting factor it is 0.175 of the height, 189
    // pixels at 1080.
    s = H * m_fSunHeightFactor * 0.875f;
    uiColour = (uiAlpha << 24) | 0x00FFFFFFu;
  }

  ASysMesh::LockBuffer oLock;
  if (!pMesh->Lock(oLock)) return;
  // ProjectToScreen sets z to 1, so this is 200, the far clip distance Render uses for the discs.
  const TFLOAT x = a_rPosition.x, y = a_rPosition.y, z = a_rPosition.z + 199.0f;
  FlareVertex* pVertices = reinterpret_cast<FlareVertex*>(oLock.oVertices.apStreams[0]);
  // Ordered right, left, right, left from top to bottom, so that indices 0 to 3 form a strip of
  // two triangles.
  pVertices[0] = {x + s, y - s, z, uiColour, 1.0f, 0.0f};
  pVertices[1] = {x - s, y - s, z, uiColour, 0.0f, 0.0f};
  pVertices[2] = {x + s, y + s, z, uiColour, 1.0f, 1.0f};
  pVertices[3] = {x - s, y + s, z, uiColour, 0.0f, 1.0f};
  for (TUINT16 i = 0; i < 4; i++) oLock.oIndices.pBuffer[i] = i;
  pMesh->Unlock(4, 4);
  pMesh->Validate();
  pMesh->SetMaterial(m_apMaterials[a_bMoon ? SPRITE_MOON : SPRITE_SUN]);
}

// Fills a closed band between two rings in view space: a near one around the view axis and a far
// one shifted towards the sun. The near ring widens as the sun approaches the screen's centre.
void ASkyFlares::DrawCorona(const TVector4& a_rPosition, TFLOAT a_fAlpha)
{
  TRenderContext* pContext = SkyFlaresCurrentContext();
  ASysMesh* pMesh = static_cast<ASysMesh*>(m_apMeshes[SPRITE_CORONA]);
  if (!pContext || !pMesh) return;
  const TFLOAT W = pContext->GetWidth(), H = pContext->GetHeight();
  const TRenderContext::PROJECTIONPARAMS& rProjection = pContext->GetProjectionParams();

  // 1, 2.
  const TUINT32 uiColour = (SkyFlaresAlphaByte(a_fAlpha) << 24) | 0x00E4D149u;
  TVector4 d;
  TMatrix44::RotateVector(d, pContext->GetModelViewMatrix(), m_vSunDirection);
  TVector3 e(1.0f, 0.0f, 0.0f);
  // The start angle depends on where the sun stands in the view, so the band twists as the camera
  // turns; x and y of 0.5 each give 0.6 radians.
  e.RotateZ((d.y + d.x) * 0.6f);

  // 3, 4.
  const TFLOAT ox = a_rPosition.x - W * 0.5f, oy = a_rPosition.y - H * 0.5f;
  // Worked out at the first draw and then kept while the flag stays set. At 1280 x 896 the factors
  // are 0.8 and 1.15.
  if (!m_bCoronaScaleSet)
  {
    m_fCoronaScaleX = 640.0f / W * 1.6f;
    m_fCoronaScaleY = 448.0f / H * 2.3f;
    m_bCoronaScaleSet = TTRUE;
  }
  // The quotient is centre over scale. With both at 640, a factor of 0.8 and the sun 320 pixels
  // right of the middle, cx is 0.8 / 3 * 320 = 85.3.
  const TFLOAT cx = 1.0f / (rProjection.m_Proj.x / rProjection.m_Centre.x) * (m_fCoronaScaleX / 3.0f) * ox;
  const TFLOAT cy = 1.0f / (rProjection.m_Proj.y / rProjection.m_Centre.y) * (m_fCoronaScaleY / 3.0f) * oy;

  // 5.
  const TFLOAT a = 1.0f - TMath::Abs(cy / (H * 0.125f));
  const TFLOAT b = TMath::Abs(cx / (W * 0.125f));
  // Equals a * (1 - b) - 0.1, at most 0.9 when the sun is in the middle. With W = 1280, cx = 80
  // and cy = 0, a is 1, b is 0.5 and k is 0.4.
  TFLOAT k = 0.9f - (1.0f - a * (1.0f - b));
  TMath::Clip(k, 0.0f, 1.0f);
  k = TMath::EaseInOut(k);
  // After easing, k = 0 gives a near ring of radius 4 and k = 1 would give 10, the radius of the
  // far ring.
  const TFLOAT fRadius = k * 6.0f + 4.0f;

  // 6, 7.
  ASysMesh::LockBuffer oLock;
  if (!pMesh->Lock(oLock)) return;
  FlareVertex* pVertices = reinterpret_cast<FlareVertex*>(oLock.oVertices.apStreams[0]);
  // Runs from -1.5 to 1.5 in steps of 0.3, a span of 3 whole texture widths, so the closing pair
  // falls on the same texture column as the first.
  TFLOAT u = -1.5f;
  for (TINT32 i = 0; i < kCoronaSteps; i++)
  {
    // Each step writes a near vertex at depth 1.6 and a far one at depth 170; taken in order,
    // these pairs already form the strip.
    pVertices[i * 2] = {e.x * fRadius, e.y * fRadius, 1.6f, uiColour, u, 0.2f};
    pVertices[i * 2 + 1] = {e.x * 10.0f + cx, e.y * 10.0f + cy, 170.0f, uiColour, u, 0.95f};
    // A tenth of a full turn, matching the eleven steps; changing one without the other would
    // leave the band open or overlapping.
    e.RotateZ(0.62831855f);
    u += 0.3f;
  }
  for (TUINT16 i = 0; i < kCoronaSteps * 2; i++) oLock.oIndices.pBuffer[i] = i;
  pMesh->Unlock(kCoronaSteps * 2, kCoronaSteps * 2);
  pMesh->Validate();
}
