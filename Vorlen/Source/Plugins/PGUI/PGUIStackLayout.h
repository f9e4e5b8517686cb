// Lines the managed children of a widget up one after another along a flow
// direction, with the pad between neighbours, stretching the "free" ones and
// justifying the row within the widget's interior.
#pragma once

#include "Plugins/PGUI/PGUILayoutManager.h"

class PGUIStackLayout : public PGUILayoutManager
{
  TDECLARE_CLASS(PGUIStackLayout, PGUILayoutManager)

public:
  enum Flow : Vorlen::TINT32
  {
    FLOW_HORIZONTAL = 0,
    FLOW_VERTICAL = 1,
  };
  // "left"/"top" 0, "center" 1, "right"/"bottom" 2.
  enum Justify : Vorlen::TINT32
  {
    JUSTIFY_NEAR = 0,
    JUSTIFY_CENTER = 1,
    JUSTIFY_FAR = 2,
  };

  // The statistics of one sizing pass over the managed children.
  struct ChildSizes
  {
    Vorlen::TINT32 iMaxWidth, iMaxHeight;
    Vorlen::TINT32 iFixedWidth, iFixedHeight;
    Vorlen::TINT32 iFreeWidth, iFreeHeight;
    Vorlen::TINT32 iNumFree, iNumManaged, iNumInvalid;
  };

  PGUIStackLayout() = default;
  PGUIStackLayout(const PGUIStackLayout& a_rOther) = default;

  t_SpecArray* GetPropertySpecs() const override { return ms_oRecord.GetSpecs(); }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_oRecord.GetSortedSpecs(); }
  Vorlen::TGUILayoutManager* Clone() const override { return new PGUIStackLayout(*this); }
  void ArrangeChildren(Vorlen::TGUIWidget* a_pWidget) override;
  void MeasureChildren(Vorlen::TGUIWidget* a_pWidget, Vorlen::TINT32& a_rWidth, Vorlen::TINT32& a_rHeight) override;
  // Every output is reset first. With sameSize the fixed extent along the
  // flow is the largest extent times the managed count and nothing is free.
  virtual void CollectChildSizes(Vorlen::TGUIWidget* a_pWidget, Vorlen::TBOOL a_bSameSize, ChildSizes& a_rSizes) const;

  Vorlen::TINT32 GetFlow() const { return m_eFlow; }
  void SetFlow(Vorlen::TINT32 a_eFlow) { m_eFlow = a_eFlow; }
  void SetJustify(Vorlen::TINT32 a_eHoriz, Vorlen::TINT32 a_eVert)
  {
    m_eJustifyHoriz = a_eHoriz;
    m_eJustifyVert = a_eVert;
  }

private:
  Vorlen::TBOOL IsHorizontal() const { return m_eFlow != FLOW_VERTICAL; }
  // The pass that re-measures children that could not size themselves.
  struct Pass;
  void RunSizingPass(Vorlen::TGUIWidget* a_pWidget, Vorlen::TBOOL a_bSameSize, Pass& a_rPass);
  void PlaceChildren(Vorlen::TGUIWidget* a_pWidget, const Pass& a_rPass);

  static PGUIClassRecord ms_oRecord;

  Vorlen::TINT32 m_eFlow = FLOW_HORIZONTAL;
  Vorlen::TINT32 m_eJustifyHoriz = JUSTIFY_NEAR;
  Vorlen::TINT32 m_eJustifyVert = JUSTIFY_NEAR;
};
