// The base of the control components: the component through which a human
// player drives a unit. It receives the game commands its player's input
// maps to and acts on the unit; it is enabled exactly while a game state its
// data lists is the one last activated (and right after its creation).
#pragma once

#include "Input/AInputCommand.h"
#include "Input/TInputInterface.h"
#include "Units/Components/AUnitComponent.h"
#include "Vorlen/T2DList.h"

class AControlComponentData;

class AControlComponent : public AUnitComponent, public Vorlen::T2GenericDList::Node
{
  TDECLARE_CLASS(AControlComponent, AUnitComponent)

public:
  // Disabled.
  AControlComponent() : m_pData(TNULL) { m_bEnabled = TFALSE; }
  ~AControlComponent() override = default;

  // The control component manager.
  AUnitComponentManager* GetManager() override;

  virtual AControlComponentData* GetData() { return m_pData; }
  // True when the command was handled; the base handles none.
  virtual Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent) { return TFALSE; }
  virtual void OnDisabled() {}
  virtual void OnEnabled() {}

  // OnEnabled or OnDisabled, only when the flag changes.
  void SetEnabled(Vorlen::TBOOL a_bEnabled);
  void SetData(AControlComponentData* a_pData) { m_pData = a_pData; }

  // The flat world direction a computer player asks for, taken only while
  // the component is driven by code; (0, 0) stops the unit. The simple
  // player control walks the unit by it in place of the stick.
  void SetAIMoveInput(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fZ)
  {
    if (!m_bCodeDriven) return;
    m_fAIMoveX = a_fX;
    m_fAIMoveZ = a_fZ;
  }
  // Clearing it drops the stored input.
  void SetCodeDriven(Vorlen::TBOOL a_bOn)
  {
    m_bCodeDriven = a_bOn;
    if (!a_bOn) m_fAIMoveX = m_fAIMoveZ = 0.0f;
  }
  Vorlen::TBOOL IsCodeDriven() const { return m_bCodeDriven; }
  Vorlen::TFLOAT GetAIMoveInputX() const { return m_fAIMoveX; }
  Vorlen::TFLOAT GetAIMoveInputZ() const { return m_fAIMoveZ; }
  Vorlen::TBOOL HasAIMoveInput() const { return m_fAIMoveX != 0.0f || m_fAIMoveZ != 0.0f; }

private:
  AControlComponentData* m_pData;
  Vorlen::TFLOAT m_fAIMoveX = 0.0f;
  Vorlen::TFLOAT m_fAIMoveZ = 0.0f;
  Vorlen::TBOOL m_bCodeDriven = TFALSE;
};
