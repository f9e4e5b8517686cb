// A panel divided between its first two children side by side (the first on
// the left), with a splitter bar (its style's "splitter" element) between
// them. Where the bar sits follows from the panes' own widths and two stretch
// factors that share the room left over (or missing) between them; it is
// recomputed at every arrangement. Further children and a layout manager are
// not used.
#pragma once

#include "Plugins/PGUI/PGUIClassRecord.h"
#include "Plugins/PGUI/PGUIPanel.h"

class PGUIVerticalSplit : public PGUIPanel
{
  TDECLARE_CLASS(PGUIVerticalSplit, PGUIPanel)

public:
  PGUIVerticalSplit() = default;
  PGUIVerticalSplit(const PGUIVerticalSplit& a_rOther) = default;

  t_SpecArray* GetPropertySpecs() const override { return ms_oRecord.GetSpecs(); }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_oRecord.GetSortedSpecs(); }
  Vorlen::TGUIWidgetClassInfo* GetWidgetClassInfo() const override { return ms_oRecord.GetWidgetInfo(); }
  Vorlen::TGUIWidget* Clone() const override { return new PGUIVerticalSplit(*this); }
  void Layout() override;
  // The panes measured with the split's own room (a missing pane counts
  // 64 x 64); the split's size is always valid.
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override;

  void SetStretch(Vorlen::TFLOAT a_fLeft, Vorlen::TFLOAT a_fRight)
  {
    m_fStretchLeft = a_fLeft;
    m_fStretchRight = a_fRight;
  }

private:
  static PGUIClassRecord ms_oRecord;

  Vorlen::TFLOAT m_fStretchLeft = 0.0f;
  Vorlen::TFLOAT m_fStretchRight = 0.0f;
};
