// The look of one widget class under a name. For each component slot of
// the class it holds state entries: a state condition and the components
// drawn while it matches (the first matching entry in list order wins).
// It also holds the style margins, per-slot margins, the typed style
// parameters whose values each widget supplies, and widget property
// overrides applied to every widget given the style.
#pragma once

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIComponent.h"
#include "TGUI/TGUIDeserialisable.h"
#include "TGUI/TGUIWidgetClassInfo.h"
#include "Vorlen/TNodeList.h"

namespace Vorlen {

class TGUIComponentData;
class TGUIDisplayContext;
class TGUIFont;
class TGUIStyleParameterInfo;
class TGUITextureSection;
class TGUIWidget;

class TGUIStyle : public TGUIDeserialisable, public TNodeList<TGUIStyle>::TNode
{
  TDECLARE_CLASS(TGUIStyle, TGUIDeserialisable)

public:
  static constexpr TINT32 MAX_PARAMETERS = 16;

  class StateEntry : public TNodeList<StateEntry>::TNode
  {
  public:
    explicit StateEntry(const TGUIStateCondition& a_rCondition) : m_oCondition(a_rCondition) {}
    // A clone of every component.
    StateEntry(const StateEntry& a_rOther);
    StateEntry& operator=(const StateEntry&) = delete;
    virtual ~StateEntry() = default;

    const TGUIStateCondition& GetCondition() const { return m_oCondition; }
    TNodeList<TGUIComponent>& GetComponents() { return m_oComponents; }
    const TNodeList<TGUIComponent>& GetComponents() const { return m_oComponents; }

  private:
    TGUIStateCondition m_oCondition;
    TNodeList<TGUIComponent> m_oComponents;
  };

  class SlotStyle
  {
  public:
    SlotStyle() = default;
    // Margins and a clone of every entry.
    SlotStyle(const SlotStyle& a_rOther);
    SlotStyle& operator=(const SlotStyle&) = delete;

    // The entry of exactly that condition, made at the end when missing.
    StateEntry* GetEntry(const TGUIStateCondition& a_rCondition);
    // The first entry whose condition matches the state.
    StateEntry* FindEntry(TUINT32 a_uiState) const;
    // The rectangle moved by the left and top margins, shrunk by both pairs.
    TGUIRect Inner(const TGUIRect& a_rRect) const;

    TNodeList<StateEntry>& GetEntries() { return m_oEntries; }
    const TNodeList<StateEntry>& GetEntries() const { return m_oEntries; }
    TINT32 GetMarginLeft() const { return m_iMarginLeft; }
    TINT32 GetMarginRight() const { return m_iMarginRight; }
    TINT32 GetMarginTop() const { return m_iMarginTop; }
    TINT32 GetMarginBottom() const { return m_iMarginBottom; }
    void SetMargins(TINT32 a_iLeft, TINT32 a_iRight, TINT32 a_iTop, TINT32 a_iBottom)
    {
      m_iMarginLeft = a_iLeft;
      m_iMarginRight = a_iRight;
      m_iMarginTop = a_iTop;
      m_iMarginBottom = a_iBottom;
    }

  private:
    TNodeList<StateEntry> m_oEntries;
    TINT32 m_iMarginLeft = 0;
    TINT32 m_iMarginRight = 0;
    TINT32 m_iMarginTop = 0;
    TINT32 m_iMarginBottom = 0;
  };

  class WidgetProperty : public TNodeList<WidgetProperty>::TNode
  {
  public:
    WidgetProperty(const TPString8& a_rName, const PPropertyValue& a_rValue) : m_oName(a_rName), m_oValue(a_rValue) {}
    virtual ~WidgetProperty() = default;
    const TPString8& GetName() const { return m_oName; }
    const PPropertyValue& GetValue() const { return m_oValue; }
    void SetValue(const PPropertyValue& a_rValue) { m_oValue = a_rValue; }

  private:
    TPString8 m_oName;
    PPropertyValue m_oValue;
  };

  TGUIStyle();
  // A deep copy, in no list.
  TGUIStyle(const TGUIStyle& a_rOther);
  ~TGUIStyle() override;
  TGUIStyle& operator=(const TGUIStyle&) = delete;

  // "widget" and "name" are required; a name the manager has already is
  // refused; then the margins, the "param" list, the component slots and
  // the widget property overrides.
  TBOOL InstallProperties(const PProperties* a_pProperties) override;
  TBOOL Serialise(PProperties* a_pProperties) override;
  t_SpecArray* GetPropertySpecs() const override { return ms_pPropertySpecs; }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_pSortedPropertySpecs; }
  virtual TGUIStyle* Clone() const;

  // Once per style: the class, the name and one empty slot style per
  // component slot of the class.
  void Initialise(TGUIWidgetClassInfo* a_pWidgetClass, const TPString8& a_rName);
  const TPString8& GetName() const { return m_oName; }
  TGUIWidgetClassInfo* GetWidgetClass() const { return m_pWidgetClass; }
  TBOOL IsForWidgetClass(const TPString8& a_rTypeName) const;

  TINT32 GetMarginLeft() const { return m_iMarginLeft; }
  TINT32 GetMarginRight() const { return m_iMarginRight; }
  TINT32 GetMarginTop() const { return m_iMarginTop; }
  TINT32 GetMarginBottom() const { return m_iMarginBottom; }

