// Lays every managed child of a widget over the others in the widget's
// interior, each aligned by the layout's justification and, when it is
// "free", stretched to the interior (never left larger than it).
#pragma once

#include "Plugins/PGUI/PGUIClassRecord.h"
#include "TGUI/TGUILayoutManager.h"

class PGUIOverlayLayout : public Vorlen::TGUILayoutManager
{
  TDECLARE_CLASS(PGUIOverlayLayout, Vorlen::TGUILayoutManager)

public:
  PGUIOverlayLayout() = default;
  PGUIOverlayLayout(const PGUIOverlayLayout& a_rOther) = default;

  t_SpecArray* GetPropertySpecs() const override { return ms_oRecord.GetSpecs(); }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_oRecord.GetSortedSpecs(); }
  Vorlen::TGUILayoutManager* Clone() const override { return new PGUIOverlayLayout(*this); }
  void ArrangeChildren(Vorlen::TGUIWidget* a_pWidget) override;
  void MeasureChildren(Vorlen::TGUIWidget* a_pWidget, Vorlen::TINT32& a_rWidth, Vorlen::TINT32& a_rHeight) override;

  void SetSameSize(Vorlen::TBOOL a_bWidth, Vorlen::TBOOL a_bHeight)
  {
    m_bSameWidth = a_bWidth;
    m_bSameHeight = a_bHeight;
  }
  void SetFill(Vorlen::TBOOL a_bHorizontal, Vorlen::TBOOL a_bVertical)
  {
    m_bFillHorizontal = a_bHorizontal;
    m_bFillVertical = a_bVertical;
  }
  // 0 "left"/"top", 1 "center", 2 "right"/"bottom".
  void SetJustify(Vorlen::TINT32 a_eHoriz, Vorlen::TINT32 a_eVert)
  {
    m_eJustifyHoriz = a_eHoriz;
    m_eJustifyVert = a_eVert;
  }

private:
  static PGUIClassRecord ms_oRecord;

  Vorlen::TBOOL m_bSameWidth = TFALSE;
  Vorlen::TBOOL m_bSameHeight = TFALSE;
  Vorlen::TBOOL m_bFillHorizontal = TTRUE;
  Vorlen::TBOOL m_bFillVertical = TTRUE;
  Vorlen::TINT32 m_eJustifyHoriz = 0;
  Vorlen::TINT32 m_eJustifyVert = 0;
};
