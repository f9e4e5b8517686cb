/*
 * Draws a hive of four corner pictures with sectors cut out according to a bit array lent by the
 * caller, and a jar with a level. Create builds the element tree and SetJarLevel supplies the
 * bits; while there are none, Render draws nothing. DrawSectors lays down depth where a bit is
 * clear, and the corners drawn next are masked by it. With picking on, that same pass tests the
 * mouse cursor and passes a hit to TakeSector, so drawing can change the game state. After
 * Reset(TFALSE), Tick sets the bits again one by one.
 */
#include "HUD/AHoneyCollectHudElement.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "GUI/AGUI2.h"
#include "GUI/AGUI2MouseCursor.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUI.h"
#include "GUI/T2GUIMaterial.h"
#include "GUI/T2GUIRenderer.h"
#include "Math/TMath.h"
#include "Render/TRenderInterface.h"
#include "Render/TTexture.h"
#include "Render/TTextureFactory.h"
#include "Vorlen/TBitArray.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

namespace {

// An opaque white 8 x 8 picture (the texture keeps the pointer).
TUINT8 g_aHoneySectorPixels[256];

// A null name or a negative mode leaves that setting as it is.
void HoneyHiveSectionMaterial(T2GUIRectangle& a_rRectangle, const char* a_szName, TINT32 a_iBlendMode)
{
  T2GUIMaterial* pMaterial = a_rRectangle.GetMaterial();
  if (!pMaterial) return;
  if (a_szName) pMaterial->SetName(a_szName);
  if (a_iBlendMode >= 0) pMaterial->SetBlendMode(a_iBlendMode);
}

// There is no visibility test, so parts kept hidden from the normal tree pass can still be drawn
// by hand.
void HoneyHiveDraw(T2GUIElement& a_rElement)
{
  a_rElement.PreRender();
  a_rElement.Render();
  a_rElement.PostRender();
}

// The whole transform is replaced, so a translation set earlier is lost.
void HoneyHiveSetRotation(T2GUIElement& a_rElement, TFLOAT a_fAngle)
{
  T2GUITransform oTransform;
  oTransform.Rotate(a_fAngle);
  a_rElement.SetTransform(oTransform);
}

}  // namespace

// The sector picture.

AHoneyCollectHudElement::GUI2Triangle::GUI2Triangle() : m_pMaterial(TNULL), m_pTexture(TNULL)
{
  for (TVector2& rVertex : m_avVertices) rVertex.Set(0.0f, 0.0f);
  for (TVector2& rUV : m_avUVs) rUV.Set(0.0f, 0.0f);
  TRenderInterface* pRender = TRenderInterface::GetSingleton();
  TTextureFactory* pFactory =
      pRender ? static_cast<TTextureFactory*>(pRender->GetSystemResource(TRenderInterface::SYSRESOURCE_TEXTUREFACTORY)) : TNULL;
  // 8 x 8 pixels of 4 bytes fill the 256 bytes. The array is shared, but each instance writes the
  // same values, so earlier textures see no change.
  memset(g_aHoneySectorPixels, 0xFF, sizeof(g_aHoneySectorPixels));
  if (pFactory) m_pTexture = pFactory->CreateEx(g_aHoneySectorPixels, sizeof(g_aHoneySectorPixels), 8, 8, 1, TTEXTURERESOURCEFORMAT_R8G8B8A8, 0);
  T2GUIRenderer* pRenderer = T2GUI::GetRenderer();
  if (pRenderer) m_pMaterial = pRenderer->CreateMaterial(m_pTexture);
  // In this mode the triangle only marks depth, so its white pixels are not seen.
  if (m_pMaterial) m_pMaterial->SetBlendMode(T2GUIMaterial::BLENDMODE_MASK);
}

AHoneyCollectHudElement::GUI2Triangle::~GUI2Triangle()
{
  // The material was created from the texture, so it goes first.
  if (T2GUIRenderer* pRenderer = T2GUI::GetRenderer()) pRenderer->DestroyMaterial(m_pMaterial);
  if (m_pTexture) m_pTexture->DestroyResource();
}

