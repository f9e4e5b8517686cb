/*
 * Sizes, places and turns a distance label that tracks a world point. SetDistance builds the text,
 * refits the box and stores the point; Update projects that point to the screen and hands it to
 * PlaceAt, which clamps it, picks the pointer colour and chooses an arrangement for Arrange to
 * apply. Create has to come first, since it sizes the pointer holder that FitText measures and
 * links box, holder, pointer and text together. The two pointer textures are shared by all
 * markers.
 */
#include "GUI/AGUI2DistanceMarker.h"

#include <cmath>

#include "GUI/AGUI2.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIFontManager.h"
#include "Locale/ALocale.h"
#include "Render/ARenderer.h"
#include "T2Locale/T2Locale.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

namespace {

const TFLOAT DISTANCE_MARKER_PI = 3.1415927f;

struct DistanceMarkerLayout
{
  T2GUIATTACHMENT eCorner;
  TFLOAT fRotation;
};

// By arrangement: where the holder sits on the box (and the box on the
// point), and the pointer's turn.
const DistanceMarkerLayout s_aDistanceMarkerLayouts[9] = {
    {T2GUIATTACHMENT_TOPRIGHT, DISTANCE_MARKER_PI / 4.0f},         {T2GUIATTACHMENT_TOPCENTER, 0.0f},
    {T2GUIATTACHMENT_TOPLEFT, -DISTANCE_MARKER_PI / 4.0f},         {T2GUIATTACHMENT_MIDDLELEFT, -DISTANCE_MARKER_PI / 2.0f},
    {T2GUIATTACHMENT_BOTTOMLEFT, -0.75f * DISTANCE_MARKER_PI},     {T2GUIATTACHMENT_BOTTOMCENTER, DISTANCE_MARKER_PI},
    {T2GUIATTACHMENT_BOTTOMRIGHT, 0.75f * DISTANCE_MARKER_PI},     {T2GUIATTACHMENT_MIDDLERIGHT, DISTANCE_MARKER_PI / 2.0f},
    {T2GUIATTACHMENT_TOPLEFT, -DISTANCE_MARKER_PI / 4.0f},
};

T2GUIElement* DistanceMarkerRoot()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  return pGUI ? pGUI->GetRootElement() : TNULL;
}

TINT32 DistanceMarkerLength(const TWCHAR* a_wszText)
{
  TINT32 iLength = 0;
  while (a_wszText && a_wszText[iLength]) iLength++;
  return iLength;
}

}  // namespace

T2GUITextureSection* AGUI2DistanceMarker::ms_pRedSection = TNULL;
T2GUITextureSection* AGUI2DistanceMarker::ms_pYellowSection = TNULL;

AGUI2DistanceMarker::AGUI2DistanceMarker()
    : m_vScreenPosition(0.0f, 0.0f, 0.0f, 1.0f),
      m_vWorldPosition(0.0f, 0.0f, 0.0f, 0.0f),
      m_fWidth(0.0f),
      m_fHeight(0.0f),
      m_iArrangement(ARRANGEMENT_NONE),
      m_bVisible(TFALSE)
{
  m_wszText[0] = 0;
}

AGUI2DistanceMarker::~AGUI2DistanceMarker()
{
  m_oText.RemoveSelf();
  m_oPointer.RemoveSelf();
  m_oPointerHolder.RemoveSelf();
  m_oFrame.RemoveSelf();
}

void AGUI2DistanceMarker::ResetSections()
{
  ms_pRedSection = TNULL;
  ms_pYellowSection = TNULL;
}

