/*
 * Turns GUI drawing calls into calls on a T2GUIRenderer, which it holds but does not own. The
 * factories resolve the ids that sections, glyphs and fonts carry, and an id without a usable
 * entry draws nothing. Pushes and pops work on a local transform stack; each change is folded with
 * the scale and the base transform into one renderer entry, which BeginFrame adds and EndFrame
 * removes, so transform calls belong between those two. Colours are multiplied in just before each
 * primitive is rendered. Without a renderer, from Initialise or SetRenderer, the drawing calls
 * return early.
 */
#include "Plugins/PGUI/PGUITRDisplayContext.h"

#include <cmath>
#include <utility>

#include "GUI/T2GUI.h"
#include "GUI/T2GUIRenderer.h"
#include "Math/TMath.h"
#include "Plugins/PGUI/PGUITRFontFactory.h"
#include "Plugins/PGUI/PGUITRTextureFactory.h"
#include "Render/TNullResource.h"
#include "Render/TRenderInterface.h"
#include "TGUI/TGUIFont.h"
#include "TGUI/TGUITextureSection.h"
#include "TGUI/TGUITileSpans.h"

using namespace Vorlen;

TDEFINE_CLASS(PGUITRDisplayContext, TGUIDisplayContext, 0, 1)

namespace {

constexpr TColor kDisplayContextWhite(255, 255, 255, 255);

T2GUITransform DisplayContextRotation(TFLOAT a_fAngle, const TVector2& a_rPivot)
{
  const TFLOAT fCos = std::cos(a_fAngle);
  const TFLOAT fSin = std::sin(a_fAngle);
  // For a quarter turn about (10, 0), cos is 0 and sin is 1, so the translation is (10, -10): the
  // pivot rotates to (0, 10) and is moved back to (10, 0).
  T2GUITransform oRotation;
  // Rotation about the pivot: p + R (q - p).
  oRotation.Set(TVector2(fCos, fSin), TVector2(-fSin, fCos),
                TVector2(a_rPivot.x - (fCos * a_rPivot.x - fSin * a_rPivot.y), a_rPivot.y - (fSin * a_rPivot.x + fCos * a_rPivot.y)));
  return oRotation;
}

// Octant-based quadrant of an angle in [0, 2 pi).
TINT32 DisplayContextQuadrant(TFLOAT a_fAngle)
{
  // Quadrant 0 straddles angle zero, so it takes both ends of the range: up to pi/4 and from 7
  // pi/4 on.
  if (a_fAngle <= 0.7853982f || a_fAngle >= 5.4977875f) return 0;
  if (a_fAngle <= 2.3561945f) return 1;
  if (a_fAngle <= 3.926991f) return 2;
  return 3;
}

// Where a ray at the angle in quadrant k meets the unit square's edge.
TVector2 DisplayContextEdgePoint(TINT32 a_iQuadrant, TFLOAT a_fAngle)
{
  const TFLOAT fHalfPi = 1.5707964f;
  // The mask accepts quadrants counted on past a full turn, such as 5 for 1. The angle may run on
  // likewise, because tan repeats every pi: quadrant 5 at 9 pi/4 gives (1, 1), as quadrant 1 does
  // at pi/4.
  switch (a_iQuadrant & 3)
  {
    case 0: return TVector2(1.0f, std::tan(a_fAngle));
    case 1: return TVector2(-std::tan(a_fAngle - fHalfPi), 1.0f);
    case 2: return TVector2(-1.0f, -std::tan(a_fAngle - 2.0f * fHalfPi));
    default: return TVector2(std::tan(a_fAngle - 3.0f * fHalfPi), -1.0f);
  }
}

}  // namespace

PGUITRDisplayContext::PGUITRDisplayContext()
    : m_pRenderInterface(TNULL),
      m_pTextureFactory(TNULL),
      m_pFontFactory(TNULL),
      m_pRenderer(TNULL),
      m_pGUIResource(TNULL),
      m_fScaleX(1.0f),
      m_fScaleY(1.0f),
      m_iTransformIndex(0),
      m_iColourIndex(0),
      m_iSecondaryColourIndex(0),
      m_oColour(kDisplayContextWhite),
      m_oSecondaryColour(kDisplayContextWhite)
{
  // Entry 0 is what a pop falls back to once no pushed colour is left, so it must be set even
  // before the first frame.
  m_aColours[0] = kDisplayContextWhite;
}