void AHoneyCollectHudElement::GUI2Triangle::Render()
{
  TFLOAT fWidth, fHeight;
  GetDimensions(fWidth, fHeight);
  // The tip is at the top centre and the base at the bottom, with y growing downwards: 60 x 100
  // gives (0, -50), (30, 50) and (-30, 50).
  m_avVertices[0].Set(0.0f, -0.5f * fHeight);
  m_avVertices[1].Set(0.5f * fWidth, 0.5f * fHeight);
  m_avVertices[2].Set(-0.5f * fWidth, 0.5f * fHeight);
  m_avUVs[0].Set(0.5f, 0.0f);
  m_avUVs[1].Set(1.0f, 1.0f);
  m_avUVs[2].Set(0.0f, 1.0f);
  if (T2GUIRenderer* pRenderer = T2GUI::GetRenderer())
  {
    pRenderer->SetColour(GetColour());
    pRenderer->SetMaterial(m_pMaterial);
    pRenderer->RenderTriStrip(m_avVertices, m_avUVs, 3);
  }
  T2GUIElement::Render();
}

// Takes the point back into local space, so one triangle serves at any rotation. The vertices are
// those the last Render stored.
TBOOL AHoneyCollectHudElement::GUI2Triangle::ContainsPoint(const TFLOAT& a_rX, const TFLOAT& a_rY)
{
  T2GUITransform oInverse;
  GetInvScreenTransform(oInverse);
  TVector2 vLocal;
  oInverse.Transform(vLocal, TVector2(a_rX, a_rY));
  return TMath::IsPointInTriangle(m_avVertices[0], m_avVertices[1], m_avVertices[2], vLocal);
}

// The display.

AHoneyCollectHudElement::AHoneyCollectHudElement() = default;

AHoneyCollectHudElement::~AHoneyCollectHudElement() = default;

