// One entry of a menu or a list of the plug-in: a row of property values,
// one per style parameter of the widget that shows it (its text, icon and
// so on), and a word of state flags in the bits of the widget states. It is
// not a widget: the menus and the list box copy it into the widgets that
// show it with ApplyTo. Entries live in intrusive lists.
#pragma once

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Vorlen/TNodeList.h"

namespace Vorlen {
class TGUIWidget;
}

class PGUIItemData : public Vorlen::TNodeList<PGUIItemData>::TNode
{
public:
  static constexpr Vorlen::TUINT32 FLAG_ENABLED = 1;
  static constexpr Vorlen::TUINT32 FLAG_FOCUSED = 2;
  static constexpr Vorlen::TUINT32 FLAG_VISIBLE = 4;
  static constexpr Vorlen::TUINT32 FLAG_ROLLOVER = 8;
  static constexpr Vorlen::TUINT32 FLAG_SELECTED = 16;
  // The only bits ever copied into a widget.
  static constexpr Vorlen::TUINT32 APPLIED_FLAGS = FLAG_ENABLED | FLAG_VISIBLE | FLAG_SELECTED;

  // That many empty values.
  PGUIItemData(Vorlen::TUINT32 a_uiCount, Vorlen::TUINT32 a_uiFlags);
  // One value, a copy of the given one.
  PGUIItemData(const PPropertyValue& a_rValue, Vorlen::TUINT32 a_uiFlags);
  virtual ~PGUIItemData();
  PGUIItemData& operator=(const PGUIItemData&) = delete;

  // A new entry with its own copy of the values and the same flags, in no list.
  virtual PGUIItemData* Clone() const;

  Vorlen::TUINT32 GetFlags() const { return m_uiFlags; }
  void SetAllFlags(Vorlen::TUINT32 a_uiFlags) { m_uiFlags = a_uiFlags; }
  // The bits inside the mask take the value's, the others stay.
  void SetFlags(Vorlen::TUINT32 a_uiMask, Vorlen::TUINT32 a_uiValue) { m_uiFlags = (m_uiFlags & ~a_uiMask) | (a_uiValue & a_uiMask); }
  void SetFlag(Vorlen::TUINT32 a_uiBits, Vorlen::TBOOL a_bOn) { a_bOn ? AddFlags(a_uiBits) : RemoveFlags(a_uiBits); }
  void AddFlags(Vorlen::TUINT32 a_uiBits) { m_uiFlags |= a_uiBits; }
  void RemoveFlags(Vorlen::TUINT32 a_uiBits) { m_uiFlags &= ~a_uiBits; }
  // Enabled and Visible both set.
  Vorlen::TBOOL IsSelectable() const { return (m_uiFlags & (FLAG_ENABLED | FLAG_VISIBLE)) == (FLAG_ENABLED | FLAG_VISIBLE); }

  // The first value; null when the entry has no values array.
  PPropertyValue* GetValues() const { return m_pValues; }
  Vorlen::TUINT32 GetNumValues() const;

  // Value i becomes the widget's style parameter i (parameters beyond the
  // entry's values are emptied), then the widget's Enabled, Visible and
  // Selected states become the entry's.
  void ApplyTo(Vorlen::TGUIWidget* a_pWidget) const;

protected:
  // Own copies of the values and the flags; unlinked.
  PGUIItemData(const PGUIItemData& a_rOther);

private:
  PPropertyValue* m_pValues;
  Vorlen::TUINT32 m_uiFlags;
};