PGUITRDisplayContext::~PGUITRDisplayContext()
{
  delete m_pTextureFactory;
  delete m_pFontFactory;
  if (m_pGUIResource) m_pGUIResource->DestroyResource();
}

void PGUITRDisplayContext::Create(TRenderInterface* a_pRenderInterface)
{
  Create(a_pRenderInterface, new PGUITRTextureFactory, new PGUITRFontFactory);
}

void PGUITRDisplayContext::Create(TRenderInterface* a_pRenderInterface, PGUITRTextureFactory* a_pTextures, PGUITRFontFactory* a_pFonts)
{
  // Passing a factory that is already held keeps it alive; a different one replaces and deletes
  // the old.
  if (m_pTextureFactory != a_pTextures) delete m_pTextureFactory;
  if (m_pFontFactory != a_pFonts) delete m_pFontFactory;
  m_pTextureFactory = a_pTextures;
  m_pFontFactory = a_pFonts;
  m_pRenderInterface = a_pRenderInterface;
  Initialise();
}

void PGUITRDisplayContext::Initialise()
{
  if (m_pTextureFactory) m_pTextureFactory->SetDisplayContext(this);
  if (m_pFontFactory) m_pFontFactory->SetDisplayContext(this);
  // Created once and then kept, so a repeated Create does not make a second resource.
  if (m_pRenderInterface && !m_pGUIResource) m_pGUIResource = m_pRenderInterface->CreateResource(&TGetClass(TNullResource), "GUIRoot", TNULL);
  // Fetched anew on each call, which replaces a renderer given through SetRenderer, with null when
  // there is no 2D GUI context.
  m_pRenderer = T2GUI::GetContext() ? T2GUI::GetRenderer() : TNULL;
}

TUINT32 PGUITRDisplayContext::Modulate(const TColor& a_rColour, const TColor& a_rCurrent)
{
  // The division truncates: 128 by 128 is 16384 / 255, which gives 64. A current channel of 255
  // leaves the given one unchanged, and no product can exceed 255.
  const TColor oResult(TUINT8(TUINT32(a_rColour.r) * a_rCurrent.r / 255), TUINT8(TUINT32(a_rColour.g) * a_rCurrent.g / 255),
                       TUINT8(TUINT32(a_rColour.b) * a_rCurrent.b / 255), TUINT8(TUINT32(a_rColour.a) * a_rCurrent.a / 255));
  return oResult.ToARGB();
}

// Transforms

void PGUITRDisplayContext::ApplyTransform()
{
  if (!m_pRenderer) return;
  const T2GUITransform& rTop = m_aTransforms[m_iTransformIndex < MAX_TRANSFORMS ? m_iTransformIndex : MAX_TRANSFORMS - 1];
  T2GUITransform oScale;
  // Scale and base transform are read only here, so a new value from their setters shows at the
  // next push, pop or BeginFrame.
  oScale.Set(TVector2(m_fScaleX, 0.0f), TVector2(0.0f, m_fScaleY), TVector2(0.0f, 0.0f));
  T2GUITransform oScaled, oComposed;
  T2GUITransform::Multiply(oScaled, oScale, rTop);
  T2GUITransform::Multiply(oComposed, m_oBaseTransform, oScaled);
  const TVector2 vZero(0.0f, 0.0f);
  // Swaps the context's single renderer entry instead of stacking another, so the renderer's depth
  // stays the same however deep the local stack gets. This relies on BeginFrame having pushed an
  // entry to pop.
  m_pRenderer->PopTransform();
  m_pRenderer->PushTransform(oComposed, vZero, vZero);
}

void PGUITRDisplayContext::PushTransform(const T2GUITransform& a_rLocal)
{
  const T2GUITransform oTop = m_aTransforms[m_iTransformIndex < MAX_TRANSFORMS ? m_iTransformIndex : MAX_TRANSFORMS - 1];
  m_iTransformIndex++;
  // The local transform acts on a point before those already on the stack. Entry 31 is the last
  // that is stored: one more push makes the index 32 and writes nothing, entry 31 stays in force,
  // and the matching pop only brings the index back to 31.
  if (m_iTransformIndex < MAX_TRANSFORMS) T2GUITransform::Multiply(m_aTransforms[m_iTransformIndex], oTop, a_rLocal);
  ApplyTransform();
}