TBOOL AHoneyCollectHudElement::Create(AHoneyCollectHudOwner* a_pOwner)
{
  m_pOwner = a_pOwner;
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  const TFLOAT fRootWidth = pRoot ? pRoot->GetWidth() : 0.0f, fRootHeight = pRoot ? pRoot->GetHeight() : 0.0f;

  for (TINT32 i = 0; i < 4; i++)
  {
    T2GUIRectangle& rCorner = m_aCorners[i];
    AGUI2Sections::Apply(rCorner, "Honey_Corner");
    // One picture makes the whole hive: each copy is turned a further quarter about its
    // bottom-right corner, which is attached to the hive's centre.
    rCorner.SetTransform(0.0f, 0.0f, TFLOAT(i) * TMath::HALF_PI);
    rCorner.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_BOTTOMRIGHT);
    HoneyHiveSectionMaterial(rCorner, "HoneyCombCorner", T2GUIMaterial::BLENDMODE_MASKED);
    m_oHive.AddChildTail(rCorner);
  }

  m_oHive.SetDimensions(2.0f * m_aCorners[0].GetWidth(), 2.0f * m_aCorners[0].GetHeight());
  m_oBackground.SetTextureSection(AGUI2Sections::Find("Hive_Background"));
  m_oBackground.SetDimensions(1.25f * m_oHive.GetWidth(), 1.25f * m_oHive.GetHeight());
  HoneyHiveSectionMaterial(m_oBackground, "Hive_Background", T2GUIMaterial::BLENDMODE_MASKED);
  // The background's top edge 25 below the top of the screen.
  const TFLOAT fY = 0.5f * m_oBackground.GetHeight() - 0.5f * fRootHeight + 25.0f;
  // With a root 480 high and a background of 200, y is 100 - 240 + 25 = -115, so the top edge is
  // at -215, 25 below the screen's top at -240.
  m_oBackground.SetTranslation(4.0f, fY);
  m_oHive.SetTranslation(0.0f, fY);

  m_oOverlay.SetDimensions(fRootWidth, fRootHeight);
  // A zero colour has zero alpha too, so the overlay covers the screen unseen until it is given a
  // colour.
  m_oOverlay.SetColour(0);
  if (pRoot) pRoot->AddChildTail(*this);

  T2GUITextureSection* pPie = AGUI2Sections::Find("pie_section");
  m_oSectorPicture.SetDimensions(AGUI2Sections::Width(pPie), AGUI2Sections::Height(pPie));
  // The triangle's tip sits on the hive's centre, so rotating it sweeps out the sectors.
  m_oSectorPicture.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_TOPCENTER);
  // Hidden from the hive's own pass, because DrawSectors draws it once for each cut sector.
  m_oSectorPicture.Hide();
  if (T2GUIMaterial* pMaterial = m_oSectorPicture.GetMaterial()) pMaterial->SetName("pie_section");
  const TFLOAT fPieScale = m_oSectorPicture.GetHeight() > 0.0f ? m_aCorners[0].GetHeight() / m_oSectorPicture.GetHeight() : 1.0f;
  m_oSectorPicture.GetTransform().Scale(fPieScale, fPieScale);

  AGUI2Sections::Apply(m_oArrow, "Honey_Arrow");
  m_oArrow.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  HoneyHiveSectionMaterial(m_oArrow, "Honey_Arrow", T2GUIMaterial::BLENDMODE_ALPHADEPTH);
  m_oHive.AddChildTail(m_oArrow);
  m_oHive.AddChildTail(m_oSectorPicture);
  AddChildTail(m_oHive);
  // Render draws the hive by hand; left visible, it would be drawn again as a child of this
  // element.
  m_oHive.Hide();

  AGUI2Sections::Apply(m_oJarBack, "Jar_Bkg");
  m_oHive.AddChildTail(m_oJarBack);
  m_oJarBack.Hide();
  HoneyHiveSectionMaterial(m_oJarBack, "Jar_Comb", T2GUIMaterial::BLENDMODE_ALPHADEPTH);
  m_oJarMask.SetTextureSection(AGUI2Sections::Find("Jar_Mask"));
  m_oJarMask.SetDimensions(m_oJarBack.GetWidth(), m_oJarBack.GetHeight());
  m_oHive.AddChildTail(m_oJarMask);
  m_oJarMask.Hide();
  m_fJarHeight = m_oJarMask.GetHeight() - 9.0f;
  // Assumes five units until SetJarLevel gives a total. For a jar height of 100 the unit is 20,
  // and the sector step below spreads that 20 over one full hive.
  m_fJarUnit = 0.2f * m_fJarHeight;
  m_fSectorStep = m_fJarUnit / TFLOAT(NUM_SECTORS);

  m_oHoney.SetTextureSection(AGUI2Sections::Find("Honey_Rectangle"));
  m_oJarMask.AddChildTail(m_oHoney);
  // Attached at the bottom, so a change of height moves only the top edge.
  m_oHoney.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  m_oHoney.SetDimensions(m_oJarMask.GetWidth(), 0.0f);
  HoneyHiveSectionMaterial(m_oHoney, TNULL, T2GUIMaterial::BLENDMODE_MASKED);
  AGUI2Sections::Apply(m_oJarGlint, "Jar_Glint");
  m_oHive.AddChildTail(m_oJarGlint);
  m_oJarGlint.Hide();

  SetTransform(T2GUITransform());
  SetDimensions(m_oHive.GetWidth(), m_oHive.GetHeight());
  return TTRUE;
}

void AHoneyCollectHudElement::Destroy()
{
  for (T2GUIElement* pPart : std::initializer_list<T2GUIElement*>{&m_aCorners[0], &m_aCorners[1], &m_aCorners[2], &m_aCorners[3],
                                                                  &m_oSectorPicture, &m_oHive, &m_oOverlay, &m_oArrow, &m_oJarBack,
                                                                  &m_oJarMask})
    pPart->RemoveSelf();
  // With the owner forgotten, a sector taken later is no longer reported.
  m_pOwner = TNULL;
  RemoveSelf();
}

