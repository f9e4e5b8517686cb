/*
 * Registers the text field with the widget class system, then measures and arranges its three
 * style elements, which are addressed by their position in the AddElements list.
 */
#include "Plugins/PGUI/PGUITextBox.h"

#include "Plugins/PGUI/PGUIElementSizing.h"

using namespace Vorlen;

TDEFINE_CLASS_CREATE(PGUITextBox)
TDEFINE_CLASS_RECORD(PGUITextBox, TGUIWidget, 0, 1)

PGUIClassRecord PGUITextBox::ms_oRecord;

void PGUITextBox::InitialiseClass()
{
  TClass::TryInitialize(&TGetClass(TGUIWidget));
  ms_oRecord.BeginWidget(&ms_oClass, "Text Box", TGUIWidget::GetClassInfo());
  ms_oRecord.AddStateVar("InsertMode", STATE_INSERT_MODE);
  ms_oRecord.AddElements({"background", "foreground", "cursor"});
  ms_oRecord.RegisterWidget(TTRUE);
}

void PGUITextBox::DeinitialiseClass()
{
  ms_oRecord.Destroy();
}

void PGUITextBox::Layout()
{
  if (GetStyle())
  {
    PGUIFillElements(this, 2);
    TINT32 iText, iCursorWidth, iUnused;
    PGUIElementMinSize(this, 1, iText, iUnused);
    PGUIElementMinSize(this, 2, iCursorWidth, iUnused);
    // With text 90 wide, a cursor 4 wide and a box 80 wide, the cursor lands at 76. The test
    // against zero comes last, so a box narrower than the cursor gives 0 and not a negative
    // position.
    TINT32 iX = iText;
    if (iX > GetWidth() - iCursorWidth) iX = GetWidth() - iCursorWidth;
    if (iX < 0) iX = 0;
    SetComponentRect(2, iX, 0, iCursorWidth, GetHeight());
  }
  SetLayoutValid(TTRUE);
}

void PGUITextBox::UpdateSize(TINT32 a_iMaxWidth, TINT32 a_iMaxHeight)
{
  SetSizeValid(PGUIMeasureElements(this, a_iMaxWidth, a_iMaxHeight, 2));
}