void PGUITRDisplayContext::PushRotation(TFLOAT a_fAngle, TINT32 a_iPivotX, TINT32 a_iPivotY)
{
  const TGUIRect& rRegion = GetRegion();
  // The pivot is given relative to the region, while points reach the renderer with the region's
  // origin added, so the origin is added here too. It is fixed at push time; a later region change
  // does not move it.
  PushTransform(DisplayContextRotation(a_fAngle, TVector2(TFLOAT(a_iPivotX + rRegion.x), TFLOAT(a_iPivotY + rRegion.y))));
}

void PGUITRDisplayContext::PushScale(TFLOAT a_fScaleX, TFLOAT a_fScaleY)
{
  T2GUITransform oScale;
  oScale.Set(TVector2(a_fScaleX, 0.0f), TVector2(0.0f, a_fScaleY), TVector2(0.0f, 0.0f));
  // Scales about the origin of the GUI space, not of the region, so a region's offset is scaled
  // along with its contents.
  PushTransform(oScale);
}

void PGUITRDisplayContext::PopTransform()
{
  if (m_iTransformIndex > 0) m_iTransformIndex--;
  ApplyTransform();
}

// Colours

namespace {

// A push stores the colour while the stack has room; the current colour
// becomes the given one (it replaces the previous modulation).
void DisplayContextPushColour(TColor* a_pStack, TINT32& a_rIndex, TColor& a_rCurrent, const TColor& a_rColour)
{
  a_rIndex++;
  // Past the last slot the colour is not stored but still becomes the current one. The index
  // counts on regardless, so that each pop undoes one push.
  if (a_rIndex < PGUITRDisplayContext::MAX_COLOURS) a_pStack[a_rIndex] = a_rColour;
  a_rCurrent = a_rColour;
}

void DisplayContextPopColour(const TColor* a_pStack, TINT32& a_rIndex, TColor& a_rCurrent)
{
  if (a_rIndex > 0) a_rIndex--;
  a_rCurrent = a_pStack[a_rIndex < PGUITRDisplayContext::MAX_COLOURS ? a_rIndex : PGUITRDisplayContext::MAX_COLOURS - 1];
}

}  // namespace

void PGUITRDisplayContext::PushColour(const TColor& a_rColour)
{
  DisplayContextPushColour(m_aColours, m_iColourIndex, m_oColour, a_rColour);
}

void PGUITRDisplayContext::PopColour()
{
  DisplayContextPopColour(m_aColours, m_iColourIndex, m_oColour);
}

void PGUITRDisplayContext::PushSecondaryColour(const TColor& a_rColour)
{
  DisplayContextPushColour(m_aSecondaryColours, m_iSecondaryColourIndex, m_oSecondaryColour, a_rColour);
}

void PGUITRDisplayContext::PopSecondaryColour()
{
  DisplayContextPopColour(m_aSecondaryColours, m_iSecondaryColourIndex, m_oSecondaryColour);
}

// Frames

void PGUITRDisplayContext::BeginFrame()
{
  // The stacks are reset at their current index, which is 0 when earlier pushes and pops were
  // balanced.
  m_aTransforms[m_iTransformIndex < MAX_TRANSFORMS ? m_iTransformIndex : MAX_TRANSFORMS - 1] = T2GUITransform();
  m_aColours[m_iColourIndex < MAX_COLOURS ? m_iColourIndex : MAX_COLOURS - 1] = kDisplayContextWhite;
  m_oColour = kDisplayContextWhite;
  m_aSecondaryColours[m_iSecondaryColourIndex < MAX_COLOURS ? m_iSecondaryColourIndex : MAX_COLOURS - 1] = TColor();
  if (!m_pRenderer) return;
  const TVector2 vZero(0.0f, 0.0f);
  m_pRenderer->SetMaterial(TNULL);
  m_pRenderer->BeginScene();
  // Gives ApplyTransform an entry to pop, since it pops before it pushes.
  m_pRenderer->PushTransform(T2GUITransform(), vZero, vZero);
  ApplyTransform();
}

void PGUITRDisplayContext::EndFrame()
{
  if (!m_pRenderer) return;
  m_pRenderer->PopTransform();
  m_pRenderer->EndScene();
}

// Primitives

TVector2 PGUITRDisplayContext::Convert(TFLOAT a_fX, TFLOAT a_fY) const
{
  const TGUIRect& rRegion = GetRegion();
  // With a region origin of (100, 50), the point (10, 20) becomes (109.5, 69.5).
  return TVector2(a_fX - 0.5f + TFLOAT(rRegion.x), a_fY - 0.5f + TFLOAT(rRegion.y));
}

