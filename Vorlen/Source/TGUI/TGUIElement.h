// One element of a component: a texture section placed and tiled in a
// rectangle, a line of text in a font, or a solid area, with a colour,
// alignments and fill rules. Its picture or text may come from one of the
// widget's style parameters instead (parameter n >= 1 is index n - 1).
// The element owns nothing: sections, fonts and labels outlive it.
#pragma once

#include "Plugins/PPropertyParser/PProperties.h"
#include "TGUI/TGUIRect.h"
#include "Vorlen/TColor.h"

class PPropertyValue;

namespace Vorlen {

class TClass;
class TGUIDisplayContext;
class TGUIFont;
class TGUITextLineList;
class TGUITextureSection;

class TGUIElement
{
public:
  enum Kind
  {
    KIND_UNDEFINED = 0,
    KIND_TEXTURE = 1,
    KIND_LABEL = 2,
    KIND_SOLID = 3,
  };
  // Horizontal: centre, left, right; vertical: centre, top, bottom.
  enum Align
  {
    ALIGN_CENTER = 0,
    ALIGN_NEAR = 1,
    ALIGN_FAR = 2,
  };
  enum Fill
  {
    FILL_NONE = 0,
    FILL_REPEAT = 1,
    FILL_STRETCH = 2,
  };

  TGUIElement();
  TGUIElement(const TGUIElement& a_rOther);
  TGUIElement& operator=(const TGUIElement& a_rOther);
  ~TGUIElement() { m_iKind = KIND_UNDEFINED; }

  // The pooled names the element reads and writes.
  static void InitialiseNames();
  static void DeinitialiseNames();

  // A change to the texture or label kind drops the object.
  void SetType(TINT32 a_iKind);
  void SetParameter(TINT32 a_iIndex) { m_iParameter = a_iIndex + 1; }
  void SetLabel(const TWCHAR* a_pText);
  void SetColour(const TColor& a_rColour) { m_oColour = a_rColour; }
  void SetAlignment(TINT32 a_iAlignX, TINT32 a_iAlignY)
  {
    m_iAlignX = a_iAlignX;
    m_iAlignY = a_iAlignY;
  }
  void SetFill(TINT32 a_iFillX, TINT32 a_iFillY)
  {
    m_iFillX = a_iFillX;
    m_iFillY = a_iFillY;
  }
  void SetSection(TGUITextureSection* a_pSection) { m_pObject = a_pSection; }
  void SetFont(TGUIFont* a_pFont) { m_pObject = a_pFont; }

  // The value type a style parameter needs to stand in for this element:
  // the section class, the wide-string type, or null.
  TClass* GetParameterType() const;
  TBOOL HasContent() const;
  // Kind undefined, parameter 0, colour, alignments and fills as new; the
  // object and label stay.
  void Reset();

  // Reports each bad property and keeps its default; false only without a
  // kind block or for a bad texture block.
  TBOOL Deserialise(const PProperties* a_pBlock);
  TBOOL Serialise(PProperties* a_pBlock) const;

  // The natural size: the section's, or the text's in the font; else 0.
  void GetSize(const PPropertyValue* a_pParameters, TINT32& a_rWidth, TINT32& a_rHeight) const;
  void LayoutText(const PPropertyValue* a_pParameters, TGUITextLineList* a_pLines, TINT32& a_rWidth, TINT32& a_rHeight, TINT32 a_iMaxWidth,
                  TINT32 a_iMaxHeight) const;
  void Draw(TGUIDisplayContext& a_rContext, const PPropertyValue* a_pParameters, const TGUIRect& a_rRect) const;
  // The colour multiplied by the effect's (each product >> 8); a texture
  // grows by the effect rectangle, text takes it per glyph.
  void DrawWithEffect(TGUIDisplayContext& a_rContext, const PPropertyValue* a_pParameters, const TGUIRect& a_rRect, const TGUIRect& a_rEffect,
                      const TColor& a_rEffectColour) const;

  TGUITextureSection* ResolveSection(const PPropertyValue* a_pParameters) const;
  const TWCHAR* ResolveLabel(const PPropertyValue* a_pParameters) const;

  TINT32 GetKind() const { return m_iKind; }
  TINT32 GetParameter() const { return m_iParameter; }
  TINT32 GetAlignX() const { return m_iAlignX; }
  TINT32 GetAlignY() const { return m_iAlignY; }
  TINT32 GetFillX() const { return m_iFillX; }
  TINT32 GetFillY() const { return m_iFillY; }
  const TColor& GetColour() const { return m_oColour; }
  TGUITextureSection* GetSection() const { return m_iKind == KIND_TEXTURE ? static_cast<TGUITextureSection*>(m_pObject) : TNULL; }
  TGUIFont* GetFont() const { return m_iKind == KIND_LABEL ? static_cast<TGUIFont*>(m_pObject) : TNULL; }
  const TWCHAR* GetLabel() const { return m_pLabel; }

private:
  TBOOL ReadTexture(const PProperties* a_pBlock);
  void ReadLabel(const PProperties* a_pBlock);
  void DrawSection(TGUIDisplayContext& a_rContext, TGUITextureSection* a_pSection, const TGUIRect& a_rRect, const TColor& a_rColour) const;
  // The label's text placed in the rectangle by the alignments.
  TGUIRect PlaceText(const TGUIFont* a_pFont, const TWCHAR* a_pText, const TGUIRect& a_rRect) const;

  TINT32 m_iKind;
  TINT32 m_iParameter;
  TINT32 m_iAlignX;
  TINT32 m_iFillX;
  TINT32 m_iAlignY;
  TINT32 m_iFillY;
  TColor m_oColour;
  void* m_pObject;
  const TWCHAR* m_pLabel;
};

}  // namespace Vorlen
