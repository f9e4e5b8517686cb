// A panel divided between its first two children, one above the other, with
// a splitter bar (its style's "splitter" element) between them. Where the bar
// sits follows from the panes' own heights and two stretch factors that share
// the room left over (or missing) between them; it is recomputed at every
// arrangement. Further children and a layout manager are not used.
#pragma once

#include "Plugins/PGUI/PGUIClassRecord.h"
#include "Plugins/PGUI/PGUIPanel.h"

class PGUIHorizontalSplit : public PGUIPanel
{
  TDECLARE_CLASS(PGUIHorizontalSplit, PGUIPanel)

public:
  PGUIHorizontalSplit() = default;
  PGUIHorizontalSplit(const PGUIHorizontalSplit& a_rOther) = default;

  t_SpecArray* GetPropertySpecs() const override { return ms_oRecord.GetSpecs(); }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_oRecord.GetSortedSpecs(); }
  Vorlen::TGUIWidgetClassInfo* GetWidgetClassInfo() const override { return ms_oRecord.GetWidgetInfo(); }
  Vorlen::TGUIWidget* Clone() const override { return new PGUIHorizontalSplit(*this); }
  void Layout() override;
  // The panes measured with an unbounded height; a pane that cannot size
  // itself leaves the split unsized (0 on its non-fixed axes).
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override;

  void SetStretch(Vorlen::TFLOAT a_fTop, Vorlen::TFLOAT a_fBottom)
  {
    m_fStretchTop = a_fTop;
    m_fStretchBottom = a_fBottom;
  }

private:
  static PGUIClassRecord ms_oRecord;

  Vorlen::TFLOAT m_fStretchTop = 0.0f;
  Vorlen::TFLOAT m_fStretchBottom = 0.0f;
};