void PGUITRDisplayContext::SetColour(const TColor& a_rColour)
{
  if (m_pRenderer) m_pRenderer->SetColour(Modulate(a_rColour, m_oColour));
}

void PGUITRDisplayContext::DrawLine(TINT32 a_iX0, TINT32 a_iY0, TINT32 a_iX1, TINT32 a_iY1, const TColor& a_rColour)
{
  if (!m_pRenderer) return;
  SetColour(a_rColour);
  m_pRenderer->RenderLine(Convert(TFLOAT(a_iX0), TFLOAT(a_iY0)), Convert(TFLOAT(a_iX1), TFLOAT(a_iY1)));
}

void PGUITRDisplayContext::FillRect(TINT32 a_iX0, TINT32 a_iY0, TINT32 a_iX1, TINT32 a_iY1, const TColor& a_rColour)
{
  if (!m_pRenderer) return;
  SetColour(a_rColour);
  m_pRenderer->RenderFilledRectangle(Convert(TFLOAT(a_iX0), TFLOAT(a_iY0)), Convert(TFLOAT(a_iX1), TFLOAT(a_iY1)));
}

void PGUITRDisplayContext::DrawRect(TINT32 a_iX0, TINT32 a_iY0, TINT32 a_iX1, TINT32 a_iY1, const TColor& a_rColour)
{
  if (!m_pRenderer) return;
  SetColour(a_rColour);
  m_pRenderer->RenderOutlineRectangle(Convert(TFLOAT(a_iX0), TFLOAT(a_iY0)), Convert(TFLOAT(a_iX1), TFLOAT(a_iY1)));
}

PGUITRTexture* PGUITRDisplayContext::GetEntry(TUINT16 a_uiTextureID) const
{
  // Callers divide by the entry's width and height and use its material without further tests, so
  // the checks on the result must stay.
  PGUITRTexture* pEntry = m_pTextureFactory ? m_pTextureFactory->GetEntry(a_uiTextureID) : TNULL;
  // An unbound entry draws nothing textured.
  return pEntry && pEntry->GetMaterial() && pEntry->GetWidth() > 0 && pEntry->GetHeight() > 0 ? pEntry : TNULL;
}

void PGUITRDisplayContext::DrawQuad(PGUITRTexture* a_pEntry, const TColor& a_rColour, TFLOAT a_fX1, TFLOAT a_fY1, TFLOAT a_fX2, TFLOAT a_fY2,
                                    const TVector2& a_rUV0, const TVector2& a_rUV1)
{
  // Expects a renderer and an entry that came from GetEntry; neither is tested here. Colour and
  // material are renderer state and have to be set before the rectangle is rendered.
  SetColour(a_rColour);
  m_pRenderer->SetMaterial(a_pEntry->GetMaterial());
  m_pRenderer->RenderRectangle(Convert(a_fX1, a_fY1), Convert(a_fX2, a_fY2), a_rUV0, a_rUV1);
}

void PGUITRDisplayContext::DrawTextureSection(TGUITextureSection* a_pSection, const TColor& a_rColour, TINT32 a_iX, TINT32 a_iY, TINT32 a_iWidth,
                                              TINT32 a_iHeight, TINT32 a_iModeX, TINT32 a_iModeY)
{
  if (!a_pSection || !m_pRenderer) return;
  PGUITRTexture* pEntry = GetEntry(a_pSection->GetTextureID());
  if (!pEntry) return;
  TUINT16 uiX, uiY, uiWidth, uiHeight;
  a_pSection->GetRect(uiX, uiY, uiWidth, uiHeight, GetTime());
  if (uiWidth == 0 || uiHeight == 0) return;
  TGUITileSpans oSpansX, oSpansY;
  // Each axis is split on its own and the loops below draw every pairing: three spans across and
  // two down make six quads.
  TGUITileSpans::ForSection(uiWidth, uiHeight, a_iWidth, a_iHeight, a_iModeX, a_iModeY, oSpansX, oSpansY);
  // Turns texels into texture coordinates: in a texture 256 wide, a section at 64 with a 32 texel
  // span runs from 0.25 to 0.375.
  const TFLOAT fU = 1.0f / TFLOAT(pEntry->GetWidth());
  const TFLOAT fV = 1.0f / TFLOAT(pEntry->GetHeight());
  for (TINT32 j = 0; j < oSpansY.GetCount(); j++)
  {
    const TGUITileSpans::Span oY = oSpansY.GetSpan(j);
    // A flip exchanges the tile's own two coordinates.
    TINT32 iTop = oY.iTexel, iBottom = oY.iTexel + oY.iTexels;
    // Only texture coordinates are exchanged, so the tile keeps its place on the target.
    if (a_pSection->IsFlipY()) std::swap(iTop, iBottom);
    for (TINT32 i = 0; i < oSpansX.GetCount(); i++)
    {
      const TGUITileSpans::Span oX = oSpansX.GetSpan(i);
      TINT32 iLeft = oX.iTexel, iRight = oX.iTexel + oX.iTexels;
      if (a_pSection->IsFlipX()) std::swap(iLeft, iRight);
      DrawQuad(pEntry, a_rColour, TFLOAT(a_iX + oX.iOffset), TFLOAT(a_iY + oY.iOffset), TFLOAT(a_iX + oX.iOffset + oX.iLength),
               TFLOAT(a_iY + oY.iOffset + oY.iLength), TVector2(TFLOAT(uiX + iLeft) * fU, TFLOAT(uiY + iTop) * fV),
               TVector2(TFLOAT(uiX + iRight) * fU, TFLOAT(uiY + iBottom) * fV));
    }
  }
}

