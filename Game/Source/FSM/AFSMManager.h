// The state-machine manager: a child task of the root task that loads every
// unit state machine from the script files when it is created and owns the
// machines until it is destroyed; units find their machines in it by name.
// It also owns the object that carries the miscellaneous script natives.
#pragma once

#include "FSM/AFSM.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"


class AFSMManager : public Vorlen::TTask, public Vorlen::TSingleton<AFSMManager>
{
  TDECLARE_CLASS(AFSMManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 NUM_LISTS = 1;
  static constexpr const char* TOKEN_FILE_FORMAT = "Data/Units/%s.kvz";
  static constexpr const char* LINE_FILE_FORMAT = "Data/Units/%sD.kvz";
  static constexpr const char* LIST_NAME = "allfsms";

  // Makes the misc-natives object.
  AFSMManager();
  ~AFSMManager() override;

  // The first machine of the list with that (pooled) name, or null.
  AFSM* FindFSM(Vorlen::TINT32 a_iList, const Vorlen::TPString8& a_rName) const;
  // The machine to fill with a definition: one of that name without states
  // (named earlier by a call), else a new one appended; null when a machine
  // of that name has states.
  AFSM* CreateFSM(Vorlen::TINT32 a_iList, const Vorlen::TPString8& a_rName);
  // The machine of that name, made empty and appended when there is none.
  AFSM* GetFSM(Vorlen::TINT32 a_iList, const Vorlen::TPString8& a_rName);
  // Unlinks and deletes the machine.
  void DeleteFSM(AFSM* a_pFSM);
  // Parses "Data/Units/<name>.kvz" (and the lines of "<name>D.kvz") into the list.
  void LoadFSMs(Vorlen::TINT32 a_iList, const char* a_szListName);
  Vorlen::TINT32 GetNumFSMs(Vorlen::TINT32 a_iList) const;
  // The machines of a list in load order; null for a list that does not exist.
  const Vorlen::TNodeList<AFSM>* GetFSMList(Vorlen::TINT32 a_iList) const { return GetList(a_iList); }

  // Every machine releases its run-time storage; all stay loaded.
  Vorlen::TBOOL Reset() override;
  // Loads "allfsms" into list 0.
  Vorlen::TBOOL OnCreate() override;
  // The misc-natives object and every machine go.
  void OnDestroy() override;

  // The natives object (AMiscFunctions), made by class: its natives reach
  // the game above the world.
  Vorlen::TObject* GetMiscFunctions() const { return m_pMiscFunctions; }

private:
  Vorlen::TNodeList<AFSM>* GetList(Vorlen::TINT32 a_iList) const;
  void DeleteAll();

  Vorlen::TNodeList<AFSM> m_aFSMLists[NUM_LISTS];
  Vorlen::TObject* m_pMiscFunctions;
};
