// The renderer's screen capture and its conversions between world
// positions, screen pixels and GUI coordinates.
#include <cstring>

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "File/TFile.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUISystem.h"
#include "Math/TMath.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Win32/Win32File.h"
#include "Render/ARenderer.h"
#include "Render/TRenderCapture.h"
#include "Render/TRenderContext.h"
#include "Render/TViewport.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// Takes screen captures in steps and maps points between the world, the screen and the GUI. A
// request only stores the size, the name and the state; one UpdateScreenCapture call then starts a
// capture object and a later one reads it, scales it if needed, and saves or keeps the pixels.
// SaveScreenCapture works only in the captured state, which a named capture enters just long
// enough to be written. The conversions share the main viewport's projection and the display, GUI
// viewport and GUI root sizes, with the display size standing in for a missing viewport or root.
constexpr TUINT32 kTGAHeaderSize = 18;
constexpr TUINT32 kCaptureFormat = 0;
const char* const kScreenshotFolder = "Data/Screenshots";

// The name without its directories and from its first '.' on.
TString8 BaseName(const char* a_szFileName)
{
  // Both slash kinds count as separators. "Data/shots/view.01.tga" leaves "view.01.tga" here and
  // "view" after the cut at the first dot.
  const char* szStart = a_szFileName;
  for (const char* pc = a_szFileName; *pc; pc++)
    if (*pc == '/' || *pc == '\\') szStart = pc + 1;
  // The search starts after the last separator, so a dot in a directory name, as in
  // "../shots/view", doesn't cut the name short.
  const char* szEnd = strchr(szStart, '.');
  const size_t uiLength = szEnd ? size_t(szEnd - szStart) : strlen(szStart);
  TString8 oBase;
  oBase.Format("%.*s", TINT32(uiLength), szStart);
  return oBase;
}

// Existence is tested by opening the file for reading, so a file that cannot be opened counts as
// absent.
TBOOL FileExists(const TString8& a_rPath)
{
  TFile* pFile = TFile::Create(a_rPath, TFILEMODE_READ);
  if (!pFile) return TFALSE;
  pFile->Destroy();
  return TTRUE;
}

}  // namespace

namespace ARendererCapturePixels {

// The frame's pixels scaled to the output's size, nearest pixel.
void Scale(const TUINT8* a_pFrame, TUINT32 a_uiFrameWidth, TUINT32 a_uiFrameHeight, TUINT8* a_pOut, TUINT32 a_uiWidth, TUINT32 a_uiHeight)
{
  for (TUINT32 y = 0; y < a_uiHeight; y++)
  {
    // Multiplying before dividing, in 64 bits, keeps the fraction without overflow. Scaling 1080
    // rows to 540 maps y = 539 to row 1078; since y stays below a_uiHeight, the row stays inside
    // the frame. An output height of 0 never gets here, so nothing is divided by zero.
    const TUINT8* pRow = a_pFrame + size_t(TUINT64(y) * a_uiFrameHeight / a_uiHeight) * a_uiFrameWidth * 4;
    TUINT8* pOut = a_pOut + size_t(y) * a_uiWidth * 4;
    for (TUINT32 x = 0; x < a_uiWidth; x++) memcpy(pOut + size_t(x) * 4, pRow + size_t(TUINT64(x) * a_uiFrameWidth / a_uiWidth) * 4, 4);
  }
}

}  // namespace ARendererCapturePixels

// Screen capture

TBOOL ARenderer::RequestScreenCapture(const char* a_szFileName, TUINT32 a_uiWidth, TUINT32 a_uiHeight)
{
  // The captured state doesn't block a request: a new capture may replace pixels that were kept
  // from the last one.
  if (m_iCaptureState == CAPTURESTATE_REQUESTED || m_iCaptureState == CAPTURESTATE_CAPTURING) return TFALSE;

  // One zero is enough to replace both sizes: 800 by 0 becomes the display size, not 800 wide.
  if (a_uiWidth == 0 || a_uiHeight == 0)
  {
    TFLOAT fWidth, fHeight;
    GetDisplaySize(fWidth, fHeight);
    a_uiWidth = TUINT32(fWidth);
    a_uiHeight = TUINT32(fHeight);
  }
  m_uiCaptureWidth = a_uiWidth;
  m_uiCaptureHeight = a_uiHeight;
  m_bCaptureNamed = a_szFileName != TNULL;
  m_oCaptureFileName = a_szFileName ? a_szFileName : "";
  m_iCaptureState = CAPTURESTATE_REQUESTED;
  return TTRUE;
}

