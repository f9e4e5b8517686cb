/*
 * Builds a panel from nine pieces and sizes them either from a total size or from the content on
 * the centre piece. SetFrameTextures comes first, since it links the pieces as children and
 * fetches the sections whose sizes the layout methods read. LayoutFrame and
 * LayoutFrameWithMinimumBorder work inwards from the total; FitToContent works outwards from the
 * centre's children. Render then draws the pieces in child order, which is why LayoutFrame also
 * moves the centre.
 */
#include "GUI/AGUI2Dialog.h"

#include <cfloat>
#include <initializer_list>

#include "GUI/T2GUI.h"
#include "GUI/T2GUIRenderer.h"
#include "GUI/T2GUITextureSection.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

// Indexed by piece: the top and bottom edges share one section, and so do the left and right
// edges.
const char* const AGUI2Dialog::ms_aszBorderSections[NUM_FRAME_PIECES] = {
    "Border_Top_Left",    "Border_Horizontal", "Border_Top_Right",  "Border_Vertical",    "Border_Middle",
    "Border_Vertical",    "Border_Bottom_Left", "Border_Horizontal", "Border_Bottom_Right"};

AGUI2Dialog::AGUI2Dialog() : m_bClipContent(TFALSE)
{
  // Until SetFrameTextures runs, the null sections count as 0 x 0, so LayoutFrame gives a border
  // of 0.
  for (T2GUITextureSection*& rpSection : m_apSections) rpSection = TNULL;
}

TFLOAT AGUI2Dialog::SectionWidth(TINT32 a_iPiece) const
{
  return m_apSections[a_iPiece] ? m_apSections[a_iPiece]->GetWidth() : 0.0f;
}

TFLOAT AGUI2Dialog::SectionHeight(TINT32 a_iPiece) const
{
  return m_apSections[a_iPiece] ? m_apSections[a_iPiece]->GetHeight() : 0.0f;
}

void AGUI2Dialog::SetFrameTextures(const char* const* a_ppNames)
{
  for (TINT32 i = 0; i < NUM_FRAME_PIECES; i++)
  {
    const char* szName = a_ppNames ? a_ppNames[i] : TNULL;
    m_apSections[i] = szName ? T2GUITextureSectionManager::GetTextureSection(szName) : TNULL;
    T2GUIRectangle& rPiece = m_aPieces[i];
    rPiece.T2GUIElement::SetDimensions(SectionWidth(i), SectionHeight(i));
    rPiece.SetTextureSection(m_apSections[i]);
    // The piece index doubles as the attachment value. With the same anchor and pivot, a piece
    // stays in its corner or on its edge when the dialog changes size.
    rPiece.SetAttachment(T2GUIATTACHMENT(i), T2GUIATTACHMENT(i));
    AddChildTail(rPiece);
  }
  AddChildTail(m_aPieces[PIECE_CENTRE]);
}

// Leaves the centre alone, because the two callers size it differently: one lets it overlap the
// border, the other does not.
void AGUI2Dialog::SizePieces(TFLOAT a_fBorderWidth, TFLOAT a_fBorderHeight, TFLOAT a_fInnerWidth, TFLOAT a_fInnerHeight)
{
  for (TINT32 iCorner : {0, 2, 6, 8}) m_aPieces[iCorner].SetDimensions(a_fBorderWidth, a_fBorderHeight);
  m_aPieces[PIECE_TOP].SetDimensions(a_fInnerWidth, a_fBorderHeight);
  m_aPieces[PIECE_BOTTOM].SetDimensions(a_fInnerWidth, a_fBorderHeight);
  m_aPieces[PIECE_LEFT].SetDimensions(a_fBorderWidth, a_fInnerHeight);
  m_aPieces[PIECE_RIGHT].SetDimensions(a_fBorderWidth, a_fInnerHeight);
}

