// The manager of the units' state-machine scripts: a child of the root task
// that keeps the loaded scripts in numbered lists.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TArray.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AFSM;

class AFSMManager : public Vorlen::TTask, public Vorlen::TSingleton<AFSMManager>
{
  TDECLARE_CLASS(AFSMManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 NUM_LISTS = 4;

  AFSMManager() = default;
  // The scripts go with it.
  ~AFSMManager() override;

  // The script of that name in the list, or null (also for a list that
  // does not exist).
  AFSM* FindFSM(Vorlen::TINT32 a_iList, const Vorlen::TPString8& a_rName) const;
  // A loaded script joins the list, which owns it from now on; false (and
  // the script deleted) for a list that does not exist.
  Vorlen::TBOOL AddFSM(Vorlen::TINT32 a_iList, AFSM* a_pFSM);
  // Every script of every list goes.
  void RemoveAllFSMs();

private:
  Vorlen::TArray<AFSM*> m_aLists[NUM_LISTS];
};