// Used when a capture fails. It also drops pixels kept from an earlier capture, and works with
// nothing to release.
void ARenderer::ReleaseCapture(TRenderD3DInterface* a_pRenderInterface)
{
  if (m_pCapture)
  {
    m_pCapture->FreeData();
    // A capture made by the render interface goes back to it; without an interface the object is
    // deleted directly.
    if (a_pRenderInterface)
      a_pRenderInterface->DestroyCapture(m_pCapture);
    else
      delete m_pCapture;
    m_pCapture = TNULL;
  }
  // Lent pixels belong to the capture object, whose data was freed above; freeing them here would
  // free them twice.
  if (m_pCapturePixels && !m_bCapturePixelsLent) TFree(m_pCapturePixels);
  m_pCapturePixels = TNULL;
  m_bCapturePixelsLent = TFALSE;
}

// Moves the capture on by at most one stage per call, so the scene that fills it can be drawn
// between the call that starts it and the one that reads it. Does nothing when idle or captured.
void ARenderer::UpdateScreenCapture(TRenderD3DInterface* a_pRenderInterface)
{
  if (m_iCaptureState == CAPTURESTATE_REQUESTED)
  {
    // The capture samples whole pixels: it reads the whole frame, which is
    // scaled to the requested size when it is ready.
    TFLOAT fWidth, fHeight;
    GetDisplaySize(fWidth, fHeight);
    m_uiFrameWidth = TUINT32(fWidth);
    m_uiFrameHeight = TUINT32(fHeight);
    m_pCapture = a_pRenderInterface->CreateCapture();
    if (!m_pCapture || !m_pCapture->Create(kCaptureFormat, m_uiFrameWidth, m_uiFrameHeight))
    {
      TUtil::Log(TUtil::LogType_Warning, "Could not take screen capture of %ux%u.\n", m_uiCaptureWidth, m_uiCaptureHeight);
      ReleaseCapture(a_pRenderInterface);
      m_iCaptureState = CAPTURESTATE_IDLE;
      return;
    }
    // Filled from the back buffer at the end of the next scene.
    m_pCapture->Capture();
    m_iCaptureState = CAPTURESTATE_CAPTURING;
    return;
  }

  if (m_iCaptureState != CAPTURESTATE_CAPTURING) return;

  // The comma operator makes Update run before IsReady is asked, and neither is called on a null
  // capture.
  if (!m_pCapture || (m_pCapture->Update(), !m_pCapture->IsReady()))
  {
    // The scene that should have filled it could not be read.
    TUtil::Log(TUtil::LogType_Warning, "Could not take screen capture: the frame could not be read.\n");
    ReleaseCapture(a_pRenderInterface);
    m_iCaptureState = CAPTURESTATE_IDLE;
    return;
  }

  // Set before the save below, because SaveScreenCapture refuses every other state.
  m_iCaptureState = CAPTURESTATE_CAPTURED;
  if (m_pCapturePixels && !m_bCapturePixelsLent) TFree(m_pCapturePixels);
  m_pCapturePixels = TNULL;
  m_bCapturePixelsLent = TFALSE;

  // A named capture of the frame's own size is saved from the capture's
  // pixels; any other gets pixels of its own.
  TUINT8* pFrame = m_pCapture->GetData();
  if (m_bCaptureNamed && m_uiCaptureWidth == m_uiFrameWidth && m_uiCaptureHeight == m_uiFrameHeight)
  {
    m_pCapturePixels = pFrame;
    m_bCapturePixelsLent = TTRUE;
  }
  else
  {
    // Computed in 64 bits so that a huge request cannot wrap to a small allocation: 40000 by 40000
    // needs 6,400,000,000 bytes, which is over the 32-bit limit and gives null instead.
    const TUINT64 uiSize = TUINT64(m_uiCaptureWidth) * 4 * m_uiCaptureHeight;
    m_pCapturePixels = uiSize <= 0xFFFFFFFFu ? static_cast<TUINT8*>(TMalloc(TUINT32(uiSize))) : TNULL;
    if (m_pCapturePixels)
      ARendererCapturePixels::Scale(pFrame, m_uiFrameWidth, m_uiFrameHeight, m_pCapturePixels, m_uiCaptureWidth, m_uiCaptureHeight);
    else
      TUtil::Log(TUtil::LogType_Warning, "Could not take screen capture because we're out of memory.\n");
  }

  // A named capture ends here whether or not the save worked: its pixels are dropped and the state
  // returns to idle. An unnamed one stays captured, so its pixels can be fetched or saved later.
  if (m_bCaptureNamed)
  {
    if (m_pCapturePixels) SaveScreenCapture(m_oCaptureFileName);
    if (m_pCapturePixels && !m_bCapturePixelsLent) TFree(m_pCapturePixels);
    m_pCapturePixels = TNULL;
    m_bCapturePixelsLent = TFALSE;
    m_oCaptureFileName = "";
    m_bCaptureNamed = TFALSE;
    m_iCaptureState = CAPTURESTATE_IDLE;
  }

  // Must come after the save, which may still be reading lent pixels out of this object.
  m_pCapture->FreeData();
  a_pRenderInterface->DestroyCapture(m_pCapture);
  m_pCapture = TNULL;
}

