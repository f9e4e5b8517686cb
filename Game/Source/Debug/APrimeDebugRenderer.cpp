/*
 * Draws the debug tools' shapes along two paths. Between BeginOverlay and EndOverlay, rectangles
 * and screen lines go straight to the GUI renderer, while glyphs are only collected; EndOverlay
 * closes the GUI scene and then draws them with cached Direct3D fonts, so text lies above the
 * rectangles. World lines and triangles need no overlay: they are handed to the line shader and
 * flushed at once under temporary render states. Overlay positions are fractions of the screen, 0
 * to 1 from the top left, converted to GUI units or pixels at the time of drawing.
 */
#include "Debug/APrimeDebugRenderer.h"

#include <cstring>

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Core/TMemory.h"
#include "GDI/GDI.h"
#include "GUI/AGUI2.h"
#include "GUI/T2GUIElement.h"
#include "GUI/T2GUIRenderer.h"
#include "Platform/DX8/TDebugD3DTextFont.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Render/ALineShader.h"
#include "Render/ARenderer.h"
#include "Render/TRenderContext.h"

using namespace Vorlen;

namespace APrimeDebugRendererStates {

// Saved, set and written back in this order.
const D3DRENDERSTATETYPE s_aStates[10] = {D3DRS_LIGHTING,         D3DRS_FOGENABLE, D3DRS_ZENABLE,  D3DRS_ZWRITEENABLE, D3DRS_ALPHABLENDENABLE,
                                          D3DRS_ALPHATESTENABLE, D3DRS_SRCBLEND,  D3DRS_DESTBLEND, D3DRS_CULLMODE,     D3DRS_ZFUNC};

// Reads the vertical DPI from a temporary memory device context, and falls back to 96, the Windows
// default, if that fails.
TINT32 ScreenDpi()
{
  HDC hDC = CreateCompatibleDC(TNULL);
  const TINT32 iDpi = hDC ? GetDeviceCaps(hDC, LOGPIXELSY) : 0;
  if (hDC) DeleteDC(hDC);
  return iDpi > 0 ? iDpi : 96;
}

}  // namespace APrimeDebugRendererStates

// Owns the cached fonts and the glyph buffer, and frees both here.
APrimeDebugRenderer::~APrimeDebugRenderer()
{
  for (TINT32 i = 0; i < m_iNumFonts; i++) ReleaseFont(m_aFonts[i].pFont);
  m_iNumFonts = 0;
  if (m_pGlyphs) TFree(m_pGlyphs);
}

// Gives up the font's Direct3D resources before deleting it. A null font is ignored.
void APrimeDebugRenderer::ReleaseFont(TDebugD3DTextFont* a_pFont)
{
  if (!a_pFont) return;
  a_pFont->ReleaseDrawResources();
  a_pFont->ReleaseTexture();
  delete a_pFont;
}

void APrimeDebugRenderer::ToGUI(TFLOAT a_fX, TFLOAT a_fY, TFLOAT& a_rOutX, TFLOAT& a_rOutY) const
{
  a_rOutX = (a_fX - 0.5f) * m_fGUIWidth;
  a_rOutY = (a_fY - 0.5f) * m_fGUIHeight;
}

TBOOL APrimeDebugRenderer::BeginOverlay()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  T2GUIRenderer* pRenderer = pGUI ? AGUI2::GetRenderer() : TNULL;
  if (!pRoot || !pRenderer) return TFALSE;
  // Read anew in each pass because ToGUI scales by these sizes; a changed GUI size takes effect
  // with the next overlay.
  pRoot->GetDimensions(m_fGUIWidth, m_fGUIHeight);
  pRenderer->BeginScene();
  m_bInOverlay = TTRUE;
  return TTRUE;
}