// Needs the holder's size to be set already, because the pointer's side is added twice, plus 4. A
// text 60 wide with a side of 30 gives a width of 60 + 4 + 60 = 124. Only the members change here,
// so both callers pass them on to m_oFrame afterwards.
void AGUI2DistanceMarker::FitText()
{
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord18");
  const TFLOAT fTextWidth = pFont ? pFont->GetTextWidth(m_wszText, 1.0f) : 0.0f;
  const TFLOAT fTextHeight = pFont ? pFont->GetTextHeightWrapped(m_wszText, fTextWidth, 1.0f) : 0.0f;
  const TFLOAT fSide = m_oPointerHolder.GetWidth();
  m_oText.Create(pFont, fTextWidth);
  m_oText.SetText(m_wszText);
  m_fHeight = fTextHeight + 4.0f + 2.0f * fSide;
  m_fWidth = fTextWidth + 4.0f + 2.0f * fSide;
}

TBOOL AGUI2DistanceMarker::Create(T2GUIElement* a_pParent)
{
  T2GUIElement* pParent = a_pParent ? a_pParent : DistanceMarkerRoot();
  T2GUIElement* pRoot = DistanceMarkerRoot();
  const TFLOAT fW = pRoot ? pRoot->GetWidth() : 0.0f;
  const TFLOAT fH = pRoot ? pRoot->GetHeight() : 0.0f;
  // Forgets the old arrangement so that Arrange(8) below does not return early.
  m_iArrangement = ARRANGEMENT_NONE;
  m_bVisible = TFALSE;
  ms_pRedSection = AGUI2Sections::FindIfOpen("Putt_Red_Point");
  ms_pYellowSection = AGUI2Sections::FindIfOpen("Putt_Yel_Point");
  m_vScreenPosition.Set(0.5f * fW, 0.5f * fH, 0.0f, 1.0f);

  T2Locale* pLocale = T2Locale::GetSingleton();
  ALocale::FormatTags(m_wszText, TEXT_SIZE, pLocale ? pLocale->GetString(254) : TNULL, PPropertyValue(0.0f));
  const TFLOAT fSide = 0.03f * fW;
  m_oPointerHolder.SetDimensions(fSide, fSide);
  m_oPointer.SetDimensions(fSide, fSide);
  m_oPointer.SetTextureSection(ms_pRedSection);
  m_oPointerHolder.AddChildTail(m_oPointer);
  m_oPointerHolder.SetAlpha(0.0f);
  FitText();

  m_oFrame.SetDimensions(m_fWidth, m_fHeight);
  m_oFrame.AddChildTail(m_oText);
  m_oFrame.AddChildTail(m_oPointerHolder);
  m_oFrame.SetAlpha(0.0f);
  if (pParent) pParent->AddChildTail(m_oFrame);
  Arrange(8);
  SetVisible(TFALSE);
  return TTRUE;
}

void AGUI2DistanceMarker::SetDistance(const TVector4& a_rWorldPoint, TFLOAT a_fDistance)
{
  T2Locale* pLocale = T2Locale::GetSingleton();
  FormatDistance(m_wszText, a_fDistance, pLocale ? pLocale->GetLanguage() : 0);
  // The unit word, cut to the room left.
  const TWCHAR* wszUnit = pLocale ? pLocale->GetString(1181) : TNULL;
  TINT32 iLength = DistanceMarkerLength(m_wszText);
  // The unit follows the number with no space added, and copying stops at 31 characters to leave a
  // place for the terminator.
  for (TINT32 i = 0; wszUnit && wszUnit[i] && iLength < TEXT_SIZE - 1; i++) m_wszText[iLength++] = wszUnit[i];
  m_wszText[iLength] = 0;
  FitText();
  m_oFrame.SetDimensions(m_fWidth, m_fHeight);
  m_vWorldPosition = a_rWorldPoint;
}

// The output must have room for TEXT_SIZE characters. 12.348 becomes "12,34" in languages 4 and 5,
// where the hundredths are cut, but "12.35" elsewhere, where the format rounds.
void AGUI2DistanceMarker::FormatDistance(TWCHAR* a_wszOut, TFLOAT a_fDistance, TINT32 a_iLanguage)
{
  if (a_iLanguage == 4 || a_iLanguage == 5)
  {
    const TFLOAT fWhole = floorf(a_fDistance);
    T2String16::Format(a_wszOut, TEXT_SIZE, u"%d,%02d", TINT32(fWhole), TINT32(floorf((a_fDistance - fWhole) * 100.0f)));
  }
  else
    T2String16::Format(a_wszOut, TEXT_SIZE, u"%0.2f", double(a_fDistance));
  a_wszOut[TEXT_SIZE - 1] = 0;
}

