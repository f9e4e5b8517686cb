/*
 * Reads an element from a property block, writes it back, measures it and draws it as a texture
 * section or a line of text. m_iKind decides how the untyped m_pObject is read: GetSection and
 * GetFont give null for the wrong kind, so the measuring and drawing code needs no further kind
 * checks. Measuring and drawing first resolve the picture or text, where a fitting style parameter
 * wins over the element's own, then place it by the alignments and fills. InitialiseNames must run
 * before Deserialise or Serialise, since both look properties up by the names it sets.
 */
#include "TGUI/TGUIElement.h"

#include <initializer_list>

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIDisplayContext.h"
#include "TGUI/TGUIFont.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUITextureSection.h"

namespace Vorlen {

namespace {

// Default-constructed until InitialiseNames fills them, and put back to that state by
// DeinitialiseNames.
TPString8 s_oElementColour;
TPString8 s_oElementAlignX;
TPString8 s_oElementAlignY;
TPString8 s_oElementFillX;
TPString8 s_oElementFillY;
TPString8 s_oElementName;
TPString8 s_oElementFont;
TPString8 s_oElementLabel;
// Indexed by the Kind enum, while the three tables below are indexed by Align and Fill. The
// strings in InitialiseNames must therefore keep the order of those enums.
TPString8 s_aElementKinds[4];
TPString8 s_aElementAlignX[3];
TPString8 s_aElementAlignY[3];
TPString8 s_aElementFills[3];

// The default colour. Serialise leaves the colour out when it equals this value, so a block
// without one stands for white on a new or reset element.
const TColor ELEMENT_WHITE(0xFFFFFFFFu);

// One of three names into a_rField; reported by the property's name.
void ElementReadChoice(const PProperties* a_pBlock, const TPString8& a_rName, const TPString8 (&a_rChoices)[3], TINT32& a_rField)
{
  // A missing property is no error: the field keeps what it held and nothing is reported. A wrong
  // type or an unknown name also leaves the field alone, but is reported.
  const PPropertyValue* pValue = a_pBlock->FindProperty(a_rName);
  if (!pValue) return;
  const TString8 oPrefix = TString8("TGUIElement: Property '") + a_rName.GetString() + "' has ";
  if (!pValue->IsType(&PPropertyValue::TYPE_TPSTRING8))
  {
    TGUIManager::ReportRuntimeError(oPrefix + "incorrect type");
    return;
  }
  // The index of the matching name is the enum value itself. For alignx, "right" matches at index
  // 2 and stores 2, which is ALIGN_FAR.
  for (TINT32 i = 0; i < 3; i++)
    if (pValue->GetTPString8() == a_rChoices[i])
    {
      a_rField = i;
      return;
    }
  TGUIManager::ReportRuntimeError(oPrefix + "illegal value");
}

// The left (top) edge, drawn length and tiling mode of one axis.
void ElementPlaceAxis(TINT32 a_iFill, TINT32 a_iAlign, TINT32 a_iStart, TINT32 a_iLength, TINT32 a_iSection, TINT32& a_rStart,
                      TINT32& a_rLength, TINT32& a_rMode)
{
  // Without a fill the section keeps its own size and the alignment moves it. With start 10,
  // length 100 and section 30, near gives 10, far gives 10 + 100 - 30 = 80 and centre gives 10 +
  // 70 / 2 = 45. A section longer than the area gets a negative offset when centred or far, so it
  // sticks out past the start.
  if (a_iFill == TGUIElement::FILL_NONE)
  {
    a_rLength = a_iSection;
    // The drawn length equals the section's here, so the alignment is already spent on a_rStart
    // and the mode is a fixed 1.
    a_rMode = 1;
    if (a_iAlign == TGUIElement::ALIGN_NEAR)
      a_rStart = a_iStart;
    else if (a_iAlign == TGUIElement::ALIGN_FAR)
      a_rStart = a_iStart + a_iLength - a_iSection;
    else
      a_rStart = a_iStart + (a_iLength - a_iSection) / 2;
    return;
  }
  a_rStart = a_iStart;
  a_rLength = a_iLength;
  // A filled axis covers the whole area. When repeating, the mode is the alignment itself (0 to
  // 2), which tells the display context where the tiles are anchored; 3 is kept for stretching. An
  // alignment outside 0 to 2 would thus be passed on as a mode.
  a_rMode = a_iFill == TGUIElement::FILL_REPEAT ? a_iAlign : 3;
}

}  // namespace

// "label" is pooled twice on purpose: as a kind it names the block, and as s_oElementLabel it
// names the text inside that block.
void TGUIElement::InitialiseNames()
{
  s_oElementColour = TPString8("colour");
  s_oElementAlignX = TPString8("alignx");
  s_oElementAlignY = TPString8("aligny");
  s_oElementFillX = TPString8("fillx");
  s_oElementFillY = TPString8("filly");
  s_oElementName = TPString8("name");
  s_oElementFont = TPString8("font");
  s_oElementLabel = TPString8("label");
  // Order of the Kind enum, from KIND_UNDEFINED to KIND_SOLID. A new kind needs its name at the
  // same position here and a larger table.
  const char* aKinds[] = {"undefined", "texture", "label", "solid"};
  for (TINT32 i = 0; i < 4; i++) s_aElementKinds[i] = TPString8(aKinds[i]);
  const char* aAlignX[] = {"center", "left", "right"};
  const char* aAlignY[] = {"center", "top", "bottom"};
  const char* aFills[] = {"none", "repeat", "stretch"};
  for (TINT32 i = 0; i < 3; i++)
  {
    s_aElementAlignX[i] = TPString8(aAlignX[i]);
    s_aElementAlignY[i] = TPString8(aAlignY[i]);
    s_aElementFills[i] = TPString8(aFills[i]);
  }
}

// Assigning an empty TPString8 drops each name now instead of when the statics are destroyed at
// program exit. A name added to InitialiseNames has to be added here too.
void TGUIElement::DeinitialiseNames()
{
  for (TPString8* pName : {&s_oElementColour, &s_oElementAlignX, &s_oElementAlignY, &s_oElementFillX, &s_oElementFillY, &s_oElementName,
                           &s_oElementFont, &s_oElementLabel})
    *pName = TPString8();
  for (TPString8& rName : s_aElementKinds) rName = TPString8();
  for (TINT32 i = 0; i < 3; i++)
  {
    s_aElementAlignX[i] = TPString8();
    s_aElementAlignY[i] = TPString8();
    s_aElementFills[i] = TPString8();
  }
}

TGUIElement::TGUIElement()
    : m_iKind(KIND_UNDEFINED), m_iParameter(0), m_iAlignX(ALIGN_CENTER), m_iFillX(FILL_REPEAT), m_iAlignY(ALIGN_CENTER), m_iFillY(FILL_REPEAT),
      m_oColour(ELEMENT_WHITE), m_pObject(TNULL), m_pLabel(TNULL)
{
}

// Delegates to the default constructor first, because the assignment calls SetType, which compares
// against m_iKind and so needs it set.
TGUIElement::TGUIElement(const TGUIElement& a_rOther) : TGUIElement()
{
  *this = a_rOther;
}

TGUIElement& TGUIElement::operator=(const TGUIElement& a_rOther)
{
  if (this == &a_rOther) return *this;
  // The kind goes first, since SetType may clear m_pObject; copying the object before it could
  // lose the pointer again.
  SetType(a_rOther.m_iKind);
  m_iParameter = a_rOther.m_iParameter;
  m_oColour = a_rOther.m_oColour;
  m_iAlignX = a_rOther.m_iAlignX;
  m_iAlignY = a_rOther.m_iAlignY;
  m_iFillX = a_rOther.m_iFillX;
  m_iFillY = a_rOther.m_iFillY;
  // Label and object are copied just for the kinds that use them. For a solid or undefined source
  // the old pointers stay behind, but GetSection and GetFont hide the object for those kinds.
  if (m_iKind == KIND_LABEL) SetLabel(a_rOther.m_pLabel);
  if (m_iKind == KIND_TEXTURE || m_iKind == KIND_LABEL) m_pObject = a_rOther.m_pObject;
  return *this;
}

void TGUIElement::SetType(TINT32 a_iKind)
{
  // m_pObject is a void pointer, so a font left from a label must not be cast to a section.
  // Clearing on entry to either kind prevents this, even on the way label, solid, texture: the
  // font survives the change to solid and is dropped at the change to texture. Setting the same
  // kind again keeps the object.
  if (a_iKind != m_iKind && (a_iKind == KIND_TEXTURE || a_iKind == KIND_LABEL)) m_pObject = TNULL;
  m_iKind = a_iKind;
}

void TGUIElement::SetLabel(const TWCHAR* a_pText)
{
  // Turns the element into a label whatever it was before. A font set while it was another kind is
  // dropped by this, so call SetFont afterwards.
  SetType(KIND_LABEL);
  m_pLabel = a_pText;
}

TClass* TGUIElement::GetParameterType() const
{
  if (m_iKind == KIND_TEXTURE) return &TGetClass(TGUITextureSection);
  if (m_iKind == KIND_LABEL) return &PPropertyValue::TYPE_STRING16;
  return TNULL;
}

TBOOL TGUIElement::HasContent() const
{
  // A bound parameter counts as content even without an own object, because the value arrives only
  // with the widget's parameters. Solid elements report false.
  return (m_iKind == KIND_TEXTURE || m_iKind == KIND_LABEL) && (m_iParameter > 0 || m_pObject);
}

void TGUIElement::Reset()
{
  // Sets the kind directly and leaves m_pObject in place. A later SetType to texture or label sees
  // a change from undefined and clears it then.
  m_iKind = KIND_UNDEFINED;
  m_iParameter = 0;
  m_oColour = ELEMENT_WHITE;
  m_iAlignX = m_iAlignY = ALIGN_CENTER;
  m_iFillX = m_iFillY = FILL_REPEAT;
}

TBOOL TGUIElement::Deserialise(const PProperties* a_pBlock)
{
  if (!a_pBlock) return TFALSE;
  // Colour, alignments and fills are read before the kind, so they take effect even when the kind
  // block turns out bad. Properties that are absent leave the current values, so call Reset first
  // when reusing an element.
  if (const PPropertyValue* pColour = a_pBlock->FindProperty(s_oElementColour))
  {
    if (pColour->IsType(&PPropertyValue::TYPE_UINT32))
      m_oColour = TColor(pColour->GetUINT32());
    else
      TGUIManager::ReportRuntimeError(TString8("TGUIElement: Property 'colour' has incorrect type"));
  }
  ElementReadChoice(a_pBlock, s_oElementAlignX, s_aElementAlignX, m_iAlignX);
  ElementReadChoice(a_pBlock, s_oElementAlignY, s_aElementAlignY, m_iAlignY);
  ElementReadChoice(a_pBlock, s_oElementFillX, s_aElementFills, m_iFillX);
  ElementReadChoice(a_pBlock, s_oElementFillY, s_aElementFills, m_iFillY);

  // Kinds are tried in the order texture, label, solid and the first block found wins. With both a
  // texture and a label block present, the label is ignored.
  if (const PPropertyValue* pTexture = a_pBlock->FindPropertyOfType(s_aElementKinds[KIND_TEXTURE], PPropertyValue::TYPE_PROPS()))
  {
    SetType(KIND_TEXTURE);
    const PProperties* pBlock = pTexture->GetProperties();
    // A missing or empty block is accepted, since Serialise writes an empty one for a texture that
    // has no section or takes it from a parameter. If ReadTexture fails, the kind is already
    // KIND_TEXTURE and stays so.
    return !pBlock || pBlock->GetProperties().IsEmpty() || ReadTexture(pBlock);
  }
  if (const PPropertyValue* pLabel = a_pBlock->FindPropertyOfType(s_aElementKinds[KIND_LABEL], PPropertyValue::TYPE_PROPS()))
  {
    SetType(KIND_LABEL);
    const PProperties* pBlock = pLabel->GetProperties();
    // Problems inside a label block are reported but do not fail the read, unlike those of a
    // texture.
    if (pBlock && !pBlock->GetProperties().IsEmpty()) ReadLabel(pBlock);
    return TTRUE;
  }
  if (a_pBlock->FindPropertyOfType(s_aElementKinds[KIND_SOLID], PPropertyValue::TYPE_PROPS()))
  {
    SetType(KIND_SOLID);
    return TTRUE;
  }
  TGUIManager::ReportRuntimeError(TString8("TGUIElement: Invalid element type!"));
  return TFALSE;
}

TBOOL TGUIElement::ReadTexture(const PProperties* a_pBlock)
{
  const PPropertyValue* pName = a_pBlock->FindProperty(s_oElementName);
  if (!pName)
  {
    TGUIManager::ReportRuntimeError(TString8("TGUIElement(Texture): Property 'name' not specified"));
    return TFALSE;
  }
  if (!pName->IsType(&PPropertyValue::TYPE_TPSTRING8))
  {
    TGUIManager::ReportRuntimeError(TString8("TGUIElement(Texture): Property 'name' has incorrect type"));
    return TFALSE;
  }
  // Without a manager the section counts as not found. m_pObject is written only on success, so
  // after a failure it holds what SetType left there.
  TGUIManager* pManager = TGUIManager::GetSingleton();
  TGUITextureSection* pSection = pManager ? pManager->FindTextureSection(pName->GetTPString8()) : TNULL;
  if (!pSection)
  {
    TGUIManager::ReportRuntimeError(TString8("TGUIElement(Texture): Couldn't find texture section '") + pName->GetTPString8().GetString() + "'");
    return TFALSE;
  }
  m_pObject = pSection;
  return TTRUE;
}

void TGUIElement::ReadLabel(const PProperties* a_pBlock)
{
  const PPropertyValue* pFont = a_pBlock->FindProperty(s_oElementFont);
  if (!pFont)
    TGUIManager::ReportRuntimeError(TString8("TGUIElement(Label): Property 'font' not specified"));
  else if (!pFont->IsType(&PPropertyValue::TYPE_TPSTRING8))
    TGUIManager::ReportRuntimeError(TString8("TGUIElement(Label): Property 'font' has incorrect type"));
  else
  {
    TGUIManager* pManager = TGUIManager::GetSingleton();
    TGUIFont* pFound = TNULL;
    if (pManager)
    {
      pFound = pManager->FindFont(pFont->GetTPString8());
      // GetFont is the second try, for a name that FindFont does not return. When both give null
      // the object is cleared, and the element then measures as 0 by 0 and draws nothing.
      if (!pFound) pFound = pManager->GetFont(pFont->GetTPString8());
    }
    m_pObject = pFound;
    if (!pFound) TGUIManager::ReportRuntimeError(TString8::VarArgs("TGUIElement(Label): Couldn't find font '%s'", pFont->GetTPString8().GetString()));
  }
  const PPropertyValue* pLabel = a_pBlock->FindProperty(s_oElementLabel);
  // No label property leaves the current text alone, whereas one of the wrong type sets it to
  // null, which is drawn as an empty string.
  if (!pLabel) return;
  // Wide strings and locale references give their text.
  const TBOOL bWide = pLabel->IsType(&PPropertyValue::TYPE_STRING16) || pLabel->IsType(&PPropertyValue::TYPE_STRING16A) ||
                      pLabel->IsType(&PPropertyValue::TYPE_LOCALEID);
  if (!bWide) TGUIManager::ReportRuntimeError(TString8("TGUIElement(Label): Property 'label' has incorrect type"));
  m_pLabel = bWide ? pLabel->GetString() : TNULL;
}

TBOOL TGUIElement::Serialise(PProperties* a_pBlock) const
{
  if (!a_pBlock) return TFALSE;
  // Defaults are left out to keep the block short. The range checks on the fields below guard the
  // name tables, as the setters accept any integer.
  if (m_oColour != ELEMENT_WHITE) a_pBlock->SetProperty(s_oElementColour, PPropertyValue(static_cast<unsigned int>(m_oColour.ToARGB())));
  if (m_iAlignX != ALIGN_CENTER && m_iAlignX >= 0 && m_iAlignX < 3) a_pBlock->SetProperty(s_oElementAlignX, PPropertyValue(s_aElementAlignX[m_iAlignX]));
  if (m_iAlignY != ALIGN_CENTER && m_iAlignY >= 0 && m_iAlignY < 3) a_pBlock->SetProperty(s_oElementAlignY, PPropertyValue(s_aElementAlignY[m_iAlignY]));
  if (m_iFillX != FILL_REPEAT && m_iFillX >= 0 && m_iFillX < 3) a_pBlock->SetProperty(s_oElementFillX, PPropertyValue(s_aElementFills[m_iFillX]));
  if (m_iFillY != FILL_REPEAT && m_iFillY >= 0 && m_iFillY < 3) a_pBlock->SetProperty(s_oElementFillY, PPropertyValue(s_aElementFills[m_iFillY]));
  // An unknown kind is written as "undefined". Deserialise has no branch for that block and
  // reports an invalid element type when it reads it back.
  const TINT32 iKind = m_iKind >= KIND_UNDEFINED && m_iKind <= KIND_SOLID ? m_iKind : KIND_UNDEFINED;
  PProperties* pKind = new PProperties(a_pBlock);
  if (!pKind) return TFALSE;
  a_pBlock->SetProperty(s_aElementKinds[iKind], PPropertyValue(pKind));
  // With a parameter bound the name is left out and the block stays empty. The parameter index
  // itself is not written, so it has to be set again with SetParameter after reading.
  if (iKind == KIND_TEXTURE && m_iParameter == 0 && m_pObject)
    pKind->SetProperty(s_oElementName, PPropertyValue(GetSection()->GetName()));
  if (iKind == KIND_LABEL)
  {
    // The font is written even with a parameter bound, because a parameter replaces the text of a
    // label but not its font.
    if (m_pObject) pKind->SetProperty(s_oElementFont, PPropertyValue(GetFont()->GetName()));
    if (m_iParameter == 0) pKind->SetProperty(s_oElementLabel, PPropertyValue(m_pLabel));
  }
  return TTRUE;
}

TGUITextureSection* TGUIElement::ResolveSection(const PPropertyValue* a_pParameters) const
{
  if (m_iParameter > 0 && a_pParameters)
  {
    // m_iParameter is one-based, so 3 reads index 2. The array carries no length, so the caller
    // must pass at least m_iParameter values.
    const PPropertyValue& rValue = a_pParameters[m_iParameter - 1];
    // Only a section's value stands in for the element's own section.
    if (rValue.GetType() && rValue.GetType()->IsA(&TGetClass(TGUITextureSection))) return static_cast<TGUITextureSection*>(rValue.GetPointer());
  }
  return GetSection();
}

const TWCHAR* TGUIElement::ResolveLabel(const PPropertyValue* a_pParameters) const
{
  if (m_iParameter > 0 && a_pParameters)
  {
    const PPropertyValue& rValue = a_pParameters[m_iParameter - 1];
    // A value of another type falls through to the element's own label. A value of a fitting type
    // is final, even if its string is null; callers turn null into an empty string.
    if (rValue.IsType(&PPropertyValue::TYPE_STRING16) || rValue.IsType(&PPropertyValue::TYPE_STRING16A) ||
        rValue.IsType(&PPropertyValue::TYPE_LOCALEID))
      return rValue.GetString();
  }
  return m_pLabel;
}

void TGUIElement::GetSize(const PPropertyValue* a_pParameters, TINT32& a_rWidth, TINT32& a_rHeight) const
{
  a_rWidth = a_rHeight = 0;
  if (m_iKind == KIND_TEXTURE)
  {
    if (const TGUITextureSection* pSection = ResolveSection(a_pParameters))
    {
      a_rWidth = pSection->GetWidth();
      a_rHeight = pSection->GetHeight();
    }
  }
  else if (const TGUIFont* pFont = GetFont())
  {
    const TWCHAR* pText = ResolveLabel(a_pParameters);
    pFont->GetTextSize(pText ? pText : u"", a_rWidth, a_rHeight);
  }
}

void TGUIElement::LayoutText(const PPropertyValue* a_pParameters, TGUITextLineList* a_pLines, TINT32& a_rWidth, TINT32& a_rHeight,
                             TINT32 a_iMaxWidth, TINT32 a_iMaxHeight) const
{
  // Set before the font check, so the caller gets 0 by 0 and untouched lines when there is no
  // font.
  a_rWidth = a_rHeight = 0;
  const TGUIFont* pFont = GetFont();
  if (!pFont) return;
  const TWCHAR* pText = ResolveLabel(a_pParameters);
  pFont->LayoutText(pText ? pText : u"", a_pLines, m_iAlignX, m_oColour, a_rWidth, a_rHeight, a_iMaxWidth, a_iMaxHeight);
}

void TGUIElement::DrawSection(TGUIDisplayContext& a_rContext, TGUITextureSection* a_pSection, const TGUIRect& a_rRect,
                              const TColor& a_rColour) const
{
  TINT32 iWidth = a_pSection->GetWidth();
  TINT32 iHeight = a_pSection->GetHeight();
  // Rotations 1 and 3 turn the section on its side, so a 40 by 10 section is placed as 10 by 40.
  // The swap must come before the axes are placed, as both lengths feed the alignment.
  if (a_pSection->GetRotation() == 1 || a_pSection->GetRotation() == 3)
  {
    const TINT32 iSwap = iWidth;
    iWidth = iHeight;
    iHeight = iSwap;
  }
  TGUIRect oDraw;
  TINT32 iModeX = 0, iModeY = 0;
  ElementPlaceAxis(m_iFillX, m_iAlignX, a_rRect.x, a_rRect.width, iWidth, oDraw.x, oDraw.width, iModeX);
  ElementPlaceAxis(m_iFillY, m_iAlignY, a_rRect.y, a_rRect.height, iHeight, oDraw.y, oDraw.height, iModeY);
  a_rContext.DrawTextureSection(a_pSection, a_rColour, oDraw, iModeX, iModeY);
}

TGUIRect TGUIElement::PlaceText(const TGUIFont* a_pFont, const TWCHAR* a_pText, const TGUIRect& a_rRect) const
{
  TGUIRect oText;
  a_pFont->GetTextSize(a_pText, oText.width, oText.height);
  // Same rule as an unfilled axis in ElementPlaceAxis: text 40 wide in a box at 0 of width 100
  // starts at 0, 60 or 30. Text wider than the box overhangs it, as nothing is clipped here.
  oText.x = m_iAlignX == ALIGN_NEAR  ? a_rRect.x
            : m_iAlignX == ALIGN_FAR ? a_rRect.x + a_rRect.width - oText.width
                                     : a_rRect.x + (a_rRect.width - oText.width) / 2;
  oText.y = m_iAlignY == ALIGN_NEAR  ? a_rRect.y
            : m_iAlignY == ALIGN_FAR ? a_rRect.y + a_rRect.height - oText.height
                                     : a_rRect.y + (a_rRect.height - oText.height) / 2;
  return oText;
}

void TGUIElement::Draw(TGUIDisplayContext& a_rContext, const PPropertyValue* a_pParameters, const TGUIRect& a_rRect) const
{
  if (m_iKind == KIND_TEXTURE)
  {
    if (TGUITextureSection* pSection = ResolveSection(a_pParameters)) DrawSection(a_rContext, pSection, a_rRect, m_oColour);
    return;
  }
  // Solid elements end here too, because GetFont gives null for them; this method paints nothing
  // for that kind.
  TGUIFont* pFont = GetFont();
  if (!pFont) return;
  const TWCHAR* pText = ResolveLabel(a_pParameters);
  if (!pText) pText = u"";
  a_rContext.DrawText(PlaceText(pFont, pText, a_rRect), pFont, m_oColour, pText);
}

void TGUIElement::DrawWithEffect(TGUIDisplayContext& a_rContext, const PPropertyValue* a_pParameters, const TGUIRect& a_rRect,
                                 const TGUIRect& a_rEffect, const TColor& a_rEffectColour) const
{
  // The shift divides by 256, not 255, so full times full is 255 * 255 >> 8 = 254, and 128 with
  // 255 gives 127. A zero in either colour gives zero.
  const TColor oColour(TUINT8((m_oColour.r * a_rEffectColour.r) >> 8), TUINT8((m_oColour.g * a_rEffectColour.g) >> 8),
                       TUINT8((m_oColour.b * a_rEffectColour.b) >> 8), TUINT8((m_oColour.a * a_rEffectColour.a) >> 8));
  if (m_iKind == KIND_TEXTURE)
  {
    TGUITextureSection* pSection = ResolveSection(a_pParameters);
    if (!pSection) return;
    // The effect's x and y move the rectangle and its width and height are added to the size. An
    // effect of (-2, -2, 4, 4) thus widens the area by 2 on each side.
    const TGUIRect oRect(a_rRect.x + a_rEffect.x, a_rRect.y + a_rEffect.y, a_rRect.width + a_rEffect.width, a_rRect.height + a_rEffect.height);
    DrawSection(a_rContext, pSection, oRect, oColour);
    return;
  }
  TGUIFont* pFont = GetFont();
  if (!pFont) return;
  const TWCHAR* pText = ResolveLabel(a_pParameters);
  if (!pText) pText = u"";
  // Text is placed in the plain rectangle and the effect is handed on to DrawText, so the
  // alignment does not shift with the effect.
  a_rContext.DrawText(PlaceText(pFont, pText, a_rRect), pFont, oColour, pText, a_rEffect);
}

}  // namespace Vorlen
