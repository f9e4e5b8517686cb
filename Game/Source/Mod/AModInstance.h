// The base of every native mod: the mod library's CreateModInstance makes
// one, the mod loader keeps it in its list (in load order), names it,
// versions it and calls it. Every operation has a default, so a mod
// overrides only what it uses.
#pragma once

#include "Vorlen/T2DList.h"
#include "Vorlen/TString8.h"

class AImGui;

class AModInstance : public Vorlen::T2DList<AModInstance>::Node
{
public:
  AModInstance() : m_uiVersion(0) {}
  virtual ~AModInstance() = default;

  // Once, right after creation; false has the instance deleted.
  virtual Vorlen::TBOOL OnLoad() { return TTRUE; }
  // Once, before the instance is deleted at unload.
  virtual void OnUnload() {}
  // Once, after every library of the folder was handled.
  virtual void OnAllModsLoaded() {}
  // Every frame, with the frame's delta in seconds; must return true.
  virtual Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) { return TTRUE; }
  // While the mods window is shown.
  virtual Vorlen::TBOOL HasSettings() { return TFALSE; }
  virtual void OnRenderSettings(AImGui* a_pImGui) {}
  // Every frame after the GUI is drawn.
  virtual Vorlen::TBOOL HasOverlay() { return TFALSE; }
  virtual void OnRenderOverlay(AImGui* a_pImGui) {}

  const char* GetName() const { return m_oName.GetString(); }
  // Major version in the high 16 bits, minor in the low 16 bits.
  Vorlen::TUINT32 GetVersion() const { return m_uiVersion; }

private:
  friend class AModLoader;

  Vorlen::TString8 m_oName;
  Vorlen::TUINT32 m_uiVersion;
};

// The exports of a mod library, by their plain names.
namespace Vorlen {
class T2CommandLine;
}
typedef AModInstance* (*t_CreateModInstance)(const Vorlen::T2CommandLine& a_rCommandLine);
typedef const char* (*t_GetModName)();
typedef Vorlen::TUINT32 (*t_GetModVersion)();
