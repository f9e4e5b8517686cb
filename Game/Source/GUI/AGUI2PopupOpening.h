// The opening curve the pop-ups share: progress moves toward its target at
// 2 per second, and the size follows e = sin(3/4 pi x progress) x sqrt(2),
// which overshoots to sqrt(2) two-thirds of the way and settles at 1. While
// fully open an optional pulse swings the size by 10 %.
#pragma once

#include "Core/Types.h"

namespace AGUI2PopupOpening {

constexpr Vorlen::TUINT32 OPTION_PULSE = 1;
constexpr Vorlen::TUINT32 OPTION_COLOUR_CYCLE = 2;
constexpr Vorlen::TFLOAT OPEN_RATE = 2.0f;
constexpr Vorlen::TFLOAT DEFAULT_PULSE_SPEED = 5.0f;

// sin(3/4 pi), computed once, and its inverse (sqrt(2)).
Vorlen::TFLOAT CurveBase();
Vorlen::TFLOAT CurveFactor();
// sin(3/4 pi x progress) x the factor.
Vorlen::TFLOAT Curve(Vorlen::TFLOAT a_fOpen);
// Sets or clears bit a_iOption; the pulse bit also restarts the phase at 1.
void SetOption(Vorlen::TUINT32& a_ruiOptions, Vorlen::TFLOAT& a_rfPulsePhase, Vorlen::TINT32 a_iOption, Vorlen::TBOOL a_bOn);
// 1 + 0.1 sin(phase) with the phase advanced while pulsing and fully at
// the target; 1 otherwise.
Vorlen::TFLOAT Pulse(Vorlen::TUINT32 a_uiOptions, Vorlen::TFLOAT a_fOpen, Vorlen::TFLOAT a_fTarget, Vorlen::TFLOAT& a_rfPhase, Vorlen::TFLOAT a_fSpeed,
                     Vorlen::TFLOAT a_fDeltaTime);
// Progress moved toward the target, held in [0, 1].
Vorlen::TFLOAT Advance(Vorlen::TFLOAT a_fOpen, Vorlen::TFLOAT a_fTarget, Vorlen::TFLOAT a_fDeltaTime);

}  // namespace AGUI2PopupOpening