TBOOL ARenderer::SaveScreenCapture(const char* a_szFileName)
{
  if (m_iCaptureState != CAPTURESTATE_CAPTURED) return TFALSE;
  if (!m_pCapturePixels || !a_szFileName) return TFALSE;
  // The file stores 16-bit sizes.
  if (m_uiCaptureWidth == 0 || m_uiCaptureHeight == 0 || m_uiCaptureWidth > 0xFFFF || m_uiCaptureHeight > 0xFFFF) return TFALSE;

  const TString8 oBase = BaseName(a_szFileName);
  TString8 oPath;
  // The number is shared by all names and kept between saves, so the search goes on from the last
  // number used. With base "view" and number 3 the first try is "Data/Screenshots/view3.tga".
  oPath.Format(SCREENSHOT_PATH_FORMAT, oBase.GetString(), m_iScreenshotNumber);
  while (FileExists(oPath))
  {
    m_iScreenshotNumber++;
    oPath.Format(SCREENSHOT_PATH_FORMAT, oBase.GetString(), m_iScreenshotNumber);
  }

  TFile* pFile = TFile::Create(oPath, TFILEMODE_WRITE | TFILEMODE_CREATENEW);
  if (!pFile)
  {
    // The folder is made the first time a screenshot is saved.
    CreateDirectoryA("Data", TNULL);
    // The parent has to be made first, since CreateDirectoryA makes only the last folder of a
    // path. The results are ignored: the second attempt to open the file decides.
    CreateDirectoryA(kScreenshotFolder, TNULL);
    pFile = TFile::Create(oPath, TFILEMODE_WRITE | TFILEMODE_CREATENEW);
  }
  if (!pFile)
  {
    TUtil::Log(TUtil::LogType_Warning, "Could not save screen capture to '%s'.\n", oPath.GetString());
    return TFALSE;
  }

  TUINT8 aHeader[kTGAHeaderSize] = {};
  // An uncompressed true-colour image with 32 bits per pixel. Sizes are stored low byte first: a
  // width of 1920 (0x780) becomes 0x80, 0x07. The last header byte stays 0, which puts the image's
  // origin at the bottom left.
  aHeader[2] = 2;
  aHeader[12] = TUINT8(m_uiCaptureWidth & 0xFF);
  aHeader[13] = TUINT8(m_uiCaptureWidth >> 8);
  aHeader[14] = TUINT8(m_uiCaptureHeight & 0xFF);
  aHeader[15] = TUINT8(m_uiCaptureHeight >> 8);
  aHeader[16] = 32;
  TBOOL bWritten = pFile->Write(aHeader, kTGAHeaderSize) == kTGAHeaderSize;

  const TUINT32 uiRowSize = m_uiCaptureWidth * 4;
  TUINT8* pRow = static_cast<TUINT8*>(TMalloc(uiRowSize));
  bWritten = bWritten && pRow;
  // Rows go out from the last to the first to match the bottom-left origin. The decrement inside
  // the test makes uiRow run from height - 1 down to 0 without the unsigned counter wrapping
  // inside the loop. A failed row allocation or write ends it.
  for (TUINT32 uiRow = m_uiCaptureHeight; bWritten && uiRow-- > 0;)
  {
    const TUINT8* pSource = m_pCapturePixels + size_t(uiRow) * uiRowSize;
    for (TUINT32 i = 0; i < uiRowSize; i += 4)
    {
      // TGA stores blue first, so the first and third bytes change places. The fourth is forced to
      // 255, which makes the saved image opaque whatever the frame held there.
      pRow[i] = pSource[i + 2];
      pRow[i + 1] = pSource[i + 1];
      pRow[i + 2] = pSource[i];
      pRow[i + 3] = 255;
    }
    bWritten = pFile->Write(pRow, uiRowSize) == uiRowSize;
  }
  if (pRow) TFree(pRow);
  pFile->Destroy();

  if (!bWritten) TUtil::Log(TUtil::LogType_Warning, "Could not save screen capture to '%s'.\n", oPath.GetString());
  return bWritten;
}

