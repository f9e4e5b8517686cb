// The save-file state with its files: chooses the save folder, reads or
// writes "savedata.pz" in a chain of small steps, one per frame, shows the
// messages of saving, and then removes itself or hands its place to the
// state it was given.
//
//   SaveLoadSKU* pLoad = new SaveLoadSKU(pProgress, TTRUE, pNextState);
//   pLoad->StartLoad();            // or StartMode2, StartMode3, StartSave
//   pController->PushState(pLoad);
//
// Modes: 1 load, 2 load before the front end's load screen (the next state
// only after a successful load), 3 load before the new-game screen, 4 save,
// 5 idle. Results: 0 nothing done or a failed save, 1 success (or no file to
// load), 2 a failed or cancelled load.
//
// The save folder is the user's data folder, "$XDG_DATA_HOME/pastrel/Save"
// (else "~/.local/share/pastrel/Save"); when it cannot be written, a folder
// under the virtual store named by "LOCALAPPDATA" takes its place for a
// program path with a drive letter. A save goes to "savedata.pz.tmp", which
// is flushed and renamed over the old file; a file a load refused is first
// renamed "savedata.pz.bad" beside it, and the front end tells the player
// once that his saves could not be read. The folders and files are reached
// through a file layer that tests replace.
#pragma once

#include "GameInterface/Stack/SaveLoad.h"

class APlayerProgress;

class SaveLoadSKU : public SaveLoad
{
  TDECLARE_CLASS(SaveLoadSKU, SaveLoad)

public:
  static constexpr const char* SAVE_FILE_NAME = "savedata.pz";
  static constexpr const char* TEMP_FILE_SUFFIX = ".tmp";
  // The name a refused save is kept under, beside the new one.
  static constexpr const char* REFUSED_FILE_SUFFIX = ".bad";
  static constexpr Vorlen::TUINT32 MAX_DIRECTORY = 259;
  static constexpr Vorlen::TUINT32 MAX_PATH_LENGTH = 261;
  static constexpr Vorlen::TUINT32 MAX_DEV_PATH = 260;
  static constexpr Vorlen::TUINT32 MAX_MODULE_PATH = 252;

  enum MODE : Vorlen::TINT32
  {
    MODE_LOAD = 1,
    MODE_2 = 2,
    MODE_3 = 3,
    MODE_SAVE = 4,
    MODE_IDLE = 5,
  };

  enum RESULT : Vorlen::TINT32
  {
    RESULT_NONE = 0,
    RESULT_SUCCESS = 1,
    RESULT_FAILED = 2,
  };

  // Locale texts of the messages.
  enum MESSAGE : Vorlen::TINT32
  {
    MESSAGE_LOADING = 1463,
    MESSAGE_LOADED = 1464,
    MESSAGE_LOAD_FAILED = 1465,
    MESSAGE_SAVING = 1466,
    MESSAGE_SAVED = 1467,
    MESSAGE_SAVE_FAILED = 1468,
    // Told once by the front end after a load refused the save file.
    MESSAGE_SAVES_UNREADABLE = 1469,
  };

  // What the state does to folders and files. Paths are those the state
  // forms: the program's path cut after its last separator, with "Save",
  // "savedata.pz" and the other names joined by that separator.
  class FileLayer
  {
  public:
    virtual ~FileLayer() = default;
    // The program's path (its folder holds "Save"); its length, 0 on
    // failure.
    virtual Vorlen::TUINT32 GetModuleFileName(char* a_szOut, Vorlen::TUINT32 a_uiSize) = 0;
    // Null when the variable is not set.
    virtual const char* GetEnvironment(const char* a_szName) = 0;
    // True when the folder was made.
    virtual Vorlen::TBOOL MakeDirectory(const char* a_szPath) = 0;
    // True when the path exists; a_rbDirectory tells whether it is a folder.
    virtual Vorlen::TBOOL GetAttributes(const char* a_szPath, Vorlen::TBOOL& a_rbDirectory) = 0;
    // Creates the file and removes it at once: can the folder be written?
    virtual Vorlen::TBOOL CanCreateFile(const char* a_szPath) = 0;
    // Fails when the target exists.
    virtual Vorlen::TBOOL CopyFileNoOverwrite(const char* a_szFrom, const char* a_szTo) = 0;
    // False when the path names no regular file or it cannot be opened;
    // a_ruiRead is what was read.
    virtual Vorlen::TBOOL ReadFile(const char* a_szPath, void* a_pBuffer, Vorlen::TUINT32 a_uiSize, Vorlen::TUINT32& a_ruiRead) = 0;
    // The whole buffer written, flushed to the disc and closed.
    virtual Vorlen::TBOOL WriteFile(const char* a_szPath, const void* a_pBuffer, Vorlen::TUINT32 a_uiSize) = 0;
    // The file takes the target's name in one step.
    virtual Vorlen::TBOOL ReplaceFile(const char* a_szFrom, const char* a_szTo) = 0;
    // True when the file is gone.
    virtual Vorlen::TBOOL RemoveFile(const char* a_szPath) = 0;
  };

