// The rule by which a widget places and sizes its children. Abstract; it
// declares no properties of its own, and concrete layouts inherit its empty
// descriptor arrays.
#pragma once

#include "TGUI/TGUIDeserialisable.h"

namespace Vorlen {

class TGUIWidget;

class TGUILayoutManager : public TGUIDeserialisable
{
  TDECLARE_CLASS(TGUILayoutManager, TGUIDeserialisable)

public:
  TGUILayoutManager() = default;

  t_SpecArray* GetPropertySpecs() const override { return ms_pPropertySpecs; }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_pSortedPropertySpecs; }

  virtual TGUILayoutManager* Clone() const = 0;
  virtual void ArrangeChildren(TGUIWidget* a_pWidget) = 0;
  // a_rWidth and a_rHeight are set to 0 by the caller beforehand.
  virtual void MeasureChildren(TGUIWidget* a_pWidget, TINT32& a_rWidth, TINT32& a_rHeight) = 0;

  static t_SpecArray* GetClassPropertySpecs() { return ms_pPropertySpecs; }

private:
  static t_SpecArray* ms_pPropertySpecs;
  static t_SpecArray* ms_pSortedPropertySpecs;
};

}  // namespace Vorlen