// Sizes

void ARenderer::GetDisplaySize(TFLOAT& a_rWidth, TFLOAT& a_rHeight)
{
  // Used when there is no render interface, so callers that divide by the display size still get
  // nonzero values.
  a_rWidth = 640.0f;
  a_rHeight = 480.0f;
  if (TRenderD3DInterface* pRenderInterface = TRenderD3DInterface::Interface())
  {
    const TRenderInterface::DISPLAYPARAMS* pParams = pRenderInterface->GetCurrentDisplayParams();
    a_rWidth = TFLOAT(pParams->uiWidth);
    a_rHeight = TFLOAT(pParams->uiHeight);
  }
}

void ARenderer::GetGUIViewportSize(TFLOAT& a_rWidth, TFLOAT& a_rHeight)
{
  // Takes the viewport of the GUI system's render object 0; any missing link in the chain falls
  // back to the display size.
  AGUISystem* pGUISystem = AGUISystem::GetSingleton();
  AGUISystem::RenderObject* pRenderObject = pGUISystem ? pGUISystem->GetRenderObject(0) : TNULL;
  TViewport* pViewport = pRenderObject ? pRenderObject->GetViewport() : TNULL;
  if (!pViewport)
  {
    GetDisplaySize(a_rWidth, a_rHeight);
    return;
  }
  a_rWidth = pViewport->GetWidth();
  a_rHeight = pViewport->GetHeight();
}

// These are the root element's own units, which need not match the GUI viewport's pixels.
void ARenderer::GetGUIRootSize(TFLOAT& a_rWidth, TFLOAT& a_rHeight)
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  if (!pRoot)
  {
    GetDisplaySize(a_rWidth, a_rHeight);
    return;
  }
  pRoot->GetDimensions(a_rWidth, a_rHeight);
}

void ARenderer::GetGUIViewportSize(TVector2& a_rOut)
{
  GetGUIViewportSize(a_rOut.x, a_rOut.y);
}

void ARenderer::GetMainViewportSize(TVector2& a_rOut)
{
  TRenderContext* pContext = m_pMainViewport ? m_pMainViewport->GetRenderContext() : TNULL;
  if (!pContext)
  {
    GetDisplaySize(a_rOut.x, a_rOut.y);
    return;
  }
  a_rOut.Set(pContext->GetWidth(), pContext->GetHeight());
}

// Projections

void ARenderer::WorldToScreen(TVector4& a_rPosition)
{
  TRenderContext* pContext = m_pMainViewport ? m_pMainViewport->GetRenderContext() : TNULL;
  if (!pContext) return;
  const TRenderContext::PROJECTIONPARAMS& rProjection = pContext->GetProjectionParams();

  TVector4 vView;
  TMatrix44::TransformVector(vView, pContext->GetWorldViewMatrix(), a_rPosition);
  // Written as a negated test so that a NaN depth is rejected too. Points nearer than the near
  // plane get -100, -100, a spot off the screen, instead of a mirrored projection.
  if (!(vView.z >= rProjection.m_fNearClip))
  {
    a_rPosition.x = -100.0f;
    a_rPosition.y = -100.0f;
    return;
  }
  // Perspective divide, then scale and centre: a view x of 1 at depth 2, with m_Proj.x 400 and
  // m_Centre.x 320, gives 0.5 * 400 + 320 = 520.
  const TFLOAT fX = vView.x / vView.z * rProjection.m_Proj.x + rProjection.m_Centre.x;
  const TFLOAT fY = vView.y / vView.z * rProjection.m_Proj.y + rProjection.m_Centre.y;

  TFLOAT fDisplayWidth, fDisplayHeight, fViewportWidth, fViewportHeight;
  GetDisplaySize(fDisplayWidth, fDisplayHeight);
  GetGUIViewportSize(fViewportWidth, fViewportHeight);
  // Both coordinates take the width ratio.
  const TFLOAT fScale = fViewportWidth / fDisplayWidth;
  a_rPosition.x = fX * fScale;
  a_rPosition.y = fY * fScale;
}