void AHoneyCollectHudElement::Tick(TFLOAT a_fDeltaTime)
{
  if (!m_bRefillDone && m_pSectors)
  {
    // One sector returns per call, whatever the elapsed time. The index is not checked against the
    // array, which must hold at least NUM_SECTORS bits.
    m_pSectors->SetBit(m_iRefillCounter++);
    if (m_iRefillCounter >= NUM_SECTORS) m_bRefillDone = TTRUE;
  }
  T2GUIElement::Tick(a_fDeltaTime);
}

void AHoneyCollectHudElement::SetJarLevel(TINT32 a_iTotal, TINT32 a_iCount, TBitArray* a_pSectors)
{
  // A total of 5 and a count of 3 in a jar 100 high give a unit of 20, a level of 40 and a honey
  // height of 60, before collected sectors take off their steps. A total of 0 avoids the division.
  m_fJarUnit = a_iTotal != 0 ? m_fJarHeight / TFLOAT(a_iTotal) : 0.0f;
  m_iJarCount = a_iCount;
  m_fHoneyLevel = TFLOAT(a_iTotal - a_iCount) * m_fJarUnit + TFLOAT(m_iCollectedCount) * m_fSectorStep;
  m_oHoney.SetHeight(m_fJarHeight - m_fHoneyLevel);
  // The array is borrowed and also written to by Tick, TakeSector and Reset, so it must outlive
  // its use here.
  m_pSectors = a_pSectors;
}

TINT32 AHoneyCollectHudElement::CountSectors() const
{
  if (!m_pSectors) return 0;
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < m_pSectors->GetSize(); i++)
    if (m_pSectors->GetBit(i)) iCount++;
  return iCount;
}

void AHoneyCollectHudElement::TakeSector(TINT32 a_iSector)
{
  if (!m_pSectors || a_iSector < 0 || a_iSector >= m_pSectors->GetSize()) return;
  // Only a sector still present counts, so taking it twice neither lowers the level again nor
  // tells the owner again.
  if (m_pSectors->GetBit(a_iSector))
  {
    m_iCollectedCount++;
    // A mask of zero height makes the jar height -9; the inner max keeps the upper bound from
    // falling below the lower one, which std::clamp requires.
    m_oHoney.SetHeight(std::clamp(m_oHoney.GetHeight() - m_fSectorStep, 0.0f, std::max(m_fJarHeight, 0.0f)));
    if (m_pOwner) m_pOwner->AddHoneyToJar(m_fSectorStep);
  }
  m_pSectors->ClearBit(a_iSector);
}

void AHoneyCollectHudElement::Reset(TBOOL a_bEmpty)
{
  if (a_bEmpty)
  {
    if (m_pSectors)
      for (TINT32 i = 0; i < m_pSectors->GetSize(); i++) m_pSectors->ClearBit(i);
    // Marks the refill as finished, or Tick could set the cleared bits again.
    m_bRefillDone = TTRUE;
  }
  else
  {
    // The refill starts over from sector 0; bits that are already set stay set.
    m_iRefillCounter = 0;
    m_bRefillDone = TFALSE;
  }
  m_iCollectedCount = 0;
  m_iTargetSector = -1;
}

void AHoneyCollectHudElement::GetBackgroundPosition(TFLOAT& a_rX, TFLOAT& a_rY) const
{
  const TVector2& rTranslation = m_oBackground.GetTransform().GetTranslation();
  a_rX = rTranslation.x;
  a_rY = rTranslation.y;
}