  TINT32 GetNumSlots() const { return m_iNumSlots; }
  // Null for an index outside the class's slots.
  SlotStyle* GetSlotStyle(TINT32 a_iSlot) const;

  // Components and states.
  TGUIComponent* AddComponent(TINT32 a_iSlot, const TPString8& a_rClassName, const TGUIStateCondition& a_rCondition);
  TGUIComponent* AddComponent(const TPString8& a_rSlotName, const TPString8& a_rClassName, const TGUIStateCondition& a_rCondition);
  StateEntry* FindStateEntry(TINT32 a_iSlot, TUINT32 a_uiState) const;
  StateEntry* FindStateEntry(const TPString8& a_rSlotName, TUINT32 a_uiState) const;
  // The largest size of every component of every entry, plus the margins.
  TBOOL GetSlotSize(TINT32 a_iSlot, const PPropertyValue* a_pParameters, TINT32& a_rWidth, TINT32& a_rHeight) const;
  TBOOL GetSlotSize(TINT32 a_iSlot, const PPropertyValue* a_pParameters, TINT32& a_rWidth, TINT32& a_rHeight, TINT16 a_iWidthLimit,
                    TINT16 a_iHeightLimit, TBOOL& a_rFits) const;
  // Every slot in order: the matching entry's components in the slot's
  // inner rectangle. a_pData holds one record per slot.
  void Render(TGUIDisplayContext& a_rContext, TGUIWidget* a_pWidget, TUINT32 a_uiState, const PPropertyValue* a_pParameters,
              TGUIComponentData* a_pData) const;
  TBOOL HitTest(TGUIWidget* a_pWidget, TINT32 a_iX, TINT32 a_iY, TUINT32 a_uiState, const PPropertyValue* a_pParameters,
                const TGUIComponentData* a_pData) const;
  TBOOL UsesTextureSection(const TGUITextureSection* a_pSection) const;
  TBOOL UsesFont(const TGUIFont* a_pFont) const;

  // Parameters.
  TINT32 GetNumParameters() const { return m_uiNumParameters; }
  TGUIStyleParameterInfo* GetParameter(TINT32 a_iIndex) const;
  TGUIStyleParameterInfo* GetParameter(const TPString8& a_rName) const;
  // -1 when there is no parameter of the name.
  TINT32 FindParameter(const TPString8& a_rName) const;
  // The parameter's index (its type set, the widgets refreshed), or -1
  // when the style has 16.
  TINT32 AddParameter(const TPString8& a_rName, TClass* a_pType);
  TBOOL SetNumParameters(TINT32 a_iCount);
  TBOOL HasSameParameters(const TGUIStyle* a_pOther) const;

  // Widget property overrides.
  void SetWidgetProperty(const TPString8& a_rName, const PPropertyValue& a_rValue);
  // The empty value when there is none.
  void GetWidgetProperty(PPropertyValue& a_rOut, const TPString8& a_rName) const;
  void RemoveWidgetProperty(const TPString8& a_rName);
  TBOOL HasWidgetProperty(const TPString8& a_rName) const { return FindWidgetProperty(a_rName) != TNULL; }
  WidgetProperty* FindWidgetProperty(const TPString8& a_rName) const;
  const TNodeList<WidgetProperty>& GetWidgetProperties() const { return m_oWidgetProperties; }
  void ApplyWidgetProperties(TGUIDeserialisable* a_pTarget) const;
  // A widget of the class with this style and an empty name.
  TGUIWidget* CreateWidget();
  // Every widget of the manager's dialogs that uses the style takes the
  // new parameter list and the overrides.
  void RefreshWidgets();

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

  void ReadParameterNames(const PProperties* a_pProperties);
  TBOOL ReadComponentSlots(const PProperties* a_pProperties);
  TBOOL ReadStates(const PProperties* a_pSlotBlock, SlotStyle& a_rSlot);
  TBOOL ReadComponents(const PProperties* a_pStateBlock, StateEntry& a_rEntry);
  TBOOL ReadWidgetProperties(const PProperties* a_pProperties);
  TBOOL WriteComponentSlots(PProperties* a_pProperties);
  void WriteStates(PProperties* a_pSlotBlock, const SlotStyle& a_rSlot);
  TBOOL WriteWidgetProperties(PProperties* a_pProperties);
  // A new component of a class derived from the component base; null
  // for other names and for classes that make no object.
  static TGUIComponent* CreateComponent(const TPString8& a_rClassName);

  static t_SpecArray* ms_pPropertySpecs;
  static t_SpecArray* ms_pSortedPropertySpecs;
  static TPString8 ms_oWidget;
  static TPString8 ms_oName;
  static TPString8 ms_oParam;
  static TPString8 ms_oType;
  static TPString8 ms_oWidgetProp;
  static TPString8 ms_oComponent;
  static TPString8 ms_oState;
  static TPString8 ms_aMarginNames[4];

  SlotStyle* m_pSlots;
  TINT32 m_iNumSlots;
  TGUIWidgetClassInfo* m_pWidgetClass;
  TPString8 m_oName;
  TUINT8 m_uiNumParameters;
  TGUIStyleParameterInfo* m_pParameters;
  TNodeList<WidgetProperty> m_oWidgetProperties;
  TINT16 m_iMarginTop;
  TINT16 m_iMarginBottom;
  TINT16 m_iMarginLeft;
  TINT16 m_iMarginRight;
};

}  // namespace Vorlen