void ARenderer::WorldToGUI(TVector4& a_rPosition)
{
  WorldToScreen(a_rPosition);
  TFLOAT fDisplayWidth, fDisplayHeight, fRootWidth, fRootHeight;
  GetDisplaySize(fDisplayWidth, fDisplayHeight);
  GetGUIRootSize(fRootWidth, fRootHeight);
  // Dividing by display over root is the same as multiplying by root over display: on a 1280-wide
  // display with a 640-wide root, 960 becomes 480.
  a_rPosition.x /= fDisplayWidth / fRootWidth;
  a_rPosition.y /= fDisplayHeight / fRootHeight;
}

// Projects through the given camera's matrix instead of the context's current view, and without
// WorldToScreen's GUI viewport scaling. A null camera or missing context leaves a_rOut untouched.
TBOOL ARenderer::ProjectToScreen(const ACamera* a_pCamera, const TVector4& a_rPosition, TVector2& a_rOut)
{
  TRenderContext* pContext = m_pMainViewport ? m_pMainViewport->GetRenderContext() : TNULL;
  if (!pContext || !a_pCamera) return TFALSE;
  const TRenderContext::PROJECTIONPARAMS& rProjection = pContext->GetProjectionParams();

  TMatrix44 oWorldToCamera;
  oWorldToCamera.InvertOrthogonal(a_pCamera->GetMatrix());
  TVector4 vView;
  TMatrix44::TransformVector(vView, oWorldToCamera, a_rPosition);
  // Written before the depth test, so a false result can still leave a point here, even a mirrored
  // one from behind the camera. Callers must check the return value.
  a_rOut.x = vView.x / vView.z * rProjection.m_Proj.x + rProjection.m_Centre.x;
  a_rOut.y = vView.y / vView.z * rProjection.m_Proj.y + rProjection.m_Centre.y;
  return rProjection.m_fNearClip <= vView.z && vView.z <= rProjection.m_fFarClip;
}

TBOOL ARenderer::ProjectToGUI(const ACamera* a_pCamera, const TVector4& a_rPosition, TVector2& a_rOut)
{
  // The scaling below runs whatever this returns, so a_rOut is only meaningful when the result is
  // true.
  const TBOOL bResult = ProjectToScreen(a_pCamera, a_rPosition, a_rOut);
  TFLOAT fDisplayWidth, fDisplayHeight, fRootWidth, fRootHeight;
  GetDisplaySize(fDisplayWidth, fDisplayHeight);
  GetGUIRootSize(fRootWidth, fRootHeight);
  a_rOut.x /= fDisplayWidth / fRootWidth;
  a_rOut.y /= fDisplayHeight / fRootHeight;
  return bResult;
}

void ARenderer::GetScreenRay(const ACamera* a_pCamera, const TVector2& a_rScreen, TVector4& a_rOrigin, TVector4& a_rDirection)
{
  // Without a camera neither output is written.
  if (!a_pCamera) return;
  TQuaternion oRotation;
  a_pCamera->GetRotation(oRotation);
  GetScreenRay(a_pCamera->GetMatrix().GetTranslation(), oRotation, a_rScreen, a_rOrigin, a_rDirection);
}