// With edge sections 16 thick and a total of 200 x 100, the edges are 168 and 68 long and the
// centre is 184 x 84, so it reaches 8 units under each edge.
void AGUI2Dialog::LayoutFrame(TFLOAT a_fWidth, TFLOAT a_fHeight)
{
  const TFLOAT fBorderWidth = (SectionWidth(PIECE_LEFT) + SectionWidth(PIECE_RIGHT)) * 0.5f;
  const TFLOAT fBorderHeight = (SectionHeight(PIECE_TOP) + SectionHeight(PIECE_BOTTOM)) * 0.5f;
  SizePieces(fBorderWidth, fBorderHeight, a_fWidth - 2.0f * fBorderWidth, a_fHeight - 2.0f * fBorderHeight);
  m_aPieces[PIECE_CENTRE].SetDimensions(a_fWidth - fBorderWidth, a_fHeight - fBorderHeight);
  // The base version is named on purpose: this class's own SetDimensions calls LayoutFrame and
  // would recurse without end.
  T2GUIElement::SetDimensions(a_fWidth, a_fHeight);
  // Drawn first: the border pieces cover its overlap.
  AddChildHead(m_aPieces[PIECE_CENTRE]);
}

// With sections 16 thick, a minimum of 24 and a total of 200 x 100, the centre is 152 x 52. It
// does not overlap the edges, so the drawing order is left as it is.
void AGUI2Dialog::LayoutFrameWithMinimumBorder(TFLOAT a_fWidth, TFLOAT a_fHeight, TFLOAT a_fMinBorder)
{
  TFLOAT fBorderWidth = (SectionWidth(PIECE_RIGHT) + SectionWidth(PIECE_LEFT)) * 0.5f;
  TFLOAT fBorderHeight = (SectionHeight(PIECE_BOTTOM) + SectionHeight(PIECE_TOP)) * 0.5f;
  if (a_fMinBorder > fBorderWidth) fBorderWidth = a_fMinBorder;
  if (a_fMinBorder > fBorderHeight) fBorderHeight = a_fMinBorder;
  const TFLOAT fInnerWidth = a_fWidth - 2.0f * fBorderWidth;
  const TFLOAT fInnerHeight = a_fHeight - 2.0f * fBorderHeight;
  SizePieces(fBorderWidth, fBorderHeight, fInnerWidth, fInnerHeight);
  m_aPieces[PIECE_CENTRE].SetDimensions(fInnerWidth, fInnerHeight);
  T2GUIElement::SetDimensions(a_fWidth, a_fHeight);
}

// Merges the children's boxes in the centre's space: children spanning x from -50 to 30 and from
// 10 to 70 give a width of 120. Only the size of the merged box is used; the children are not
// moved. The corner pieces are not resized here.
void AGUI2Dialog::FitToContent()
{
  T2GUIRectangle& rCentre = m_aPieces[PIECE_CENTRE];
  // Inverted limits, so that the first corner replaces them and an empty centre can be told by max
  // below min.
  TVector2 vMin(FLT_MAX, FLT_MAX), vMax(-FLT_MAX, -FLT_MAX);
  for (T2GUIElement* pChild = rCentre.ChildBegin(); pChild; pChild = rCentre.GetNextChild(pChild))
  {
    TVector2 vCorners[2], vPoint;
    pChild->GetMins(vCorners[0].x, vCorners[0].y);
    pChild->GetMaxs(vCorners[1].x, vCorners[1].y);
    for (const TVector2& rCorner : vCorners)
    {
      pChild->GetTransform().Transform(vPoint, rCorner);
      if (vPoint.x < vMin.x) vMin.x = vPoint.x;
      if (vPoint.y < vMin.y) vMin.y = vPoint.y;
      if (vPoint.x > vMax.x) vMax.x = vPoint.x;
      if (vPoint.y > vMax.y) vMax.y = vPoint.y;
    }
  }
  // Without content the box is empty: the centre measures 0 x 0.
  const TFLOAT fContentWidth = vMax.x >= vMin.x ? vMax.x - vMin.x : 0.0f;
  const TFLOAT fContentHeight = vMax.y >= vMin.y ? vMax.y - vMin.y : 0.0f;

  m_aPieces[PIECE_TOP].SetDimensions(fContentWidth, SectionHeight(PIECE_TOP));
  m_aPieces[PIECE_LEFT].SetDimensions(SectionWidth(PIECE_LEFT), fContentHeight);
  rCentre.SetDimensions(fContentWidth, fContentHeight);
  m_aPieces[PIECE_RIGHT].SetDimensions(SectionWidth(PIECE_RIGHT), fContentHeight);
  m_aPieces[PIECE_BOTTOM].SetDimensions(fContentWidth, SectionHeight(PIECE_BOTTOM));
  T2GUIElement::SetDimensions(SectionWidth(PIECE_LEFT) + SectionWidth(PIECE_RIGHT) + fContentWidth,
                              SectionHeight(PIECE_TOP) + SectionHeight(PIECE_BOTTOM) + fContentHeight);
}

