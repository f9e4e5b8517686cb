// The look of one widget class under a name: its margins and its typed
// parameters, whose values each widget that uses the style supplies.
// Least version: only what its callers need so far.
#pragma once

#include "TGUI/TGUIDeserialisable.h"
#include "Vorlen/TNodeList.h"

namespace Vorlen {

class TGUIFont;
class TGUIStyleParameterInfo;
class TGUITextureSection;
class TGUIWidgetClassInfo;

class TGUIStyle : public TGUIDeserialisable, public TNodeList<TGUIStyle>::TNode
{
  TDECLARE_CLASS(TGUIStyle, TGUIDeserialisable)

public:
  static constexpr TINT32 MAX_PARAMETERS = 16;

  TGUIStyle();
  ~TGUIStyle() override;
  TGUIStyle(const TGUIStyle&) = delete;
  TGUIStyle& operator=(const TGUIStyle&) = delete;

  // "widget" and "name" are required; a name the manager has already is
  // refused; then the margins and the "param" list.
  TBOOL InstallProperties(const PProperties* a_pProperties) override;
  // "type", the margins, "name", "widget" and "param".
  TBOOL Serialise(PProperties* a_pProperties) override;
  t_SpecArray* GetPropertySpecs() const override { return ms_pPropertySpecs; }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_pSortedPropertySpecs; }

  void Initialise(TGUIWidgetClassInfo* a_pWidgetClass, const TPString8& a_rName);
  const TPString8& GetName() const { return m_oName; }
  TGUIWidgetClassInfo* GetWidgetClass() const { return m_pWidgetClass; }
  TBOOL IsForWidgetClass(const TPString8& a_rTypeName) const;

  TINT32 GetMarginLeft() const { return m_iMarginLeft; }
  TINT32 GetMarginRight() const { return m_iMarginRight; }
  TINT32 GetMarginTop() const { return m_iMarginTop; }
  TINT32 GetMarginBottom() const { return m_iMarginBottom; }

  TINT32 GetNumParameters() const { return m_uiNumParameters; }
  TGUIStyleParameterInfo* GetParameter(TINT32 a_iIndex) const;
  // -1 when there is no parameter of the name.
  TINT32 FindParameter(const TPString8& a_rName) const;
  // The parameter's index (its type set), or -1 when the style has 16.
  TINT32 AddParameter(const TPString8& a_rName, TClass* a_pType);
  TBOOL SetNumParameters(TINT32 a_iCount);

  // Whether a component of the style shows the section, or uses the font.
  TBOOL UsesTextureSection(const TGUITextureSection* a_pSection) const;
  TBOOL UsesFont(const TGUIFont* a_pFont) const;

private:
  static TBOOL SetMargin(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue, TINT16 TGUIStyle::*a_pMargin);
  static PPropertyValue& GetMargin(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut, TINT16 TGUIStyle::*a_pMargin);
  template <TINT16 TGUIStyle::*MARGIN>
  static TBOOL SetMarginOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue)
  {
    return SetMargin(a_pObject, a_rValue, MARGIN);
  }
  template <TINT16 TGUIStyle::*MARGIN>
  static PPropertyValue& GetMarginOf(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut)
  {
    return GetMargin(a_pObject, a_rOut, MARGIN);
  }
  static TBOOL SetNameOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue);
  static PPropertyValue& GetNameOf(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut);

  static t_SpecArray* ms_pPropertySpecs;
  static t_SpecArray* ms_pSortedPropertySpecs;
  static TPString8 ms_oWidget;
  static TPString8 ms_oName;
  static TPString8 ms_oParam;

  TGUIWidgetClassInfo* m_pWidgetClass;
  TPString8 m_oName;
  TUINT8 m_uiNumParameters;
  TGUIStyleParameterInfo* m_pParameters;
  TINT16 m_iMarginTop;
  TINT16 m_iMarginBottom;
  TINT16 m_iMarginLeft;
  TINT16 m_iMarginRight;
};

}  // namespace Vorlen
