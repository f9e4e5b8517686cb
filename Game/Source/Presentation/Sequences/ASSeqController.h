// The game manager of the scripted sequences: it owns every loaded sequence
// (idle ones and playing ones, in two lists), plays the playing ones each
// frame, owns the fade they use and the parent-node actor, binds an actor to
// each actor kind, and shows a two-line title card over a sequence. Scripts
// reach it through "StartSSeqState" and "IsSeqPlaying".
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "Math/TVector4.h"
#include "Presentation/Sequences/ASSeqAttachmentManager.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AFunctionTable;
class ASSeq;
class ASSeqActorInterface;
class ASSeqFade;
namespace Vorlen {
class TAnimation;
}

class ASSeqController : public Vorlen::TTask, public Vorlen::TSingleton<ASSeqController>
{
  TDECLARE_CLASS(ASSeqController, Vorlen::TTask)

public:
  // Bit value of an actor's flag word that has the controller update it.
  static constexpr Vorlen::TUINT32 ACTOR_FLAG_UPDATE = 2;

  ASSeqController();
  ~ASSeqController() override;

  ASSeqController(const ASSeqController&) = delete;
  ASSeqController& operator=(const ASSeqController&) = delete;

  Vorlen::TBOOL Reset() override;
  Vorlen::TBOOL OnCreate() override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnDestroy() override;
  void OnActivate() override;
  void OnDeactivate() override;
  virtual AFunctionTable* GetFunctionTable();

  // Sequences: names compare case-insensitively.
  Vorlen::TBOOL LoadSequence(const char* a_szFileName, const Vorlen::TVector4& a_rOrigin);
  Vorlen::TBOOL StartSequence(const char* a_szName, const char* a_szFileName, Vorlen::TFLOAT a_fFadeTime, Vorlen::TFLOAT a_fSyncRate);
  void StopSequence(const char* a_szName, const char* a_szFileName);
  void StopAll();
  ASSeq* FindSequence(const char* a_szName, const char* a_szFileName);
  const char* GetPlayingSequenceName() const;
  Vorlen::TBOOL IsSeqPlaying() const { return m_oPlayingSequences.Size() > 0; }
  Vorlen::TINT32 GetNumLoadedSequences() const { return m_oLoadedSequences.Size(); }
  Vorlen::TINT32 GetNumPlayingSequences() const { return m_oPlayingSequences.Size(); }
  ASSeq* GetPlayingSequence(Vorlen::TINT32 a_iIndex) const { return m_oPlayingSequences[a_iIndex]; }

  // Actors, one per kind; kinds outside the table have none.
  void CreateActorSlots(Vorlen::TINT32 a_iCount);
  void DestroyActorSlots();
  Vorlen::TINT32 GetNumActorKinds() const { return m_iNumActorKinds; }
  void SetActor(Vorlen::TINT32 a_iKind, ASSeqActorInterface* a_pActor);
  ASSeqActorInterface* GetActor(Vorlen::TINT32 a_iKind) const;
  void ClearActorFlags();
  void SetActorFlagBit(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iBit);
  Vorlen::TUINT32 GetActorFlags(Vorlen::TINT32 a_iKind) const;

  ASSeqFade* GetFade() const { return m_pFade; }
  ASSeqAttachmentManager& GetAttachmentManager() { return m_oAttachmentManager; }

  // The title card.
  void ShowTitleCard(Vorlen::TBOOL a_bShow);
  void SetTitleCardText(const char* a_szSequenceName);
  void SetTitleCardAlpha(Vorlen::TFLOAT a_fAlpha);
  AGUI2TextBox& GetTitleHeading() { return m_oTitleHeading; }
  AGUI2TextBox& GetTitleText() { return m_oTitleText; }
  // The title's scale under a top element of the width (0 or less: 1).
  static Vorlen::TFLOAT GetTitleScale(Vorlen::TFLOAT a_fTitleWidth, Vorlen::TFLOAT a_fTopWidth);

  // Whether the animation ends within the time step: a sequence that does
  // not loop and reaches its end.
  static Vorlen::TBOOL WillAnimationEnd(const Vorlen::TAnimation* a_pAnimation, Vorlen::TFLOAT a_fDeltaTime);
  // An actor's request to leave its parent node: the attachment manager of
  // the controller, while one lives, detaches it.
  static void DetachActor(const ASSeqActorInterface* a_pActor);

  // Script functions.
  Vorlen::TBOOL StartSSeqState(Vorlen::TPString8 a_strFile, Vorlen::TPString8 a_strSequence, Vorlen::TPString8 a_strCamera, Vorlen::TBOOL a_bDeleteUnits,
                               Vorlen::TBOOL a_bMusic);
  Vorlen::TBOOL IsSeqPlayingScript() { return IsSeqPlaying(); }
  static void* GetInstance(AFunctionTable* a_pTable, void* a_pContext);
  static AFunctionTable ms_oFunctionTable;

private:
  static Vorlen::TBOOL Matches(const ASSeq* a_pSequence, const char* a_szName, const char* a_szFileName);
  static void RemoveAt(Vorlen::TArray<ASSeq*>& a_rList, Vorlen::TINT32 a_iIndex);
  void DeleteSequences(Vorlen::TArray<ASSeq*>& a_rList);

  Vorlen::TArray<ASSeq*> m_oLoadedSequences;
  Vorlen::TArray<ASSeq*> m_oPlayingSequences;
  Vorlen::TINT32 m_iNumActorKinds;
  ASSeqActorInterface** m_apActors;
  Vorlen::TUINT32* m_auiActorFlags;
  ASSeqFade* m_pFade;
  ASSeqAttachmentManager m_oAttachmentManager;
  AGUI2TextBox m_oTitleHeading;
  AGUI2TextBox m_oTitleText;
};
