/*
 * Registers the toggle button, flips its state flag on activation, and measures and arranges four
 * style elements: an icon at each end, the foreground between them and the background behind.
 */
#include "Plugins/PGUI/PGUIToggleButton.h"

#include "Plugins/PGUI/PGUIElementSizing.h"

using namespace Vorlen;

TDEFINE_CLASS_CREATE(PGUIToggleButton)
TDEFINE_CLASS_RECORD(PGUIToggleButton, PGUIButton, 0, 1)

PGUIClassRecord PGUIToggleButton::ms_oRecord;

namespace {

// These values are element indexes and must keep the order of the names passed to AddElements,
// because measuring and layout address the elements by them.
enum ToggleElement : TINT32
{
  TOGGLE_BACKGROUND = 0,
  TOGGLE_FOREGROUND = 1,
  TOGGLE_ICONLEFT = 2,
  TOGGLE_ICONRIGHT = 3,
};

}  // namespace

void PGUIToggleButton::InitialiseClass()
{
  TClass::TryInitialize(&TGetClass(PGUIButton));
  ms_oRecord.BeginWidget(&ms_oClass, "Toggle Button", GetButtonClassInfo());
  ms_oRecord.AddProperty("test", &PPropertyValue::TYPE_BOOL, &SetTestOf, &GetTestOf);
  ms_oRecord.AddStateVar("Toggled", STATE_TOGGLED);
  ms_oRecord.AddElements({"background", "foreground", "iconleft", "iconright"});
  ms_oRecord.RegisterWidget(TTRUE);
}

void PGUIToggleButton::DeinitialiseClass()
{
  ms_oRecord.Destroy();
}

TBOOL PGUIToggleButton::SetTestOf(TGUIDeserialisable*, const PPropertyValue&)
{
  return TTRUE;
}

PPropertyValue& PGUIToggleButton::GetTestOf(TGUIDeserialisable*, PPropertyValue& a_rOut)
{
  a_rOut.SetBoolean(TTRUE);
  return a_rOut;
}

void PGUIToggleButton::OnActivate()
{
  // The flag changes before the event is thrown, so a listener that calls IsToggled gets the new
  // state.
  SetFlags(STATE_TOGGLED, IsToggled() ? 0 : STATE_TOGGLED);
  ThrowActivate();
}

void PGUIToggleButton::Layout()
{
  if (GetStyle())
  {
    TINT32 iLeft, iRight, iUnused;
    PGUIElementMinSize(this, TOGGLE_ICONLEFT, iLeft, iUnused);
    PGUIElementMinSize(this, TOGGLE_ICONRIGHT, iRight, iUnused);
    const TINT32 iWidth = GetWidth(), iHeight = GetHeight();
    SetComponentRect(TOGGLE_BACKGROUND, 0, 0, iWidth, iHeight);
    // The foreground takes what the icons leave: in a button 100 wide with icons of 16 and 20, it
    // starts at 16 and is 64 wide, and the right icon starts at 80.
    SetComponentRect(TOGGLE_FOREGROUND, iLeft, 0, iWidth - iLeft - iRight, iHeight);
    SetComponentRect(TOGGLE_ICONLEFT, 0, 0, iLeft, iHeight);
    SetComponentRect(TOGGLE_ICONRIGHT, iWidth - iRight, 0, iRight, iHeight);
  }
  SetLayoutValid(TTRUE);
}

void PGUIToggleButton::UpdateSize(TINT32, TINT32)
{
  SetSizeValid(TTRUE);
  if (GetHorizontalSizeMode() == SIZE_FIXED && GetVerticalSizeMode() == SIZE_FIXED) return;
  TINT32 aWidths[4] = {}, aHeights[4] = {};
  for (TINT32 i = 0; i < 4; i++) PGUIElementMinSize(this, i, aWidths[i], aHeights[i]);
  // The icons and the foreground stand side by side, so their widths add up, while the background
  // only sets a minimum. Widths of 16, 50 and 20 give 86, but a background 120 wide makes it 120.
  const TINT32 iRow = aWidths[TOGGLE_FOREGROUND] + aWidths[TOGGLE_ICONLEFT] + aWidths[TOGGLE_ICONRIGHT];
  TINT32 iHeight = 0;
  for (TINT32 iElementHeight : aHeights)
    if (iElementHeight > iHeight) iHeight = iElementHeight;
  SetWidthIfAuto(aWidths[TOGGLE_BACKGROUND] > iRow ? aWidths[TOGGLE_BACKGROUND] : iRow);
  SetHeightIfAuto(iHeight);
}
