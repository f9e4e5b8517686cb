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

  t_DescriptorArray* GetPropertyDescriptors() const override { return ms_pPropertyDescriptors; }
  t_DescriptorArray* GetSortedPropertyDescriptors() const override { return ms_pSortedPropertyDescriptors; }

  virtual TGUILayoutManager* Clone() const = 0;
  virtual void ArrangeChildren(TGUIWidget* a_pWidget) = 0;
  // a_rWidth and a_rHeight are set to 0 by the caller beforehand.
  virtual void MeasureChildren(TGUIWidget* a_pWidget, TINT32& a_rWidth, TINT32& a_rHeight) = 0;

  static t_DescriptorArray* GetClassPropertyDescriptors() { return ms_pPropertyDescriptors; }

private:
  static t_DescriptorArray* ms_pPropertyDescriptors;
  static t_DescriptorArray* ms_pSortedPropertyDescriptors;
};

}  // namespace Vorlen
