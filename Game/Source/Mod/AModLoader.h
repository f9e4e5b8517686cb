// The native mod loader: a root-level task that loads every library of the
// mods folder when it is created, keeps the mod instances in load order,
// updates them every frame after the root task's subtree and unloads them
// in reverse order when it is destroyed.
#pragma once

#include "Mod/AModInstance.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"
#include "VorlenTools/T2CommandLine.h"

class AModLoader : public Vorlen::TTask, public Vorlen::TSingleton<AModLoader>
{
  TDECLARE_CLASS(AModLoader, Vorlen::TTask)

public:
  typedef Vorlen::T2DList<AModInstance> t_Mods;

  // Parses the process command line; "-modsdir <folder>" picks the folder.
  AModLoader();
  ~AModLoader() override;

  Vorlen::TBOOL OnCreate() override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnDestroy() override;

  const t_Mods& GetMods() const { return m_oMods; }
  // The first instance whose name is exactly the text, or null.
  AModInstance* FindMod(const char* a_szName) const;
  const Vorlen::T2CommandLine& GetCommandLine() const { return m_oCommandLine; }

  // The base folder of the mods' data: "Mods\".
  static const char* GetModsDirectory();
  // The folder the libraries are loaded from: "Mods\Native\" or "-modsdir".
  static const char* GetModsBinariesDirectory();

  // Every "*.so" of the binaries folder, by name order.
  void LoadMods();
  // One library; failures are logged and skip it.
  void LoadMod(const char* a_szPath);
  // Last loaded first: OnUnload, then deleted.
  void UnloadMods();

private:
  t_Mods m_oMods;
  Vorlen::T2CommandLine m_oCommandLine;

  static Vorlen::TString8 ms_oModsBinariesDirectory;
};
