// The parent-node actor of the scripted sequences: a model configured by the
// sequence ("parentNode_Config") whose animation carries up to 25 other
// actors on its bones. While it plays an animation, each attached actor is
// placed at its bone's world matrix when the renderer updates animations.
#pragma once

#include "FSM/ASSeqActorInterface.h"
#include "Math/TVector4.h"
#include "Vorlen/TGenericListener.h"
#include "Vorlen/TObject.h"

class AModelInstance;
namespace Vorlen {
class TAnimation;
}

class ASSeqAttachmentManager : public Vorlen::TObject, public ASSeqActorInterface
{
  TDECLARE_CLASS(ASSeqAttachmentManager, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 MAX_ATTACHMENTS = 25;

  struct Attachment
  {
    ASSeqActorInterface* m_pActor;
    Vorlen::TINT32 m_iBone;
  };

  ASSeqAttachmentManager();
  ~ASSeqAttachmentManager() override;

  ASSeqAttachmentManager(const ASSeqAttachmentManager&) = delete;
  ASSeqAttachmentManager& operator=(const ASSeqAttachmentManager&) = delete;

  void Update(Vorlen::TFLOAT) override {}
  Vorlen::TBOOL StartCommand(Vorlen::TINT32 a_eType, const ASSeqCommand* a_pCommand) override;
  Vorlen::TBOOL SetSequence(Vorlen::TBOOL a_bAttach, ASSeq* a_pSequence, Vorlen::TINT32 a_iKind) override;
  Vorlen::TBOOL UpdateCommand(Vorlen::TINT32 a_eType, const ASSeqCommand* a_pCommand, Vorlen::TFLOAT a_fDeltaTime) override;
  void StopCommand() override;

  void SetOrigin(const Vorlen::TVector4& a_rOrigin) { m_vOrigin = a_rOrigin; }
  AModelInstance* GetModelInstance() const { return m_pModelInstance; }
  // Removes the actor's entry, the later ones moving down.
  void Detach(const ASSeqActorInterface* a_pActor);
  // The attachment entry of the actor; appended when new (25 at most).
  void Attach(ASSeqActorInterface* a_pActor, Vorlen::TINT32 a_iBone);
  // The model goes (animations, instance, model), the table empties.
  void Clear();
  Vorlen::TINT32 GetNumAttachments() const { return m_iNumAttachments; }
  const Attachment& GetAttachment(Vorlen::TINT32 a_iIndex) const { return m_aAttachments[a_iIndex]; }
  // Moves every attached actor to its bone (bone -1: left where it is).
  void PlaceAttachments();

  // The animation-update handler.
  static Vorlen::TBOOL OnAnimationUpdate(void* a_pCaller, void* a_pOwner, void* a_pData);

private:
  void ResetTable();
  void Configure(const char* a_szModel);
  void PlaceModel();
  void AttachToParentNode(const char* a_szKind, const char* a_szBone);
  void PlayAnimation(const char* a_szName);
  Vorlen::TBOOL UpdateAnimation(const ASSeqCommand* a_pCommand, Vorlen::TFLOAT a_fDeltaTime);
  void DestroyModel();

  AModelInstance* m_pModelInstance;
  Attachment m_aAttachments[MAX_ATTACHMENTS];
  Vorlen::TINT32 m_iNumAttachments;
  Vorlen::TAnimation* m_pAnimation;
  Vorlen::TGenericListener m_oAnimationListener;
  Vorlen::TVector4 m_vOrigin;
};
