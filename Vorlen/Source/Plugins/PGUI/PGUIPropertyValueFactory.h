// Makes and frees the arrays of property values that list items, menu-tree
// items and table rows keep for their cells. An array knows its length: it
// sits after a header that holds the count.
#pragma once

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Vorlen/TObject.h"

class PGUIPropertyValueFactory : public Vorlen::TObject
{
public:
  // Created on the first call and kept for the run.
  static PGUIPropertyValueFactory* GetInstance();

  Vorlen::TClass* GetClass() const override { return &TGetClass(TObject); }

  // count values, each null; a valid empty array for 0.
  PPropertyValue* CreateValues(Vorlen::TUINT32 a_uiCount);
  // n arrays, array i of a_puiCounts[i] values.
  PPropertyValue** CreateValueArrays(const Vorlen::TUINT32* a_puiCounts, Vorlen::TINT32 a_iCount);
  // The arrays and n flag words (not initialised).
  void CreateTable(const Vorlen::TUINT32* a_puiCounts, Vorlen::TUINT32 a_uiCount, PPropertyValue**& a_rpArrays, Vorlen::TUINT32*& a_rpFlags);
  // Null is ignored.
  void DestroyValues(PPropertyValue* a_pValues);
  void DestroyValueArrays(Vorlen::TINT32 a_iCount, PPropertyValue** a_ppArrays);
  void DestroyTable(Vorlen::TINT32 a_iCount, PPropertyValue** a_ppArrays, Vorlen::TUINT32* a_puiFlags);

  // The length of an array made by CreateValues.
  static Vorlen::TUINT32 GetCount(const PPropertyValue* a_pValues);

private:
  PGUIPropertyValueFactory() = default;
};
