// The base of everything the data-driven GUI shows: a node of a tree of
// widgets with a name, state bits, a style with one value per style
// parameter, and children it owns. Widgets take their memory through the
// GUI memory.
// Least version: only what its callers need so far.
#pragma once

#include "TGUI/TGUIDeserialisable.h"
#include "TGUI/TGUIMemory.h"
#include "Vorlen/TNodeList.h"

namespace Vorlen {

class TGUIStyle;
class TGUIStyleParameterInfo;
class TGUIWidgetClassInfo;

class TGUIWidget : public TGUIDeserialisable, public TNodeList<TGUIWidget>::TNode, public TGUIMemory
{
  TDECLARE_CLASS(TGUIWidget, TGUIDeserialisable)

public:
  using TGUIMemory::operator new;
  using TGUIMemory::operator delete;

  static constexpr TUINT32 STATE_ENABLED = 1;
  static constexpr TUINT32 STATE_FOCUSED = 2;
  static constexpr TUINT32 STATE_VISIBLE = 4;
  static constexpr TUINT32 STATE_ROLLOVER = 8;
  static constexpr TUINT32 STATE_SELECTED = 16;

  typedef void (*t_VisitFunc)(TGUIWidget* a_pWidget, void* a_pUserData);
  typedef TBOOL (*t_FilterFunc)(TGUIWidget* a_pWidget, void* a_pUserData);

  TGUIWidget();
  // Leaves the parent, deletes the children and the parameter values.
  ~TGUIWidget() override;
  TGUIWidget(const TGUIWidget&) = delete;
  TGUIWidget& operator=(const TGUIWidget&) = delete;

  // "style" (looked up by name) and "name", then the installable specs.
  TBOOL InstallProperties(const PProperties* a_pProperties) override;
  // "type", the installable specs, "name", and "style" when there is one.
  TBOOL Serialise(PProperties* a_pProperties) override;
  t_SpecArray* GetPropertySpecs() const override { return ms_pPropertySpecs; }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_pSortedPropertySpecs; }
  virtual TGUIWidgetClassInfo* GetWidgetClassInfo() const { return ms_pClassInfo; }
  virtual TGUIWidget* Clone() const = 0;

  // Links the child last, without touching its bits.
  void AppendChild(TGUIWidget* a_pChild);
  TGUIWidget* GetParent() const { return m_pParent; }
  const TNodeList<TGUIWidget>& GetChildren() const { return m_oChildren; }
  // pre and post for this widget and each descendant; a widget the filter
  // declines keeps its subtree unvisited (the starting widget: nothing).
  void ForEachWidget(t_VisitFunc a_fPre, t_VisitFunc a_fPost, t_FilterFunc a_fFilter, void* a_pUserData);

  // new = (old & ~mask) | (mask & value).
  void SetFlags(TUINT32 a_uiMask, TUINT32 a_uiValue) { m_uiState = (m_uiState & ~a_uiMask) | (a_uiMask & a_uiValue); }
  TUINT32 GetFlags() const { return m_uiState; }

  const TPString8& GetName() const { return m_oName; }
  void SetName(const TPString8& a_rName) { m_oName = a_rName; }

  // A new style gets one empty value per parameter; null drops them.
  void SetStyle(TGUIStyle* a_pStyle);
  TGUIStyle* GetStyle() const { return m_pStyle; }
  TINT32 GetNumStyleParameters() const { return m_uiNumParameters; }
  void GetStyleParameter(PPropertyValue& a_rOut, TINT32 a_iIndex) const;
  void SetStyleParameter(TINT32 a_iIndex, const PPropertyValue& a_rValue);
  // Whether some parameter value holds the object.
  TBOOL UsesStyleObject(const TObject* a_pObject) const;

  // The callbacks of the state-variable specs: the bit written directly,
  // and read as a bool.
  static TBOOL SetStateVariable(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue, TUINT32 a_uiBit);
  static PPropertyValue& GetStateVariable(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut, TUINT32 a_uiBit);
  // The callbacks of the style-parameter specs: the value of the info's
  // parameter.
  static TBOOL SetStyleParameterFromSpec(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue, const TGUIStyleParameterInfo* a_pInfo);
  static PPropertyValue& GetStyleParameterFromSpec(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut,
                                                   const TGUIStyleParameterInfo* a_pInfo);

  static TGUIWidgetClassInfo* GetClassInfo() { return ms_pClassInfo; }

private:
  void FreeStyleParameters();
  void VisitChildren(t_VisitFunc a_fPre, t_VisitFunc a_fPost, t_FilterFunc a_fFilter, void* a_pUserData);

  static t_SpecArray* ms_pPropertySpecs;
  static t_SpecArray* ms_pSortedPropertySpecs;
  static TGUIWidgetClassInfo* ms_pClassInfo;
  static TPString8 ms_oName;
  static TPString8 ms_oStyle;

  TGUIStyle* m_pStyle;
  TUINT8 m_uiNumParameters;
  PPropertyValue* m_pParameterValues;
  TGUIWidget* m_pParent;
  TNodeList<TGUIWidget> m_oChildren;
  TPString8 m_oName;
  TUINT32 m_uiState;
};

}  // namespace Vorlen