void ARenderer::GetScreenRay(const TVector4& a_rPosition, const TQuaternion& a_rRotation, const TVector2& a_rScreen, TVector4& a_rOrigin,
                             TVector4& a_rDirection)
{
  TRenderContext* pContext = m_pMainViewport ? m_pMainViewport->GetRenderContext() : TNULL;
  if (!pContext) return;
  const TRenderContext::PROJECTIONPARAMS& rProjection = pContext->GetProjectionParams();

  // Undoes the projection at a depth of 200. With m_Proj.x 400 and m_Centre.x 320, pixel 520 gives
  // 0.5 * 200 = 100 sideways. The depth itself drops out when the direction is normalised.
  const TVector4 vScreen((a_rScreen.x - rProjection.m_Centre.x) / rProjection.m_Proj.x * 200.0f,
                         (a_rScreen.y - rProjection.m_Centre.y) / rProjection.m_Proj.y * 200.0f, 200.0f, 1.0f);
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.SetFromQuaternion(a_rRotation);
  oMatrix.SetTranslation(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));

  TMatrix44::TransformVector(a_rDirection, oMatrix, vScreen);
  TMatrix44::TransformVector(a_rOrigin, oMatrix, TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  // The transformed point includes the camera's position; taking the origin away leaves a pure
  // direction.
  a_rDirection.x -= a_rOrigin.x;
  a_rDirection.y -= a_rOrigin.y;
  a_rDirection.z -= a_rOrigin.z;
  a_rDirection.Normalise();
}

TBOOL ARenderer::GetScreenPosition(const TVector4& a_rPosition, TVector2& a_rOut)
{
  return GetScreenPosition(a_rPosition, a_rOut, 0.0f, 0.0f, 0.0f, 0.0f);
}

// Works with angles from the current camera's forward axis, not with the projection, so a point
// behind the camera still gets a usable edge position. The four margins are in pixels. False means
// the point was outside them and at least one coordinate was moved to an edge, or that there is no
// camera and the centre was returned.
TBOOL ARenderer::GetScreenPosition(const TVector4& a_rPosition, TVector2& a_rOut, TFLOAT a_fLeft, TFLOAT a_fRight, TFLOAT a_fTop,
                                   TFLOAT a_fBottom)
{
  TVector2 vSize;
  GetMainViewportSize(vSize);
  const TFLOAT fWidth = vSize.x;
  const TFLOAT fHeight = vSize.y;
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  if (!pCamera)
  {
    a_rOut.Set(fWidth * 0.5f, fHeight * 0.5f);
    return TFALSE;
  }

  const TMatrix44& rMatrix = pCamera->GetMatrix();
  const TVector4& rCameraPosition = rMatrix.GetTranslation();
  const TVector4& rRow1 = rMatrix.AsBasisVector4(1);
  const TVector4& rRow2 = rMatrix.AsBasisVector4(2);
  const TVector4 vForward(rRow2.x, rRow2.y, rRow2.z, 1.0f);
  // The matrix's second row points down the screen, so it is negated to get up.
  const TVector4 vUp(-rRow1.x, -rRow1.y, -rRow1.z, 1.0f);

  TVector4 vDirection(a_rPosition.x - rCameraPosition.x, a_rPosition.y - rCameraPosition.y, a_rPosition.z - rCameraPosition.z, 1.0f);
  vDirection.Normalise();

  const TFLOAT fHalfFOV = pCamera->GetFOV() * 0.5f;
  // The vertical half angle follows the viewport's shape: 0.8 at 1280 by 720 gives 0.45.
  const TFLOAT fHalfFOVY = fHalfFOV / fWidth * fHeight;
  const TFLOAT fHalfWidth = fWidth * 0.5f;
  const TFLOAT fHalfHeight = fHeight * 0.5f;
  // Turns a pixel margin into an angle: with a half width of 640, a margin of 64 and a half angle
  // of 0.8, the limit is 576 * 0.8 / 640 = 0.72.
  const TFLOAT fLeftLimit = (fHalfWidth - a_fLeft) * fHalfFOV / fHalfWidth;
  const TFLOAT fRightLimit = (fHalfWidth - a_fRight) * fHalfFOV / fHalfWidth;
  const TFLOAT fTopLimit = (fHalfHeight - a_fTop) * fHalfFOVY / fHalfHeight;
  const TFLOAT fBottomLimit = (fHalfHeight - a_fBottom) * fHalfFOVY / fHalfHeight;

  // The direction without its part along the camera's up.
  const TFLOAT fUp = TVector4::DotProduct3(vUp, vDirection);
  TVector4 vFlat(vDirection.x - vUp.x * fUp, vDirection.y - vUp.y * fUp, vDirection.z - vUp.z * fUp, 1.0f);
  // Almost straight above or below the camera there is no heading left to normalise, so x is
  // centred and y goes to the top or bottom edge.
  if (vFlat.MagnitudeSq() < 0.0001f)
  {
    a_rOut.x = fHalfWidth;
    a_rOut.y = fUp > 0.0f ? a_fTop : fHeight - a_fBottom;
    return TFALSE;
  }
  vFlat.Normalise();

  TFLOAT fDot = TVector4::DotProduct3(vFlat, vForward);
  // Rounding can push the dot product of two unit vectors slightly past 1, where the arc cosine
  // has no value.
  TMath::Clip(fDot, -1.0f, 1.0f);
  TVector4 vCross;
  vCross.CrossProduct(vFlat, vForward);
  // The arc cosine gives only the size of the angle; the cross product against up tells the side,
  // negative for left and positive for right.
  const TFLOAT fAngleX = TMath::ACos(fDot) * TMath::Sign(TVector4::DotProduct3(vCross, vUp));

  TBOOL bOff = TFALSE;
  if (fAngleX < -fLeftLimit || fAngleX > fRightLimit)
  {
    a_rOut.x = fAngleX >= 0.0f ? fWidth - a_fRight : a_fLeft;
    bOff = TTRUE;
  }
  else
  {
    // Linear in the angle: 0.4 of a half angle of 0.8 on a 1280-wide viewport gives 1.5 * 640 =
    // 960.
    a_rOut.x = (fAngleX / fHalfFOV + 1.0f) * fWidth * 0.5f;
  }

  fDot = TVector4::DotProduct3(vFlat, vDirection);
  TMath::Clip(fDot, -1.0f, 1.0f);
  // The angle between the direction and its flattened form is the elevation. Its sign is reversed
  // so that points above the camera come out negative, towards y = 0.
  const TFLOAT fAngleY = TMath::ACos(fDot) * TMath::Sign(-fUp);
  if (fAngleY < -fTopLimit || fAngleY > fBottomLimit)
  {
    a_rOut.y = fAngleY < 0.0f ? a_fTop : fHeight - a_fBottom;
    bOff = TTRUE;
  }
  else
  {
    a_rOut.y = (fAngleY / fHalfFOVY + 1.0f) * fHeight * 0.5f;
  }
  return !bOff;
}