// Does nothing without a successful BeginOverlay. The GUI is looked up again, as it may have gone
// since then; the glyphs are drawn either way.
void APrimeDebugRenderer::EndOverlay()
{
  if (!m_bInOverlay) return;
  if (T2GUIRenderer* pRenderer = AGUI2::GetSingleton() ? AGUI2::GetRenderer() : TNULL) pRenderer->EndScene();
  m_bInOverlay = TFALSE;
  const TFLOAT fWidth = TFLOAT(GetScreenWidth()), fHeight = TFLOAT(GetScreenHeight());
  for (TINT32 i = 0; i < m_iNumGlyphs; i++)
  {
    const PDebugGlyph& rGlyph = m_pGlyphs[i];
    const TUINT8 c = rGlyph.uiCharacter;
    // Only printable ASCII is drawn, and a space leaves no mark.
    if (c == ' ' || c < 32 || c > 126) continue;
    // The font takes 80% of the glyph cell's height, rounded to whole pixels. A half height of
    // 0.0125 on a 600 pixel screen gives 15 * 0.8 = 12 pixels.
    const TINT32 iPixelHeight = TINT32(rGlyph.fHalfHeight * 2.0f * fHeight * 0.8f + 0.5f);
    if (iPixelHeight < 4) continue;
    TFLOAT fCharWidth = 0.0f;
    TDebugD3DTextFont* pFont = GetFont(iPixelHeight, &fCharWidth);
    if (!pFont) continue;
    const char acText[2] = {char(c), '\0'};
    // Centres the character on the glyph's position: half its width to the left, and 0.6 of its
    // height up. The casts drop the fraction so that the text starts on a whole pixel.
    pFont->DrawText(TFLOAT(TINT32(rGlyph.fX * fWidth - 0.5f * fCharWidth)), TFLOAT(TINT32(rGlyph.fY * fHeight - 0.6f * TFLOAT(iPixelHeight))),
                    rGlyph.uiColour, acText, 0);
  }
  // Only the count is reset; the buffer stays for the next frame's glyphs.
  m_iNumGlyphs = 0;
}

// Looks up the font by its exact pixel height and builds it on a miss. The cache keeps ownership,
// and a later call with a new height may evict and delete the font, so callers shouldn't hold on
// to the pointer.
TDebugD3DTextFont* APrimeDebugRenderer::GetFont(TINT32 a_iPixelHeight, TFLOAT* a_pOutCharWidth)
{
  for (TINT32 i = 0; i < m_iNumFonts; i++)
  {
    if (m_aFonts[i].iPixelHeight != a_iPixelHeight) continue;
    if (a_pOutCharWidth) *a_pOutCharWidth = m_aFonts[i].fCharWidth;
    return m_aFonts[i].pFont;
  }
  if (m_iNumFonts == MAX_FONTS)
  {
    ReleaseFont(m_aFonts[0].pFont);
    // New fonts are added at the end and a hit doesn't reorder them, so entry 0 is the one built
    // first, not the one used least recently.
    memmove(m_aFonts, m_aFonts + 1, sizeof(FontEntry) * (MAX_FONTS - 1));
    m_iNumFonts--;
  }
  const TINT32 iDpi = APrimeDebugRendererStates::ScreenDpi();
  // A point is 1/72 inch; half the DPI is added to round. 12 pixels at 96 DPI are (864 + 48) / 96
  // = 9 points, and the same height at 144 DPI is 6.
  TINT32 iPoints = (a_iPixelHeight * 72 + iDpi / 2) / iDpi;
  if (iPoints < 4) iPoints = 4;
  TDebugD3DTextFont* pFont = new TDebugD3DTextFont("Lucida Console", iPoints, 0);
  TRenderD3DInterface* pInterface = TRenderD3DInterface::Interface();
  SIZE oExtent = {0, 0};
  if (pInterface && pInterface->GetDirect3DDevice())
  {
    pFont->BuildTexture(pInterface->GetDirect3DDevice());
    pFont->CreateDrawResources();
    // Lucida Console is monospaced, so the width of one letter serves to centre every character.
    pFont->MeasureText("W", &oExtent);
  }
  m_aFonts[m_iNumFonts++] = {a_iPixelHeight, TFLOAT(oExtent.cx), pFont};
  if (a_pOutCharWidth) *a_pOutCharWidth = TFLOAT(oExtent.cx);
  return pFont;
}

// Converts two opposite corners rather than a position and a size, since ToGUI also shifts the
// origin. Empty or negative sizes are skipped.
void APrimeDebugRenderer::FillRect(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fWidth, TFLOAT a_fHeight, TUINT32 a_uiColour)
{
  T2GUIRenderer* pRenderer = AGUI2::GetSingleton() ? AGUI2::GetRenderer() : TNULL;
  if (!m_bInOverlay || !pRenderer || a_fWidth <= 0.0f || a_fHeight <= 0.0f) return;
  TVector2 vMin, vMax;
  ToGUI(a_fX, a_fY, vMin.x, vMin.y);
  ToGUI(a_fX + a_fWidth, a_fY + a_fHeight, vMax.x, vMax.y);
  pRenderer->SetColour(a_uiColour);
  pRenderer->RenderFilledRectangle(vMin, vMax);
}

