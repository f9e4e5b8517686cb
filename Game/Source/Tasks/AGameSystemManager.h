// The task under which every game manager lives. The root task creates it
// once the start-up game states have played; on creation it builds the game
// managers in a fixed order: some as its child tasks (updated by the
// scheduler in creation order), some as run-time objects it owns, some as
// singletons of their own subsystems. Each frame it updates the managers
// that are not tasks; the game's pause deactivates its tasks.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AGameSystemManager : public Vorlen::TTask, public Vorlen::TSingleton<AGameSystemManager>
{
  TDECLARE_CLASS(AGameSystemManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 MAX_NUM_TASKS = 30;
  static constexpr Vorlen::TINT32 MAX_NUM_MANAGERS = 25;

  AGameSystemManager();
  ~AGameSystemManager() override;

  Vorlen::TBOOL OnCreate() override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnDestroy() override;
  // The managers' resets; false at the first held task whose reset fails.
  Vorlen::TBOOL Reset() override;
  void OnActivate() override;
  void OnDeactivate() override;
  // A held task that dies is no longer held.
  void OnChildDied(Vorlen::TClass* a_pClass, Vorlen::TTask* a_pDeletedTask) override;

  // Every held task but the mini-game, music and HUD managers (and tasks
  // derived from them).
  void SetTasksActive(Vorlen::TBOOL a_bActive);

  // A child task of the class, created and held; null when its creation
  // failed (the scheduler has destroyed it then).
  Vorlen::TTask* CreateTask(Vorlen::TClass* a_pClass);
  // An object of the class, held and owned.
  Vorlen::TObject* CreateManager(Vorlen::TClass* a_pClass);

  Vorlen::TINT32 GetNumTasks() const { return m_iNumTasks; }
  Vorlen::TTask* GetTask(Vorlen::TINT32 a_iIndex) const { return m_apTasks[a_iIndex]; }
  Vorlen::TINT32 GetNumManagers() const { return m_iNumManagers; }
  Vorlen::TObject* GetManager(Vorlen::TINT32 a_iIndex) const { return m_apManagers[a_iIndex]; }

  // The kind of game the managers serve: 1 the main game or a named state,
  // 2 a mini-game; 0 before either.
  void SetMode(Vorlen::TINT32 a_iMode) { m_iMode = a_iMode; }
  Vorlen::TINT32 GetMode() const { return m_iMode; }

private:
  Vorlen::TINT32 m_iNumTasks;
  Vorlen::TTask* m_apTasks[MAX_NUM_TASKS];
  Vorlen::TINT32 m_iNumManagers;
  Vorlen::TObject* m_apManagers[MAX_NUM_MANAGERS];
  Vorlen::TINT32 m_iMode = 0;
};
