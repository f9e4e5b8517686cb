// The widget plug-in's core: the table of its widget and layout classes,
// checked when the GUI host creates its screen, and the feedback sounds of
// its widgets, named by (class name, sound name).
#pragma once

#include "Vorlen/TClass.h"

namespace Vorlen {
class TGUIScreen;
}

class PGUICore
{
public:
  static constexpr Vorlen::TINT32 NUM_CLASSES = 23;

  // Asserts that every class of the table has a name.
  static void Initialise();
  // The table; a_piCount (may be null) receives NUM_CLASSES.
  static Vorlen::TClass* const* GetClasses(Vorlen::TINT32* a_piCount);
};

// Asks the GUI manager's sound factory for the sound of (class, sound) and
// plays it through the screen's audio context; a sound the factory does not
// know plays nothing.
void PGUIPlayWidgetSound(Vorlen::TGUIScreen* a_pScreen, const char* a_szClassName, const char* a_szSoundName);
