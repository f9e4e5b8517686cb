#include "TGUI/TGUIComponent.h"

#include "TGUI/TGUIFrameComponent.h"
#include "TGUI/TGUIHorizontalTripletComponent.h"
#include "TGUI/TGUIIconComponent.h"
#include "TGUI/TGUIStretch1x5Component.h"
#include "TGUI/TGUIStretch5x1Component.h"
#include "TGUI/TGUITextComponent.h"
#include "TGUI/TGUIVerticalTripletComponent.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TGUIComponent, TObject, 0, 1)
TDEFINE_CLASS(TGUIFrameComponent, TGUIComponent, 0, 1)
TDEFINE_CLASS(TGUIHorizontalTripletComponent, TGUIComponent, 0, 1)
TDEFINE_CLASS(TGUIVerticalTripletComponent, TGUIComponent, 0, 1)
TDEFINE_CLASS(TGUIIconComponent, TGUIComponent, 0, 1)
TDEFINE_CLASS(TGUITextComponent, TGUIComponent, 0, 1)
TDEFINE_CLASS(TGUIStretch1x5Component, TGUIComponent, 0, 1)
TDEFINE_CLASS(TGUIStretch5x1Component, TGUIComponent, 0, 1)

}  // namespace Vorlen
