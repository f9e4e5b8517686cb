// The texture sections the GUI knows, by name. Sections are registered by
// whoever loads them and stay their owner's.
#pragma once

#include "GUI/T2GUITextureSection.h"

namespace Vorlen {

class T2GUITextureSectionManager
{
public:
  // Null when no section of that name (case-sensitive) is registered.
  static T2GUITextureSection* GetTextureSection(const char* a_szName);

  // A section registered twice is kept once.
  static void AddTextureSection(T2GUITextureSection* a_pSection);
  static void RemoveTextureSection(T2GUITextureSection* a_pSection);

  // Every section looks its texture up again by name after material
  // libraries changed. Nothing is looked up yet: sections keep their texture.
  static void ResolveTextures() {}

private:
  static T2GUITextureSection* ms_pSections;
};

}  // namespace Vorlen
