// A tree of menus.
// Least version: only what its callers need so far.
#pragma once

#include "TGUI/TGUIDeserialisable.h"

class PGUIMenuTree : public Vorlen::TGUIDeserialisable
{
  TDECLARE_CLASS(PGUIMenuTree, Vorlen::TGUIDeserialisable)

public:
  PGUIMenuTree() = default;
  t_DescriptorArray* GetPropertyDescriptors() const override { return TNULL; }
  t_DescriptorArray* GetSortedPropertyDescriptors() const override { return TNULL; }
};