// Copies the glyphs, so the caller's array may go away before EndOverlay draws them. Calls outside
// the overlay are dropped.
void APrimeDebugRenderer::DrawGlyphs(const PDebugGlyph* a_pGlyphs, TINT32 a_iCount)
{
  if (!m_bInOverlay || a_iCount <= 0) return;
  if (m_iNumGlyphs + a_iCount > m_iGlyphCapacity)
  {
    // Doubles from the present capacity, or from 8, until all fit: with 5 glyphs held in 8 places
    // and 20 more to come, it goes 16, then 32.
    TINT32 iCapacity = m_iGlyphCapacity ? m_iGlyphCapacity : 8;
    while (iCapacity < m_iNumGlyphs + a_iCount) iCapacity *= 2;
    PDebugGlyph* pGlyphs = static_cast<PDebugGlyph*>(TMalloc(TUINT32(sizeof(PDebugGlyph) * size_t(iCapacity))));
    if (m_pGlyphs)
    {
      memcpy(pGlyphs, m_pGlyphs, sizeof(PDebugGlyph) * size_t(m_iNumGlyphs));
      TFree(m_pGlyphs);
    }
    m_pGlyphs = pGlyphs;
    m_iGlyphCapacity = iCapacity;
  }
  memcpy(m_pGlyphs + m_iNumGlyphs, a_pGlyphs, sizeof(PDebugGlyph) * size_t(a_iCount));
  m_iNumGlyphs += a_iCount;
}

// Each pair of vertices is one line in the first vertex's colour; an odd vertex at the end is
// ignored.
void APrimeDebugRenderer::DrawLines2D(const PDebugVertex* a_pVertices, TINT32 a_iCount)
{
  T2GUIRenderer* pRenderer = AGUI2::GetSingleton() ? AGUI2::GetRenderer() : TNULL;
  if (!m_bInOverlay || !pRenderer) return;
  pRenderer->SetMaterial(TNULL);
  for (TINT32 i = 0; i + 1 < a_iCount; i += 2)
  {
    TFLOAT fX0, fY0, fX1, fY1;
    ToGUI(a_pVertices[i].x, a_pVertices[i].y, fX0, fY0);
    ToGUI(a_pVertices[i + 1].x, a_pVertices[i + 1].y, fX1, fY1);
    pRenderer->SetColour(a_pVertices[i].uiColour);
    pRenderer->RenderLine(fX0, fY0, fX1, fY1);
  }
}

void APrimeDebugRenderer::DrawLines(const PDebugVertex* a_pVertices, TINT32 a_iCount, TBOOL a_bDepthTest, TBOOL a_bPullTowardsCamera)
{
  DrawPrimitives(a_pVertices, a_iCount, a_bDepthTest, TTRUE, a_bPullTowardsCamera);
}

void APrimeDebugRenderer::DrawTriangles(const PDebugVertex* a_pVertices, TINT32 a_iCount, TBOOL a_bDepthTest)
{
  DrawPrimitives(a_pVertices, a_iCount, a_bDepthTest, TFALSE, TFALSE);
}