  // The file system of the machine, with the user's data folder as the
  // program's folder. Folders it makes are the user's alone (0700).
  class NativeFileLayer : public FileLayer
  {
  public:
    Vorlen::TUINT32 GetModuleFileName(char* a_szOut, Vorlen::TUINT32 a_uiSize) override;
    const char* GetEnvironment(const char* a_szName) override;
    Vorlen::TBOOL MakeDirectory(const char* a_szPath) override;
    Vorlen::TBOOL GetAttributes(const char* a_szPath, Vorlen::TBOOL& a_rbDirectory) override;
    Vorlen::TBOOL CanCreateFile(const char* a_szPath) override;
    Vorlen::TBOOL CopyFileNoOverwrite(const char* a_szFrom, const char* a_szTo) override;
    Vorlen::TBOOL ReadFile(const char* a_szPath, void* a_pBuffer, Vorlen::TUINT32 a_uiSize, Vorlen::TUINT32& a_ruiRead) override;
    Vorlen::TBOOL WriteFile(const char* a_szPath, const void* a_pBuffer, Vorlen::TUINT32 a_uiSize) override;
    Vorlen::TBOOL ReplaceFile(const char* a_szFrom, const char* a_szTo) override;
    Vorlen::TBOOL RemoveFile(const char* a_szPath) override;
  };

  // One step of the chain; Update gives the step to run next (itself to
  // stay), or null when the chain ends.
  class Step
  {
  public:
    explicit Step(SaveLoadSKU* a_pOwner) : m_pOwner(a_pOwner) {}
    virtual ~Step() = default;
    virtual Step* Update(Vorlen::TFLOAT a_fDeltaTime) = 0;

  protected:
    SaveLoadSKU* m_pOwner;
  };
  class CheckFileStep;
  class LoadStep;
  class SaveStep;
  class MessageStep;

  SaveLoadSKU(APlayerProgress* a_pProgress, Vorlen::TBOOL a_bBackground, AGameState* a_pNextState);
  ~SaveLoadSKU() override;

  // The result stays a failure whatever the steps find afterwards.
  void Cancel() override
  {
    m_iResult = RESULT_FAILED;
    m_bCancelled = TTRUE;
  }
  void StartLoad() override { m_eMode = MODE_LOAD; }
  // The slot is filled and the header stamped now; the file is written at
  // the first update. The first argument is not used.
  void StartSave(Vorlen::TBOOL a_bFirst, Vorlen::TBOOL a_bSettingsOnly, Vorlen::TBOOL a_bSnapshot) override;
  void StartMode2() override { m_eMode = MODE_2; }
  void StartMode3() override { m_eMode = MODE_3; }
  Vorlen::TINT32 GetResult() override { return m_iResult; }

  void OnInsertion() override;
  void OnRemoval() override;
  // A step, or the hand-over to the next state once the chain has ended.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

  // Shown while saving; loading is silent. Null hides it.
  void SetMessage(const Vorlen::TWCHAR* a_wszText);

  MODE GetMode() const { return m_eMode; }
  AGameState* GetNextState() const { return m_pNextState; }
  Step* GetCurrentStep() const { return m_pStep; }
  const char* GetSavePath() const { return m_szSavePath; }
  const char* GetSaveDirectoryOfState() const { return m_szSaveDirectory; }
  // The folder and path fit their buffers.
  Vorlen::TBOOL IsSavePathUsable() const { return m_bPathUsable; }
  // The id of the last message a step showed (or kept silent); -1 before any.
  Vorlen::TINT32 GetLastMessage() const { return m_iLastMessage; }

  // The save folder, chosen once and kept.
  static const char* GetSaveDirectory();
  // Forgets the folder chosen (the next request chooses again).
  static void ResetSaveDirectory();
  // The layer of the folders and files; null gives the native one back.
  static void SetFileLayer(FileLayer* a_pLayer);
  static FileLayer* GetFileLayer();
  // A path to use in place of the save path (null: none); at most 260
  // characters (a longer one is refused).
  static void Dev_SetSavePath(const char* a_szPath);
  static const char* Dev_GetSavePath() { return ms_szDevSavePath; }
  // A loaded save's slots: their counts and indices; the problem, or null.
  static const char* CheckSlots(APlayerProgress* a_pProgress);
  // True once after a load refused the save file (the player is told then);
  // false afterwards, and when every load read its file.
  static Vorlen::TBOOL TakeUnreadableNotice();
  // The save file a load refused, kept until a save sets it aside; "" for
  // none.
  static const char* GetRefusedPath() { return ms_szRefusedPath; }
  // Forgets the refused file and the notice (a new run's start).
  static void ResetRefusal();

  static SaveLoadSKU* ms_pInstance;

private:
  friend class CheckFileStep;
  friend class LoadStep;
  friend class SaveStep;
  friend class MessageStep;

  Vorlen::TBOOL IsSaveDirectoryPresent() const;
  // The load could not take the file at the save path.
  void RefuseFile();
  void SetResult(Vorlen::TINT32 a_iResult)
  {
    if (!m_bCancelled) m_iResult = a_iResult;
  }

  MODE m_eMode;
  Step* m_pStep;
  AGameState* m_pNextState;
  char m_szSaveDirectory[MAX_DIRECTORY + 1];
  char m_szSavePath[MAX_PATH_LENGTH + 1];
  Vorlen::TINT32 m_iResult;
  Vorlen::TINT32 m_iLastMessage;
  Vorlen::TBOOL m_bPathUsable;
  Vorlen::TBOOL m_bCancelled;
  Vorlen::TBOOL m_bSettingsOnly;
  Vorlen::TBOOL m_bSlotSaved;

  static char ms_szDevSavePath[MAX_DEV_PATH + 1];
  static char ms_szRefusedPath[MAX_PATH_LENGTH + 1];
  // 0 nothing to tell, 1 to be told, 2 told.
  static Vorlen::TINT32 ms_iUnreadableNotice;
};