void AGUI2DistanceMarker::SetVisible(TBOOL a_bVisible)
{
  m_bVisible = a_bVisible;
  m_oText.SetVisible(a_bVisible);
  m_oPointer.SetVisible(a_bVisible);
  m_oPointerHolder.SetVisible(a_bVisible);
  m_oFrame.SetVisible(a_bVisible);
}

void AGUI2DistanceMarker::Update(TFLOAT)
{
  if (!m_bVisible) return;
  // Starts from the last place, so without a renderer the marker stays where it is.
  TVector2 vScreen(m_vScreenPosition.x, m_vScreenPosition.y);
  if (ARenderer* pRenderer = ARenderer::GetSingleton()) pRenderer->GetScreenPosition(m_vWorldPosition, vScreen);
  PlaceAt(vScreen.x, vScreen.y);
}

// On a 1000 x 500 root with a 100 x 40 box, the point (1200, 20) is clamped to (1000, 20). That
// touches the right edge, so the pointer is yellow; row 0 and column 1 then select arrangement 0,
// which puts the box's top right corner on the point.
void AGUI2DistanceMarker::PlaceAt(TFLOAT a_fX, TFLOAT a_fY)
{
  T2GUIElement* pRoot = DistanceMarkerRoot();
  const TFLOAT fW = pRoot ? pRoot->GetWidth() : 0.0f;
  const TFLOAT fH = pRoot ? pRoot->GetHeight() : 0.0f;
  const TFLOAT fX = a_fX < 0.0f ? 0.0f : (a_fX > fW ? fW : a_fX);
  const TFLOAT fY = a_fY < 0.0f ? 0.0f : (a_fY > fH ? fH : a_fY);
  m_vScreenPosition.x = fX;
  m_vScreenPosition.y = fY;
  // Tested after clamping, so a point beyond the root counts as on the edge.
  const TBOOL bEdge = fX <= 0.0f || fY <= 0.0f || fX >= fW || fY >= fH;
  m_oPointer.SetTextureSection(bEdge ? ms_pYellowSection : ms_pRedSection);
  // Rows: no room above, room, no room below.
  const TINT32 iRow = fY < m_fHeight ? 0 : (fY > fH - m_fHeight ? 2 : 1);
  // Indexed by column, then row: column 0 has no room to the left, 1 none to the right, 2 is the
  // middle.
  static const TINT32 s_aaArrangements[3][3] = {{2, 3, 4}, {0, 7, 6}, {1, 8, 5}};
  const TINT32 iColumn = fX < m_fWidth ? 0 : (fX > fW - m_fWidth ? 1 : 2);
  Arrange(s_aaArrangements[iColumn][iRow]);
  m_oFrame.SetTranslation(fX, fY);
}

void AGUI2DistanceMarker::Arrange(TINT32 a_iArrangement)
{
  if (a_iArrangement == m_iArrangement) return;
  m_iArrangement = a_iArrangement;
  m_oText.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  // Clears the previous turn, as arrangements with rotation 0 set no transform of their own.
  m_oPointer.SetTransform(T2GUITransform());
  m_oPointer.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  // An index outside the table is still remembered, but the holder and the box keep their old
  // corners.
  if (a_iArrangement < 0 || a_iArrangement > 8) return;
  const DistanceMarkerLayout& rLayout = s_aDistanceMarkerLayouts[a_iArrangement];
  m_oPointerHolder.SetAttachment(rLayout.eCorner, rLayout.eCorner);
  if (rLayout.fRotation != 0.0f) m_oPointer.SetTransform(0.0f, 0.0f, rLayout.fRotation);
  m_oFrame.SetAttachment(T2GUIATTACHMENT_TOPLEFT, rLayout.eCorner);
}