void PGUITRDisplayContext::DrawSector(TGUITextureSection* a_pSection, const TColor& a_rColour, TINT32 a_iX, TINT32 a_iY, TFLOAT a_fStartAngle,
                                      TFLOAT a_fEndAngle)
{
  if (!a_pSection || !m_pRenderer) return;
  PGUITRTexture* pEntry = GetEntry(a_pSection->GetTextureID());
  if (!pEntry) return;
  TUINT16 uiX, uiY, uiWidth, uiHeight;
  a_pSection->GetRect(uiX, uiY, uiWidth, uiHeight, GetTime());
  if (uiWidth == 0 || uiHeight == 0) return;
  const TFLOAT fTwoPi = 6.2831855f, fQuarterPi = 0.7853982f;
  TFLOAT fStart = a_fStartAngle, fEnd = a_fEndAngle;
  TMath::NormaliseAngle(fStart);
  TMath::NormaliseAngle(fEnd);
  // Brings negative angles into the range from 0 to 2 pi that DisplayContextQuadrant expects.
  if (fStart < 0.0f) fStart += fTwoPi;
  if (fEnd < 0.0f) fEnd += fTwoPi;
  const TINT32 iStartQuadrant = DisplayContextQuadrant(fStart);
  // With a start of 5.0 and an end of 1.0 the quadrants are 3 and 1 + 4 = 5, so the loop at the
  // end still counts upwards and fills quadrant 4, the same as 0.
  const TINT32 iEndQuadrant = DisplayContextQuadrant(fEnd) + (fStart > fEnd ? 4 : 0);

  const TVector2 vHalf(TFLOAT(uiWidth) * 0.5f, TFLOAT(uiHeight) * 0.5f);
  const TVector2 vSectionCentre(TFLOAT(uiX) + vHalf.x, TFLOAT(uiY) + vHalf.y);
  const TVector2 vTexel(1.0f / TFLOAT(pEntry->GetWidth()), 1.0f / TFLOAT(pEntry->GetHeight()));
  // Converted once; the edge offsets are added afterwards, so the region origin and the half unit
  // enter only once.
  const TVector2 vCentre = Convert(TFLOAT(a_iX), TFLOAT(a_iY));
  // Draws the part of one quadrant between two angles. Staying within a quadrant puts both outer
  // points on the same side of the rectangle, so one triangle is enough and the corners are kept.
  auto Triangle = [&](TINT32 a_iQuadrant, TFLOAT a_fFrom, TFLOAT a_fTo) {
    const TVector2 vFrom = DisplayContextEdgePoint(a_iQuadrant, a_fFrom);
    const TVector2 vTo = DisplayContextEdgePoint(a_iQuadrant, a_fTo);
    TVector2 avPoints[3] = {vCentre, TVector2(vCentre.x + vFrom.x * vHalf.x, vCentre.y + vFrom.y * vHalf.y),
                            TVector2(vCentre.x + vTo.x * vHalf.x, vCentre.y + vTo.y * vHalf.y)};
    // The same edge points are used in texel space, so the picture stays in place at one unit per
    // texel and the angles only decide how much of it shows.
    TVector2 avUVs[3] = {TVector2(vSectionCentre.x * vTexel.x, vSectionCentre.y * vTexel.y),
                         TVector2((vSectionCentre.x + vFrom.x * vHalf.x) * vTexel.x, (vSectionCentre.y + vFrom.y * vHalf.y) * vTexel.y),
                         TVector2((vSectionCentre.x + vTo.x * vHalf.x) * vTexel.x, (vSectionCentre.y + vTo.y * vHalf.y) * vTexel.y)};
    SetColour(a_rColour);
    m_pRenderer->SetMaterial(pEntry->GetMaterial());
    m_pRenderer->RenderTriStrip(avPoints, avUVs, 3);
  };
  if (iStartQuadrant == iEndQuadrant)
  {
    Triangle(iStartQuadrant, fEnd, fStart);
    return;
  }
  // Partial quadrants come first, then the whole ones between them. From 1.0 to 4.5 this draws
  // quadrant 1 from 1.0 to 3 pi/4, quadrant 3 from 5 pi/4 to 4.5, and the loop adds quadrant 2.
  Triangle(iStartQuadrant, TFLOAT(2 * iStartQuadrant + 1) * fQuarterPi, fStart);
  Triangle(iEndQuadrant, fEnd, TFLOAT(2 * iEndQuadrant - 1) * fQuarterPi);
  for (TINT32 i = iStartQuadrant + 1; i < iEndQuadrant; i++)
    Triangle(i, TFLOAT(2 * i - 1) * fQuarterPi, TFLOAT(2 * i + 1) * fQuarterPi);
}