void AHoneyCollectHudElement::DrawSectors(TFLOAT& a_rArrowAngle)
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  m_iPickedSector = -1;
  for (TINT32 k = 0; k < NUM_SECTORS; k++)
  {
    const TFLOAT fAngle = TFLOAT(k) * TMath::TWO_PI / TFLOAT(NUM_SECTORS);
    const TVector2 vTranslation = m_oSectorPicture.GetTransform().GetTranslation();
    T2GUITransform oTransform;
    // The triangle hangs below its tip, so the half turn puts sector 0 at the top, in line with
    // the upright arrow at angle 0.
    oTransform.Rotate(TMath::PI + fAngle);
    oTransform.SetTranslation(vTranslation);
    m_oSectorPicture.SetTransform(oTransform);
    // The first hit ends the search for this frame, so a cursor on a shared edge takes one sector
    // only.
    if (m_bPicking && m_iPickedSector == -1 && pGUI)
    {
      const TVector2& rCursor = pGUI->GetMouseCursor().GetCursorPos();
      if (m_oSectorPicture.ContainsPoint(rCursor.x, rCursor.y))
      {
        m_iPickedSector = k;
        // Done before the bit is tested below, so a sector is cut in the same frame it is picked.
        TakeSector(k);
      }
    }
    // A cut sector writes depth only, so the honeycomb drawn later leaves it out.
    if (!m_pSectors->GetBit(k)) HoneyHiveDraw(m_oSectorPicture);
    // If the picked and the target sector differ, the one with the higher index sets the angle.
    if (k == m_iPickedSector || k == m_iTargetSector) a_rArrowAngle = fAngle;
  }
}

void AHoneyCollectHudElement::ColourCorners()
{
  TUINT32 uiColour = 0xFFFFFFFF;
  if (m_bHighlight)
  {
    TScheduler* pScheduler = g_oSystemManager.GetScheduler();
    const TFLOAT fTime = pScheduler ? pScheduler->GetTotalTime() : 0.0f;
    // The wave moves s between 0, which is white, and 1, which is the full red tint. Without a
    // scheduler s stays at 0.5, which gives red 229 and the others 153, a steady 0xFFE59999.
    const TFLOAT s = (std::sin(TMath::TWO_PI * fTime) + 1.0f) * 0.5f;
    // A little over the product before truncating, so that rounding noise
    // at the peak does not drop 204 and 51 by one.
    const TUINT32 uiRed = TUINT32(255.0f * (0.8f * s + 1.0f - s) + 1e-3f), uiOther = TUINT32(255.0f * (0.2f * s + 1.0f - s) + 1e-3f);
    uiColour = 0xFF000000 | uiRed << 16 | uiOther << 8 | uiOther;
  }
  for (T2GUIRectangle& rCorner : m_aCorners) rCorner.SetColour(uiColour);
}

void AHoneyCollectHudElement::Render()
{
  if (!m_pSectors) return;
  for (T2GUIRectangle& rCorner : m_aCorners) rCorner.Show();
  HoneyHiveDraw(m_oBackground);
  HoneyHiveDraw(m_oOverlay);

  // The sectors need the hive's transform and have to write their depth before the hive's Render
  // draws the masked corners.
  m_oHive.PreRender();
  TFLOAT fArrowAngle = 0.0f;
  DrawSectors(fArrowAngle);
  ColourCorners();
  // With neither a target nor a pick, the angle is still the default 0 and means nothing.
  if (m_iTargetSector == -1 && m_iPickedSector == -1)
  {
    m_oArrow.Hide();
  }
  else
  {
    HoneyHiveSetRotation(m_oArrow, fArrowAngle);
    m_oArrow.Show();
  }
  m_oHive.Render();
  m_oHive.PostRender();

  // The hive's transform is applied a second time so that the jar parts are placed in hive space
  // but drawn after the corners and the arrow.
  m_oHive.PreRender();
  for (T2GUIElement* pPart : std::initializer_list<T2GUIElement*>{&m_oJarBack, &m_oJarMask, &m_oJarGlint}) HoneyHiveDraw(*pPart);
  m_oHive.PostRender();
  T2GUIElement::Render();
}
