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
TDEFINE_CLASS_NORUNTIME(TGUIFrameComponent, TGUIComponent, 0, 1)
TDEFINE_CLASS_NORUNTIME(TGUIHorizontalTripletComponent, TGUIComponent, 0, 1)
TDEFINE_CLASS_NORUNTIME(TGUIVerticalTripletComponent, TGUIComponent, 0, 1)
TDEFINE_CLASS_NORUNTIME(TGUIIconComponent, TGUIComponent, 0, 1)
TDEFINE_CLASS_NORUNTIME(TGUITextComponent, TGUIComponent, 0, 1)
TDEFINE_CLASS_NORUNTIME(TGUIStretch1x5Component, TGUIComponent, 0, 1)
TDEFINE_CLASS_NORUNTIME(TGUIStretch5x1Component, TGUIComponent, 0, 1)

}  // namespace Vorlen
