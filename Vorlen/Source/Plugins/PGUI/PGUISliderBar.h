// The data-driven GUI's slider: a float value kept inside a range, shown by
// a knob that moves along a track between two step buttons ("preicon" and
// "posticon"). The direction commands step it (auto-repeating while held),
// the pointer steps it on the step buttons, sets it by a press on the track
// and drags the knob. Every change the user makes is announced through the
// value-changed emitter; setting the value from program code announces
// nothing.
#pragma once

#include "Plugins/PGUI/PGUIClassRecord.h"
#include "TGUI/TGUIWidget.h"

class PGUISliderBar : public Vorlen::TGUIWidget
{
  TDECLARE_CLASS(PGUISliderBar, Vorlen::TGUIWidget)

public:
  static constexpr Vorlen::TUINT32 STATE_DRAGGING = 0x20;
  static constexpr Vorlen::TUINT32 STATE_INCREMENTING = 0x40;
  static constexpr Vorlen::TUINT32 STATE_DECREMENTING = 0x80;
  static constexpr Vorlen::TUINT32 STATE_CAN_INCREMENT = 0x100;
  static constexpr Vorlen::TUINT32 STATE_CAN_DECREMENT = 0x200;

  enum Orientation : Vorlen::TUINT32
  {
    ORIENTATION_HORIZONTAL = 0,
    ORIENTATION_VERTICAL = 1,
  };
  enum Element : Vorlen::TINT32
  {
    ELEMENT_BACKGROUND = 0,
    ELEMENT_TRACK = 1,
    ELEMENT_PRETRACK = 2,
    ELEMENT_POSTTRACK = 3,
    ELEMENT_PREICON = 4,
    ELEMENT_POSTICON = 5,
    ELEMENT_KNOB = 6,
    ELEMENT_KNOBLABEL = 7,
    ELEMENT_TRACKLABEL = 8,
    ELEMENT_PRELABEL = 9,
    ELEMENT_POSTLABEL = 10,
    ELEMENT_FOREGROUND = 11,
  };

  PGUISliderBar() : m_oValueChangedEmitter(this) {}
  // The values and orientation; no drag, a fresh emitter.
  PGUISliderBar(const PGUISliderBar& a_rOther);

  t_SpecArray* GetPropertySpecs() const override { return ms_oRecord.GetSpecs(); }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_oRecord.GetSortedSpecs(); }
  Vorlen::TGUIWidgetClassInfo* GetWidgetClassInfo() const override { return ms_oRecord.GetWidgetInfo(); }
  Vorlen::TGUIWidget* Clone() const override { return new PGUISliderBar(*this); }
  Vorlen::TBOOL CanFocus() const override { return TTRUE; }
  // Ends any step, hold or drag.
  void OnFocusLost(Vorlen::TGUIWidget* a_pNewFocus, Vorlen::TGUIWidget* a_pOldFocus) override;
  Vorlen::TBOOL OnButtonDown(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions) override;
  Vorlen::TBOOL OnButtonRepeat(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions) override;
  Vorlen::TBOOL OnButtonUp(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions) override;
  // Drags the knob; pointer moves never pass to the ancestors.
  Vorlen::TBOOL OnPointerMoved(Vorlen::TINT32 a_iX, Vorlen::TINT32 a_iY) override;
  // The element rectangles from the widget's size and the value.
  void Layout() override;
  // From the elements' minimum sizes; the room plays no part.
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override;

  // Clamped into the range (minimum <= value <= maximum always holds).
  void SetValue(Vorlen::TFLOAT a_fValue);
  void SetValueMin(Vorlen::TFLOAT a_fValue);
  void SetValueMax(Vorlen::TFLOAT a_fValue);
  void SetRange(Vorlen::TFLOAT a_fMin, Vorlen::TFLOAT a_fMax);
  // 0 for a step that is not positive.
  void SetValueStep(Vorlen::TFLOAT a_fStep) { m_fValueStep = a_fStep > 0.0f ? a_fStep : 0.0f; }
  // Values above 1 are ignored.
  void SetOrientation(Vorlen::TUINT32 a_uiOrientation)
  {
    if (a_uiOrientation <= ORIENTATION_VERTICAL) m_eOrientation = Vorlen::TINT32(a_uiOrientation);
  }
  Vorlen::TFLOAT GetValue() const { return m_fValue; }
  Vorlen::TFLOAT GetValueMin() const { return m_fValueMin; }
  Vorlen::TFLOAT GetValueMax() const { return m_fValueMax; }
  Vorlen::TFLOAT GetValueStep() const { return m_fValueStep; }
  Vorlen::TUINT32 GetOrientation() const { return Vorlen::TUINT32(m_eOrientation); }
  // Thrown with a float PPropertyValue of the value.
  Vorlen::TGenericEmitter& GetValueChangedEmitter() { return m_oValueChangedEmitter; }
  void ThrowValueChanged();
  // The CanIncrement and CanDecrement states and the knob's place on the
  // track after a value change (with a style only).
  void UpdateKnob();

private:
  // Where the track runs and where the knob's centre sits on it.
  struct Track
  {
    Vorlen::TINT32 iStart, iEnd, iTravel, iCentre;
    Vorlen::TINT32 iKnobWidth, iKnobHeight;
  };
  Vorlen::TBOOL IsVertical() const { return m_eOrientation == ORIENTATION_VERTICAL; }
  Track ComputeTrack() const;
  void PlaySound(const char* a_szSound);
  // One step up (+1) or down (-1) started by a press: sound, state, value.
  void StartStep(const InputEvent* a_pEvent, Vorlen::TINT32 a_iDirection);
  // The pointer's press, in the widget's own coordinates.
  Vorlen::TBOOL OnPointerPress(const InputEvent* a_pEvent);
  Vorlen::TBOOL KnobHasComponents() const;

  // The value setters of "valuemin", "valuemax" and "valuecurr": the setter, then a layout.
  template <void (PGUISliderBar::*SETTER)(Vorlen::TFLOAT)>
  static Vorlen::TBOOL SetValueAndLayoutOf(Vorlen::TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue);
  static Vorlen::TBOOL SetValueStepOf(Vorlen::TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue);
  static Vorlen::TBOOL SetOrientationOf(Vorlen::TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue);

  static PGUIClassRecord ms_oRecord;

  Vorlen::TGenericEmitter m_oValueChangedEmitter;
  Vorlen::TINT32 m_iDragOffsetX = 0;
  Vorlen::TINT32 m_iDragOffsetY = 0;
  Vorlen::TFLOAT m_fValueMin = 0.0f;
  Vorlen::TFLOAT m_fValueMax = 10.0f;
  Vorlen::TFLOAT m_fValue = 5.0f;
  Vorlen::TFLOAT m_fValueStep = 1.0f;
  Vorlen::TINT32 m_eOrientation = ORIENTATION_HORIZONTAL;
  // Compared only while a step is held.
  Vorlen::TINT32 m_iHeldDoodad = 0;
};