void ARenderer::ScreenToGUIViewport(const TVector2& a_rIn, TVector2& a_rOut)
{
  TVector2 vMain;
  GetMainViewportSize(vMain);
  TFLOAT fWidth, fHeight;
  GetGUIViewportSize(fWidth, fHeight);
  // Main viewport pixels become a fraction of its size, then GUI viewport pixels: 960 of 1920 on a
  // 640-wide GUI viewport gives 320. Points outside are clamped to the edges.
  TFLOAT fX = a_rIn.x / vMain.x * fWidth;
  TFLOAT fY = a_rIn.y / vMain.y * fHeight;
  TMath::Clip(fX, 0.0f, fWidth);
  TMath::Clip(fY, 0.0f, fHeight);
  a_rOut.Set(fX, fY);
}

void ARenderer::GUIViewportToScreen(const TVector2& a_rIn, TVector2& a_rOut)
{
  TVector2 vMain;
  GetMainViewportSize(vMain);
  TFLOAT fWidth, fHeight;
  GetGUIViewportSize(fWidth, fHeight);
  // The inverse of ScreenToGUIViewport, except for points that were clamped.
  TFLOAT fX = a_rIn.x / fWidth * vMain.x;
  TFLOAT fY = a_rIn.y / fHeight * vMain.y;
  TMath::Clip(fX, 0.0f, vMain.x);
  TMath::Clip(fY, 0.0f, vMain.y);
  a_rOut.Set(fX, fY);
}

void ARenderer::GUIToScreen(const TVector2& a_rIn, TVector2& a_rOut)
{
  TVector2 vMain;
  GetMainViewportSize(vMain);
  TFLOAT fWidth, fHeight;
  GetGUIRootSize(fWidth, fHeight);
  // A root without a size on one axis passes that coordinate through unscaled instead of dividing
  // by zero. Unlike the viewport conversions, the result isn't clamped, so points outside the root
  // stay outside.
  a_rOut.Set(fWidth > 0.0f ? a_rIn.x / fWidth * vMain.x : a_rIn.x, fHeight > 0.0f ? a_rIn.y / fHeight * vMain.y : a_rIn.y);
}
