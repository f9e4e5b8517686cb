// The root of the game's task tree. It owns the options, creates the
// engine-facing child tasks (GUI system, game GUI, renderer, script manager,
// input handler, game-state controller, sound manager, movie player, fade
// manager), loads the start-up data, pushes the start-up game states in its
// first frame, then builds the game system and loads the front end. It holds
// the game pause and the render-world and transitioning flags, and orders
// its children for shutdown.
#pragma once

#include "Services/AGameMode.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AOptions;
class AGUISystem;
class AGUI2;
class AInputHandler;
class ARenderer;
class AGameStateController;
class ABINKMoviePlayer;
class AGameSystemManager;
class ASoundManager;
class ADevDriverTask;

class ARootTask : public Vorlen::TTask, public Vorlen::TSingleton<ARootTask>
{
  TDECLARE_CLASS(ARootTask, Vorlen::TTask)

public:
  // The options, pool 4 and the child tasks (created, not yet Create'd).
  ARootTask();
  ~ARootTask() override;

  // False when the renderer cannot start.
  Vorlen::TBOOL OnCreate() override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnDestroy() override;
  void OnChildDied(Vorlen::TClass* a_pClass, Vorlen::TTask* a_pDeletedTask) override;
  void OnActivate() override;
  void OnDeactivate() override;
  Vorlen::TBOOL Reset() override;

  void LoadStartupData();
  void CreateStartupGameStates();
  // Before the scheduler destroys the tree: orders the children for their
  // destruction, empties the state stack and destroys the level.
  void Shutdown();

  // The game pause, or the engine's (focus) pause, while a root task exists
  // (kept in the game-mode record: no instance needed).
  static Vorlen::TBOOL IsPaused();
  void SetPaused(Vorlen::TBOOL a_bPaused);
  // These flags live in the game-mode record, which the world reads.
  Vorlen::TBOOL IsRenderWorld() const { return AGameMode::IsRenderWorld(); }
  void SetRenderWorld(Vorlen::TBOOL a_bRenderWorld) { AGameMode::SetRenderWorld(a_bRenderWorld); }
  Vorlen::TBOOL IsTransitioning() const { return AGameMode::IsTransitioning(); }
  void SetTransitioning(Vorlen::TBOOL a_bTransitioning) { AGameMode::SetTransitioning(a_bTransitioning); }
  Vorlen::TBOOL IsGameSystemCreated() const { return AGameMode::IsGameSystemCreated(); }
  Vorlen::TBOOL AreStartupStatesCreated() const { return m_bStartupStatesCreated; }

  AOptions* GetOptions() const { return m_pOptions; }
  AGUISystem* GetGUISystem() const { return m_pGUISystem; }
  AGUI2* GetGUI() const { return m_pGUI; }
  AInputHandler* GetInputHandler() const { return m_pInputHandler; }
  ARenderer* GetRenderer() const { return m_pRenderer; }
  AGameStateController* GetGameStateController() const { return m_pGameStateController; }
  ABINKMoviePlayer* GetMoviePlayer() const { return m_pMoviePlayer; }
  AGameSystemManager* GetGameSystemManager() const { return m_pGameSystemManager; }
  ASoundManager* GetSoundManager() const { return m_pSoundManager; }
  // The development driver, made once (null: the run has none).
  ADevDriverTask* GetDevDriver() const { return m_pDevDriver; }
  ADevDriverTask* MakeDevDriver();

private:
  void CreateGameSystem();

  AOptions* m_pOptions;
  AGUISystem* m_pGUISystem;
  AGUI2* m_pGUI;
  AInputHandler* m_pInputHandler;
  ARenderer* m_pRenderer;
  AGameStateController* m_pGameStateController;
  ABINKMoviePlayer* m_pMoviePlayer;
  AGameSystemManager* m_pGameSystemManager;
  ASoundManager* m_pSoundManager;
  ADevDriverTask* m_pDevDriver;
  Vorlen::TBOOL m_bStartupStatesCreated;
};
