// The texture sections the GUI knows, by name. Sections are registered by
// whoever loads them and stay their owner's.
// Least version: only what its callers need so far.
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

  // Brings the sections' materials in line with the textures now loaded. No
  // work before the section table is opened, which needs the GUI's
  // definition files; sections registered by their owners keep what they hold.
  static void UpdateMaterials() {}

private:
  static T2GUITextureSection* ms_pSections;
};

}  // namespace Vorlen