void AGUI2Dialog::AddToFramePiece(T2GUIElement& a_rElement, TINT32 a_iPiece)
{
  if (!TVERIFY(a_iPiece >= 0 && a_iPiece < NUM_FRAME_PIECES)) return;
  m_aPieces[a_iPiece].AddChildTail(a_rElement);
}

void AGUI2Dialog::GetContentDimensions(TFLOAT& a_rWidth, TFLOAT& a_rHeight) const
{
  m_aPieces[PIECE_CENTRE].GetDimensions(a_rWidth, a_rHeight);
}

// The frame pieces are children too and get unlinked with the content, so SetFrameTextures is
// needed before the frame can be shown again. Nothing is deleted.
void AGUI2Dialog::RemoveWithContent()
{
  RemoveSelf();
  RemoveChildrenRecursive(this);
}

// The first child is fetched anew on each pass because RemoveSelf changes the list being walked.
void AGUI2Dialog::RemoveChildrenRecursive(T2GUIElement* a_pElement)
{
  // ChildBegin is the last child in drawing order.
  while (T2GUIElement* pChild = a_pElement->ChildBegin())
  {
    RemoveChildrenRecursive(pChild);
    pChild->RemoveSelf();
  }
}

void AGUI2Dialog::SetDimensions(TFLOAT a_fWidth, TFLOAT a_fHeight)
{
  LayoutFrame(a_fWidth, a_fHeight);
}

void AGUI2Dialog::SetColour(TUINT32 a_uiColour)
{
  for (T2GUIRectangle& rPiece : m_aPieces) rPiece.SetColour(a_uiColour);
  T2GUIElement::SetColour(a_uiColour);
}

void AGUI2Dialog::SetAlpha(TFLOAT a_fAlpha)
{
  for (T2GUIRectangle& rPiece : m_aPieces) rPiece.SetAlpha(a_fAlpha);
  T2GUIElement::SetAlpha(a_fAlpha);
}

void AGUI2Dialog::SetFocus(TBOOL a_bFocus)
{
  T2GUIElement::SetFocus(a_bFocus);
}

void AGUI2Dialog::Render()
{
  T2GUIRenderer* pRenderer = T2GUI::GetRenderer();
  T2GUIRectangle* pCentre = &m_aPieces[PIECE_CENTRE];
  for (T2GUIElement* pChild = ChildRBegin(); pChild; pChild = GetPrevChild(pChild))
  {
    if (!pChild->IsVisible()) continue;
    pChild->PreRender();
    const TBOOL bClip = m_bClipContent && pChild == pCentre && pRenderer;
    if (bClip)
    {
      TFLOAT fWidth, fHeight;
      pCentre->GetDimensions(fWidth, fHeight);
      // The rectangle lies around the centre's origin: 184 x 84 gives -92 to 92 across and 42 to
      // -42 down. It is cleared right after the centre's Render, so that the border pieces drawn
      // later are not cut.
      pRenderer->SetScissor(-fWidth * 0.5f, fHeight * 0.5f, fWidth * 0.5f, -fHeight * 0.5f);
    }
    pChild->Render();
    if (bClip) pRenderer->ClearScissor();
    pChild->PostRender();
  }
}
