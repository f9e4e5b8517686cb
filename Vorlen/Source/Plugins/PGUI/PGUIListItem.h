// One slot of a list box: a widget of the list box's item style that shows
// one entry at a time. Its background and foreground cover the whole item.
#pragma once

#include "Plugins/PGUI/PGUIClassRecord.h"
#include "TGUI/TGUIWidget.h"

class PGUIItemData;

class PGUIListItem : public Vorlen::TGUIWidget
{
  TDECLARE_CLASS(PGUIListItem, Vorlen::TGUIWidget)

public:
  enum Element : Vorlen::TINT32
  {
    ELEMENT_BACKGROUND = 0,
    ELEMENT_FOREGROUND = 1,
  };

  PGUIListItem() = default;
  // The copy shows nothing.
  PGUIListItem(const PGUIListItem& a_rOther) : Vorlen::TGUIWidget(a_rOther) {}

  t_SpecArray* GetPropertySpecs() const override { return ms_oRecord.GetSpecs(); }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_oRecord.GetSortedSpecs(); }
  Vorlen::TGUIWidgetClassInfo* GetWidgetClassInfo() const override { return ms_oRecord.GetWidgetInfo(); }
  Vorlen::TGUIWidget* Clone() const override { return new PGUIListItem(*this); }
  Vorlen::TBOOL CanFocus() const override { return TTRUE; }
  void Layout() override;
  // The larger of its two elements; the room plays no part.
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override;

  void SetItemData(PGUIItemData* a_pItemData) { m_pItemData = a_pItemData; }
  PGUIItemData* GetItemData() const { return m_pItemData; }
  void SetSlotIndex(Vorlen::TINT32 a_iSlot) { m_iSlotIndex = a_iSlot; }
  Vorlen::TINT32 GetSlotIndex() const { return m_iSlotIndex; }

private:
  static PGUIClassRecord ms_oRecord;

  // Not owned.
  PGUIItemData* m_pItemData = TNULL;
  Vorlen::TINT32 m_iSlotIndex = -1;
};