// Queues the shapes in the line shader, then sets the states, flushes and restores. The flush has
// to come inside this call, or the shapes would be drawn under whatever states are set later.
void APrimeDebugRenderer::DrawPrimitives(const PDebugVertex* a_pVertices, TINT32 a_iCount, TBOOL a_bDepthTest, TBOOL a_bAsLines,
                                         TBOOL a_bPullTowardsCamera)
{
  ALineShader* pShader = ALineShader::GetSingleton();
  TRenderD3DInterface* pInterface = TRenderD3DInterface::Interface();
  if (a_iCount <= 0 || !pShader || !pInterface) return;
  if (a_bAsLines)
  {
    TVector3 vTarget(0.0f, 0.0f, 0.0f);
    // A factor of zero leaves the vertices where they are, which is also the result when there is
    // no current camera.
    TFLOAT fFactor = 0.0f;
    ACameraManager* pCameras = ACameraManager::GetSingleton();
    if (a_bPullTowardsCamera && pCameras && pCameras->GetCurrentCamera())
    {
      vTarget = pCameras->GetCurrentCamera()->GetMatrix().GetTranslation3();
      // Moves each vertex 0.4% of its way to the camera, 0.4 units at a distance of 100, so that
      // lines lying on a surface win the depth test against it.
      fFactor = 0.004f;
    }
    auto Pull = [&vTarget, fFactor](const PDebugVertex& v) {
      return TVector3(v.x + (vTarget.x - v.x) * fFactor, v.y + (vTarget.y - v.y) * fFactor, v.z + (vTarget.z - v.z) * fFactor);
    };
    for (TINT32 i = 0; i + 1 < a_iCount; i += 2)
      pShader->AddLineDirect(Pull(a_pVertices[i]), Pull(a_pVertices[i + 1]), a_pVertices[i].uiColour, a_pVertices[i + 1].uiColour);
  }
  else
  {
    for (TINT32 i = 0; i + 2 < a_iCount; i += 3)
    {
      const TVector3 aCorners[3] = {TVector3(a_pVertices[i].x, a_pVertices[i].y, a_pVertices[i].z),
                                    TVector3(a_pVertices[i + 1].x, a_pVertices[i + 1].y, a_pVertices[i + 1].z),
                                    TVector3(a_pVertices[i + 2].x, a_pVertices[i + 2].y, a_pVertices[i + 2].z)};
      // A triangle has one colour, that of its first vertex.
      pShader->AddTriangle(aCorners, a_pVertices[i].uiColour);
    }
  }

  TRenderContext* pContext = pInterface->GetCurrentContext();
  TMatrix44 mSavedModelView;
  if (pContext)
  {
    mSavedModelView = pContext->GetModelViewMatrix();
    // The vertices are in world space, so the model part of the matrix must not apply to them.
    pContext->SetModelViewMatrix(pContext->GetWorldViewMatrix());
  }
  IDirect3DDevice8* pDevice = pInterface->GetDirect3DDevice();
  DWORD auiSaved[10] = {};
  if (pDevice)
  {
    using APrimeDebugRendererStates::s_aStates;
    for (TINT32 i = 0; i < 10; i++) pDevice->GetRenderState(s_aStates[i], &auiSaved[i]);
    pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZENABLE, a_bDepthTest ? TRUE : FALSE);
    // Lines are tested against depth but never write it; only depth-tested triangles do, and so
    // hide what is drawn behind them later.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, (a_bDepthTest && !a_bAsLines) ? TRUE : FALSE);
    pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    // Triangles show from both sides, whatever the order of their corners.
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  }
  pShader->FlushLines();
  // The game's own drawing goes on after this with the states it had set.
  if (pDevice)
    for (TINT32 i = 0; i < 10; i++) pDevice->SetRenderState(APrimeDebugRendererStates::s_aStates[i], auiSaved[i]);
  if (pContext) pContext->SetModelViewMatrix(mSavedModelView);
}

TINT32 APrimeDebugRenderer::GetScreenWidth()
{
  TRenderD3DInterface* pInterface = TRenderD3DInterface::Interface();
  return pInterface ? TINT32(pInterface->GetCurrentDisplayParams()->uiWidth) : 0;
}

TINT32 APrimeDebugRenderer::GetScreenHeight()
{
  TRenderD3DInterface* pInterface = TRenderD3DInterface::Interface();
  return pInterface ? TINT32(pInterface->GetCurrentDisplayParams()->uiHeight) : 0;
}

// Divides the renderer's pixel position by the screen size: pixel 400 of 800 gives 0.5. The
// outputs are written only on success.
TBOOL APrimeDebugRenderer::ProjectToScreen(const TVector4& a_rPoint, TFLOAT* a_pOutX, TFLOAT* a_pOutY)
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ARenderer* pRenderer = ARenderer::GetSingleton();
  if (!pCameras || !pCameras->GetCurrentCamera() || !pRenderer) return TFALSE;
  TVector2 vPixel;
  if (!pRenderer->ProjectToScreen(pCameras->GetCurrentCamera(), a_rPoint, vPixel)) return TFALSE;
  const TINT32 iWidth = GetScreenWidth(), iHeight = GetScreenHeight();
  // The sizes are 0 without a render interface, and are divisors below.
  if (iWidth <= 0 || iHeight <= 0) return TFALSE;
  *a_pOutX = vPixel.x / TFLOAT(iWidth);
  *a_pOutY = vPixel.y / TFLOAT(iHeight);
  return TTRUE;
}