// Text

struct PGUITRDisplayContext::GlyphDraw
{
  // Carries the context and colour through the void pointer of PlaceGlyphs to the static
  // DrawGlyph. It lives on the stack of DrawGlyphs, so the pointer must not outlast that call.
  PGUITRDisplayContext* pContext;
  TColor oColour;
};

void PGUITRDisplayContext::DrawGlyph(void* a_pUser, const TGUIFontGlyph* a_pGlyph, const TGUIRect& a_rRect)
{
  GlyphDraw* pDraw = static_cast<GlyphDraw*>(a_pUser);
  PGUITRTexture* pEntry = pDraw->pContext->GetEntry(a_pGlyph->GetTextureID());
  if (!pEntry) return;
  const TFLOAT fU = 1.0f / TFLOAT(pEntry->GetWidth());
  const TFLOAT fV = 1.0f / TFLOAT(pEntry->GetHeight());
  const TFLOAT fX = a_pGlyph->GetX(), fY = a_pGlyph->GetY();
  // One is added to both the target size and the texel size, so a glyph of width 7 in a rectangle
  // of width 7 maps 8 texels onto 8 units, without stretching.
  pDraw->pContext->DrawQuad(pEntry, pDraw->oColour, TFLOAT(a_rRect.x), TFLOAT(a_rRect.y), TFLOAT(a_rRect.x + a_rRect.width + 1),
                            TFLOAT(a_rRect.y + a_rRect.height + 1), TVector2(fX * fU, fY * fV),
                            TVector2((fX + a_pGlyph->GetWidth() + 1) * fU, (fY + a_pGlyph->GetHeight() + 1) * fV));
}

void PGUITRDisplayContext::DrawGlyphs(const TGUIRect& a_rPosition, TGUIFont* a_pFont, const TColor& a_rColour, const TWCHAR* a_pText,
                                      const TGUIRect* a_pAdjust)
{
  if (!a_pFont || !m_pRenderer) return;
  // A font whose id the factory does not know is not drawn; without a font factory this test is
  // left out.
  if (m_pFontFactory && !m_pFontFactory->IsValidFont(a_pFont->GetFontID())) return;
  GlyphDraw oDraw{this, a_rColour};
  PlaceGlyphs(a_rPosition, a_pFont, a_pText, a_pAdjust, &DrawGlyph, &oDraw);
}

void PGUITRDisplayContext::DrawText(const TGUIRect& a_rPosition, TGUIFont* a_pFont, const TColor& a_rColour, const TWCHAR* a_pText,
                                    const TGUIRect& a_rGlyphAdjust)
{
  DrawGlyphs(a_rPosition, a_pFont, a_rColour, a_pText, &a_rGlyphAdjust);
}

void PGUITRDisplayContext::DrawText(const TGUIRect& a_rPosition, TGUIFont* a_pFont, const TColor& a_rColour, const TWCHAR* a_pText)
{
  DrawGlyphs(a_rPosition, a_pFont, a_rColour, a_pText, TNULL);
}
